#include "ui/platform/BrowserPage.h"

#include <emscripten.h>

namespace zoridozo {
namespace {

// Module is the program's own instance; the page gave it zoridozoEnd.
// JavaScript, which clang-format would break apart.
// clang-format off
EM_JS(void, TellPageProgramEnded, (), {
  if (typeof Module["zoridozoEnd"] === "function") {
    Module["zoridozoEnd"]();
  }
});
// clang-format on

}  // namespace

void EndInPage() {
  TellPageProgramEnded();
  // Marks the runtime as ended and unwinds out of the event that called it:
  // emscripten calls no callback of the program after that.
  emscripten_force_exit(0);
  __builtin_unreachable();
}

}  // namespace zoridozo

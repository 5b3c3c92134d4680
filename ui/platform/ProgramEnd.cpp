#include "ui/platform/ProgramEnd.h"

#include <cstdlib>
#include <utility>

#if defined(__EMSCRIPTEN__)
#include "ui/platform/BrowserPage.h"
#endif

namespace zoridozo {
namespace {

std::function<void()>& ReplacementEnd() {
  static std::function<void()> end;
  return end;
}

}  // namespace

void EndProgram() {
  if (const std::function<void()>& end = ReplacementEnd()) {
    end();
    return;
  }
#if defined(__EMSCRIPTEN__)
  // A page's program cannot end the page's process: the page takes its
  // windows away and says so, and the program takes no more events.
  EndInPage();
#else
  // No destructor, atexit handler or stdio flush runs: the program writes
  // nothing to flush, and any of them could let a window raise an event.
  std::_Exit(0);
#endif
}

void SetProgramEnd(std::function<void()> end) {
  ReplacementEnd() = std::move(end);
}

}  // namespace zoridozo

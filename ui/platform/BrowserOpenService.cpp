#include "ui/platform/BrowserOpenService.h"

#include <emscripten.h>

namespace zoridozo {
namespace {

// "noopener": the product's page gets no handle on the program's page.
// JavaScript, which clang-format would break apart.
// clang-format off
EM_JS(void, OpenInNewTab, (const char* address), {
  try {
    window.open(UTF8ToString(address), "_blank", "noopener");
  } catch (e) {
  }
});
// clang-format on

}  // namespace

void BrowserOpenService::Open(const OpenRequest& request) noexcept {
  OpenInNewTab(request.file.c_str());
}

}  // namespace zoridozo

#include "ui/platform/WebPageLauncher.h"

#include <QWidget>

#include "ProductInfo.h"

#if defined(__EMSCRIPTEN__)
#include "ui/platform/BrowserOpenService.h"
#elif defined(_WIN32)
#include "ui/platform/ShellExecuteService.h"
#else
#include "ui/platform/XdgOpenService.h"
#endif

namespace zoridozo {
namespace {

#if defined(__EMSCRIPTEN__)
using PlatformService = BrowserOpenService;
#elif defined(_WIN32)
using PlatformService = ShellExecuteService;
#else
using PlatformService = XdgOpenService;
#endif

OpenService* replacement_service = nullptr;

}  // namespace

OpenService& PlatformOpenService() {
  // Created at the first use and never destroyed, so that it serves every
  // request of the run whatever order other statics are torn down in.
  static PlatformService* const service = new PlatformService;
  return *service;
}

void OpenProductWebPage(QWidget* owner) noexcept {
  // The window's handle, not the widget's: winId() of a child widget would
  // turn it into a native window of its own.
  OpenProductWebPageFor(owner ? static_cast<std::uintptr_t>(owner->window()->winId()) : 0);
}

void OpenProductWebPageFor(std::uintptr_t owner_handle) noexcept {
  OpenRequest request;
  request.owner = owner_handle;
  request.operation = "open";
  request.file = ProductWebAddress;
  request.parameters = std::nullopt;
  request.directory = "C:\\";
  request.show_command = 1;
  OpenService& service = replacement_service ? *replacement_service : PlatformOpenService();
  service.Open(request);
}

void SetOpenService(OpenService* service) {
  replacement_service = service;
}

}  // namespace zoridozo

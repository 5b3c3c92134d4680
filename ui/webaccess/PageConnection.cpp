#include "ui/webaccess/PageConnection.h"

#include <emscripten.h>
#include <emscripten/bind.h>

#include <string>

#include "ui/webaccess/PageBridge.h"
#include "ui/webaccess/WindowReactivation.h"

namespace zoridozo {

namespace {

PageBridge* page_bridge = nullptr;

// Module is the program's own instance; the page handed it the element
// the program draws on, the canvas itself or the element that holds it.
// clang-format off
EM_JS(bool, ConnectPage, (), {
  var access = window["zoridozoPageAccess"];
  var holders = Module["qtContainerElements"] || [];
  var holder = holders[0];
  if (!access || !holder) {
    return false;
  }
  var canvas = holder.tagName == "CANVAS" ? holder : holder.querySelector("canvas");
  if (!canvas) {
    return false;
  }
  access["connect"](canvas, function(action) { Module["zoridozoPageAction"](action); });
  return true;
});

EM_JS(void, SendToPage, (const char* updates, int size), {
  window["zoridozoPageAccess"]["apply"](UTF8ToString(updates, size));
});
// clang-format on

void TakePageAction(const std::string& action) {
  if (page_bridge != nullptr) {
    page_bridge->Act(QByteArray::fromStdString(action));
  }
}

}  // namespace

void StartPageAccess() noexcept {
  if (page_bridge != nullptr || !ConnectPage()) {
    return;
  }
  page_bridge = new PageBridge([](const QByteArray& updates) {
    SendToPage(updates.constData(), static_cast<int>(updates.size()));
  });
  // The page's focus follows the program's, which needs an active window.
  new WindowReactivation(page_bridge);
}

}  // namespace zoridozo

EMSCRIPTEN_BINDINGS(zoridozo_page_access) {
  emscripten::function("zoridozoPageAction", &zoridozo::TakePageAction);
}

/*
 * Closes a window when its X11 close message arrives, ahead of Qt's own handling. Install looks up
 * two atoms once and hands them to a filter on the application; nativeEventFilter then compares
 * each native event with them and the window's current id.
 */
#include "ui/platform/WindowManagerClose.h"

#include <xcb/xcb.h>

#include <qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zoridozo {
namespace {

// Waits for the server's reply, and creates the atom if it does not exist yet. A failed request
// gives XCB_ATOM_NONE.
std::uint32_t InternAtom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
  return reply != nullptr ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
}

}  // namespace

void WindowManagerClose::Install(QWidget* window) noexcept {
  const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) {
    return;
  }
  const std::uint32_t protocols = InternAtom(x11->connection(), "WM_PROTOCOLS");
  const std::uint32_t delete_window = InternAtom(x11->connection(), "WM_DELETE_WINDOW");
  if (protocols == XCB_ATOM_NONE || delete_window == XCB_ATOM_NONE) {
    return;
  }
  auto* filter = new WindowManagerClose(window, protocols, delete_window);
  qApp->installNativeEventFilter(filter);
  // The application does not own the filter, so it is removed before it is deleted.
  QObject::connect(window, &QObject::destroyed, qApp, [filter] {
    qApp->removeNativeEventFilter(filter);
    delete filter;
  });
}

WindowManagerClose::WindowManagerClose(QWidget* window, std::uint32_t protocols,
                                       std::uint32_t delete_window)
    : window_(window), protocols_(protocols), delete_window_(delete_window) {}

bool WindowManagerClose::nativeEventFilter(const QByteArray& type, void* message,
                                           qintptr* /*result*/) {
  if (type != "xcb_generic_event_t" || window_ == nullptr) {
    return false;
  }
  // Valid once the type string has matched; other platforms pass other structures here.
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks an event that another client sent, as the window
  // manager sends this one.
  if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) {
    return false;
  }
  const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
  QWindow* handle = window_->windowHandle();
  // The format is tested before data32 is read. Other WM_PROTOCOLS messages differ in the first
  // word and go on to Qt.
  if (handle == nullptr || client->format != 32 || client->type != protocols_ ||
      client->data.data32[0] != delete_window_ || client->window != handle->winId()) {
    return false;
  }
  // QWindow::close() delivers the close event even to a blocked window.
  handle->close();
  // Stops Qt from handling the same message, even when the window refused to close.
  return true;
}

}  // namespace zoridozo

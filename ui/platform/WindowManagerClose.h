#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <cstdint>

class QWidget;

namespace zoridozo {

// The window manager's close request of one window under X11 (a
// WM_DELETE_WINDOW message: the close box, Alt+F4, a taskbar's or pager's
// Close, wmctrl -c), delivered even while a modal window is shown.
//
// Qt drops such a request while a modal window blocks the window, so a
// user who closes the main window from the taskbar while an information
// window is shown would see nothing happen. The filter takes every
// WM_DELETE_WINDOW sent to the window and closes the window's QWindow
// itself, which is what Qt's Wayland plugin does with the compositor's
// close: the window's close event then runs whatever is shown. Every other
// message passes on to Qt. Never throws.
class WindowManagerClose final : public QAbstractNativeEventFilter {
 public:
  // Installs the filter for `window` when the application runs on X11, with
  // the atoms of its X connection; on other platforms it does nothing. The
  // filter lives as long as the window.
  static void Install(QWidget* window) noexcept;

  // A filter for `window` that reads client messages of type `protocols`
  // whose first word is `delete_window` as its close request.
  WindowManagerClose(QWidget* window, std::uint32_t protocols, std::uint32_t delete_window);

  // Returns true, and closes the window, for the window's close request;
  // false for everything else.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  QPointer<QWidget> window_;
  std::uint32_t protocols_;
  std::uint32_t delete_window_;
};

}  // namespace zoridozo

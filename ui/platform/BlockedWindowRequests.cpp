// This file reads Qt's private window-system interface, whose layout may
// change between any two Qt releases while its symbols keep the one version
// tag Qt_6_PRIVATE_API: a build against another Qt could compile and then
// misread the events. It was written against the Qt 6.4 series, and the
// build (this file and ui/platform/CMakeLists.txt) refuses any other. What it
// uses of it:
//  - QWindowSystemInterfacePrivate::installWindowSystemEventHandler and
//    removeWindowSystemEventhandler, and the virtual
//    QWindowSystemEventHandler::sendEvent;
//  - WindowSystemEvent::type, with the types Close, Mouse, ActivatedWindow
//    and WindowStateChanged;
//  - CloseEvent::window and CloseEvent::eventAccepted;
//  - MouseEvent::window and MouseEvent::buttonType;
//  - ActivatedWindowEvent::activated;
//  - WindowStateChangedEvent::window and WindowStateChangedEvent::newState;
//  - of the platform window API (qpa), QWindow::handle() and
//    QPlatformWindow::setVisible.
#include "ui/platform/BlockedWindowRequests.h"

#include <QtGlobal>
#if QT_VERSION < QT_VERSION_CHECK(6, 4, 0) || QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#error "BlockedWindowRequests.cpp reads Qt 6.4.x's private events only (see its top)"
#endif

#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace zoridozo {
namespace {

// The one handler Qt lets an application put before its own processing of
// window-system events, for every window taken.
class Handler final : public QWindowSystemEventHandler {
 public:
  static Handler& Instance() {
    static Handler handler;
    return handler;
  }

  void Take(QWidget* window) {
    if (bring_back_ == nullptr) {
      // After the events at hand, so that a click's press and the activation
      // it causes bring the window back once.
      bring_back_ = new QTimer(qApp);
      bring_back_->setSingleShot(true);
      bring_back_->setInterval(0);
      QObject::connect(bring_back_, &QTimer::timeout, bring_back_,
                       [this] { BringBackModalWindow(); });
    }
    windows_.emplace_back(window);
    QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this);
  }

  void Forget(QObject* window) {
    std::erase_if(windows_, [window](const QPointer<QWidget>& taken) {
      return taken == nullptr || taken == window;
    });
    if (windows_.empty()) {
      QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(this);
    }
  }

  bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent* event) override {
    using Events = QWindowSystemInterfacePrivate;
    if (event->type == Events::Close) {
      auto* close = static_cast<Events::CloseEvent*>(event);
      if (QWindow* window = Blocked(close->window); window != nullptr) {
        // QWindow::close() delivers the close event even to a blocked window.
        close->eventAccepted = window->close();
        return true;
      }
    } else if (event->type == Events::Mouse) {
      const auto* mouse = static_cast<const Events::MouseEvent*>(event);
      if (mouse->buttonType == QEvent::MouseButtonPress && Blocked(mouse->window) != nullptr) {
        BringBackModalWindowSoon();
      }
    } else if (event->type == Events::ActivatedWindow) {
      const auto* activated = static_cast<const Events::ActivatedWindowEvent*>(event);
      if (activated->activated != nullptr &&
          activated->activated == QGuiApplication::modalWindow()) {
        surface_made_ = false;
      } else if (Blocked(activated->activated) != nullptr && !surface_made_) {
        // Until a surface made anew has the focus, the blocked window is
        // activated by the compositor because the old one went (the new one
        // is exposed before that): bringing the window back again would
        // unmap the new one too, and so on, as seen under weston on a loaded
        // machine.
        BringBackModalWindowSoon();
      }

    } else if (event->type == Events::WindowStateChanged) {
      // An X11 window manager that minimises the modal window (openbox does)
      // neither activates the blocked window nor passes a click on to it, so
      // nothing above would bring the modal window back: it is restored at
      // once instead, as mutter refuses the minimise by itself.
      const auto* changed = static_cast<const Events::WindowStateChangedEvent*>(event);
      if ((changed->newState & Qt::WindowMinimized) != 0 && changed->window != nullptr &&
          changed->window == QGuiApplication::modalWindow() && BlocksTakenWindow() &&
          !QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        BringBackModalWindowSoon();
      }
    }
    return QWindowSystemEventHandler::sendEvent(event);
  }

 private:
  // `window` when it is one taken and a modal window other than itself is
  // shown; nullptr otherwise.
  QWindow* Blocked(QWindow* window) const {
    const QWindow* modal = QGuiApplication::modalWindow();
    if (window == nullptr || modal == nullptr || modal == window) {
      return nullptr;
    }
    const bool taken = std::any_of(windows_.begin(), windows_.end(), [window](const auto& taken) {
      return taken != nullptr && taken->windowHandle() == window;
    });
    return taken ? window : nullptr;
  }

  // True when a window taken is shown and blocked by the modal window.
  bool BlocksTakenWindow() const {
    return std::any_of(windows_.begin(), windows_.end(), [this](const auto& taken) {
      return taken != nullptr && taken->isVisible() && Blocked(taken->windowHandle()) != nullptr;
    });
  }

  void BringBackModalWindowSoon() {
    if (bring_back_ != nullptr) {
      bring_back_->start();
    }
  }

  void BringBackModalWindow() {
    QWindow* modal = QGuiApplication::modalWindow();
    if (modal == nullptr || !modal->isVisible()) {
      return;
    }
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
      // A new surface: the compositor maps it as any new window, shown and
      // focused, whatever it did with the old one.
      if (QPlatformWindow* surface = modal->handle(); surface != nullptr) {
        surface->setVisible(false);
        surface->setVisible(true);
        surface_made_ = true;
      }
      modal->requestActivate();
    } else if ((modal->windowStates() & Qt::WindowMinimized) != 0) {
      modal->setWindowStates(modal->windowStates() & ~Qt::WindowMinimized);
      modal->requestActivate();
    } else if (QGuiApplication::platformName() == QLatin1String("wasm")) {
      // In a web page Qt's own compositor gives the clicked window the
      // keyboard even while it is blocked, where the keys are dropped: the
      // modal window takes it back, as a desktop's window manager keeps it.
      modal->requestActivate();
    }
  }

  std::vector<QPointer<QWidget>> windows_;
  QPointer<QTimer> bring_back_;
  // From the making of a new surface for the modal window (Wayland) until
  // the modal window is activated: an activation of the blocked window
  // meanwhile does not bring it back again. A press still does.
  bool surface_made_ = false;
};

}  // namespace

void TakeBlockedWindowRequests(QWidget* window) noexcept {
  Handler::Instance().Take(window);
  QObject::connect(window, &QObject::destroyed, qApp,
                   [window] { Handler::Instance().Forget(window); });
}

}  // namespace zoridozo

#include "ui/webaccess/WindowReactivation.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace zoridozo {

WindowReactivation::WindowReactivation(QObject* parent)
    : QObject(parent), next_turn_(new QTimer(this)) {
  next_turn_->setSingleShot(true);
  next_turn_->setInterval(0);
  connect(next_turn_, &QTimer::timeout, this, &WindowReactivation::Reactivate);
  // The window system may take the activation away some turns after the
  // window went.
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
    if (window == nullptr) {
      next_turn_->start();
    }
  });
  qApp->installEventFilter(this);
}

bool WindowReactivation::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Hide) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && widget->isWindow()) {
      // Once the window system has said which window it activates, if any.
      next_turn_->start();
    }
  }
  return false;
}

void WindowReactivation::Reactivate() {
  if (QGuiApplication::focusWindow() != nullptr) {
    return;
  }
  QWidget* next = QApplication::activeModalWidget();
  if (next == nullptr) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible() && window->windowType() == Qt::Window) {
        next = window;
        break;
      }
    }
  }
  if (next != nullptr) {
    next->activateWindow();
  }
}

}  // namespace zoridozo

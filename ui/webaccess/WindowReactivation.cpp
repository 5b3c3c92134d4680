#include "ui/webaccess/WindowReactivation.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace zoridozo {

WindowReactivation::WindowReactivation(QObject* parent) : QObject(parent) {
  qApp->installEventFilter(this);
}

bool WindowReactivation::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Hide && !pending_) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && widget->isWindow()) {
      // Once the window system has said which window it activates, if any.
      pending_ = true;
      QTimer::singleShot(0, this, &WindowReactivation::Reactivate);
    }
  }
  return false;
}

void WindowReactivation::Reactivate() {
  pending_ = false;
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

/*
 * Turns a window's blocked and unblocked events into disabled-state changes for its child widgets.
 * The blocking pass remembers in disabled_ whom it told, and the unblocking pass tells the same
 * widgets again. The filter returns false throughout, so the window still gets its events.
 */
#include "ui/mainwindow/ModalityAnnouncer.h"

#include <QAccessible>
#include <QEvent>
#include <QWidget>
#include <utility>

namespace zoridozo {

namespace {

// Tells assistive technology that the widget's disabled state changed.
void AnnounceDisabledChanged(QWidget* widget) {
  QAccessible::State changed;
  changed.disabled = true;
  QAccessibleStateChangeEvent event(widget, changed);
  QAccessible::updateAccessibility(&event);
}

}  // namespace

ModalityAnnouncer::ModalityAnnouncer(QWidget* window) : QObject(window), window_(window) {
  window->installEventFilter(this);
}

bool ModalityAnnouncer::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || !QAccessible::isActive()) {
    return false;
  }
  switch (event->type()) {
    case QEvent::WindowBlocked:
      for (QWidget* child : window_->findChildren<QWidget*>()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(child);
        // findChildren also reaches into child dialogs, hence the window() test; a widget disabled
        // on its own account does not change state here.
        if (child->window() == window_ && child->isEnabled() && face != nullptr &&
            face->state().disabled) {
          disabled_.append(child);
          AnnounceDisabledChanged(child);
        }
      }
      break;
    case QEvent::WindowUnblocked:
      for (const QPointer<QWidget>& child : std::exchange(disabled_, {})) {
        if (child != nullptr) {
          AnnounceDisabledChanged(child);
        }
      }
      break;
    default:
      break;
  }
  return false;
}

}  // namespace zoridozo

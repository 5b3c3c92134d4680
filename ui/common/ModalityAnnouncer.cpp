/*
 * Listens for a window being blocked and unblocked and sends accessibility state changes for its
 * child widgets. The blocked pass keeps the widgets it reported in disabled_, and the unblocked
 * pass reports those same widgets again.
 */
#include "ui/common/ModalityAnnouncer.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <utility>

namespace zoridozo {

namespace {

// The event names the states that changed, not their new values, so one mark serves blocking and
// unblocking.
void AnnounceState(QWidget* widget, void (*mark)(QAccessible::State&)) {
  QAccessible::State changed;
  mark(changed);
  QAccessibleStateChangeEvent event(widget, changed);
  QAccessible::updateAccessibility(&event);
}

}  // namespace

bool IsBlockedByModalWindow(const QWidget* widget) noexcept {
  const QWidget* modal = QApplication::activeModalWidget();
  return modal != nullptr && widget != nullptr && modal->window() != widget->window();
}

ModalityAnnouncer::ModalityAnnouncer(QWidget* window) : QObject(window), window_(window) {
  window->installEventFilter(this);
}

bool ModalityAnnouncer::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || !QAccessible::isActive()) {
    return false;
  }
  const auto disabled = [](QAccessible::State& state) { state.disabled = true; };
  switch (event->type()) {
    case QEvent::WindowBlocked:
      for (QWidget* child : window_->findChildren<QWidget*>()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(child);
        // A widget disabled on its own does not change with the block, and child windows have
        // their own state.
        if (child->window() == window_ && child->isEnabled() && face != nullptr &&
            face->state().disabled) {
          disabled_.append(child);
          AnnounceState(child, disabled);
        }
      }
      break;
    case QEvent::WindowUnblocked:
      // The list is emptied before the reports go out; a widget deleted meanwhile reads as null.
      for (const QPointer<QWidget>& child : std::exchange(disabled_, {})) {
        if (child != nullptr) {
          AnnounceState(child, disabled);
        }
      }
      break;
    default:
      break;
  }
  return false;
}

}  // namespace zoridozo

#include "ui/common/ModalityAnnouncer.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace zoridozo {

namespace {

void AnnounceState(QWidget* widget, void (*mark)(QAccessible::State&)) {
  QAccessible::State changed;
  mark(changed);
  QAccessibleStateChangeEvent event(widget, changed);
  QAccessible::updateAccessibility(&event);
}

}  // namespace

bool IsBlockedByModalWindow(const QWidget* widget) {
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
  const auto modal = [](QAccessible::State& state) { state.modal = true; };
  switch (event->type()) {
    case QEvent::WindowBlocked:
    case QEvent::WindowUnblocked:
      AnnounceState(window_, disabled);
      for (QWidget* child : window_->findChildren<QWidget*>()) {
        if (!child->isWindow()) {
          AnnounceState(child, disabled);
        }
      }
      break;
    case QEvent::Show:
    case QEvent::Hide:
      if (window_->isModal()) {
        AnnounceState(window_, modal);
      }
      break;
    default:
      break;
  }
  return false;
}

}  // namespace zoridozo

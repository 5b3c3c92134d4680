/*
 * Routes a control's reported state and its actions through one usability check, so that a widget
 * that is disabled or blocked by a modal window reports itself disabled and ignores actions asked
 * of it.
 */
#include "ui/mainwindow/AccessibleControl.h"

#include <QWidget>

#include "ui/common/ModalityAnnouncer.h"

namespace zoridozo {

AccessibleControl::AccessibleControl(QWidget* control, QAccessible::Role role)
    : QAccessibleWidget(control, role) {}

bool AccessibleControl::Usable() const {
  return widget()->isEnabled() && !IsBlockedByModalWindow(widget());
}

QAccessible::State AccessibleControl::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  if (!Usable()) {
    state.disabled = true;
  }
  return state;
}

void AccessibleControl::doAction(const QString& action_name) {
  if (Usable()) {
    QAccessibleWidget::doAction(action_name);
  }
}

}  // namespace zoridozo

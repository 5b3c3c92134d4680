#include "ui/textbox/AccessibleControl.h"

#include <QWidget>

#include "ui/common/Modality.h"

namespace zoridozo {

AccessibleControl::AccessibleControl(QWidget* control, QAccessible::Role role)
    : QAccessibleWidget(control, role) {}

bool AccessibleControl::Usable() const {
  return widget()->isEnabled() && !IsBlockedByModalWindow(widget());
}

bool AccessibleControl::Actionable() const {
  // A screen reader may keep the controls of a hidden window in its tree.
  return Usable() && widget()->isVisible();
}

QAccessible::State AccessibleControl::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  if (!Usable()) {
    state.disabled = true;
  }
  return state;
}

void AccessibleControl::doAction(const QString& action_name) {
  if (Actionable()) {
    QAccessibleWidget::doAction(action_name);
  }
}

}  // namespace zoridozo

#pragma once

#include <QAccessibleWidget>

namespace zoridozo {

// What assistive technology sees of a control of the main window: the
// control with `role`, refused like a click while a modal window is shown.
// Then it reports itself disabled and its actions do nothing; they do nothing
// either while the control is not shown, as when its window is hidden.
// Never throws.
class AccessibleControl : public QAccessibleWidget {
 public:
  AccessibleControl(QWidget* control, QAccessible::Role role);

  [[nodiscard]] QAccessible::State state() const override;
  void doAction(const QString& action_name) override;

 protected:
  // The control takes input: it is enabled and no modal window blocks it.
  [[nodiscard]] bool Usable() const;
  // The control takes an action: it is usable and shown.
  [[nodiscard]] bool Actionable() const;
};

}  // namespace zoridozo

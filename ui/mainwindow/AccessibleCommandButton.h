#pragma once

#include "ui/textbox/AccessibleControl.h"

class QPushButton;

namespace zoridozo {

// A push button of the main window for assistive technology: the press
// action clicks it as the mouse would (after its short pressed look, so the
// caller is answered before anything the click starts, such as a modal
// window). It does nothing while a modal window is shown or the button is
// hidden with its window; a click that lands after a modal window opened in
// the meantime is refused by the main window. Its key binding is its access
// key, Alt and the letter after "&". Never throws.
class AccessibleCommandButton final : public AccessibleControl {
 public:
  explicit AccessibleCommandButton(QPushButton* button);

  [[nodiscard]] QString text(QAccessible::Text t) const override;
  [[nodiscard]] QAccessible::State state() const override;
  [[nodiscard]] QStringList actionNames() const override;
  void doAction(const QString& action_name) override;
  [[nodiscard]] QStringList keyBindingsForAction(const QString& action_name) const override;

 private:
  [[nodiscard]] QPushButton* Button() const;
};

}  // namespace zoridozo

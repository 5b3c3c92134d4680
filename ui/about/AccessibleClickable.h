#pragma once

#include <QAccessibleWidget>

namespace zoridozo {

class ClickLabel;
class ImageControl;

// A text, link or picture of an information window for assistive technology.
// When a click on it does something, its press action does exactly that (it
// emits the element's clicked()): hiding the window, or for the link asking
// for the product web page. Like a click it does nothing while the element's
// window is hidden or blocked (see TakesClicks). An element whose click does
// nothing has no action. A text is named by its caption with every run of
// blanks read as one, unless it has an accessible name of its own. Never
// throws.
class AccessibleClickable final : public QAccessibleWidget {
 public:
  explicit AccessibleClickable(ClickLabel* label);
  explicit AccessibleClickable(ImageControl* picture);

  [[nodiscard]] QAccessible::Role role() const override;
  [[nodiscard]] QString text(QAccessible::Text t) const override;
  [[nodiscard]] QStringList actionNames() const override;
  void doAction(const QString& action_name) override;

 private:
  ClickLabel* label_ = nullptr;
  ImageControl* picture_ = nullptr;
};

}  // namespace zoridozo

#pragma once

#include <QAccessibleWidget>

class QDialog;

namespace zoridozo {

// An information window for assistive technology: a dialog, in the modal
// state while it is shown modally, whose children are its texts and pictures;
// the rules drawn between them (LineControl) are decoration and left out.
// Never throws.
class AccessibleInformationWindow final : public QAccessibleWidget {
 public:
  explicit AccessibleInformationWindow(QDialog* window);

  [[nodiscard]] QAccessible::State state() const override;
  [[nodiscard]] int childCount() const override;
  [[nodiscard]] QAccessibleInterface* child(int index) const override;
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override;

 private:
  [[nodiscard]] QWidgetList Children() const;
};

}  // namespace zoridozo

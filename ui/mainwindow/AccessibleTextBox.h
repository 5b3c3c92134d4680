#pragma once

#include <QAccessible>

#include "ui/mainwindow/AccessibleControl.h"

class QLineEdit;

namespace zoridozo {

// A text box of the main window for assistive technology: an editable text
// whose value is its text, readable and editable through the text
// interfaces. While a modal window is shown it is refused like the keyboard:
// it reports itself disabled and not editable, and neither its text, its
// cursor nor its selection can be changed. Never throws.
class AccessibleTextBox final : public AccessibleControl,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
 public:
  explicit AccessibleTextBox(QLineEdit* box);

  void* interface_cast(QAccessible::InterfaceType t) override;
  [[nodiscard]] QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text t, const QString& text) override;
  [[nodiscard]] QAccessible::State state() const override;

  // QAccessibleTextInterface
  void selection(int selection_index, int* start_offset, int* end_offset) const override;
  [[nodiscard]] int selectionCount() const override;
  void addSelection(int start_offset, int end_offset) override;
  void removeSelection(int selection_index) override;
  void setSelection(int selection_index, int start_offset, int end_offset) override;
  [[nodiscard]] int cursorPosition() const override;
  void setCursorPosition(int position) override;
  [[nodiscard]] QString text(int start_offset, int end_offset) const override;
  [[nodiscard]] int characterCount() const override;
  [[nodiscard]] QRect characterRect(int offset) const override;
  [[nodiscard]] int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int start_index, int end_index) override;
  [[nodiscard]] QString attributes(int offset, int* start_offset, int* end_offset) const override;

  // QAccessibleEditableTextInterface
  void deleteText(int start_offset, int end_offset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int start_offset, int end_offset, const QString& text) override;

 private:
  [[nodiscard]] QLineEdit* Box() const;
  [[nodiscard]] bool Editable() const;
};

}  // namespace zoridozo

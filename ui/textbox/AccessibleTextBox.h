#pragma once

#include "ui/textbox/AccessibleControl.h"

namespace zoridozo {

class TextBox;

// What screen readers see of a TextBox: an editable text with the box's
// accessible name, its whole text as value, its cursor and selection, text
// by character, word, sentence or line, character positions on the screen
// (for the characters the box has laid out), and editing. Every range and
// position it is given is clamped to the text, whatever the ints; a range
// that is empty or backwards reads and removes nothing (setSelection() alone
// selects backwards), and a bound between the halves of a surrogate pair
// takes the whole pair, so that no edit leaves half of one. An edit (an
// insert, a replacement, a new value; Qt's bridge makes an AT-SPI paste and
// SetTextContents of them) that would make the text longer than MaxUnits is
// refused whole, at once and without reading the text it was given, and an
// inserted text loses its NULs, which are the bridge's padding of a text
// shorter than the length asked (D-Bus strings hold none). While a modal
// window is shown it is refused like the keyboard: it reports itself
// disabled and not editable, and neither its text, its cursor nor its
// selection can be changed. Never throws,
// except std::bad_alloc when memory runs out.
class AccessibleTextBox final : public AccessibleControl,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
 public:
  // The longest text an assistive technology's edit may leave in the box:
  // 16 Mi UTF-16 units (32 MiB), four times the longest paste the box is
  // measured with, an edit of it taking well under a second, and far from
  // where a count or a laid-out window's end leaves the range of an int.
  static constexpr qsizetype MaxUnits = qsizetype{1} << 24;

  explicit AccessibleTextBox(TextBox* box);

  [[nodiscard]] QString text(QAccessible::Text kind) const override;
  void setText(QAccessible::Text kind, const QString& text) override;
  [[nodiscard]] QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  // QAccessibleTextInterface
  void selection(int index, int* start, int* end) const override;
  [[nodiscard]] int selectionCount() const override;
  void addSelection(int start, int end) override;
  void removeSelection(int index) override;
  void setSelection(int index, int start, int end) override;
  [[nodiscard]] int cursorPosition() const override;
  void setCursorPosition(int position) override;
  [[nodiscard]] QString text(int start, int end) const override;
  [[nodiscard]] QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                         int* start, int* end) const override;
  [[nodiscard]] QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                        int* start, int* end) const override;
  [[nodiscard]] QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                                     int* end) const override;
  [[nodiscard]] int characterCount() const override;
  [[nodiscard]] QRect characterRect(int offset) const override;
  [[nodiscard]] int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int start, int end) override;
  [[nodiscard]] QString attributes(int offset, int* start, int* end) const override;

  // QAccessibleEditableTextInterface
  void deleteText(int start, int end) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int start, int end, const QString& text) override;

 private:
  [[nodiscard]] TextBox* Box() const;
  // The range of the unit of `boundary` around `offset`.
  [[nodiscard]] std::pair<int, int> Unit(int offset, QAccessible::TextBoundaryType boundary) const;
};

// Makes Qt's accessibility ask AccessibleTextBox for every TextBox. Safe to
// call more than once.
void InstallTextBoxAccessibility();

}  // namespace zoridozo

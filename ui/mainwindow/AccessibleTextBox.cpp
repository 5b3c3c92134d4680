/*
 * Exposes a line edit's text, selection and cursor to assistive technology, reading and writing
 * the widget directly and keeping no copy of its own. Changes to the text need a box that is
 * usable and not read-only, while cursor and selection changes need only a usable one. Refused
 * changes are dropped without a report to the caller. Insertions and deletions are both carried
 * out as replacements, so their offsets are clamped in one place.
 */
#include "ui/mainwindow/AccessibleTextBox.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

namespace zoridozo {

AccessibleTextBox::AccessibleTextBox(QLineEdit* box)
    : AccessibleControl(box, QAccessible::EditableText) {}

QLineEdit* AccessibleTextBox::Box() const {
  // The cast holds because the constructor accepts only a QLineEdit.
  return static_cast<QLineEdit*>(widget());
}

bool AccessibleTextBox::Editable() const {
  return Usable() && !Box()->isReadOnly();
}

void* AccessibleTextBox::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::TextInterface) {
    // The cast must come before the conversion to void*: each interface is a separate base
    // subobject, and a caller that casts the void* back needs that base's address.
    return static_cast<QAccessibleTextInterface*>(this);
  }
  if (t == QAccessible::EditableTextInterface) {
    return static_cast<QAccessibleEditableTextInterface*>(this);
  }
  return AccessibleControl::interface_cast(t);
}

QString AccessibleTextBox::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) {
    return Box()->text();
  }
  return AccessibleControl::text(t);
}

void AccessibleTextBox::setText(QAccessible::Text t, const QString& text) {
  if (t == QAccessible::Value && Editable()) {
    Box()->setText(text);
  }
}

QAccessible::State AccessibleTextBox::state() const {
  QAccessible::State state = AccessibleControl::state();
  // A blocked box is not editable, yet readOnly still tells the box's own setting.
  state.editable = Editable();
  state.readOnly = Box()->isReadOnly();
  state.selectableText = true;
  return state;
}

void AccessibleTextBox::selection(int selection_index, int* start_offset, int* end_offset) const {
  *start_offset = 0;
  *end_offset = 0;
  if (selection_index == 0 && Box()->hasSelectedText()) {
    *start_offset = Box()->selectionStart();
    *end_offset = Box()->selectionEnd();
  }
}

int AccessibleTextBox::selectionCount() const {
  return Box()->hasSelectedText() ? 1 : 0;
}

void AccessibleTextBox::addSelection(int start_offset, int end_offset) {
  setSelection(0, start_offset, end_offset);
}

void AccessibleTextBox::removeSelection(int selection_index) {
  if (selection_index == 0 && Usable()) {
    Box()->deselect();
  }
}

void AccessibleTextBox::setSelection(int selection_index, int start_offset, int end_offset) {
  if (selection_index == 0 && Usable()) {
    // QLineEdit takes a length, not an end: offsets 2 and 5 select 3 characters from 2.
    Box()->setSelection(start_offset, end_offset - start_offset);
  }
}

int AccessibleTextBox::cursorPosition() const {
  return Box()->cursorPosition();
}

void AccessibleTextBox::setCursorPosition(int position) {
  if (Usable()) {
    Box()->setCursorPosition(position);
  }
}

QString AccessibleTextBox::text(int start_offset, int end_offset) const {
  const QString all = Box()->text();
  const qsizetype start = std::clamp<qsizetype>(start_offset, 0, all.size());
  // A negative end means the end of the text; an end before the start is raised to it, so offsets
  // 4 and 2 give an empty string.
  const qsizetype end =
      end_offset < 0 ? all.size() : std::clamp<qsizetype>(end_offset, start, all.size());
  return all.mid(start, end - start);
}

int AccessibleTextBox::characterCount() const {
  return static_cast<int>(Box()->text().size());
}

QRect AccessibleTextBox::characterRect(int offset) const {
  // The box scrolls its text by an amount of its own; the cursor's rectangle
  // carries it, and the other characters lie at their advance from it.
  const QString all = Box()->text();
  if (offset < 0 || offset >= all.size()) {
    return {};
  }
  const QFontMetrics metrics(Box()->font());
  const QRect cursor = Box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  const int cursor_x = cursor.center().x();
  // With the cursor at x 40 after 35 pixels of text, a character preceded by 14 pixels lies at 40
  // + 14 - 35 = 19.
  const int x = cursor_x + metrics.horizontalAdvance(all.left(offset)) -
                metrics.horizontalAdvance(all.left(Box()->cursorPosition()));
  const QRect local(x, cursor.top(), metrics.horizontalAdvance(all.mid(offset, 1)),
                    cursor.height());
  return {Box()->mapToGlobal(local.topLeft()), local.size()};
}

int AccessibleTextBox::offsetAtPoint(const QPoint& point) const {
  const QPoint local = Box()->mapFromGlobal(point);
  if (!Box()->rect().contains(local)) {
    return -1;
  }
  return Box()->cursorPositionAt(local);
}

void AccessibleTextBox::scrollToSubstring(int start_index, int /*end_index*/) {
  setCursorPosition(start_index);
}

QString AccessibleTextBox::attributes(int /*offset*/, int* start_offset, int* end_offset) const {
  *start_offset = 0;
  *end_offset = characterCount();
  return {};
}

void AccessibleTextBox::deleteText(int start_offset, int end_offset) {
  replaceText(start_offset, end_offset, QString());
}

void AccessibleTextBox::insertText(int offset, const QString& text) {
  replaceText(offset, offset, text);
}

void AccessibleTextBox::replaceText(int start_offset, int end_offset, const QString& text) {
  if (!Editable()) {
    return;
  }
  QString all = Box()->text();
  const qsizetype start = std::clamp<qsizetype>(start_offset, 0, all.size());
  // Unlike in text(), a negative end clamps to the start, so nothing is removed and the call only
  // inserts.
  const qsizetype end = std::clamp<qsizetype>(end_offset, start, all.size());
  all.replace(start, end - start, text);
  Box()->setText(all);
  // setText leaves the cursor at the end of the text, so it is moved to just after the
  // replacement: putting "X" over 1 to 3 of "abcd" gives "aXd" with the cursor at 2.
  Box()->setCursorPosition(static_cast<int>(start + text.size()));
}

}  // namespace zoridozo

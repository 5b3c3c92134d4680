#include "ui/textbox/AccessibleTextBox.h"

#include <QTextBoundaryFinder>
#include <algorithm>

#include "ui/textbox/TextBox.h"

namespace zoridozo {

namespace {

QAccessibleInterface* Factory(const QString& /*class_name*/, QObject* object) {
  if (auto* box = qobject_cast<TextBox*>(object)) {
    return new AccessibleTextBox(box);
  }
  return nullptr;
}

bool InsidePair(const QString& text, int position) {
  return position > 0 && position < text.size() && text.at(position).isLowSurrogate() &&
         text.at(position - 1).isHighSurrogate();
}

// `position` clamped to the text and, between the halves of a surrogate
// pair, moved to the pair's start, or to its end when `later`.
int Position(const QString& text, int position, bool later = false) {
  position = std::clamp(position, 0, static_cast<int>(text.size()));
  if (InsidePair(text, position)) {
    position += later ? 1 : -1;
  }
  return position;
}

// The units from `start` to `end` as a read or an edit takes them: clamped
// to the text and widened to whole surrogate pairs. A range that is empty or
// backwards once clamped takes nothing, at `start`. The bounds are compared,
// never subtracted, so that no pair of ints overflows.
std::pair<int, int> Range(const QString& text, int start, int end) {
  const auto size = static_cast<int>(text.size());
  start = std::clamp(start, 0, size);
  end = std::clamp(end, 0, size);
  if (end <= start) {
    start = Position(text, start);
    return {start, start};
  }
  return {Position(text, start), Position(text, end, true)};
}

// `text` as an edit from a screen reader may put it in: without the halves
// of surrogate pairs that have lost their other half (the bridge cuts an
// inserted text to the length asked, in UTF-16 units) and without NULs,
// which D-Bus strings never hold: the bridge pads a text shorter than the
// length asked with them.
QString Insertable(const QString& text) {
  QString whole;
  whole.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar unit = text.at(i);
    if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      whole.append(unit);
      whole.append(text.at(++i));
    } else if (!unit.isSurrogate() && !unit.isNull()) {
      whole.append(unit);
    }
  }
  return whole;
}

// Whether replacing `removed` of the box's `size` units by `inserted` units
// keeps the text within the bound, in 64 bits whatever the sizes. Asked
// before the text is read: the bridge's padding is never touched.
bool Fits(qsizetype size, qsizetype removed, qsizetype inserted) {
  return inserted <= AccessibleTextBox::MaxUnits - (size - removed);
}

}  // namespace

void InstallTextBoxAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&Factory);
    return true;
  }();
  (void)installed;
}

AccessibleTextBox::AccessibleTextBox(TextBox* box)
    : AccessibleControl(box, QAccessible::EditableText) {}

TextBox* AccessibleTextBox::Box() const {
  return static_cast<TextBox*>(widget());
}

QString AccessibleTextBox::text(QAccessible::Text kind) const {
  if (kind == QAccessible::Value) {
    return Box()->Text();
  }
  return AccessibleControl::text(kind);
}

void AccessibleTextBox::setText(QAccessible::Text kind, const QString& text) {
  if (kind != QAccessible::Value) {
    AccessibleControl::setText(kind, text);
    return;
  }
  if (Usable() && Fits(0, 0, text.size())) {
    Box()->SetText(Insertable(text));
  }
}

QAccessible::State AccessibleTextBox::state() const {
  // While a modal window is shown the box is refused like the keyboard:
  // disabled, not editable, and its text, cursor and selection stay.
  QAccessible::State state = AccessibleControl::state();
  state.editable = Usable();
  state.selectableText = true;
  state.focusable = true;
  return state;
}

void* AccessibleTextBox::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) {
    return static_cast<QAccessibleTextInterface*>(this);
  }
  if (type == QAccessible::EditableTextInterface) {
    return static_cast<QAccessibleEditableTextInterface*>(this);
  }
  return AccessibleControl::interface_cast(type);
}

void AccessibleTextBox::selection(int index, int* start, int* end) const {
  *start = *end = 0;
  if (index == 0 && Box()->HasSelectedText()) {
    *start = Box()->SelectionStart();
    *end = Box()->SelectionEnd();
  }
}

int AccessibleTextBox::selectionCount() const {
  return Box()->HasSelectedText() ? 1 : 0;
}

void AccessibleTextBox::addSelection(int start, int end) {
  setSelection(0, start, end);
}

void AccessibleTextBox::removeSelection(int index) {
  if (index == 0 && Usable()) {
    Box()->Deselect();
  }
}

void AccessibleTextBox::setSelection(int index, int start, int end) {
  if (index != 0 || !Usable()) {
    return;
  }
  // From `start` to `end`, the cursor at `end`, backwards too; each end moves
  // out of a surrogate pair away from the other.
  const QString& all = Box()->Text();
  const auto size = static_cast<int>(all.size());
  start = std::clamp(start, 0, size);
  end = std::clamp(end, 0, size);
  if (start == end) {
    Box()->SetSelection(Position(all, start), 0);
    return;
  }
  const bool backwards = end < start;
  start = Position(all, start, backwards);
  end = Position(all, end, !backwards);
  Box()->SetSelection(start, end - start);
}

int AccessibleTextBox::cursorPosition() const {
  return Box()->CursorPosition();
}

void AccessibleTextBox::setCursorPosition(int position) {
  if (Usable()) {
    Box()->SetCursorPosition(Position(Box()->Text(), position));
  }
}

QString AccessibleTextBox::text(int start, int end) const {
  // The same range deleteText() removes, so that a cut copies what it removes.
  const QString& all = Box()->Text();
  const std::pair<int, int> range = Range(all, start, end);
  return all.mid(range.first, range.second - range.first);
}

std::pair<int, int> AccessibleTextBox::Unit(int offset,
                                            QAccessible::TextBoundaryType boundary) const {
  const auto size = static_cast<int>(Box()->Text().size());
  switch (boundary) {
    case QAccessible::CharBoundary:
      return Box()->BoundaryAround(offset, QTextBoundaryFinder::Grapheme);
    case QAccessible::WordBoundary:
      return Box()->BoundaryAround(offset, QTextBoundaryFinder::Word);
    case QAccessible::SentenceBoundary:
      return Box()->BoundaryAround(offset, QTextBoundaryFinder::Sentence);
    default:
      // One line, one paragraph.
      return {0, size};
  }
}

QString AccessibleTextBox::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                            int* start, int* end) const {
  const std::pair<int, int> here = Unit(offset, boundary);
  if (here.first <= 0) {
    *start = *end = -1;
    return {};
  }
  const std::pair<int, int> before = Unit(here.first - 1, boundary);
  *start = before.first;
  *end = before.second;
  return text(*start, *end);
}

QString AccessibleTextBox::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                           int* start, int* end) const {
  const std::pair<int, int> here = Unit(offset, boundary);
  if (here.second >= characterCount()) {
    *start = *end = -1;
    return {};
  }
  const std::pair<int, int> after = Unit(here.second, boundary);
  *start = after.first;
  *end = after.second;
  return text(*start, *end);
}

QString AccessibleTextBox::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                        int* start, int* end) const {
  const std::pair<int, int> here = Unit(offset, boundary);
  *start = here.first;
  *end = here.second;
  return text(*start, *end);
}

int AccessibleTextBox::characterCount() const {
  return static_cast<int>(Box()->Text().size());
}

QRect AccessibleTextBox::characterRect(int offset) const {
  const QRect local = Box()->CharacterRectangle(offset);
  if (local.isEmpty()) {
    return {};
  }
  return {Box()->mapToGlobal(local.topLeft()), local.size()};
}

int AccessibleTextBox::offsetAtPoint(const QPoint& point) const {
  const QPoint local = Box()->mapFromGlobal(point);
  if (!Box()->rect().contains(local)) {
    return -1;
  }
  return Box()->CharacterAt(local.x());
}

void AccessibleTextBox::scrollToSubstring(int start, int end) {
  if (!Usable()) {
    return;
  }
  const std::pair<int, int> range = Range(Box()->Text(), start, end);
  Box()->SetCursorPosition(range.second);
  Box()->SetCursorPosition(range.first);
}

QString AccessibleTextBox::attributes(int /*offset*/, int* start, int* end) const {
  // The text is plain: one run without attributes over all of it. An empty
  // run at the offset makes Orca read the value without its last character.
  *start = 0;
  *end = characterCount();
  return {};
}

void AccessibleTextBox::deleteText(int start, int end) {
  if (!Usable()) {
    return;
  }
  const std::pair<int, int> range = Range(Box()->Text(), start, end);
  // Delete() with nothing selected would remove the character after the
  // cursor, as the Delete key does.
  if (range.first == range.second) {
    return;
  }
  Box()->SetSelection(range.first, range.second - range.first);
  Box()->Delete();
}

void AccessibleTextBox::insertText(int offset, const QString& text) {
  if (!Usable() || !Fits(Box()->Text().size(), 0, text.size())) {
    return;
  }
  const QString inserted = Insertable(text);
  if (inserted.isEmpty()) {
    return;
  }
  // Clamped: SetCursorPosition() ignores a position past the end, and the
  // text would go in at the cursor.
  Box()->SetCursorPosition(Position(Box()->Text(), offset));
  Box()->Insert(inserted);
}

void AccessibleTextBox::replaceText(int start, int end, const QString& text) {
  if (!Usable()) {
    return;
  }
  const std::pair<int, int> range = Range(Box()->Text(), start, end);
  if (!Fits(Box()->Text().size(), range.second - range.first, text.size())) {
    return;
  }
  Box()->SetSelection(range.first, range.second - range.first);
  Box()->Insert(Insertable(text));
}

}  // namespace zoridozo

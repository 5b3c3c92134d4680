/*
 * Holds the editing state of a one-line text box and turns commands into changes of text, cursor
 * and selection. Insert, Backspace, Delete, Paste and InputMethod work through RemoveSelectedText,
 * InternalInsert and InternalDelete, which record an undo entry and change the text through
 * ReplaceText. Undo and Redo reach ReplaceText as well, by way of Buffer, so direction, revision
 * and listener follow those edits too. SetText alone swaps the text directly and clears the
 * history. Callers of ReplaceText look after the cursor and selection themselves.
 */
#include "ui/textbox/TextBoxModel.h"

#include <QInputMethodEvent>
#include <QTextCharFormat>
#include <algorithm>
#include <utility>

namespace zoridozo {

// Tab is excepted here, though Blank() still takes it in through isSpace(). TextLayoutWindow swaps
// each such unit for one space, so positions in the shown text match the real ones.
bool ShownAsBlank(QChar c) noexcept {
  const char16_t u = c.unicode();
  return (u < 0x20 && u != 0x09) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
         c == QChar::ObjectReplacementCharacter;
}

namespace {

// Only ASCII punctuation counts. The underscore is absent, so foo_bar is a single word.
bool WordSeparator(QChar c) noexcept {
  switch (c.unicode()) {
    case u'.':
    case u',':
    case u'?':
    case u'!':
    case u'@':
    case u'#':
    case u'$':
    case u':':
    case u';':
    case u'-':
    case u'<':
    case u'>':
    case u'[':
    case u']':
    case u'(':
    case u')':
    case u'{':
    case u'}':
    case u'=':
    case u'/':
    case u'+':
    case u'%':
    case u'&':
    case u'^':
    case u'*':
    case u'\'':
    case u'"':
    case u'`':
    case u'~':
    case u'|':
    case u'\\':
      return true;
    default:
      return false;
  }
}

bool Blank(QChar c) noexcept {
  return c.isSpace() || ShownAsBlank(c);
}

// Moves `i` onto the low half of a surrogate pair, so that the caller's own increment then steps
// past the whole pair. An unpaired surrogate is looked up as a single unit.
QChar::Direction DirectionAt(const QString& text, qsizetype& i) {
  const QChar c = text.at(i);
  if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
    const char32_t code = QChar::surrogateToUcs4(c, text.at(i + 1));
    ++i;
    return QChar::direction(code);
  }
  return c.direction();
}

// The first strong character in [from, end), or -1; its direction in
// `direction`.
int FirstStrong(const QString& text, qsizetype from, qsizetype end,
                Qt::LayoutDirection& direction) {
  for (qsizetype i = from; i < end; ++i) {
    // DirectionAt() may advance `i`; the answer must be the pair's first unit.
    const qsizetype at = i;
    const char16_t u = text.at(i).unicode();
    // ASCII skips the Unicode lookup. Setting bit 0x20 folds upper case onto lower, as 'A' (0x41)
    // becomes 'a' (0x61).
    if (u < 0x80) {
      // Digits, blanks and punctuation are weak or neutral; letters are strong.
      if ((u | 0x20) >= u'a' && (u | 0x20) <= u'z') {
        direction = Qt::LeftToRight;
        return static_cast<int>(at);
      }
      continue;
    }
    const QChar::Direction kind = DirectionAt(text, i);
    if (kind == QChar::DirL || kind == QChar::DirR || kind == QChar::DirAL) {
      direction = kind == QChar::DirL ? Qt::LeftToRight : Qt::RightToLeft;
      return static_cast<int>(at);
    }
  }
  // `direction` is left as the caller set it, which makes the caller's preset the default for text
  // without strong characters.
  return -1;
}

}  // namespace

// The text as the undo history edits it.
class TextBoxModel::Buffer final : public EditHistory::Text {
 public:
  explicit Buffer(TextBoxModel& model) : model_(model) {}
  // Changes the text only; ApplyHistory() sets the cursor and selection once the whole step has
  // run.
  void InsertText(int position, const QString& text) override {
    model_.ReplaceText(position, 0, text);
  }
  QString RemoveText(int position, int length) override {
    return model_.ReplaceText(position, length, QString());
  }

 private:
  TextBoxModel& model_;
};

bool TextBoxModel::HasSelectedText() const noexcept {
  return !text_.isEmpty() && selection_end_ > selection_start_;
}

QString TextBoxModel::SelectedText() const {
  return HasSelectedText() ? text_.mid(selection_start_, selection_end_ - selection_start_)
                           : QString();
}

int TextBoxModel::SelectionStart() const noexcept {
  return HasSelectedText() ? selection_start_ : -1;
}

int TextBoxModel::SelectionEnd() const noexcept {
  return HasSelectedText() ? selection_end_ : -1;
}

// With 3..7 selected, a cursor at 7 gives 3 and a cursor at 3 gives 7. A cursor at neither end
// gives itself, so a marking move then starts a new selection there.
int TextBoxModel::Anchor() const noexcept {
  if (selection_end_ > selection_start_) {
    if (cursor_ == selection_start_) {
      return selection_end_;
    }
    if (cursor_ == selection_end_) {
      return selection_start_;
    }
  }
  return cursor_;
}

// Also true for an empty text, where both ends are 0.
bool TextBoxModel::AllSelected() const noexcept {
  return selection_start_ == 0 && selection_end_ == text_.size();
}

bool TextBoxModel::TakeTextChanged() noexcept {
  return std::exchange(text_dirty_, false);
}

bool TextBoxModel::TakeSelectionChanged() noexcept {
  return std::exchange(selection_dirty_, false);
}

// The flag must be worked out before the range is reset, and it stays set until
// TakeSelectionChanged() reads it.
void TextBoxModel::InternalDeselect() noexcept {
  selection_dirty_ = selection_dirty_ || selection_end_ > selection_start_;
  selection_start_ = selection_end_ = 0;
}

void TextBoxModel::Deselect() noexcept {
  InternalDeselect();
}

// The text changed at `from`: `inserted` units went in there. What lies before
// `from` holds no strong character unless first_strong_ lies there too.
void TextBoxModel::ScanDirection(int from, int inserted) {
  if (first_strong_ >= 0 && from > first_strong_) {
    return;
  }
  // Nothing before the change was strong: only the inserted part can be.
  const qsizetype end = first_strong_ < 0
                            ? std::min<qsizetype>(text_.size(), qsizetype{from} + inserted)
                            : text_.size();
  // Left to right is the result when the scan finds nothing. If first_strong_ was set on getting
  // here, the edit reached it, so the scan runs on to the end of the text to find its successor.
  text_direction_ = Qt::LeftToRight;
  first_strong_ = FirstStrong(text_, from, end, text_direction_);
  UpdateDirection();
}

void TextBoxModel::UpdateDirection() noexcept {
  direction_ = chosen_direction_ ? chosen_direction_.value() : text_direction_;
}

// The text's own direction goes on being tracked underneath. The revision must rise because
// TextLayoutWindow compares it to decide whether to lay out again.
void TextBoxModel::ChooseDirection(Qt::LayoutDirection direction) {
  chosen_direction_ = direction;
  UpdateDirection();
  ++revision_;
}

QString TextBoxModel::ReplaceText(int position, int removed, const QString& inserted) {
  QString taken = text_.mid(position, removed);
  text_.replace(position, removed, inserted);
  // A long text replaced by a short one gives its memory back.
  if (text_.capacity() > 2 * text_.size() + 4096) {
    // The constant keeps short texts from being reallocated: with 100 units left, the capacity
    // must exceed 4296.
    text_.squeeze();
  }
  if (first_strong_ >= 0 && position + removed <= first_strong_) {
    // The change lies before the first strong character: it moves, unless
    // the inserted text holds one of its own.
    Qt::LayoutDirection direction = Qt::LeftToRight;
    const int strong = FirstStrong(text_, position, position + inserted.size(), direction);
    if (strong >= 0) {
      first_strong_ = strong;
      text_direction_ = direction;
      UpdateDirection();
    } else {
      // With the first strong character at 5, putting two digits at 0 moves it to 7 without
      // scanning the rest of the text.
      first_strong_ += static_cast<int>(inserted.size()) - removed;
    }
  } else {
    ScanDirection(position, static_cast<int>(inserted.size()));
  }
  text_dirty_ = true;
  ++revision_;
  // Called once text, direction and revision are up to date, but the cursor may still be the old
  // one: InternalInsert() moves it only after this returns.
  listener_.TextReplaced(position, taken, inserted);
  return taken;
}

void TextBoxModel::SetText(const QString& text) {
  InternalDeselect();
  ClearComposition();
  // Must be compared before the assignment below, or the texts would always be equal.
  text_dirty_ = text != text_;
  text_ = text;
  history_.Clear();
  cursor_ = Size();
  first_strong_ = -1;
  ScanDirection(0, Size());
  ++revision_;
}

void TextBoxModel::MoveCursor(int position, bool mark) {
  EndComposition();
  // Clamped after EndComposition(), since the commit it asks for may change the text's length.
  position = std::clamp(position, 0, Size());
  if (position != cursor_) {
    history_.Separate();
  }
  if (mark) {
    // Read while cursor_ is still the old one, which Anchor() depends on. With 3..7 selected and
    // the cursor at 7, a marked move to 1 keeps 3 and selects 1..3.
    const int anchor = Anchor();
    selection_start_ = std::min(anchor, position);
    selection_end_ = std::max(anchor, position);
  } else {
    InternalDeselect();
  }
  cursor_ = position;
}

// `start` is the anchor and `start + length` the cursor, so a negative length selects backwards: 8
// and -3 select 5..8 with the cursor at 5. A start outside the text changes no selection, but the
// composition has ended by then.
TextBoxModel::SelectionOutcome TextBoxModel::SetSelection(int start, int length) {
  EndComposition();
  const int size = Size();
  if (start < 0 || start > size) {
    return SelectionOutcome::Unchanged;
  }
  if (length > 0) {
    if (start == selection_start_ && start + length == selection_end_ &&
        cursor_ == selection_end_) {
      return SelectionOutcome::Unchanged;
    }
    selection_start_ = start;
    selection_end_ = std::min(start + length, size);
    cursor_ = selection_end_;
  } else if (length < 0) {
    if (start == selection_end_ && start + length == selection_start_ &&
        cursor_ == selection_start_) {
      return SelectionOutcome::Unchanged;
    }
    selection_start_ = std::max(start + length, 0);
    selection_end_ = start;
    cursor_ = selection_start_;
  } else if (selection_start_ != selection_end_) {
    selection_start_ = selection_end_ = 0;
    cursor_ = start;
  } else {
    cursor_ = start;
    // Returned even if the cursor already stood at `start`.
    return SelectionOutcome::CursorMoved;
  }
  return SelectionOutcome::SelectionChanged;
}

void TextBoxModel::SelectAll() {
  // Collapsing everything to 0 makes Anchor() answer 0, so the marked move selects from the
  // beginning whatever was selected before.
  selection_start_ = selection_end_ = cursor_ = 0;
  MoveCursor(Size(), true);
}

// Passes one run of separators or of word characters, then the blanks after it. In "foo, bar" the
// stops from 0 are 3, 5 and 8.
int TextBoxModel::NextWord(int position) const noexcept {
  const int size = Size();
  int p = position;
  if (p < size && WordSeparator(text_.at(p))) {
    ++p;
    while (p < size && WordSeparator(text_.at(p))) {
      ++p;
    }
  } else {
    while (p < size && !Blank(text_.at(p)) && !WordSeparator(text_.at(p))) {
      ++p;
    }
  }
  while (p < size && Blank(text_.at(p))) {
    ++p;
  }
  return p;
}

// Skips blanks first and then one run, so it lands on the run's start: in "foo, bar" from 8 it
// stops at 5, 3 and 0.
int TextBoxModel::PreviousWord(int position) const noexcept {
  int p = position;
  while (p > 0 && Blank(text_.at(p - 1))) {
    --p;
  }
  if (p > 0 && WordSeparator(text_.at(p - 1))) {
    while (p > 0 && WordSeparator(text_.at(p - 1))) {
      --p;
    }
  } else {
    while (p > 0 && !Blank(text_.at(p - 1)) && !WordSeparator(text_.at(p - 1))) {
      --p;
    }
  }
  return p;
}

void TextBoxModel::SelectWordAt(int position) {
  // The extra unit makes the search begin after the character at `position`. In "foo bar",
  // position 4 would otherwise yield 0, the start of the word before.
  const int start = PreviousWord(std::min(position + 1, Size()));
  MoveCursor(start, false);
  int end = NextWord(start);
  // NextWord() runs past trailing blanks, which are trimmed again, but never to before `position`.
  while (end > position && text_.at(end - 1).isSpace()) {
    --end;
  }
  MoveCursor(end, true);
}

// The editing primitives, with the line edit's undo records.

void TextBoxModel::RemoveSelectedText() {
  if (selection_start_ >= selection_end_ || selection_end_ > text_.size()) {
    return;
  }
  history_.Separate();
  // Recorded before the removal, while cursor and selection still describe the old text.
  history_.AddSetSelection(cursor_, selection_start_, selection_end_);
  const int start = selection_start_;
  const int end = selection_end_;
  // A cursor inside the selection is restored by the step's selection.
  const bool inside = start <= cursor_ && cursor_ < end;
  const QString removed = ReplaceText(start, end - start, QString());
  history_.AddRemoval(
      inside ? EditHistory::Kind::DeleteSelection : EditHistory::Kind::RemoveSelection, start,
      removed, cursor_, inside && cursor_ == end - 1 ? 1 : -1);
  if (cursor_ > start) {
    // For a removed 3..7, a cursor at 5 or 7 goes to 3 and one at 9 goes to 5.
    cursor_ -= std::min(cursor_, end) - start;
  }
  InternalDeselect();
}

void TextBoxModel::InternalInsert(const QString& text) {
  if (HasSelectedText()) {
    history_.AddSetSelection(cursor_, selection_start_, selection_end_);
  }
  if (text.isEmpty()) {
    return;
  }
  // Recorded before cursor_ moves, because the cursor is the insertion point. The entry gets a
  // length and no text; Buffer::RemoveText() returns the text when it is taken out.
  history_.AddInsert(cursor_, static_cast<int>(text.size()), cursor_, selection_start_,
                     selection_end_);
  ReplaceText(cursor_, 0, text);
  cursor_ += static_cast<int>(text.size());
}

// Removes the one unit after the cursor in either case; Backspace() steps the cursor back
// beforehand. The flag only picks the kind of undo entry.
void TextBoxModel::InternalDelete(bool was_backspace) {
  if (cursor_ >= text_.size()) {
    return;
  }
  if (HasSelectedText()) {
    history_.AddSetSelection(cursor_, selection_start_, selection_end_);
  }
  const QString removed = ReplaceText(cursor_, 1, QString());
  history_.AddRemoval(was_backspace ? EditHistory::Kind::Remove : EditHistory::Kind::Delete,
                      cursor_, removed, cursor_);
}

void TextBoxModel::Insert(const QString& text) {
  RemoveSelectedText();
  InternalInsert(text);
}

void TextBoxModel::Backspace() {
  if (HasSelectedText()) {
    RemoveSelectedText();
  } else if (cursor_ > 0) {
    --cursor_;
    // A surrogate pair goes as a whole, low half first: with the pair at 0 and 1 and the cursor at
    // 2, unit 1 is deleted, then unit 0.
    if (cursor_ > 0 && text_.at(cursor_).isLowSurrogate() &&
        text_.at(cursor_ - 1).isHighSurrogate()) {
      InternalDelete(true);
      --cursor_;
    }
    InternalDelete(true);
  }
}

void TextBoxModel::Delete(int to) {
  if (HasSelectedText()) {
    RemoveSelectedText();
  } else {
    // The cursor stays put while the following units slide up to it, so from 4 to 6 is two
    // deletions at 4. A `to` at or before the cursor deletes nothing.
    for (int n = to - cursor_; n > 0; --n) {
      InternalDelete(false);
    }
  }
}

void TextBoxModel::DeleteSelected() {
  if (HasSelectedText()) {
    RemoveSelectedText();
    history_.Separate();
  }
}

void TextBoxModel::Paste(const QString& text) {
  // An empty paste still removes a selection.
  if (!text.isEmpty() || HasSelectedText()) {
    history_.Separate();
    Insert(text);
    history_.Separate();
  }
}

// Both flags are set without comparing old and new values.
void TextBoxModel::ApplyHistory(const EditHistory::Outcome& outcome) {
  const int size = Size();
  cursor_ = std::clamp(outcome.cursor, 0, size);
  selection_start_ = std::clamp(outcome.selection_start, 0, size);
  selection_end_ = std::clamp(outcome.selection_end, 0, size);
  selection_dirty_ = true;
  text_dirty_ = true;
}

void TextBoxModel::Undo() {
  if (history_.CanUndo()) {
    // The old range refers to the text before the step, so it goes before the text changes.
    InternalDeselect();
    Buffer buffer(*this);
    ApplyHistory(history_.Undo(buffer, cursor_));
  }
}

void TextBoxModel::Redo() {
  if (history_.CanRedo()) {
    InternalDeselect();
    Buffer buffer(*this);
    ApplyHistory(history_.Redo(buffer, cursor_));
  }
}

// Input methods

bool TextBoxModel::EndComposition() {
  if (preedit_.isEmpty()) {
    return false;
  }
  // Asked while preedit_ is still set, so the listener can still read the composition.
  listener_.CommitComposition();
  ClearComposition();
  return true;
}

void TextBoxModel::ClearComposition() noexcept {
  if (!preedit_.isEmpty()) {
    ++revision_;
  }
  preedit_.clear();
  preedit_cursor_ = -1;
  preedit_formats_.clear();
}

TextBoxModel::InputOutcome TextBoxModel::InputMethod(const QInputMethodEvent& event) {
  InputOutcome outcome;
  outcome.input = !event.commitString().isEmpty() || event.preeditString() != preedit_ ||
                  event.replacementLength() > 0;
  if (outcome.input) {
    RemoveSelectedText();
  }
  const auto commit_length = static_cast<int>(event.commitString().size());
  // Where the cursor ends up if nothing is committed: its old place, shifted by what is replaced
  // before it. At 5, with start -4 and length 2, units 1 and 2 go and the cursor returns to 3.
  int c = cursor_;
  if (event.replacementStart() <= 0) {
    c += commit_length - std::min(-event.replacementStart(), event.replacementLength());
  }
  cursor_ = std::max(0, cursor_ + event.replacementStart());
  if (event.replacementLength() != 0) {
    // The replaced range is made the selection so that RemoveSelectedText() removes it with its
    // undo entries.
    selection_start_ = cursor_;
    selection_end_ = std::min(selection_start_ + event.replacementLength(), Size());
    RemoveSelectedText();
  }
  if (!event.commitString().isEmpty()) {
    InternalInsert(event.commitString());
  } else {
    cursor_ = std::clamp(c, 0, Size());
  }
  const int size = Size();
  for (const QInputMethodEvent::Attribute& a : event.attributes()) {
    if (a.type == QInputMethodEvent::Selection) {
      cursor_ = std::clamp(a.start + a.length, 0, size);
      if (a.length != 0) {
        selection_start_ = std::clamp(a.start, 0, size);
        selection_end_ = cursor_;
        // A negative length leaves the cursor at the front: start 6 and length -2 select 4..6 with
        // the cursor at 4.
        if (selection_end_ < selection_start_) {
          std::swap(selection_start_, selection_end_);
        }
        outcome.selection_changed = true;
      } else {
        outcome.selection_changed = outcome.selection_changed || selection_start_ != selection_end_;
        selection_start_ = selection_end_ = 0;
      }
    }
  }
  preedit_ = event.preeditString();
  preedit_cursor_ = static_cast<int>(preedit_.size());
  hide_cursor_ = false;
  preedit_formats_.clear();
  // A second pass, because the format ranges below are offset by cursor_, which a Selection
  // attribute anywhere in the list may have moved.
  for (const QInputMethodEvent::Attribute& a : event.attributes()) {
    if (a.type == QInputMethodEvent::Cursor) {
      preedit_cursor_ = a.start;
      hide_cursor_ = a.length == 0;
    } else if (a.type == QInputMethodEvent::TextFormat) {
      const QTextCharFormat format = qvariant_cast<QTextFormat>(a.value).toCharFormat();
      if (format.isValid()) {
        QTextLayout::FormatRange range;
        // Attribute positions count from the composition's start: 1 with the cursor at 10 becomes
        // 11. TextLayoutWindow later subtracts its window's start.
        range.start = a.start + cursor_;
        range.length = a.length;
        range.format = format;
        preedit_formats_.append(range);
      }
    }
  }
  if (preedit_.isEmpty()) {
    preedit_cursor_ = -1;
  }
  ++revision_;
  return outcome;
}

}  // namespace zoridozo

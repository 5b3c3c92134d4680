#pragma once

#include <QList>
#include <QString>
#include <QTextLayout>
#include <optional>

#include "ui/textbox/EditHistory.h"

class QInputMethodEvent;

namespace zoridozo {

// Characters a font may have no glyph for, shown as blanks.
[[nodiscard]] bool ShownAsBlank(QChar c) noexcept;

// What a one-line text box edits, without the widget: the text, the cursor,
// the selection, the undo history, the text's direction and an input
// method's composition, with the editing commands of Qt's line edit and its
// undo steps. It needs no display; it tells its Listener of each change to
// the text, and keeps flags of what changed for the widget to act on.
//
// The direction is that of the text's first strong character, found once
// and kept up to date edit by edit, unless ChooseDirection() set one.
// Positions are UTF-16 units. Never throws, except std::bad_alloc when memory
// runs out.
class TextBoxModel {
 public:
  class Listener {
   public:
    // `removed` was replaced by `inserted` at `position`.
    virtual void TextReplaced(int position, const QString& removed, const QString& inserted) = 0;
    // A command that ends the composition asks the input method to commit
    // it first; the model drops whatever is left of it afterwards.
    virtual void CommitComposition() = 0;

   protected:
    ~Listener() = default;
  };

  explicit TextBoxModel(Listener& listener) : listener_(listener) {}

  [[nodiscard]] const QString& Text() const noexcept { return text_; }
  [[nodiscard]] int Size() const noexcept { return static_cast<int>(text_.size()); }
  [[nodiscard]] int Cursor() const noexcept { return cursor_; }
  [[nodiscard]] bool HasSelectedText() const noexcept;
  [[nodiscard]] QString SelectedText() const;
  [[nodiscard]] int SelectionStart() const noexcept;  // -1 without a selection
  [[nodiscard]] int SelectionEnd() const noexcept;    // -1 without a selection
  // The selection's far end from the cursor, or the cursor.
  [[nodiscard]] int Anchor() const noexcept;
  [[nodiscard]] bool AllSelected() const noexcept;
  [[nodiscard]] const EditHistory& History() const noexcept { return history_; }
  [[nodiscard]] Qt::LayoutDirection Direction() const noexcept { return direction_; }
  // Counts every change to what is shown: text, composition, direction.
  [[nodiscard]] unsigned Revision() const noexcept { return revision_; }

  // The composition shown at the cursor, where the input method's cursor
  // lies in it (-1 without one), and its formats in text positions.
  [[nodiscard]] const QString& Composition() const noexcept { return preedit_; }
  [[nodiscard]] bool IsComposing() const noexcept { return !preedit_.isEmpty(); }
  [[nodiscard]] int CompositionCursor() const noexcept { return preedit_cursor_; }
  [[nodiscard]] bool CompositionHidesCursor() const noexcept { return hide_cursor_; }
  [[nodiscard]] const QList<QTextLayout::FormatRange>& CompositionFormats() const noexcept {
    return preedit_formats_;
  }

  // What changed since the last call: the text, the selection.
  [[nodiscard]] bool TakeTextChanged() noexcept;
  [[nodiscard]] bool TakeSelectionChanged() noexcept;

  // Replaces the whole text, cursor at its end, no selection, no undo, no
  // composition.
  void SetText(const QString& text);
  // Moves the cursor, extending the selection from its anchor when `mark`.
  void MoveCursor(int position, bool mark);
  enum class SelectionOutcome { Unchanged, CursorMoved, SelectionChanged };
  SelectionOutcome SetSelection(int start, int length);
  void SelectAll();
  void Deselect() noexcept;
  void SelectWordAt(int position);
  void ChooseDirection(Qt::LayoutDirection direction);

  // Word moves follow blanks and punctuation, on the text itself.
  [[nodiscard]] int NextWord(int position) const noexcept;
  [[nodiscard]] int PreviousWord(int position) const noexcept;

  void Insert(const QString& text);
  void Backspace();
  // Deletes the selection, or up to `to` (the next grapheme's start).
  void Delete(int to);
  // The menu's Delete: a step of its own.
  void DeleteSelected();
  void Paste(const QString& text);
  void Undo();
  void Redo();

  // The input method's event, as a line edit takes it; whether it changed
  // the text or the composition (`input`) and the selection.
  struct InputOutcome {
    bool input = false;
    bool selection_changed = false;
  };
  InputOutcome InputMethod(const QInputMethodEvent& event);
  // Drops the composition (after asking the listener to commit it);
  // whether there was one.
  bool EndComposition();
  // Drops the composition without asking, as setting a text does.
  void ClearComposition() noexcept;

 private:
  class Buffer;

  void InternalDeselect() noexcept;
  void RemoveSelectedText();
  void InternalInsert(const QString& text);
  void InternalDelete(bool was_backspace);
  void ApplyHistory(const EditHistory::Outcome& outcome);
  // The one place the text changes; returns what it removed.
  QString ReplaceText(int position, int removed, const QString& inserted);
  void ScanDirection(int from, int inserted);
  void UpdateDirection() noexcept;

  Listener& listener_;
  QString text_;
  int cursor_ = 0;
  int selection_start_ = 0;
  int selection_end_ = 0;
  EditHistory history_;
  Qt::LayoutDirection direction_ = Qt::LeftToRight;
  Qt::LayoutDirection text_direction_ = Qt::LeftToRight;
  std::optional<Qt::LayoutDirection> chosen_direction_;
  int first_strong_ = -1;  // -1: none
  unsigned revision_ = 0;
  bool text_dirty_ = false;
  bool selection_dirty_ = false;

  QString preedit_;
  int preedit_cursor_ = -1;
  bool hide_cursor_ = false;
  QList<QTextLayout::FormatRange> preedit_formats_;
};

}  // namespace zoridozo

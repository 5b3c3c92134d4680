#pragma once

#include <QBasicTimer>
#include <QClipboard>
#include <QList>
#include <QPoint>
#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <optional>

#include "ui/mainwindow/EditHistory.h"

class QMenu;
class QStyleOptionFrame;

namespace zoridozo {

// A single-line text box with no length limit that stays fast whatever the
// length of its text.
//
// It edits, draws and answers the mouse, the keyboard, input methods and
// screen readers as Qt's line edit does (same keys, same undo steps, same
// pixels under the same style), but it lays out only a window of the text
// around the cursor, at most WindowUnits UTF-16 units either side, so that a
// key, a paste, a cursor blink or a focus change costs the same with a
// megabyte of text as with two characters, beyond copying the text itself.
// Mixed-direction text is ordered within that window, which is the whole
// line's order wherever a run of one direction is shorter than the window.
//
// After an edit the view keeps the character at its left edge where it is;
// a line edit keeps the pixel offset instead. The box keeps the character
// because it lays out only a window of the text: a pixel offset means
// nothing once another window is laid out, and the character the user was
// reading stays in place. The two differ only once the text is wider than
// the box.
//
// The undo history is an EditHistory: bounded in memory, so that replacing a
// long text frees it. Setting a text with SetText() clears it.
//
// Text() returns the whole text (shared, not copied). Never throws, except
// std::bad_alloc when memory runs out.
class TextBox : public QWidget {
  Q_OBJECT

 public:
  static constexpr int WindowUnits = 2048;

  explicit TextBox(QWidget* parent = nullptr);
  ~TextBox() override;

  [[nodiscard]] const QString& Text() const noexcept { return text_; }
  // Replaces the whole text, cursor at its end, no selection, no undo.
  void SetText(const QString& text);

  [[nodiscard]] int CursorPosition() const noexcept { return cursor_; }
  void SetCursorPosition(int position);
  [[nodiscard]] bool HasSelectedText() const noexcept;
  [[nodiscard]] QString SelectedText() const;
  [[nodiscard]] int SelectionStart() const noexcept;  // -1 without a selection
  [[nodiscard]] int SelectionEnd() const noexcept;    // -1 without a selection
  // Selects `length` units from `start` (negative: backwards), the cursor at
  // the far end.
  void SetSelection(int start, int length);
  void SelectAll();
  void Deselect();

  // The editing commands, as the keys do them.
  void Insert(const QString& text);
  void Backspace();
  void Delete();
  void Cut();
  void Copy(QClipboard::Mode mode = QClipboard::Clipboard) const;
  void Paste(QClipboard::Mode mode = QClipboard::Clipboard);
  void Undo();
  void Redo();
  [[nodiscard]] bool IsUndoAvailable() const noexcept { return history_.CanUndo(); }
  [[nodiscard]] bool IsRedoAvailable() const noexcept { return history_.CanRedo(); }
  [[nodiscard]] const EditHistory& History() const noexcept { return history_; }

  // The direction the box lays its text out in: that of the text's first
  // strong character, unless the user chose one with the Windows direction
  // keys (Ctrl and the left or right Shift), which then holds.
  [[nodiscard]] Qt::LayoutDirection TextDirection() const noexcept { return direction_; }
  // Whether an input method's composition is shown at the cursor.
  [[nodiscard]] bool IsComposing() const noexcept { return !preedit_.isEmpty(); }

  // What the box shows and where, for input methods and screen readers.
  // Rectangles are in widget coordinates; a position outside the laid-out
  // window has an empty rectangle.
  [[nodiscard]] QRect CursorRectangle();
  [[nodiscard]] QRect CharacterRectangle(int position);
  // The text position at a widget x, -1 when nothing is laid out there.
  [[nodiscard]] int PositionAt(int x);
  // The start and end of the word, sentence or grapheme around `position`,
  // found on a window of the text around it.
  [[nodiscard]] std::pair<int, int> BoundaryAround(int position, int kind) const;

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;
  [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  [[nodiscard]] Q_INVOKABLE QVariant inputMethodQuery(Qt::InputMethodQuery query,
                                                      const QVariant& argument) const;

 signals:
  void TextChanged(const QString& text);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  class Buffer;

  void InitStyleOption(QStyleOptionFrame& option) const;
  [[nodiscard]] QRect ContentsRect() const;
  // Lays out the window again if the text changed or the cursor neared its
  // edge.
  void EnsureLayout();
  void Layout(int around);
  [[nodiscard]] int Local(int position) const noexcept;
  [[nodiscard]] int NextCursorPosition(int position);
  [[nodiscard]] int PreviousCursorPosition(int position);
  [[nodiscard]] int NextWord(int position) const noexcept;
  [[nodiscard]] int PreviousWord(int position) const noexcept;
  [[nodiscard]] qreal CursorToX(int position);
  // The text position at a widget x, and the position in the laid-out line,
  // which holds the composition at the cursor.
  [[nodiscard]] int XToPosition(int x);
  [[nodiscard]] int LinePositionAt(int x);
  // Whether a mouse event falls on the composition, which is the input
  // method's; a release there is passed on to it.
  bool MouseOnComposition(QMouseEvent* event);
  void DeleteSelected();
  [[nodiscard]] QRect ControlRect(const QRect& rect);
  void UpdateScroll();

  // The editing primitives, with the line edit's undo records.
  void MoveCursor(int position, bool mark);
  void CursorForward(bool mark, int steps);
  void CursorWordForward(bool mark);
  void CursorWordBackward(bool mark);
  void SelectWordAt(int position);
  void RemoveSelectedText();
  void InternalInsert(const QString& text);
  void InternalDelete(bool was_backspace);
  void FinishChange(bool text_changed);
  void ApplyHistory(const EditHistory::Outcome& outcome);
  // The one place the text changes; returns what it removed.
  QString ReplaceText(int position, int removed, const QString& inserted);
  void ScanDirection(int from, int inserted);
  void UpdateDirection() noexcept;
  void InternalDeselect() noexcept;
  void OnSelectionChanged();
  void ShortcutOverride(QKeyEvent* event) const;
  void RestartBlinking();
  void SetCursorVisible(bool visible);
  void UpdateCursor();
  void CommitPreedit();
  void NotifyCursor();
  [[nodiscard]] QMenu* StandardContextMenu();

  QString text_;
  int cursor_ = 0;
  int selection_start_ = 0;
  int selection_end_ = 0;
  EditHistory history_;
  // The direction the box uses: the text's, that of its first strong
  // character, unless a direction key chose one.
  Qt::LayoutDirection direction_ = Qt::LeftToRight;
  Qt::LayoutDirection text_direction_ = Qt::LeftToRight;
  std::optional<Qt::LayoutDirection> chosen_direction_;
  int first_strong_ = -1;  // -1: none

  QTextLayout layout_;
  bool layout_dirty_ = true;
  int window_start_ = 0;
  int window_end_ = 0;
  int ascent_ = 0;
  int hscroll_ = 0;  // from the window's left edge
  int vscroll_ = 0;
  // The view survives laying out a new window through the text position at
  // its left edge and that position's distance from the edge.
  int anchor_ = 0;
  qreal anchor_offset_ = 0;
  bool anchor_valid_ = false;

  QString preedit_;
  int preedit_cursor_ = -1;
  bool hide_cursor_ = false;
  QList<QTextLayout::FormatRange> preedit_formats_;

  bool cursor_visible_ = false;
  bool blink_on_ = true;
  QBasicTimer blink_timer_;
  QPoint press_;  // where the last button went down
  QBasicTimer triple_click_timer_;
  QPoint triple_click_;
  int last_cursor_ = 0;
  bool text_dirty_ = false;
  bool selection_dirty_ = false;
};

}  // namespace zoridozo

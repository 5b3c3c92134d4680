#pragma once

#include <QBasicTimer>
#include <QClipboard>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <utility>

#include "ui/textbox/EditHistory.h"
#include "ui/textbox/TextBoxModel.h"
#include "ui/textbox/TextLayoutWindow.h"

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
// It is built as Qt builds its line edit on a line control: a TextBoxModel
// (text, cursor, selection, history, direction, composition; no widget), a
// TextLayoutWindow (what is laid out, and the view's scroll), and this
// widget, which turns events into commands, paints, and talks to input
// methods, drag and drop and the context menu.
//
// The undo history is an EditHistory: bounded in memory, so that replacing a
// long text frees it. Setting a text with SetText() clears it.
//
// Text() returns the whole text (shared, not copied). Never throws, except
// std::bad_alloc when memory runs out.
class TextBox : public QWidget, private TextBoxModel::Listener {
  Q_OBJECT

 public:
  static constexpr int WindowUnits = TextLayoutWindow::Units;

  explicit TextBox(QWidget* parent = nullptr);
  ~TextBox() override;

  [[nodiscard]] const QString& Text() const noexcept { return model_.Text(); }
  // Replaces the whole text, cursor at its end, no selection, no undo.
  void SetText(const QString& text);
  // The width in pixels of the line the text is shown in: inside the style's
  // frame, less the box's margin either side, at the box's present size.
  [[nodiscard]] int LineWidth() const;

  [[nodiscard]] int CursorPosition() const noexcept { return model_.Cursor(); }
  void SetCursorPosition(int position);
  [[nodiscard]] bool HasSelectedText() const noexcept { return model_.HasSelectedText(); }
  [[nodiscard]] QString SelectedText() const { return model_.SelectedText(); }
  // -1 without a selection.
  [[nodiscard]] int SelectionStart() const noexcept { return model_.SelectionStart(); }
  [[nodiscard]] int SelectionEnd() const noexcept { return model_.SelectionEnd(); }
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
  [[nodiscard]] bool IsUndoAvailable() const noexcept { return model_.History().CanUndo(); }
  [[nodiscard]] bool IsRedoAvailable() const noexcept { return model_.History().CanRedo(); }
  [[nodiscard]] const EditHistory& History() const noexcept { return model_.History(); }

  // The direction the box lays its text out in: that of the text's first
  // strong character, unless the user chose one with the Windows direction
  // keys (Ctrl and the left or right Shift), which then holds.
  [[nodiscard]] Qt::LayoutDirection TextDirection() const noexcept { return model_.Direction(); }
  // Whether an input method's composition is shown at the cursor.
  [[nodiscard]] bool IsComposing() const noexcept { return model_.IsComposing(); }

  // What the box shows and where, for input methods and screen readers.
  // Rectangles are in widget coordinates; a position outside the laid-out
  // window has an empty rectangle.
  [[nodiscard]] QRect CursorRectangle();
  [[nodiscard]] QRect CharacterRectangle(int position);
  // The text position at a widget x: the nearest place between characters,
  // where a click puts the cursor.
  [[nodiscard]] int PositionAt(int x);
  // The position of the character under the pixel column at a widget x (the
  // text's size right of its end), for screen readers' "offset at point".
  [[nodiscard]] int CharacterAt(int x);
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
  struct KeyBinding;

  void TextReplaced(int position, const QString& removed, const QString& inserted) override;
  void CommitComposition() override;

  void InitStyleOption(QStyleOptionFrame& option) const;
  [[nodiscard]] QRect ContentsRect() const;
  // From the view's coordinates to the widget's.
  [[nodiscard]] QRect ControlRect(const QRect& rect) const;
  [[nodiscard]] int ViewX(int x) const;
  void UpdateScroll();

  // The commands with what the widget does after each.
  void MoveCursor(int position, bool mark);
  void CursorForward(bool mark, int steps);
  void CursorWord(bool forward, bool mark);
  void DeleteSelected();
  void FinishChange();
  void OnSelectionChanged();
  void NotifyCursor();
  // Whether a mouse event falls on the composition, which is the input
  // method's; a release there is passed on to it.
  bool MouseOnComposition(QMouseEvent* event);
  void ShortcutOverride(QKeyEvent* event) const;
  [[nodiscard]] bool TypeText(const QKeyEvent& event);
  void RestartBlinking();
  void SetCursorVisible(bool visible);
  [[nodiscard]] QMenu* StandardContextMenu();

  TextBoxModel model_{*this};
  TextLayoutWindow window_{model_};
  int vscroll_ = 0;
  bool cursor_visible_ = false;
  bool blink_on_ = true;
  QBasicTimer blink_timer_;
  QPoint press_;  // where the last button went down
  QBasicTimer triple_click_timer_;
  QPoint triple_click_;
  int last_cursor_ = 0;
};

}  // namespace zoridozo

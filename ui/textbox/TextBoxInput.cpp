// The text box's input: keys, input methods, the mouse, the context menu and
// drag and drop, each turned into the model's commands.

#include <QAction>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>
#include <algorithm>
#include <functional>
#include <iterator>

#include "ui/textbox/TextBox.h"

namespace zoridozo {

namespace {

// What input methods get around the cursor.
constexpr int SurroundingUnits = 1024;

// Whether the platform's keys are Windows' (where an arrow moves from the
// cursor even with a selection): the X11, KDE, Gnome and Mac schemes bind
// Ctrl+K to delete the end of the line, the Windows scheme binds nothing.
bool WindowsKeys() {
  // The answer is worked out on the first call and kept while the program runs, so the platform's
  // key scheme is asked once and not at each arrow key.
  static const bool windows = QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).isEmpty();
  return windows;
}

// A menu shows what follows a tab in an action's text in its shortcut column, so "Cu&t" with
// Ctrl+X becomes "Cu&t", a tab, "Ctrl+X". The shortcut is only shown this way, not set on the
// action: keyPressEvent() handles the key itself. A standard key with no binding on the platform
// gives the label alone, without a trailing tab.
QString ActionText(const char* text, QKeySequence::StandardKey key) {
  const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
  return shortcut.isEmpty() ? QString::fromLatin1(text)
                            : QString::fromLatin1(text) + QLatin1Char('\t') + shortcut;
}

// A theme that has no icon of this name leaves the action as it was.
void SetActionIcon(QAction* action, const QString& name) {
  const QIcon icon = QIcon::fromTheme(name);
  if (!icon.isNull()) {
    action->setIcon(icon);
  }
}

}  // namespace

// Keys

// One key and what it does. A standard key matches as QKeyEvent::matches()
// says; the others match their key, with Ctrl held or not.
struct TextBox::KeyBinding {
  // UnknownKey here means that `key` and `control` decide the match; with anything else those two
  // are not read, which is why the table leaves them empty.
  QKeySequence::StandardKey standard;
  Qt::Key key;
  bool control;
  // A plain function pointer, so a row's lambda cannot capture and gets the box as an argument.
  // `ltr` is the text's direction, with which the left and right keys are turned into steps
  // through the text.
  void (*run)(TextBox& box, const QKeyEvent& event, bool ltr);

  [[nodiscard]] bool Matches(const QKeyEvent& event) const {
    if (standard != QKeySequence::UnknownKey) {
      return event.matches(standard);
    }
    // Of the modifiers only Ctrl is compared. Shift+Backspace therefore matches the plain
    // Backspace row, unless a standard key earlier in the table has taken it.
    return event.key() == key && ((event.modifiers() & Qt::ControlModifier) != 0) == control;
  }

  // The keys the box acts on, in the line edit's order: the first that
  // matches acts.
  static const KeyBinding Table[];

 private:
  // The table's shorthands.
  using Key = QKeySequence::StandardKey;
  using Box = TextBox;
  using Event = const QKeyEvent;
};

// Qt offers a key to the focused widget as a shortcut override before it runs a shortcut bound to
// it. Accepting it makes the key arrive as an ordinary key press, so that the box's editing keys
// win over a window's shortcuts; a key not accepted here can still trigger one.
void TextBox::ShortcutOverride(QKeyEvent* event) const {
  using Key = QKeySequence::StandardKey;
  for (const Key key : {Key::Copy,
                        Key::MoveToNextWord,
                        Key::MoveToPreviousWord,
                        Key::MoveToStartOfLine,
                        Key::MoveToEndOfLine,
                        Key::MoveToStartOfBlock,
                        Key::MoveToEndOfBlock,
                        Key::MoveToStartOfDocument,
                        Key::MoveToEndOfDocument,
                        Key::SelectStartOfLine,
                        Key::SelectEndOfLine,
                        Key::SelectStartOfBlock,
                        Key::SelectEndOfBlock,
                        Key::SelectStartOfDocument,
                        Key::SelectEndOfDocument,
                        Key::SelectAll,
                        Key::SelectNextWord,
                        Key::SelectPreviousWord,
                        Key::Paste,
                        Key::Cut,
                        Key::Redo,
                        Key::Undo,
                        Key::DeleteCompleteLine}) {
    if (event->matches(key)) {
      event->accept();
      return;
    }
  }
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  // The modifiers are compared whole, so a key with Ctrl or Alt held does not get in here:
  // Ctrl+Left is accepted above as a word move or not at all.
  if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier ||
      modifiers == Qt::KeypadModifier) {
    // Qt numbers keys that stand for characters by their Unicode value, all below Key_Escape,
    // where the function and navigation keys start. A bare letter, digit or space is thus kept for
    // typing, while the keys above that need the list below.
    if (event->key() < Qt::Key_Escape) {
      event->accept();
      return;
    }
    switch (event->key()) {
      case Qt::Key_Delete:
      case Qt::Key_Backspace:
      case Qt::Key_Home:
      case Qt::Key_End:
      case Qt::Key_Left:
      case Qt::Key_Right:
        event->accept();
        break;
      default:
        break;
    }
  }
}

bool TextBox::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    ShortcutOverride(static_cast<QKeyEvent*>(event));
  } else if (event->type() == QEvent::ContextMenu && model_.IsComposing()) {
    // Returning here keeps the event from QWidget::event(), which would call contextMenuEvent()
    // and open the menu.
    return true;  // the input method's, while it composes
  }
  return QWidget::event(event);
}

// A key no binding takes types its text, if it is text.
bool TextBox::TypeText(const QKeyEvent& event) {
  // Keys such as a lone Shift or F5 carry no text; the false makes keyPressEvent() ignore the
  // event, so that it can go on to the parent widget.
  const QString text = event.text();
  if (text.isEmpty()) {
    return false;
  }
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  const QChar c = text.at(0);
  // Exactly Ctrl or Ctrl+Shift counts as control. AltGr arrives as Ctrl+Alt on Windows, and the
  // characters typed with it must get through.
  const bool control =
      modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier);
  // The first character decides for the whole text. Format characters, such as the zero-width
  // joiner, pass even with Ctrl, with which some keyboard layouts type them. A character beyond
  // the first 65,536 arrives as two surrogates, neither printable alone: U+1F600 comes as D83D
  // DE00 and passes by the last test, while a high surrogate without its partner is refused.
  const bool acceptable =
      c.category() == QChar::Other_Format ||
      (!control && (c.isPrint() || c.category() == QChar::Other_PrivateUse ||
                    (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate())));
  if (acceptable) {
    Insert(text);
  }
  return acceptable;
}

// The order is part of the behaviour, since keyPressEvent() runs the first row that matches and no
// other. A row with an empty function still takes its key: Ctrl+Up and Ctrl+Down do nothing here
// but are accepted, so they do not reach the parent. The definition has to stand before
// keyPressEvent(), because std::end() needs the array's size.
const TextBox::KeyBinding TextBox::KeyBinding::Table[] = {
    {Key::Undo, {}, false, [](Box& box, Event&, bool) { box.Undo(); }},
    {Key::Redo, {}, false, [](Box& box, Event&, bool) { box.Redo(); }},
    {Key::SelectAll, {}, false, [](Box& box, Event&, bool) { box.SelectAll(); }},
    {Key::Copy, {}, false, [](Box& box, Event&, bool) { box.Copy(); }},
    {Key::Paste,
     {},
     false,
     [](Box& box, Event& event, bool) {
       // On X11, Ctrl+Shift+Insert pastes the mouse selection.
       const bool selection = event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                              event.key() == Qt::Key_Insert &&
                              QGuiApplication::clipboard()->supportsSelection();
       box.Paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
     }},
    {Key::Cut, {}, false, [](Box& box, Event&, bool) { box.Cut(); }},
    {Key::DeleteEndOfLine,
     {},
     false,
     [](Box& box, Event&, bool) {
       // The selection comes first because both calls after it work on it, and the copy has to
       // precede the delete, which removes the text it takes.
       box.SetSelection(box.CursorPosition(), box.model_.Size());
       box.Copy();
       box.Delete();
     }},
    {Key::MoveToStartOfLine, {}, false, [](Box& box, Event&, bool) { box.MoveCursor(0, false); }},
    {Key::MoveToStartOfBlock,
     {},
     false,
     [](Box& box, Event&, bool) { box.MoveCursor(0, false); }},
    {Key::MoveToEndOfLine,
     {},
     false,
     [](Box& box, Event&, bool) { box.MoveCursor(box.model_.Size(), false); }},
    {Key::MoveToEndOfBlock,
     {},
     false,
     [](Box& box, Event&, bool) { box.MoveCursor(box.model_.Size(), false); }},
    {Key::SelectStartOfLine, {}, false, [](Box& box, Event&, bool) { box.MoveCursor(0, true); }},
    {Key::SelectStartOfBlock, {}, false, [](Box& box, Event&, bool) { box.MoveCursor(0, true); }},
    {Key::SelectEndOfLine,
     {},
     false,
     [](Box& box, Event&, bool) { box.MoveCursor(box.model_.Size(), true); }},
    {Key::SelectEndOfBlock,
     {},
     false,
     [](Box& box, Event&, bool) { box.MoveCursor(box.model_.Size(), true); }},
    {Key::MoveToNextChar,
     {},
     false,
     [](Box& box, Event&, bool ltr) {
       // With units 2 to 5 selected and the cursor at 5, this key puts the cursor at 5 without a
       // selection on most platforms, but at the character after 5 under the Windows scheme.
       if (box.HasSelectedText() && !WindowsKeys()) {
         box.MoveCursor(box.SelectionEnd(), false);
       } else {
         // The key means a direction on the screen: in right-to-left text, moving right is a step
         // back through the text, hence -1.
         box.CursorForward(false, ltr ? 1 : -1);
       }
     }},
    {Key::SelectNextChar,
     {},
     false,
     [](Box& box, Event&, bool ltr) { box.CursorForward(true, ltr ? 1 : -1); }},
    {Key::MoveToPreviousChar,
     {},
     false,
     [](Box& box, Event&, bool ltr) {
       // The mirror of the row for the next character: the cursor goes to the selection's start,
       // or a step the other way.
       if (box.HasSelectedText() && !WindowsKeys()) {
         box.MoveCursor(box.SelectionStart(), false);
       } else {
         box.CursorForward(false, ltr ? -1 : 1);
       }
     }},
    {Key::SelectPreviousChar,
     {},
     false,
     [](Box& box, Event&, bool ltr) { box.CursorForward(true, ltr ? -1 : 1); }},
    {Key::MoveToNextWord,
     {},
     false,
     [](Box& box, Event&, bool ltr) { box.CursorWord(ltr, false); }},
    {Key::MoveToPreviousWord,
     {},
     false,
     [](Box& box, Event&, bool ltr) { box.CursorWord(!ltr, false); }},
    {Key::SelectNextWord,
     {},
     false,
     [](Box& box, Event&, bool ltr) { box.CursorWord(ltr, true); }},
    {Key::SelectPreviousWord,
     {},
     false,
     [](Box& box, Event&, bool ltr) { box.CursorWord(!ltr, true); }},
    {Key::Delete, {}, false, [](Box& box, Event&, bool) { box.Delete(); }},
    // The word move extends a selection from its anchor, or empties it; an
    // empty one deletes the character after the cursor, as the line edit
    // does.
    {Key::DeleteEndOfWord,
     {},
     false,
     [](Box& box, Event&, bool) {
       // Forward means towards the end of the text here, whatever its direction, unlike the word
       // moves above, which follow `ltr`.
       box.CursorWord(true, true);
       box.Delete();
     }},
    {Key::DeleteStartOfWord,
     {},
     false,
     [](Box& box, Event&, bool) {
       box.CursorWord(false, true);
       // At the start of the text the word move can leave nothing selected, and Delete() would
       // then remove the character after the cursor.
       if (box.HasSelectedText()) {
         box.Delete();
       }
     }},
    {Key::DeleteCompleteLine,
     {},
     false,
     [](Box& box, Event&, bool) {
       // The same select, copy and delete as for the end of the line, but from position 0,
       // wherever the cursor is.
       box.SetSelection(0, box.model_.Size());
       box.Copy();
       box.Delete();
     }},
    {Key::UnknownKey, Qt::Key_Backspace, true,
     [](Box& box, Event&, bool) {
       // Ctrl+Backspace comes this far only where the DeleteStartOfWord row has not already
       // matched it.
       box.CursorWord(false, true);
       box.Delete();
     }},
    // Completion, which these boxes do not offer.
    {Key::UnknownKey, Qt::Key_Up, true, [](Box&, Event&, bool) {}},
    {Key::UnknownKey, Qt::Key_Down, true, [](Box&, Event&, bool) {}},
    {Key::UnknownKey, Qt::Key_Backspace, false, [](Box& box, Event&, bool) { box.Backspace(); }},
};

void TextBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
    // Committing puts a composition still under way into the text before anyone acts on Enter, and
    // hide() closes an on-screen keyboard. The event is then ignored so that the parent, such as a
    // dialog with a default button, receives it.
    QGuiApplication::inputMethod()->commit();
    QGuiApplication::inputMethod()->hide();
    event->ignore();
    return;
  }
  const bool ltr = model_.Direction() == Qt::LeftToRight;
  const auto* binding = std::find_if(std::begin(KeyBinding::Table), std::end(KeyBinding::Table),
                                     [&](const KeyBinding& b) { return b.Matches(*event); });
  if (binding != std::end(KeyBinding::Table)) {
    binding->run(*this, *event, ltr);
  } else if (event->key() == Qt::Key_Direction_L || event->key() == Qt::Key_Direction_R) {
    // Windows' Ctrl+left or right Shift: the user chooses the direction.
    model_.ChooseDirection(event->key() == Qt::Key_Direction_L ? Qt::LeftToRight : Qt::RightToLeft);
    update();
  } else {
    // Typed text returns from this branch, so it skips the copy to the mouse selection below,
    // which follows the bindings and the direction keys.
    if (!TypeText(*event)) {
      event->ignore();
      return;
    }
    event->accept();
    RestartBlinking();
    return;
  }
  // Where the platform has a mouse selection, as X11 does, a command that may have changed what is
  // selected passes it on, as releasing the left button does.
  if (QGuiApplication::clipboard()->supportsSelection()) {
    Copy(QClipboard::Selection);
  }
  event->accept();
  RestartBlinking();
}

// Input methods

void TextBox::inputMethodEvent(QInputMethodEvent* event) {
  const TextBoxModel::InputOutcome outcome = model_.InputMethod(*event);
  // Input that changed the text gets the same follow-up as other edits. Otherwise only the
  // composition or the cursor may have moved, so a repaint is enough, and updateMicroFocus() tells
  // the input method to ask again where the cursor is.
  if (outcome.input) {
    FinishChange();
  } else {
    NotifyCursor();
    update();
    updateMicroFocus();
  }
  // Reported last, once the text and cursor have been dealt with.
  if (outcome.selection_changed) {
    OnSelectionChanged();
  }
}

QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query) const {
  // Without an argument there is no point to look up, so the positions answered are the cursor's.
  return inputMethodQuery(query, QVariant());
}

// Input methods get the text around the cursor, not the whole text: the
// positions they are told are within what they get.
QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query, const QVariant& argument) const {
  // Qt's query is const, but the functions that find rectangles and positions are not, hence the
  // cast.
  auto& self = const_cast<TextBox&>(*this);
  const QString& text = model_.Text();
  const int size = model_.Size();
  const int cursor = model_.Cursor();
  // With 5000 units and the cursor at 3000 the piece runs from 1976 to 4024, and the cursor is
  // reported as 1024 within it. With the cursor at 10 it runs from 0 to 1034, and the cursor stays
  // 10. ImSurroundingText, ImCursorPosition and ImAnchorPosition must all use the same `from`, or
  // the input method would edit the wrong place.
  const int from = std::max(0, cursor - SurroundingUnits);
  const int to = std::min(size, cursor + SurroundingUnits);
  const QPointF point = argument.toPointF();
  // An argument that holds no point converts to a null one, and the cursor then stands in for it.
  const int at = point.isNull() ? cursor : self.PositionAt(qRound(point.x()));
  switch (query) {
    case Qt::ImEnabled:
      return isEnabled();
    case Qt::ImCursorRectangle:
      return self.CursorRectangle();
    case Qt::ImAnchorRectangle:
      return self.CharacterRectangle(model_.Anchor());
    case Qt::ImFont:
      return font();
    case Qt::ImAbsolutePosition:
      // Counted from the start of the whole text, unlike ImCursorPosition.
      return at;
    case Qt::ImCursorPosition:
      // A point can lie outside the piece the input method was given; its position is then moved
      // to the nearer end, so that the answer stays between 0 and the piece's length.
      return std::clamp(at, from, to) - from;
    case Qt::ImSurroundingText:
      return text.mid(from, to - from);
    case Qt::ImCurrentSelection:
      return SelectedText();
    case Qt::ImMaximumTextLength:
      // An invalid variant, since the text has no length limit to report.
      return QVariant();
    case Qt::ImAnchorPosition:
      // The far end of a long selection is cut to the piece: with `from` at 1976, an anchor at 0
      // is reported as 0, one at 2000 as 24.
      return std::clamp(model_.Anchor(), from, to) - from;
    case Qt::ImReadOnly:
      return false;
    case Qt::ImTextBeforeCursor:
      // Measured from `at`, not from `from`, because the query may be about a point. For 3000 this
      // is the 1024 units from 1976; for 10 it is the first 10.
      return text.mid(std::max(0, at - SurroundingUnits), at - std::max(0, at - SurroundingUnits));
    case Qt::ImTextAfterCursor:
      // Near the end the piece is shorter: of 5000 units, 4500 leaves 500.
      return text.mid(at, std::min(size, at + SurroundingUnits) - at);
    default:
      return QWidget::inputMethodQuery(query);
  }
}

// Mouse

bool TextBox::MouseOnComposition(QMouseEvent* event) {
  if (!model_.IsComposing()) {
    return false;
  }
  const int at =
      window_.LinePositionAt(ViewX(event->position().toPoint().x()), LineWidth()) - model_.Cursor();
  // The line position counts the composition as if it stood in the text at the cursor, so the
  // difference is an offset into it. With the cursor at 8 and three units composed, line positions
  // 8 to 11 give 0 to 3, which are on it, the right edge included; 12 gives 4, which is not.
  if (at < 0 || at > model_.Composition().size()) {
    return false;
  }
  // Presses and moves are only claimed; the release makes the click, so the input method hears of
  // it once.
  if (event->type() == QEvent::MouseButtonRelease) {
    QGuiApplication::inputMethod()->invokeAction(QInputMethod::Click, at);
  }
  return true;
}

// A press, move or release on the composition belongs to the input method,
// as in a line edit; anywhere else a press ends the composition.
void TextBox::mousePressEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  // Kept before the early returns, because mouseMoveEvent() measures a drag from here even when
  // the press fell on the composition.
  press_ = position;
  // A right press changes nothing, so the selection is still there for the context menu's
  // commands.
  if (MouseOnComposition(event) || event->button() == Qt::RightButton) {
    return;
  }
  // The timer runs from a double click. A press while it runs, closer to that click than the drag
  // distance, is the third click and selects everything; one farther away is an ordinary press.
  if (triple_click_timer_.isActive() && (position - triple_click_).manhattanLength() <
                                            QGuiApplication::styleHints()->startDragDistance()) {
    SelectAll();
    return;
  }
  const bool mark = (event->modifiers() & Qt::ShiftModifier) != 0;
  MoveCursor(PositionAt(position.x()), mark);
}

// Dragged well below the press, the selection runs to the end of the line,
// well above to its start (the platform's quick selection; the widget's
// direction, not the text's, says which end is which, as in a line edit).
void TextBox::mouseMoveEvent(QMouseEvent* event) {
  // A move event has no button of its own, so the buttons held down are tested.
  if ((event->buttons() & Qt::LeftButton) != 0) {
    const QPoint position = event->position().toPoint();
    const int threshold = QGuiApplication::styleHints()->mouseQuickSelectionThreshold();
    const bool ltr = layoutDirection() == Qt::LeftToRight;
    const int end = model_.Size();
    // A threshold of 0 turns the quick selection off. With a threshold of 20 and a press at y 10,
    // the pointer must reach y 31 to select to the end, or y -11 to select to the start.
    if (threshold > 0 && position.y() > press_.y() + threshold) {
      MoveCursor(ltr ? end : 0, true);
    } else if (threshold > 0 && position.y() + threshold < press_.y()) {
      MoveCursor(ltr ? 0 : end, true);
    } else if (model_.IsComposing()) {
      // Pressed on the composition: the drag selects from there.
      const int from = PositionAt(press_.x());
      const int to = PositionAt(position.x());
      // Until the pointer has crossed a character nothing is selected. A drag backwards gives a
      // negative length: from 9 to 4 is -5, which leaves the cursor at 4.
      if (from != to) {
        SetSelection(from, to - from);
      }
    } else {
      MoveCursor(PositionAt(position.x()), true);
    }
  }
  MouseOnComposition(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
  if (MouseOnComposition(event)) {
    return;
  }
  if (QGuiApplication::clipboard()->supportsSelection()) {
    if (event->button() == Qt::LeftButton) {
      Copy(QClipboard::Selection);
    } else if (event->button() == Qt::MiddleButton) {
      // The press has already put the cursor under the pointer. Dropping any selection first makes
      // the paste go in there instead of replacing selected text.
      Deselect();
      Paste(QClipboard::Selection);
    }
  }
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    MouseOnComposition(event);
    return;
  }
  const int x = event->position().toPoint().x();
  // Found while the composition is still laid out, as is the offset into it below: ending the
  // composition changes the line, and the pixel would then mean another place.
  int position = PositionAt(x);
  if (model_.IsComposing()) {
    // A double click on the composition ends it: the word it was is gone,
    // unless the input method commits it.
    const int on = window_.LinePositionAt(ViewX(x), LineWidth()) - model_.Cursor();
    const bool on_composition = on >= 0 && on <= model_.Composition().size();
    const int at = model_.Cursor();
    const int size = model_.Size();
    model_.EndComposition();
    // What ending the composition put into the text: 0 if it was dropped, its length if it was
    // committed.
    const int added = model_.Size() - size;
    if (on_composition) {
      // With the cursor at 8, a click at offset 2 and three units committed, the word at 10 is
      // selected. If only one unit was committed, 10 is cut to 9, its end. If none was, -1 means
      // there is no word to select.
      position = added == 0 ? -1 : std::clamp(at + on, at, at + added);
    } else if (position > at) {
      position += added;
    }
  }
  if (position >= 0) {
    model_.SelectWordAt(position);
    // The flag's value is not needed, since the change is reported below whatever it says.
    static_cast<void>(model_.TakeSelectionChanged());
    OnSelectionChanged();
    NotifyCursor();
  }
  // Started even if no word was selected, so that a third click still selects the whole text.
  triple_click_timer_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this);
  triple_click_ = event->position().toPoint();
}

// The context menu

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = StandardContextMenu();
  // popup() returns while the menu is still open, so the menu cannot be deleted here and does it
  // itself on closing.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

QMenu* TextBox::StandardContextMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("qt_edit_menu"));
  // The clipboard's text is fetched only when its formats offer one; an empty
  // text pastes nothing.
  const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
  // What is enabled is settled once, as the menu is built.
  const bool selected = HasSelectedText();
  // An entry with a null icon is a separator, and its other members are not used.
  const struct {
    QString text;
    bool enabled;
    const char* icon;
    std::function<void()> run;
  } entries[] = {
      {ActionText("&Undo", QKeySequence::Undo), IsUndoAvailable(), "edit-undo", [this] { Undo(); }},
      {ActionText("&Redo", QKeySequence::Redo), IsRedoAvailable(), "edit-redo", [this] { Redo(); }},
      {QString(), false, nullptr, nullptr},
      {ActionText("Cu&t", QKeySequence::Cut), selected, "edit-cut", [this] { Cut(); }},
      {ActionText("&Copy", QKeySequence::Copy), selected, "edit-copy", [this] { Copy(); }},
      {ActionText("&Paste", QKeySequence::Paste),
       clip != nullptr && clip->hasText() && !clip->text().isEmpty(), "edit-paste",
       [this] { Paste(); }},
      {QStringLiteral("Delete"), selected, "edit-delete", [this] { DeleteSelected(); }},
      {QString(), false, nullptr, nullptr},
      {ActionText("Select All", QKeySequence::SelectAll),
       !model_.Text().isEmpty() && !model_.AllSelected(), "edit-select-all",
       [this] { SelectAll(); }},
  };
  for (const auto& entry : entries) {
    if (entry.icon == nullptr) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(entry.text);
    action->setEnabled(entry.enabled);
    SetActionIcon(action, QString::fromLatin1(entry.icon));
    // The connection keeps its own copy of the function, so it outlives this local array. Naming
    // the box as the receiver ends the connection if the box is destroyed.
    connect(action, &QAction::triggered, this, entry.run);
  }
  return menu;
}

// Text dragged from another program: the cursor follows the pointer, and
// the text goes in where it is dropped.
void TextBox::dragEnterEvent(QDragEnterEvent* event) {
  // The entering event already has a position, so it is accepted and shown just as a move is.
  dragMoveEvent(event);
}

void TextBox::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasFormat(QStringLiteral("text/plain"))) {
    event->acceptProposedAction();
    MoveCursor(PositionAt(event->position().toPoint().x()), false);
    // Set by hand because a box without the focus would not otherwise show where the text will
    // land.
    cursor_visible_ = true;
    update();
  }
}

void TextBox::dragLeaveEvent(QDragLeaveEvent* /*event*/) {
  if (cursor_visible_) {
    cursor_visible_ = false;
    update();
  }
}

void TextBox::dropEvent(QDropEvent* event) {
  const QString text = event->mimeData()->text();
  // Data without any text gives a null string and is refused; nothing is moved or inserted.
  if (text.isNull()) {
    event->ignore();
    update();
    return;
  }
  // The place is taken from the drop itself, and before Insert(), which puts the text at the
  // cursor. Moving without marking leaves no selection for the dropped text to replace.
  MoveCursor(PositionAt(event->position().toPoint().x()), false);
  cursor_visible_ = false;
  event->acceptProposedAction();
  Insert(text);
}

}  // namespace zoridozo

#include "SideBySide.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QTextCharFormat>
#include <array>
#include <cstddef>
#include <limits>
#include <random>

#include "ui/textbox/EditHistory.h"

namespace zoridozo {

// Where the two knowingly differ, and what the harness does about it. This is
// the one list; nothing else in the harness or its callers excuses a
// difference.
//
// 1. A redo can leave the line edit's cursor one past the end of its text (a
//    step's separator is recorded after the first typed character): the box
//    keeps it at the end. The states compare the line edit's cursor clamped
//    to its text; and since typing there pads the line edit's text with a
//    blank, its cursor is put back at the end before the next step that is
//    not an undo or a redo (moving it ends the line edit's typing step, and
//    the redo of a typed character that may follow must still join what is
//    typed after it, as in the box).
// 2. A redo of a selection removed with the cursor on its last character
//    gives the line edit a selection from -1, and its next edit removes the
//    wrong text; the box selects from 0. Both are given the line edit's text
//    again, which starts both histories afresh (Reconcile()). When the redo
//    leaves no text the selection does not show until something is typed,
//    so both start afresh after any redo that leaves the text empty.
// 3. The line edit holds at most 32,767 units unless told otherwise: its
//    limit is raised to the box's, none.
// 4. After an edit the box keeps the character at the view's left edge where
//    the line edit keeps the pixel offset, so once the text is wider than the
//    box the same pixel can be a different character. Mouse steps are applied
//    only while the whole text (and composition) fits in the box; otherwise
//    the step is skipped for both.
// 5. A click after a composition with text after it: the line edit takes the
//    position in its line, where the composition lies, for a position in its
//    text, so its cursor lands the composition's length too far (and typing
//    there pads the text with blanks); the box takes the text position. Mouse
//    steps are skipped while a composition has text after it.
// 6. While a composition is shown the line edit lays its line out in the
//    direction of the text with the composition in it; the box keeps the
//    text's direction. The cursor's place is compared only when nothing is
//    being composed (and the random compositions are left-to-right).
// 8. Keys during a composition: an input method holds them back while it
//    composes; the line edit, given them anyway, leaves the composition where
//    it began, can take its cursor past its text and then pads the text with
//    blanks. The composition is ended (an empty one) before a key step.
// 7. An input method's replacement that runs past the end of the text: the
//    line edit keeps it as a selection past the end, into which the committed
//    text then falls (it shows selected, and its undo brings that selection
//    back); the box keeps the replacement within the text. The harness cuts
//    such a replacement to the text before it applies it, and commits at the
//    cursor instead of one that would split a surrogate pair (the half left
//    behind reads as a strong left-to-right character to the box, not to the
//    line edit's layout).
// 9. A drag pressed on a composition at the end of the text: the line edit
//    takes the press's position in its line for a position in its text, as
//    in 5, and drops the drag when that lies past the end of the text (any
//    press beyond the composition's start); the box selects from the
//    composition's start, wherever on it the press was. Such a drag is
//    skipped for both.
// 10. The box's history holds at most EditHistory::Limit bytes: past that
//    it drops its oldest steps, and a step larger than that (replacing a
//    text of megabytes) is not kept at all; the line edit keeps everything.
//    The harness counts an upper bound of what the box's history may hold
//    (the whole text before each step, two bytes a unit, and a record's
//    cost); once that passes the limit, both are given the text again after
//    the step, which starts both histories afresh, before they are compared.
namespace {

QString TextOf(const QString& step) {
  return step.mid(step.indexOf(QLatin1Char(':')) + 1);
}

bool IsRedo(const QString& step) {
  return step == QLatin1String("key:Ctrl+Y") || step == QLatin1String("key:Ctrl+Shift+Z") ||
         step == QLatin1String("menu:Redo");
}

bool IsUndo(const QString& step) {
  return step == QLatin1String("key:Ctrl+Z") || step == QLatin1String("menu:Undo");
}

QList<int> Numbers(const QString& text) {
  QList<int> numbers;
  for (const QString& part : text.split(QLatin1Char(','))) {
    numbers << part.toInt();
  }
  return numbers;
}

// The menu's entries as a user reads them: name, and whether it is enabled.
QString Entries(const QMenu& menu) {
  QStringList entries;
  for (const QAction* action : menu.actions()) {
    if (!action->isSeparator()) {
      entries << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')) +
                     (action->isEnabled() ? QString() : QStringLiteral("(off)"));
    }
  }
  return entries.join(QLatin1Char(' '));
}

QString State(const QString& text, int cursor, const QString& selected, bool undo, bool redo,
              const QString& menu) {
  return QStringLiteral("[%1|%2|%3|%4%5|%6]")
      .arg(text.left(80))
      .arg(cursor)
      .arg(selected.left(80))
      .arg(undo ? QStringLiteral("u") : QString())
      .arg(redo ? QStringLiteral("r") : QString())
      .arg(menu);
}

std::unique_ptr<QWidget> Window(QWidget* child, int width, int x) {
  auto window = std::make_unique<QWidget>();
  window->setFocusPolicy(Qt::StrongFocus);
  child->setParent(window.get());
  child->setGeometry(0, 0, width, 21);
  window->setGeometry(x, 0, width + 20, 60);
  window->show();
  return window;
}

}  // namespace

SideBySide::SideBySide(const QString& text, int width) : edit_(new QLineEdit), box_(new TextBox) {
  edit_->setMaxLength(std::numeric_limits<int>::max());
  edit_window_ = Window(edit_, width, 0);
  box_window_ = Window(box_, width, width + 40);
  edit_->setText(text);
  box_->SetText(text);
  for (QWidget* widget : {static_cast<QWidget*>(edit_), static_cast<QWidget*>(box_)}) {
    QApplication::setActiveWindow(widget->window());
    widget->setFocus(Qt::OtherFocusReason);
  }
}

SideBySide::~SideBySide() = default;

// Where the cursor is drawn, while the whole text fits: this shows the
// text's direction and alignment.
QString SideBySide::Where(QWidget& widget) const {
  if (!TextFits() || box_->IsComposing()) {
    return {};
  }
  // Both scroll as they paint.
  widget.repaint();
  const QRect r = widget.inputMethodQuery(Qt::ImCursorRectangle).toRect();
  return QStringLiteral("@%1").arg(r.x());
}

QString SideBySide::EditState() const {
  const auto size = static_cast<int>(edit_->text().size());
  return State(edit_->text(), std::min(edit_->cursorPosition(), size), edit_->selectedText(),
               edit_->isUndoAvailable(), edit_->isRedoAvailable(), edit_menu_) +
         Where(*edit_);
}

QString SideBySide::BoxState() const {
  return State(box_->Text(), box_->CursorPosition(), box_->SelectedText(), box_->IsUndoAvailable(),
               box_->IsRedoAvailable(), box_menu_) +
         Where(*box_);
}

bool SideBySide::TextFits() const {
  // A text of more units than the box has pixels is taken not to fit
  // without measuring it: measuring a long one at every step would cost
  // more than the steps. (Only marks without advance could still fit, and
  // then the mouse steps and the cursor's place are merely not compared.)
  if (box_->Text().size() > box_->contentsRect().width()) {
    return false;
  }
  const QFontMetrics metrics(box_->font());
  // Room for a composition of two wide characters, and a blank's worth each
  // side for the cursor.
  const QString shown = box_->Text() + QString::fromUtf8("かか");
  return metrics.horizontalAdvance(shown) + 2 * metrics.horizontalAdvance(QLatin1Char(' ')) <
         box_->contentsRect().width() - 8;
}

void SideBySide::Apply(QWidget* widget, const QString& step) {
  QApplication::setActiveWindow(widget->window());
  const QString kind = step.section(QLatin1Char(':'), 0, 0);
  const QString argument = TextOf(step);
  if (kind == QLatin1String("key")) {
    const QKeyCombination key = QKeySequence(argument)[0];
    QTest::keyClick(widget, key.key(), key.keyboardModifiers());
  } else if (kind == QLatin1String("type")) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, argument);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, argument);
    QApplication::sendEvent(widget, &release);
  } else if (kind == QLatin1String("dir")) {
    const int key = argument == QLatin1String("R") ? Qt::Key_Direction_R : Qt::Key_Direction_L;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
  } else if (kind == QLatin1String("click") || kind == QLatin1String("shiftclick") ||
             kind == QLatin1String("dclick") || kind == QLatin1String("drag")) {
    const QList<int> at = Numbers(argument);
    const QPoint point(at.value(0), at.value(1));
    if (kind == QLatin1String("click")) {
      QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    } else if (kind == QLatin1String("shiftclick")) {
      QTest::mouseClick(widget, Qt::LeftButton, Qt::ShiftModifier, point);
    } else if (kind == QLatin1String("dclick")) {
      QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
    } else {
      const QPoint to(at.value(2), at.value(3));
      QTest::mousePress(widget, Qt::LeftButton, {}, point);
      QTest::mouseMove(widget, to);
      QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    }
  } else if (kind == QLatin1String("compose")) {
    const QString text = argument.section(QLatin1Char(','), 0, 0);
    const int cursor = argument.section(QLatin1Char(','), 1, 1).toInt();
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    // An ending composition comes without attributes, as input methods send
    // it (the line edit keeps the formats of the last one it was given).
    QList<QInputMethodEvent::Attribute> attributes;
    if (!text.isEmpty()) {
      attributes = {{QInputMethodEvent::TextFormat, 0, static_cast<int>(text.size()), underline},
                    {QInputMethodEvent::Cursor, cursor, 1, QVariant()}};
    }
    QInputMethodEvent event(text, attributes);
    QApplication::sendEvent(widget, &event);
  } else if (kind == QLatin1String("commit")) {
    const QString text = argument.section(QLatin1Char(','), 0, 0);
    QInputMethodEvent event;
    event.setCommitString(text, argument.section(QLatin1Char(','), 1, 1).toInt(),
                          argument.section(QLatin1Char(','), 2, 2).toInt());
    QApplication::sendEvent(widget, &event);
  } else if (kind == QLatin1String("menu")) {
    QString& seen = widget == edit_ ? edit_menu_ : box_menu_;
    seen = QStringLiteral("no menu");
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &event);
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      seen = Entries(*menu);
      for (QAction* action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')) == argument &&
            action->isEnabled()) {
          action->trigger();
        }
      }
      menu->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
}

void SideBySide::Reconcile(const QString& step) {
  // During a composition the menu does not open, and a key ends the
  // composition before it acts: no redo was done then.
  const bool redo = !box_->IsComposing() && IsRedo(step);
  if ((edit_->hasSelectedText() && edit_->selectionStart() < 0) ||
      (redo && edit_->text().isEmpty())) {
    edit_->setText(edit_->text());
    box_->SetText(edit_->text());
  }
}

QString SideBySide::Step(const QString& step) {
  const QString kind = step.section(QLatin1Char(':'), 0, 0);
  if (kind == QLatin1String("clip")) {
    QGuiApplication::clipboard()->setText(TextOf(step));
    return {};
  }
  const bool mouse = kind.endsWith(QLatin1String("click")) || kind == QLatin1String("drag");
  const bool composing_before_text =
      box_->IsComposing() && box_->CursorPosition() < box_->Text().size();
  if (mouse && (!TextFits() || composing_before_text)) {
    return {};
  }
  if (kind == QLatin1String("drag") && box_->IsComposing()) {
    // The line edit's position for the press, in its line with the
    // composition in it.
    const QList<int> at = Numbers(TextOf(step));
    if (edit_->cursorPositionAt(QPoint(at.value(0), at.value(1))) > edit_->text().size()) {
      return {};
    }
  }
  const bool keys =
      kind == QLatin1String("key") || kind == QLatin1String("type") || kind == QLatin1String("dir");
  if (keys && box_->IsComposing()) {
    Apply(edit_, QStringLiteral("compose:,0"));
    Apply(box_, QStringLiteral("compose:,0"));
  }
  QString applied = step;
  if (kind == QLatin1String("commit")) {
    // A selection goes first; the replacement is relative to the cursor then.
    const QString& text = box_->Text();
    const int selected = static_cast<int>(box_->SelectedText().size());
    const int cursor = box_->HasSelectedText() ? box_->SelectionStart() : box_->CursorPosition();
    const QStringList parts = TextOf(step).split(QLatin1Char(','));
    int start = parts.value(1).toInt();
    const int from = std::max(0, cursor + start);
    int length = std::min(parts.value(2).toInt(),
                          std::max(0, static_cast<int>(text.size()) - selected - from));
    // Nor may it split a surrogate pair (in the text as it is once the
    // selection is gone).
    QString after = text;
    after.remove(cursor, selected);
    const auto splits = [&](int at) {
      return at > 0 && at < after.size() && after.at(at).isLowSurrogate() &&
             after.at(at - 1).isHighSurrogate();
    };
    if (splits(from) || splits(from + length)) {
      start = 0;
      length = 0;
    }
    applied = QStringLiteral("commit:%1,%2,%3").arg(parts.value(0)).arg(start).arg(length);
  }
  if (!IsUndo(applied) && !IsRedo(applied) && edit_->cursorPosition() > edit_->text().size()) {
    edit_->setCursorPosition(static_cast<int>(edit_->text().size()));
  }
  edit_menu_.clear();
  box_menu_.clear();
  const auto before = static_cast<std::size_t>(box_->Text().size());
  Apply(edit_, applied);
  Apply(box_, applied);
  history_bound_ += 2 * before + 4 * EditHistory::RecordBytes;
  if (history_bound_ > EditHistory::Limit) {
    history_bound_ = 0;
    edit_->setText(edit_->text());
    box_->SetText(edit_->text());
  }
  const QString edit = EditState();
  const QString box = BoxState();
  Reconcile(applied);
  return edit == box ? QString() : QStringLiteral("box %1, line edit %2").arg(box, edit);
}

QString SideBySide::Run(const QStringList& steps) {
  for (qsizetype i = 0; i < steps.size(); ++i) {
    const QString difference = Step(steps.at(i));
    if (!difference.isEmpty()) {
      const qsizetype from = std::max<qsizetype>(0, i - 15);
      return QStringLiteral("after %1: %2")
          .arg(steps.mid(from, i - from + 1).join(QStringLiteral("  ")), difference);
    }
  }
  return {};
}

namespace {

// The steps the random runs draw from, each with its weight.
const std::array<const char*, 64> Keys = {"1",
                                          "5",
                                          "0",
                                          "Space",
                                          ".",
                                          "-",
                                          "+",
                                          "e",
                                          "a",
                                          "Backspace",
                                          "Delete",
                                          "Left",
                                          "Right",
                                          "Home",
                                          "End",
                                          "Shift+Left",
                                          "Shift+Right",
                                          "Shift+Home",
                                          "Shift+End",
                                          "Ctrl+Left",
                                          "Ctrl+Right",
                                          "Ctrl+Shift+Left",
                                          "Ctrl+Shift+Right",
                                          "Ctrl+A",
                                          "Ctrl+C",
                                          "Ctrl+X",
                                          "Ctrl+V",
                                          "Ctrl+Z",
                                          "Ctrl+Z",
                                          "Ctrl+Y",
                                          "Ctrl+Shift+Z",
                                          "Ctrl+Backspace",
                                          "Ctrl+Delete",
                                          "Shift+Delete",
                                          "Shift+Insert",
                                          "Ctrl+Insert",
                                          "Ctrl+K",
                                          "Ctrl+U",
                                          "Return",
                                          "Escape",
                                          "Alt+A",
                                          "Ctrl+Up",
                                          "1",
                                          "5",
                                          "Space",
                                          "Backspace",
                                          "Left",
                                          "Right",
                                          "Home",
                                          "End",
                                          "Shift+Left",
                                          "Shift+Right",
                                          "Ctrl+Z",
                                          "Ctrl+Y",
                                          "Backspace",
                                          "Delete",
                                          "0",
                                          "9",
                                          ".",
                                          "Left",
                                          "Right",
                                          "Shift+End",
                                          "Shift+Home",
                                          "Ctrl+A"};

// Right-to-left letters (Hebrew, Arabic), a combining mark, a surrogate pair.
const std::array<const char*, 8> Typed = {"ש", "ל", "ح", "ب", "\u0301", "\U0001D11E", "7", "a"};

const std::array<const char*, 7> MenuEntries = {"Undo",  "Redo",   "Cut",       "Copy",
                                                "Paste", "Delete", "Select All"};

const std::array<const char*, 4> Compositions = {"ka", "k", "か", "kya"};

template <typename Pick>
QString MakeStep(Pick&& pick) {
  const int kind = pick(100);
  const auto x = [&] { return pick(116) + 2; };
  const auto y = [&] { return pick(60) - 20; };
  if (kind < 50) {
    return QStringLiteral("key:") +
           QLatin1String(Keys.at(static_cast<std::size_t>(pick(Keys.size()))));
  }
  if (kind < 65) {
    return QStringLiteral("type:") +
           QString::fromUtf8(Typed.at(static_cast<std::size_t>(pick(Typed.size()))));
  }
  if (kind < 72) {
    return QStringLiteral("click:%1,%2").arg(x()).arg(pick(19) + 1);
  }
  if (kind < 75) {
    return QStringLiteral("shiftclick:%1,%2").arg(x()).arg(pick(19) + 1);
  }
  if (kind < 79) {
    return QStringLiteral("dclick:%1,%2").arg(x()).arg(pick(19) + 1);
  }
  if (kind < 86) {
    const int from = x();
    return QStringLiteral("drag:%1,9,%2,%3").arg(from).arg(x()).arg(y());
  }
  if (kind < 91) {
    const QString text =
        QString::fromUtf8(Compositions.at(static_cast<std::size_t>(pick(Compositions.size()))));
    return pick(4) == 0 ? QStringLiteral("compose:,0")
                        : QStringLiteral("compose:%1,%2")
                              .arg(text)
                              .arg(pick(static_cast<int>(text.size()) + 1));
  }
  if (kind < 94) {
    return QStringLiteral("commit:%1,%2,%3")
        .arg(pick(2) == 0 ? QString::fromUtf8("か") : QStringLiteral("5"))
        .arg(-pick(2))
        .arg(pick(2));
  }
  if (kind < 99) {
    return QStringLiteral("menu:") +
           QLatin1String(MenuEntries.at(static_cast<std::size_t>(pick(MenuEntries.size()))));
  }
  return pick(2) == 0 ? QStringLiteral("dir:L") : QStringLiteral("dir:R");
}

}  // namespace

QStringList SideBySide::RandomSteps(std::uint64_t seed, int count) {
  std::mt19937_64 random(seed);
  const auto pick = [&](std::size_t n) {
    return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random));
  };
  QStringList steps;
  for (int i = 0; i < count; ++i) {
    steps << MakeStep(pick);
  }
  return steps;
}

QStringList SideBySide::StepsFromBytes(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  // Each choice takes one byte, modulo what it chooses from; past the end,
  // zeros.
  const auto pick = [&](std::size_t n) {
    const std::uint8_t byte = at < size ? data[at] : 0;
    ++at;
    return static_cast<int>(byte % n);
  };
  QStringList steps;
  while (at < size) {
    steps << MakeStep(pick);
  }
  return steps;
}

}  // namespace zoridozo

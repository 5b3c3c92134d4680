#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QObject>
#include <QRandomGenerator>
#include <QScreen>
#include <QTest>
#include <QTextCharFormat>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "SideBySide.h"
#include "ui/common/CaptionFont.h"
#include "ui/textbox/AccessibleTextBox.h"
#include "ui/textbox/TextBox.h"

// The text box against Qt's line edit, side by side with the same font, size
// and text: what users rely on must come out the same, pixels included; and
// what the line edit cannot do: long texts with a bounded undo history.
class TextBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void pixels_data();
  void pixels();
  void keySequences_data();
  void keySequences();
  void randomEditing_data();
  void randomEditing();
  void mouse_data();
  void mouse();
  void focus();
  void drop();
  void hover();
  void contextMenu();
  void inputMethod();
  void accessibility();
  void offsetAtPoint_data();
  void offsetAtPoint();
  void screenReaderEditsStayBounded_data();
  void screenReaderEditsStayBounded();
  void longTextViewMatches_data();
  void longTextViewMatches();
  void undoOfALongText();
  void historyStaysBounded();
  void drawingReadsTheWholeText();
  void sideBySide_data();
  void sideBySide();
  void differential_data();
  void differential();
};

namespace {

using zoridozo::TextBox;

// The boxes' font in the main window.
QFont BoxFont() {
  QFont font = zoridozo::CaptionFont(zoridozo::Face::Sans, 13, true);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.75);
  return font;
}

// A line edit and a text box, alike, in one active window.
struct Pair {
  QWidget window;
  QLineEdit* edit;
  TextBox* box;

  explicit Pair(const QString& text, QSize size = QSize(33, 19)) {
    edit = new QLineEdit(&window);
    box = new TextBox(&window);
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setGeometry(QRect(QPoint(0, 0), size));
    box->setGeometry(QRect(QPoint(0, 40), size));
    for (QWidget* widget : {static_cast<QWidget*>(edit), static_cast<QWidget*>(box)}) {
      widget->setFont(BoxFont());
    }
    edit->setText(text);
    box->SetText(text);
    window.resize(200, 100);
    window.show();
    window.activateWindow();
  }

  // Active, with the focus on the window itself: in neither box.
  [[nodiscard]] bool Active() {
    window.setFocusPolicy(Qt::StrongFocus);
    const bool active = QTest::qWaitForWindowActive(&window);
    window.setFocus();
    return active && !edit->hasFocus() && !box->hasFocus();
  }
};

QImage Grab(QWidget* widget) {
  QImage image = widget->grab().toImage();
  image.setDevicePixelRatio(1);
  return image.convertToFormat(QImage::Format_RGB32);
}

// The state a user sees, in one line, for a readable failure.
QString State(const QString& text, int cursor, const QString& selected) {
  return QStringLiteral("[%1|%2|%3]").arg(text.left(60)).arg(cursor).arg(selected.left(60));
}

// The line edit's redo can leave its cursor one past the end of its text (a
// step's separator is recorded after the first typed character); the box
// keeps it at the end.
QString State(const QLineEdit& edit) {
  return State(edit.text(), std::min(edit.cursorPosition(), static_cast<int>(edit.text().size())),
               edit.selectedText());
}

QString State(const TextBox& box) {
  return State(box.Text(), box.CursorPosition(), box.SelectedText());
}

// Alike but for glyphs a pixel apart: where the glyphs sit at fractions of a
// pixel that depend on the whole line (far along a long text, or marks from a
// fallback font), the box, which lays out only part of it, may round them the
// other way. The frame must be the same and at most three tenths of what lies
// inside it may differ; the cursor's place is compared on its own.
bool NearlyEqual(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.copy(0, 0, a.width(), 2) != b.copy(0, 0, b.width(), 2)) {
    return false;
  }
  int differ = 0;
  int inside = 0;
  for (int y = 2; y < a.height() - 2; ++y) {
    for (int x = 2; x < a.width() - 2; ++x) {
      ++inside;
      const QColor p = a.pixelColor(x, y);
      const QColor q = b.pixelColor(x, y);
      differ += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                            std::abs(p.blue() - q.blue()) >
                        96
                    ? 1
                    : 0;
    }
  }
  return differ * 10 <= inside * 3;
}

struct Stroke {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

// Keys as "a", "Backspace", "Ctrl+Z", "Ctrl+Shift+Left"...
Stroke Parse(const QString& name) {
  const QKeySequence sequence(name);
  const QKeyCombination combination = sequence[0];
  return {combination.key(), combination.keyboardModifiers()};
}

void Press(QWidget* widget, const Stroke& stroke) {
  QTest::keyClick(widget, stroke.key, stroke.modifiers);
}

}  // namespace

// Same pixels as the line edit, in every state a box is seen in.
void TextBoxTest::pixels_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("state");
  const struct {
    const char* name;
    const char* text;
  } texts[] = {{"50", "50"},
               {"400", "400"},
               {"80", "80"},
               {"empty", ""},
               {"1", "1"},
               {"12 digits", "123456789012"},
               {"0.5e3 Hz", "0.5e3 Hz"},
               {"Hebrew and digits", "שלום 50"},
               {"Japanese", "日本語テキスト"},
               // Taller than the font: the line edit centres its line on the
               // ink of the text, here in whatever face holds the marks.
               {"stacked marks", "e\u0301\u0302 x\u0308\u0304"}};
  const char* states[] = {"unfocused", "focused", "all selected", "cursor at 1", "home"};
  for (const auto& [name, text] : texts) {
    for (const char* state : states) {
      QTest::addRow("%s, %s", name, state) << QString::fromUtf8(text) << QString(state);
    }
  }
}

void TextBoxTest::pixels() {
  QFETCH(QString, text);
  QFETCH(QString, state);
  Pair pair(text);
  QVERIFY(pair.Active());
  if (state != "unfocused") {
    // One box at a time has the focus: the line edit's picture is taken
    // while it has it.
    QImage edit;
    for (QWidget* widget : {static_cast<QWidget*>(pair.edit), static_cast<QWidget*>(pair.box)}) {
      widget->setFocus(Qt::OtherFocusReason);
      QVERIFY(widget->hasFocus());
      if (state == "all selected") {
        QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
      } else if (state == "cursor at 1") {
        QTest::keyClick(widget, Qt::Key_Home);
        QTest::keyClick(widget, Qt::Key_Right);
      } else if (state == "home") {
        QTest::keyClick(widget, Qt::Key_Home);
      }
      if (widget == pair.edit) {
        edit = Grab(pair.edit);
      }
    }
    QCOMPARE(Grab(pair.box), edit);
    return;
  }
  QCOMPARE(Grab(pair.box), Grab(pair.edit));
}

void TextBoxTest::keySequences_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("keys");
  QTest::newRow("typing, then Backspace and Delete")
      << "50" << QStringList{"7", "Left", "Left", "Backspace", "Delete", "x", "Home", "Delete"};
  QTest::newRow("Home, End and arrows at the edges")
      << "400" << QStringList{"Home", "Left", "Left", "Right", "End", "Right", "Home", "Right"};
  QTest::newRow("Shift selections replaced by typing")
      << "12345" << QStringList{"Shift+Left", "Shift+Left", "9",          "Home",     "Shift+End",
                                "Shift+Left", "0",          "Shift+Home", "Backspace"};
  QTest::newRow("arrows end a selection at its edge")
      << "12345" << QStringList{"Shift+Home", "Right", "Shift+Left", "Shift+Left", "Left", "End"};
  QTest::newRow("select all, copy, paste twice")
      << "80" << QStringList{"Ctrl+A", "Ctrl+C", "End", "Ctrl+V", "Ctrl+V", "Ctrl+Z", "Ctrl+Z"};
  QTest::newRow("cut and paste back")
      << "1234"
      << QStringList{"Shift+Home", "Ctrl+X", "Ctrl+V", "Home", "Ctrl+V", "Ctrl+Z", "Ctrl+Y"};
  QTest::newRow("undo steps: typing, moves, removals")
      << "" << QStringList{"1",         "2",         "3",      "Left",   "4",      "5",
                           "Backspace", "Backspace", "End",    "6",      "Ctrl+Z", "Ctrl+Z",
                           "Ctrl+Z",    "Ctrl+Z",    "Ctrl+Z", "Ctrl+Y", "Ctrl+Y", "Ctrl+Shift+Z",
                           "Ctrl+Y",    "Ctrl+Y"};
  QTest::newRow("undo of a replaced selection")
      << "1000" << QStringList{"Ctrl+A", "5", "0", "Ctrl+Z", "Ctrl+Z", "Ctrl+Y", "Ctrl+Y"};
  QTest::newRow("redo dropped by a new edit")
      << "12" << QStringList{"3", "Ctrl+Z", "4", "Ctrl+Y", "Ctrl+Z", "Ctrl+Z"};
  QTest::newRow("words: Ctrl+arrows, Ctrl+Backspace, Ctrl+Delete")
      << "10 Hz, 20.5 (max)"
      << QStringList{"Home",      "Ctrl+Right",     "Ctrl+Right",  "Ctrl+Right", "Ctrl+Shift+Right",
                     "Ctrl+Left", "Ctrl+Backspace", "Ctrl+Delete", "End",        "Ctrl+Shift+Left",
                     "Ctrl+Z",    "Ctrl+Z",         "Ctrl+Z"};
  QTest::newRow("surrogate pairs and combining marks")
      << QString::fromUtf8("a\U0001D11Eb e\u0301\u0302c")
      << QStringList{"Home", "Right", "Right",  "Backspace", "End",      "Left",
                     "Left", "Left",  "Delete", "Ctrl+Z",    "Backspace"};
  QTest::newRow("right to left text")
      << QString::fromUtf8("שלום 50 עולם")
      << QStringList{"Home",      "Left", "Left", "Shift+Left", "Right",
                     "Ctrl+Left", "x",    "End",  "Backspace"};
  QTest::newRow("keys that do nothing")
      << "50" << QStringList{"Return", "Escape", "F2", "Ctrl+Up", "Ctrl+K", "Alt+A"};
  QTest::newRow("Shift+Delete, Ctrl+Insert, Shift+Insert")
      << "123" << QStringList{"Shift+Home", "Ctrl+Insert",  "End",          "Shift+Insert",
                              "Shift+Left", "Shift+Delete", "Shift+Insert", "Shift+Insert"};
}

void TextBoxTest::keySequences() {
  QFETCH(QString, text);
  QFETCH(QStringList, keys);
  QGuiApplication::clipboard()->setText(QStringLiteral("9"));
  Pair pair(text);
  QVERIFY(pair.Active());
  pair.edit->setFocus();
  pair.box->setFocus();
  for (const QString& key : keys) {
    const Stroke stroke = Parse(key);
    Press(pair.edit, stroke);
    Press(pair.box, stroke);
    QVERIFY2(State(*pair.box) == State(*pair.edit),
             qPrintable(key + ": " + State(*pair.box) + " != " + State(*pair.edit)));
    QCOMPARE(pair.box->IsUndoAvailable(), pair.edit->isUndoAvailable());
    QCOMPARE(pair.box->IsRedoAvailable(), pair.edit->isRedoAvailable());
  }
}

// Long random runs of the editing keys, step by step against the line edit.
void TextBoxTest::randomEditing_data() {
  QTest::addColumn<quint32>("seed");
  for (quint32 seed : {1U, 2U, 3U, 4U, 5U, 6U}) {
    QTest::addRow("seed %u", seed) << seed;
  }
}

void TextBoxTest::randomEditing() {
  QFETCH(quint32, seed);
  const QStringList keys = {"1",
                            "5",
                            "a",
                            "Space",
                            ".",
                            "-",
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
                            "Ctrl+A",
                            "Ctrl+C",
                            "Ctrl+X",
                            "Ctrl+V",
                            "Ctrl+Z",
                            "Ctrl+Y",
                            "Ctrl+Z",
                            "Ctrl+Z",
                            "Ctrl+Y",
                            "Ctrl+Backspace",
                            "Ctrl+Delete",
                            "Ctrl+Shift+Left",
                            "Shift+Delete",
                            "Shift+Insert"};
  QGuiApplication::clipboard()->setText(QStringLiteral("42 x"));
  Pair pair(QStringLiteral("80"));
  QVERIFY(pair.Active());
  QRandomGenerator random(seed);
  QStringList done;
  for (int step = 0; step < 400; ++step) {
    const QString& key = keys.at(static_cast<qsizetype>(random.bounded(keys.size())));
    done << State(*pair.edit) + QString::number(pair.edit->selectionStart()) << key;
    const Stroke stroke = Parse(key);
    Press(pair.edit, stroke);
    Press(pair.box, stroke);
    if (pair.edit->hasSelectedText() && pair.edit->selectionStart() < 0) {
      // A redo of a selection removed with the cursor on its last character
      // gives the line edit a selection from -1, and its next edit removes
      // the wrong text; the box selects from 0. Both start again alike.
      pair.edit->setText(pair.edit->text());
      pair.box->SetText(pair.edit->text());
      continue;
    }
    if (State(*pair.box) != State(*pair.edit)) {
      QFAIL(qPrintable(done.mid(std::max<qsizetype>(0, done.size() - 12)).join(' ') + ": " +
                       State(*pair.box) + " != " + State(*pair.edit)));
    }
  }
}

void TextBoxTest::mouse_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("gesture");
  for (const char* text : {"50", "1000 20", "123456789012345"}) {
    for (const char* gesture : {"click", "double-click", "drag", "shift-click", "triple-click"}) {
      QTest::addRow("\"%s\", %s", text, gesture) << QString(text) << QString(gesture);
    }
  }
}

void TextBoxTest::mouse() {
  QFETCH(QString, text);
  QFETCH(QString, gesture);
  Pair pair(text, QSize(60, 19));
  QVERIFY(pair.Active());
  // Each box in turn, as it is when the gestures end: the other has lost the
  // focus and with it its selection.
  QStringList states;
  QList<QImage> pictures;
  for (QWidget* widget : {static_cast<QWidget*>(pair.edit), static_cast<QWidget*>(pair.box)}) {
    QString seen;
    for (const int x : {4, 9, 15, 22, 30, 41, 57}) {
      const QPoint at(x, 9);
      if (gesture == "click") {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
      } else if (gesture == "double-click") {
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
      } else if (gesture == "drag") {
        QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(6, 9));
        QTest::mouseMove(widget, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
      } else if (gesture == "shift-click") {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, 9));
        QTest::mouseClick(widget, Qt::LeftButton, Qt::ShiftModifier, at);
      } else {
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
      }
      seen += widget == pair.edit ? State(*pair.edit) : State(*pair.box);
    }
    states << seen;
    pictures << Grab(widget);
  }
  QCOMPARE(states.at(1), states.at(0));
  QCOMPARE(pictures.at(1), pictures.at(0));
}

// Tab into a box selects all; leaving it deselects; the cursor shows only
// with the focus.
void TextBoxTest::focus() {
  Pair pair(QStringLiteral("400"));
  QVERIFY(pair.Active());
  auto* before = new QLineEdit(&pair.window);
  before->setGeometry(100, 0, 40, 19);
  before->show();
  QWidget::setTabOrder(before, pair.edit);
  QWidget::setTabOrder(pair.edit, pair.box);
  before->setFocus();
  QTest::keyClick(before, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), pair.edit);
  QTest::keyClick(pair.edit, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), pair.box);
  QCOMPARE(pair.box->SelectedText(), QString("400"));
  QCOMPARE(pair.edit->selectedText(), QString());  // deselected when it lost the focus
  const QImage focused = Grab(pair.box);
  QTest::keyClick(pair.box, Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget(), pair.edit);
  QCOMPARE(State(*pair.box), State(QStringLiteral("400"), 3, QString()));
  before->setFocus();
  QCOMPARE(Grab(pair.box), Grab(pair.edit));
  QVERIFY(Grab(pair.box) != focused);
}

// Text dragged from elsewhere goes in where it is dropped.
void TextBoxTest::drop() {
  Pair pair(QStringLiteral("5000"), QSize(60, 19));
  QVERIFY(pair.Active());
  QMimeData data;
  data.setText(QStringLiteral("12"));
  for (QWidget* widget : {static_cast<QWidget*>(pair.edit), static_cast<QWidget*>(pair.box)}) {
    const QPoint at(14, 9);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    QVERIFY(drop.isAccepted());
  }
  QCOMPARE(State(*pair.box), State(*pair.edit));
  QCOMPARE(pair.box->Text(), QString("512000"));
  // windowsvista fades a frame from the state it was last painted in (the
  // line edit's: focused, as the first control of the window shown) to the
  // pointer's: the two match once the fades have run.
  QTRY_COMPARE(Grab(pair.box), Grab(pair.edit));
}

// The pointer over the box shows on screen as over the line edit: styles
// that mark a line edit under the pointer (windowsvista) repaint it as the
// pointer comes and goes.
void TextBoxTest::hover() {
  Pair pair(QStringLiteral("400"));
  QVERIFY(pair.Active());
  const auto on_screen = [&](QWidget* widget) {
    const QRect place = widget->geometry();
    QImage image =
        pair.window.screen()
            ->grabWindow(pair.window.winId(), place.x(), place.y(), place.width(), place.height())
            .toImage();
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_RGB32);
  };
  const QImage resting = on_screen(pair.box);
  QTest::mouseMove(pair.edit, QPoint(20, 9));
  QTRY_VERIFY(pair.edit->underMouse());
  QTest::qWait(300);  // the style's fade, where it fades
  const QImage edit_hovered = on_screen(pair.edit);
  QTest::mouseMove(pair.box, QPoint(20, 9));
  QTRY_VERIFY(pair.box->underMouse());
  QTRY_COMPARE(on_screen(pair.box), edit_hovered);
  QTest::mouseMove(&pair.window, QPoint(150, 80));
  QTRY_COMPARE(on_screen(pair.box), resting);
}

// A right click opens the line edit's menu, whose entries act on the box.
void TextBoxTest::contextMenu() {
  QGuiApplication::clipboard()->setText(QStringLiteral("7"));
  Pair pair(QStringLiteral("400"));
  QVERIFY(pair.Active());
  pair.edit->setFocus();
  QTest::keyClick(pair.edit, Qt::Key_Backspace);
  QTest::keyClick(pair.edit, Qt::Key_Left, Qt::ShiftModifier);
  // Made while the line edit still has its selection.
  const std::unique_ptr<QMenu> expected(pair.edit->createStandardContextMenu());
  pair.box->setFocus();
  QTest::keyClick(pair.box, Qt::Key_Backspace);
  QTest::keyClick(pair.box, Qt::Key_Left, Qt::ShiftModifier);
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                          pair.box->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(pair.box, &event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(menu != nullptr);
  QStringList want;
  QStringList got;
  for (const QAction* action : expected->actions()) {
    want << action->text() + (action->isEnabled() ? "" : " (disabled)");
  }
  for (const QAction* action : menu->actions()) {
    got << action->text() + (action->isEnabled() ? "" : " (disabled)");
  }
  QCOMPARE(got, want);
  for (QAction* action : menu->actions()) {
    if (action->text().startsWith(QStringLiteral("&Paste"))) {
      action->trigger();
    }
  }
  menu->close();
  QCOMPARE(pair.box->Text(), QString("47"));
}

void TextBoxTest::inputMethod() {
  Pair pair(QStringLiteral("50"));
  QVERIFY(pair.Active());
  // Each box in turn, while it has the focus: a composition shown under the
  // cursor, then committed.
  QList<QImage> composing;
  QList<QImage> committed;
  QStringList states;
  for (QWidget* widget : {static_cast<QWidget*>(pair.edit), static_cast<QWidget*>(pair.box)}) {
    widget->setFocus();
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    QInputMethodEvent preedit(QStringLiteral("ka"),
                              {{QInputMethodEvent::TextFormat, 0, 2, underline},
                               {QInputMethodEvent::Cursor, 2, 1, QVariant()}});
    QApplication::sendEvent(widget, &preedit);
    composing << Grab(widget);
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("か"), -1, 1);
    QApplication::sendEvent(widget, &commit);
    committed << Grab(widget);
    states << (widget == pair.edit ? State(*pair.edit) : State(*pair.box));
  }
  QCOMPARE(composing.at(1), composing.at(0));
  QCOMPARE(committed.at(1), committed.at(0));
  QCOMPARE(states.at(1), states.at(0));
  QCOMPARE(pair.box->Text(), QString::fromUtf8("5か"));  // it replaced the "0" before the cursor
  for (const Qt::InputMethodQuery query :
       {Qt::ImEnabled, Qt::ImCursorRectangle, Qt::ImFont, Qt::ImCursorPosition,
        Qt::ImSurroundingText, Qt::ImCurrentSelection, Qt::ImAnchorPosition, Qt::ImAbsolutePosition,
        Qt::ImTextBeforeCursor, Qt::ImTextAfterCursor}) {
    QCOMPARE(pair.box->inputMethodQuery(query), pair.edit->inputMethodQuery(query));
  }
  // With a long text, input methods get the text around the cursor only.
  pair.box->SetText(QString(1 << 20, QLatin1Char('1')));
  pair.box->SetCursorPosition(500000);
  const QString around = pair.box->inputMethodQuery(Qt::ImSurroundingText).toString();
  QVERIFY(around.size() < 4096);
  QCOMPARE(around.size(), 2 * pair.box->inputMethodQuery(Qt::ImCursorPosition).toInt());
  QCOMPARE(pair.box->inputMethodQuery(Qt::ImAbsolutePosition).toInt(), 500000);
}

// A screen reader reads the box as it reads a line edit.
void TextBoxTest::accessibility() {
  Pair pair(QStringLiteral("400"));
  QVERIFY(pair.Active());
  pair.edit->setAccessibleName(QStringLiteral("Radio frequency in hertz"));
  pair.box->setAccessibleName(QStringLiteral("Radio frequency in hertz"));
  pair.edit->setFocus();
  QTest::keyClick(pair.edit, Qt::Key_Left);
  pair.box->setFocus();
  QTest::keyClick(pair.box, Qt::Key_Left);
  QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(pair.edit);
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(pair.box);
  QVERIFY(edit != nullptr && box != nullptr);
  QCOMPARE(box->role(), QAccessible::EditableText);
  QCOMPARE(box->text(QAccessible::Name), edit->text(QAccessible::Name));
  QCOMPARE(box->text(QAccessible::Value), edit->text(QAccessible::Value));
  QVERIFY(box->state().editable && box->state().focused && box->state().focusable);
  QAccessibleTextInterface* text = box->textInterface();
  QVERIFY(text != nullptr);
  QCOMPARE(text->characterCount(), edit->textInterface()->characterCount());
  QCOMPARE(text->cursorPosition(), edit->textInterface()->cursorPosition());
  QCOMPARE(text->text(0, 2), QString("40"));
  int start = 0;
  int end = 0;
  QCOMPARE(text->textAtOffset(1, QAccessible::CharBoundary, &start, &end), QString("0"));
  QCOMPARE(start, 1);
  QCOMPARE(text->textAtOffset(1, QAccessible::LineBoundary, &start, &end), QString("400"));
  const QRect at = text->characterRect(1);
  QVERIFY(!at.isEmpty());
  QCOMPARE(text->offsetAtPoint(at.center()), 1);
  text->setSelection(0, 1, 3);
  QCOMPARE(pair.box->SelectedText(), QString("00"));
  QCOMPARE(text->selectionCount(), 1);
  QAccessibleEditableTextInterface* editable = box->editableTextInterface();
  QVERIFY(editable != nullptr);
  editable->replaceText(0, 3, QStringLiteral("50"));
  QCOMPARE(pair.box->Text(), QString("50"));
  QCOMPARE(box->text(QAccessible::Value), QString("50"));
}

// A braille display's routing key or a screen reader's mouse review asks for
// the character under a point: the character's own, from any pixel of its
// rectangle, as the line edit answers at the middle of its own.
void TextBoxTest::offsetAtPoint_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("oracle");  // whether the line edit answers right
  QTest::newRow("50") << "50" << true;
  QTest::newRow("400") << "400" << true;
  QTest::newRow("0.5e3 Hz") << "0.5e3 Hz" << true;
  QTest::newRow("12 digits") << "123456789012" << true;
  QTest::newRow("narrow and wide") << "1.1 W;MmI" << true;
  // The line edit's character rectangles run from a character's leading
  // edge the wrong way where it is right to left, and leave out the scroll
  // of a right-aligned text: each character's own is the oracle there.
  QTest::newRow("Hebrew and digits") << QString::fromUtf8("שלום 50") << false;
  QTest::newRow("Hz and Hebrew") << QString::fromUtf8("Hz שלום 7") << false;
}

void TextBoxTest::offsetAtPoint() {
  QFETCH(QString, text);
  QFETCH(bool, oracle);
  // Wide enough for the whole text: the line edit's character rectangles
  // leave out its margins and scroll.
  Pair pair(text, QSize(150, 19));
  QVERIFY(pair.Active());
  QAccessibleTextInterface* edit =
      QAccessible::queryAccessibleInterface(pair.edit)->textInterface();
  QAccessibleTextInterface* box = QAccessible::queryAccessibleInterface(pair.box)->textInterface();
  QStringList wrong;
  for (int i = 0; i < text.size(); ++i) {
    const QRect on_edit = edit->characterRect(i);
    const QRect on_box = box->characterRect(i);
    QVERIFY(!on_edit.isEmpty() && !on_box.isEmpty());
    const int y = on_box.center().y();
    const int expected =
        oracle ? edit->offsetAtPoint(QPoint(on_edit.x() + on_edit.width() / 2, y)) : i;
    for (const int x : {on_box.left(), on_box.x() + on_box.width() / 2, on_box.right()}) {
      const int got = box->offsetAtPoint(QPoint(x, y));
      if (got != expected) {
        wrong << QStringLiteral("%1 at x %2 of %3..%4: %5, not %6")
                     .arg(i)
                     .arg(x - on_box.x())
                     .arg(0)
                     .arg(on_box.width() - 1)
                     .arg(got)
                     .arg(expected);
      }
    }
  }
  QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
  // Outside the box no character is under the point.
  QCOMPARE(box->offsetAtPoint(pair.box->mapToGlobal(QPoint(-1, 5))), -1);
}

// A screen reader's edits of "50": Qt's bridge pads an inserted text to the
// length asked, and
// makes an AT-SPI paste an insert and SetTextContents a replacement. The box
// takes what was given and refuses, untouched and at once, an edit that
// would make its text longer than it holds.
void TextBoxTest::screenReaderEditsStayBounded_data() {
  QTest::addColumn<QString>("call");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("end");
  QTest::addColumn<QString>("text");      // given, then
  QTest::addColumn<qsizetype>("sevens");  // this many 7s after it
  QTest::addColumn<qsizetype>("length");  // the length asked, -1: the text's own
  QTest::addColumn<qsizetype>("size");    // the box's text after the edit
  QTest::addColumn<QString>("begins");    // and how it begins
  constexpr qsizetype Bound = zoridozo::AccessibleTextBox::MaxUnits;
  QTest::newRow("insert padded to a million")
      << "insert" << 0 << 0 << "1" << qsizetype{0} << qsizetype{1000000} << qsizetype{3} << "150";
  QTest::newRow("insert padded to 2^31 - 1")
      << "insert" << 0 << 0 << "1" << qsizetype{0} << qsizetype{2147483647} << qsizetype{2} << "50";
  QTest::newRow("a paste of 1 MiB") << "insert" << 2 << 2 << "" << qsizetype{1 << 20}
                                    << qsizetype{-1} << qsizetype{2 + (1 << 20)} << "5077";
  QTest::newRow("an insert up to the bound")
      << "insert" << 2 << 2 << "" << Bound - 2 << qsizetype{-1} << Bound << "5077";
  QTest::newRow("an insert one past the bound")
      << "insert" << 2 << 2 << "" << Bound - 1 << qsizetype{-1} << qsizetype{2} << "50";
  QTest::newRow("a replacement of all up to the bound")
      << "replace" << 0 << 2 << "" << Bound << qsizetype{-1} << Bound << "7777";
  QTest::newRow("a replacement past the bound")
      << "replace" << 0 << 1 << "" << Bound << qsizetype{-1} << qsizetype{2} << "50";
  QTest::newRow("a new value past the bound")
      << "value" << 0 << 0 << "" << Bound + 1 << qsizetype{-1} << qsizetype{2} << "50";
}

void TextBoxTest::screenReaderEditsStayBounded() {
  QFETCH(QString, call);
  QFETCH(int, start);
  QFETCH(int, end);
  QFETCH(QString, text);
  QFETCH(qsizetype, sevens);
  QFETCH(qsizetype, length);
  QFETCH(qsizetype, size);
  QFETCH(QString, begins);
  TextBox box;
  box.SetText(QStringLiteral("50"));
  text += QString(sevens, QLatin1Char('7'));
  // The bridge's resize() leaves the padding uninitialised: NULs in fresh
  // memory, as a length of a million gets. Past the bound the box must not
  // read it at all, so it is left as the bridge leaves it, 4 GiB untouched.
  if (length > zoridozo::AccessibleTextBox::MaxUnits) {
    text.resize(length);
  } else if (length >= 0) {
    text.resize(length, QChar(0));
  }
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&box);
  if (call == "insert") {
    face->editableTextInterface()->insertText(start, text);
  } else if (call == "replace") {
    face->editableTextInterface()->replaceText(start, end, text);
  } else {
    face->setText(QAccessible::Value, text);
  }
  text = QString();
  QCOMPARE(face->textInterface()->characterCount(), size);
  QCOMPARE(box.Text().size(), size);
  QCOMPARE(box.Text().left(begins.size()), begins);
  QVERIFY(!box.Text().contains(QChar(0)));
}

// With a text far longer than the window it lays out, the box shows what the
// line edit shows, wherever the cursor is.
void TextBoxTest::longTextViewMatches_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("keys");
  // How far the cursor may lie from the line edit's. An edit in a text
  // longer than the box lays out lays out a new part of it, from another
  // start: the box rounds the cursor's and the view's places from that
  // start, the line edit from the text's, and with advances in fractions of
  // a pixel (7.75 px a digit here, 7.97 under FreeType) the two roundings
  // may part by a pixel. Measuring from the text's start would take laying
  // out all of it at every key.
  QTest::addColumn<int>("slack");
  const QString digits = QString::number(1234567890).repeated(3000);
  QTest::newRow("digits, cursor at the end") << digits << QStringList{} << 0;
  QTest::newRow("digits, Home") << digits << QStringList{"Home"} << 0;
  QTest::newRow("digits, Home then 40 Right")
      << digits << (QStringList{"Home"} + QStringList(40, "Right")) << 0;
  QTest::newRow("digits, End then 3 Left, typing")
      << digits << QStringList{"Left", "Left", "Left", "7", "Backspace", "8"} << 1;
  QTest::newRow("digits, select all") << digits << QStringList{"Ctrl+A"} << 0;
  const QString hebrew = QString::fromUtf8("שלום 50 ").repeated(3000);
  QTest::newRow("right to left, cursor at the end") << hebrew << QStringList{} << 0;
  QTest::newRow("right to left, Home") << hebrew << QStringList{"Home"} << 0;
  QTest::newRow("right to left, Home then End") << hebrew << QStringList{"Home", "End"} << 0;
  QTest::newRow("right to left, Home then 30 Left")
      << hebrew << (QStringList{"Home"} + QStringList(30, "Left")) << 0;
  QTest::newRow("words, Home then Ctrl+Right")
      << QString("12 Hz, ").repeated(5000) << QStringList{"Home", "Ctrl+Right", "Ctrl+Right"} << 0;
}

void TextBoxTest::longTextViewMatches() {
  QFETCH(QString, text);
  QFETCH(QStringList, keys);
  QFETCH(int, slack);
  Pair pair(text);
  QVERIFY(pair.Active());
  QStringList states;
  QList<QImage> pictures;
  QList<QRect> cursors;
  for (QWidget* widget : {static_cast<QWidget*>(pair.edit), static_cast<QWidget*>(pair.box)}) {
    widget->setFocus();
    Grab(widget);  // the line edit scrolls as it paints
    for (const QString& key : keys) {
      Press(widget, Parse(key));
      Grab(widget);
    }
    states << (widget == pair.edit ? State(*pair.edit) : State(*pair.box));
    cursors << widget->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    pictures << Grab(widget);
  }
  QCOMPARE(states.at(1), states.at(0));
  QVERIFY2(std::abs(cursors.at(1).x() - cursors.at(0).x()) <= slack &&
               cursors.at(1).translated(cursors.at(0).x() - cursors.at(1).x(), 0) == cursors.at(0),
           qPrintable(QStringLiteral("box (%1, %2), line edit (%3, %4)")
                          .arg(cursors.at(1).x())
                          .arg(cursors.at(1).y())
                          .arg(cursors.at(0).x())
                          .arg(cursors.at(0).y())));
  QVERIFY(NearlyEqual(pictures.at(1), pictures.at(0)));
}

// A mistaken paste of a long text undoes; replacing a long text frees it.
void TextBoxTest::undoOfALongText() {
  const QString long_text(1 << 20, QLatin1Char('3'));
  TextBox box;
  box.SetText(QStringLiteral("50"));
  box.show();
  QGuiApplication::clipboard()->setText(long_text);
  box.SelectAll();
  box.Paste();
  QCOMPARE(box.Text().size(), long_text.size());
  QVERIFY(box.History().HeldBytes() < 1024);
  box.Undo();
  QCOMPARE(box.Text(), QString("50"));
  // The undone paste is not kept for redo: it is larger than the history.
  QVERIFY(box.History().HeldBytes() <= zoridozo::EditHistory::Limit);
  QVERIFY(!box.IsRedoAvailable());

  box.SelectAll();
  box.Paste();
  QGuiApplication::clipboard()->setText(QStringLiteral("50"));
  box.SelectAll();
  box.Paste();
  QCOMPARE(box.Text(), QString("50"));
  // The removed megabyte is not held: the step is dropped with all before it.
  QVERIFY(box.History().HeldBytes() < 1024);
  QVERIFY(!box.IsUndoAvailable());
  box.Undo();
  QCOMPARE(box.Text(), QString("50"));
  QVERIFY(box.Text().capacity() < 4096);
}

// Many small steps: the oldest go, whole, and the newest still undo.
void TextBoxTest::historyStaysBounded() {
  TextBox box;
  box.SetText(QString());
  const QString chunk(1000, QLatin1Char('5'));
  QGuiApplication::clipboard()->setText(chunk);
  for (int n = 0; n < 2000; ++n) {
    box.Paste();
    box.SelectAll();  // the next paste replaces it: a removal of 1000 units
  }
  QVERIFY(box.History().HeldBytes() <= zoridozo::EditHistory::Limit);
  QVERIFY(box.History().HeldBytes() > zoridozo::EditHistory::Limit / 2);
  QCOMPARE(box.Text(), chunk);
  box.Undo();
  QCOMPARE(box.Text(), chunk);  // the last paste replaced the same text
  QCOMPARE(box.SelectedText(), chunk);
  int undone = 1;
  while (box.IsUndoAvailable()) {
    box.Undo();
    ++undone;
  }
  QVERIFY(undone > 100);
  QVERIFY(undone < 2000);
  QCOMPARE(box.Text(), chunk);
}

// What a drawing reads is the whole text, however little of it is shown.
void TextBoxTest::drawingReadsTheWholeText() {
  TextBox box;
  const QString text = QStringLiteral("5") + QString(100000, QLatin1Char('0'));
  box.SetText(text);
  box.show();
  Grab(&box);
  box.SetCursorPosition(0);
  Grab(&box);
  QCOMPARE(box.Text(), text);
  QTest::keyClick(&box, Qt::Key_End);
  QTest::keyClick(&box, Qt::Key_7);
  QCOMPARE(box.Text(), text + QStringLiteral("7"));
}

// Steps that mix keys, the mouse, input methods and the menu, each compared
// with the line edit after it (SideBySide lists the accepted differences).
void TextBoxTest::sideBySide_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("steps");
  QTest::newRow("a click on a composition, then typing and Backspace")
      << "" << QStringList{"compose:ka,2", "click:20,9", "type:5", "type:6", "key:Backspace"};
  QTest::newRow("a click before a composition ends it")
      << "123" << QStringList{"compose:ka,2", "click:4,9", "type:5", "key:Backspace", "key:End"};
  QTest::newRow("a strong letter typed before the first strong one")
      << "abc 50" << QStringList{"key:Home", "type:ש", "key:Right", "key:Ctrl+Right"};
  QTest::newRow("a deletion leaves only right-to-left letters")
      << QString::fromUtf8("ל")
      << QStringList{"key:Home", "type:ح", "key:Ctrl+Delete", "key:Right"};
  QTest::newRow("a drag below the box selects to the end")
      << "12345" << QStringList{"drag:10,9,20,24", "key:Shift+Left"};
  QTest::newRow("a drag above the box selects to the start")
      << "12345" << QStringList{"drag:30,9,35,-6", "key:Shift+Right"};
  QTest::newRow("a drag across, within the threshold") << "12345" << QStringList{"drag:30,9,10,15"};
  QTest::newRow("the menu's Delete ends the undo step")
      << "4." << QStringList{"key:Shift+Left", "menu:Delete", "type:0", "key:Ctrl+Z", "key:Ctrl+Z"};
  QTest::newRow("menu Select All, Delete, typing, undo")
      << "400" << QStringList{"menu:Select All", "menu:Delete", "type:5", "key:Ctrl+Z"};
  QTest::newRow("Paste is off with an empty text on the clipboard")
      << "50" << QStringList{"clip:", "menu:Paste", "clip:7", "menu:Paste"};
  QTest::newRow("no menu during a composition")
      << "50" << QStringList{"compose:ka,2", "menu:Select All", "compose:,0", "menu:Select All"};
  QTest::newRow("a double click on a composition selects no word")
      << "5" << QStringList{"compose:ka,1", "dclick:40,9", "key:Shift+Left"};
  QTest::newRow("the Windows direction keys")
      << "50" << QStringList{"dir:R", "key:Right", "type:7", "dir:L", "key:Right", "key:Ctrl+Left"};
  // The line edit's redo leaves its cursor past the end here; typed text
  // must still land at the end, with no blank before it.
  QTest::newRow("typing after a redo of a paste and a typed digit")
      << "80" << QStringList{"key:Ctrl+V", "type:0", "key:Ctrl+Z", "key:Ctrl+Z",
                             "key:Ctrl+Y", "type:7", "key:Ctrl+Z"};
  QTest::newRow("typing joins a redone typed character")
      << "80" << QStringList{"key:Ctrl+V", "type:ح",     "key:Ctrl+Z", "key:Ctrl+Z",
                             "key:Ctrl+Y", "key:Ctrl+Y", "type:ש",     "key:Ctrl+Z"};
  // More than the box's history holds: it keeps no undo step for it.
  QTest::newRow("a text of 600,000 digits replaced")
      << QString(600'000, QLatin1Char('1'))
      << QStringList{"key:Ctrl+A", "type:5", "key:Ctrl+Z", "type:6"};
  QTest::newRow("a drag pressed past a composition at the end")
      << "80" << QStringList{"compose:k,1", "drag:40,9,5,9", "compose:,0", "key:Shift+Left"};
}

void TextBoxTest::sideBySide() {
  QFETCH(QString, text);
  QFETCH(QStringList, steps);
  QGuiApplication::clipboard()->setText(QStringLiteral("9"));
  zoridozo::SideBySide pair(text);
  const QString difference = pair.Run(steps);
  QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Seeded random runs of every kind of step, a fixed set of seeds.
void TextBoxTest::differential_data() {
  QTest::addColumn<quint64>("seed");
  for (quint64 seed = 1; seed <= 12; ++seed) {
    QTest::addRow("seed %llu", static_cast<unsigned long long>(seed)) << seed;
  }
}

void TextBoxTest::differential() {
  QFETCH(quint64, seed);
  QGuiApplication::clipboard()->setText(QStringLiteral("42 x"));
  zoridozo::SideBySide pair(QStringLiteral("80"));
  const QString difference = pair.Run(zoridozo::SideBySide::RandomSteps(seed, 300));
  QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_MAIN(TextBoxTest)

#include "TextBoxTest.moc"

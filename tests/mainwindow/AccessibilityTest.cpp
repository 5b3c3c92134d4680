/*
 * Checks what assistive technology gets from the main window, its dialogs and its text boxes by
 * calling Qt's accessibility interfaces within the process. Each test builds and shows its own
 * window, waits until it is up, finds controls by object name and works them through their
 * interfaces or with mouse clicks. Results are read back from both sides, the interface and the
 * widget. Where a click opens a modal window, the callback that examines and hides it is handed to
 * WhenModal before the click. The expected descriptions rest on the boxes' starting values of 50
 * Hz, 400 Hz and 80 %.
 */
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <limits>
#include <memory>

#include "tests/support/RecordingOpenService.h"
#include "tests/support/WhenModal.h"
#include "ui/about/frmAboutProduct.h"
#include "ui/about/frmAboutProgrammer.h"
#include "ui/mainwindow/PicArea.h"
#include "ui/mainwindow/frmVudavaduZiviVI.h"
#include "ui/textbox/TextBox.h"

// Qt Test runs the private slots as tests. A slot whose name ends in _data runs before the test it
// is named after and supplies its rows, and that test then runs once for each row. The class keeps
// no window, so no test builds on what an earlier one left.
class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void mainWindowIsAFrame();
  void descriptionsFollowTheDrawings();
  void modalWindowRefusesTheMainWindow_data();
  void modalWindowRefusesTheMainWindow();
  void textBoxReadsAndEdits();
  void textBoxEditsTheRangeAsked_data();
  void textBoxEditsTheRangeAsked();
  void productWindowForAssistiveTechnology();
  void drawingsAreAnnounced();
  void textRunCoversTheWholeText_data();
  void textRunCoversTheWholeText();
  void informationWindowStartsAtAChild_data();
  void informationWindowStartsAtAChild();
};

using zoridozo::WhenModal;

namespace {

template <class T = QWidget>
T* Find(const QWidget& window, const char* name) {
  return window.findChild<T*>(QLatin1String(name));
}

QAccessibleInterface* Interface(QObject* object) {
  // Qt keeps the interface in its own cache and frees it with the object, so callers never delete
  // it and must not use it once the window is gone.
  return QAccessible::queryAccessibleInterface(object);
}

QString Description(QObject* object) {
  return Interface(object)->text(QAccessible::Description);
}

// Presses by the route a screen reader takes, not by a mouse event. A failed check returns from
// this helper only: the test is marked as failed, but the caller runs on.
void Press(QObject* object) {
  QAccessibleActionInterface* actions = Interface(object)->actionInterface();
  if (actions == nullptr) {
    QFAIL("no action interface");
  }
  QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  actions->doAction(QAccessibleActionInterface::pressAction());
}

const QString Audio =
    QString::fromUtf8("Audio sine, 50 Hz, about 9 periods across, amplitude \u00b11");
// The envelope bounds fit the 80 %: 1 / 0.8 = 1.25, and the audio amplitude of 1 taken from it and
// added to it gives 0.25 and 2.25.
const QString Modulated = QStringLiteral(
    "Modulated signal, carrier 400 Hz, audio 50 Hz, 80 %, envelope from 0.25 to 2.25");

}  // namespace

void AccessibilityTest::mainWindowIsAFrame() {
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QAccessibleInterface* frame = Interface(&window);
  QCOMPARE(frame->role(), QAccessible::Window);
  QCOMPARE(frame->text(QAccessible::Name), QString("Zoridozo Dovu Devivived Erevavuzid"));
  QCOMPARE(frame->childCount(), 15);
  QCOMPARE(Interface(Find(window, "AFPic"))->role(), QAccessible::Graphic);
  QCOMPARE(Interface(Find(window, "AF"))->role(), QAccessible::EditableText);
  QAccessibleInterface* exit = Interface(Find(window, "cmdExit"));
  QCOMPARE(exit->role(), QAccessible::Button);
  // The expected key is spelled by QKeySequence in the platform's native form, as the text for
  // Alt+E differs between systems.
  QCOMPARE(exit->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
           QStringList{QKeySequence(Qt::ALT | Qt::Key_E).toString(QKeySequence::NativeText)});
}

void AccessibilityTest::descriptionsFollowTheDrawings() {
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QWidget* af_pic = Find(window, "AFPic");
  QWidget* am_pic = Find(window, "AMPic");
  QCOMPARE(Description(af_pic), QString());
  QCOMPARE(Description(am_pic), QString());

  QTest::mouseClick(Find(window, "AFBtn"), Qt::LeftButton);
  QCOMPARE(Description(af_pic), Audio);
  QCOMPARE(Description(am_pic), QString());

  QTest::mouseClick(Find(window, "AMBtn"), Qt::LeftButton);
  QCOMPARE(Description(am_pic), Modulated);

  // The carrier box still holds 400, so the audio frequency is no longer below it and the next
  // click brings the warning instead of a drawing.
  Find<zoridozo::TextBox>(window, "AF")->SetText(QStringLiteral("400"));
  bool warned = false;
  WhenModal(window, [&warned](QWidget* modal) {
    warned = qobject_cast<QMessageBox*>(modal) != nullptr;
    modal->hide();
  });
  QTest::mouseClick(Find(window, "AMBtn"), Qt::LeftButton);
  QVERIFY(warned);
  // The box now says 400, yet the description still tells of 50 Hz: it speaks of the picture on
  // display, not of the texts typed since.
  QCOMPARE(Description(am_pic), Modulated);
}

void AccessibilityTest::modalWindowRefusesTheMainWindow_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("hider");  // the element whose press action hides the window
  QTest::newRow("product window, a text hides it") << "cmdAboutProduct"
                                                   << "lbl1";
  QTest::newRow("author window, the photograph hides it") << "Command1"
                                                          << "Image1";
}

// Accessibility calls reach a control directly, past the blocking of input events that a modal
// window brings, so the main window's controls have to refuse them by themselves. The test tries
// this while an information window is open, closes that window by a press on one of its elements
// and then checks that the main window answers again.
void AccessibilityTest::modalWindowRefusesTheMainWindow() {
  QFETCH(QString, button);
  QFETCH(QString, hider);
  zoridozo::RecordingOpenService launcher;
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QWidget* af_btn = Find(window, "AFBtn");
  QWidget* af_pic = Find(window, "AFPic");
  auto* af = Find<zoridozo::TextBox>(window, "AF");
  QVERIFY(!Interface(af_btn)->state().disabled);

  // Set at the end of the callback. A check that fails in there returns from the lambda alone, so
  // this flag tells the test that the callback ran to its end.
  bool checked = false;
  WhenModal(window, [&](QWidget* modal) {
    // Hides the dialog however the callback ends. A failed check returns early, and without this
    // the dialog would stay open and hold up the click that opened it.
    const auto hide = qScopeGuard([modal] { modal->hide(); });
    QAccessibleInterface* dialog = Interface(modal);
    QCOMPARE(dialog->role(), QAccessible::Dialog);
    QVERIFY(dialog->state().modal);
    for (int i = 0; i < dialog->childCount(); ++i) {
      QVERIFY2(dialog->child(i)->object()->objectName() != "Line1", "the rule is exposed");
    }
    for (QWidget* control : {af_btn, af_pic, static_cast<QWidget*>(af)}) {
      QVERIFY2(Interface(control)->state().disabled, qPrintable(control->objectName()));
    }
    QVERIFY(!Interface(af)->state().editable);

    Press(af_btn);
    Press(Find(window, "cmdExit"));
    // Had this edit and the cursor move after it got through, the box would hold "1" instead of
    // "50" and its cursor would stand at 0 instead of 2.
    Interface(af)->editableTextInterface()->replaceText(0, 2, QStringLiteral("1"));
    Interface(af)->textInterface()->setCursorPosition(0);
    QTest::qWait(200);  // a press that got through clicks after 100 ms
    QCOMPARE(Description(af_pic), QString());
    QVERIFY(launcher.requests.empty());
    QCOMPARE(af->Text(), QString("50"));
    QCOMPARE(af->CursorPosition(), 2);

    QWidget* element = modal->findChild<QWidget*>(hider);
    QVERIFY(element != nullptr);
    Press(element);
    QVERIFY(!modal->isVisible());
    QVERIFY(!dialog->state().modal);
    checked = true;
  });
  QTest::mouseClick(Find(window, button.toLatin1().constData()), Qt::LeftButton);
  QVERIFY(checked);
  QVERIFY(!Interface(af_btn)->state().disabled);
  Press(af_btn);
  QTRY_COMPARE(Description(af_pic), Audio);
}

// Works on the carrier box with its starting text. Each edit builds on the one before, "400",
// "425", "1425", "25", so the order of the steps matters. Ranges leave out their end offset: 1 to
// 3 of "400" is "00".
void AccessibilityTest::textBoxReadsAndEdits() {
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* box = Find<zoridozo::TextBox>(window, "RF");
  QAccessibleInterface* face = Interface(box);
  QCOMPARE(face->text(QAccessible::Value), QString("400"));
  QVERIFY(face->state().editable);
  QAccessibleTextInterface* text = face->textInterface();
  QVERIFY(text != nullptr);
  QCOMPARE(text->characterCount(), 3);
  QCOMPARE(text->text(1, 3), QString("00"));
  int start = -1;
  int end = -1;
  QCOMPARE(text->textAtOffset(1, QAccessible::WordBoundary, &start, &end), QString("400"));

  // Each character's rectangle lies in the box, left to right, and the
  // point in its middle is its offset.
  const QRect inside(box->mapToGlobal(QPoint(0, 0)), box->size());
  int left = -1;
  for (int offset = 0; offset < 3; ++offset) {
    const QRect cell = text->characterRect(offset);
    QVERIFY2(inside.contains(cell), qPrintable(QString::number(offset)));
    QVERIFY(cell.left() > left);
    left = cell.left();
    QCOMPARE(text->offsetAtPoint(cell.center()), offset);
  }

  text->setSelection(0, 1, 3);
  QCOMPARE(box->SelectedText(), QString("00"));
  text->selection(0, &start, &end);
  QCOMPARE(start, 1);
  QCOMPARE(end, 3);
  face->editableTextInterface()->replaceText(1, 3, QStringLiteral("25"));
  QCOMPARE(box->Text(), QString("425"));
  face->editableTextInterface()->insertText(0, QStringLiteral("1"));
  QCOMPARE(box->Text(), QString("1425"));
  QCOMPARE(text->cursorPosition(), 1);
  face->editableTextInterface()->deleteText(0, 2);
  QCOMPARE(box->Text(), QString("25"));
}

// What the bridge asks of a box's editable text, on "12345" with the cursor
// at 2 and on two emoji (two surrogate pairs): a cut (CutText reads the range
// with text() and removes it with deleteText()), an insertion, a replacement,
// a selection and a cursor move. `read` is what the cut copies, or what is
// selected after a selection; `cursor` where the cursor is afterwards.
void AccessibilityTest::textBoxEditsTheRangeAsked_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("call");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("end");
  QTest::addColumn<QString>("argument");
  QTest::addColumn<QString>("after");
  QTest::addColumn<QString>("read");
  QTest::addColumn<int>("cursor");
  constexpr int Least = std::numeric_limits<int>::min();
  constexpr int Most = std::numeric_limits<int>::max();
  const QString digits = QStringLiteral("12345");
  const QString emoji = QString::fromUtf8("\U0001F600\U0001F600");
  const QString one = QString::fromUtf8("\U0001F600");
  const QString high(QChar(0xD83D));
  const QString none;
  QTest::newRow("cut of a middle range") << digits << "cut" << 1 << 3 << none << "145"
                                         << "23" << 1;
  QTest::newRow("cut of an empty range")
      << digits << "cut" << 3 << 3 << none << digits << none << 2;
  QTest::newRow("cut past the end") << digits << "cut" << 10 << 20 << none << digits << none << 2;
  QTest::newRow("cut before the start")
      << digits << "cut" << -5 << -1 << none << digits << none << 2;
  // A backward range is not turned round for a cut: it reads and removes nothing and leaves the
  // cursor at 2, where the test put it.
  QTest::newRow("cut of a backward range")
      << digits << "cut" << 4 << 1 << none << digits << none << 2;
  QTest::newRow("cut of the widest range")
      << digits << "cut" << Least << Most << none << none << digits << 0;
  QTest::newRow("cut from the largest to the least int")
      << digits << "cut" << Most << Least << none << digits << none << 2;
  QTest::newRow("cut of an empty range past two emoji")
      << emoji << "cut" << 9 << 9 << none << emoji << none << 2;
  QTest::newRow("cut of an empty range inside a pair")
      << emoji << "cut" << 1 << 1 << none << emoji << none << 2;
  // The four UTF-16 units form the pairs 0-1 and 2-3. The range 1 to 3 touches a half of each and
  // grows outwards to 0 to 4, so both emoji go.
  QTest::newRow("cut of the halves of two pairs")
      << emoji << "cut" << 1 << 3 << none << none << emoji << 0;
  QTest::newRow("cut of the second half of a pair")
      << emoji << "cut" << 3 << 4 << none << one << one << 2;
  QTest::newRow("insertion past the end") << digits << "insert" << 100 << 0 << "6"
                                          << "123456" << none << 6;
  QTest::newRow("insertion before the start") << digits << "insert" << Least << 0 << "0"
                                              << "012345" << none << 1;
  // Offset 1 lies between the two halves, so it moves back to 0 and the x goes in before the
  // emoji, which stays whole.
  QTest::newRow("insertion inside a pair") << one << "insert" << 1 << 0 << "x"
                                           << "x" + one << none << 1;
  // The lone half is dropped and the rest of the text goes in, so the cursor advances by one unit
  // only, from 1 to 2.
  QTest::newRow("insertion of half a pair")
      << digits << "insert" << 1 << 0 << "a" + high << "1a2345" << none << 2;
  QTest::newRow("replacement of an empty range") << digits << "replace" << 3 << 3 << "x"
                                                 << "123x45" << none << 4;
  // The start is brought down to 5, the end of the text. The range runs backwards, so no character
  // is removed and the "6" is appended.
  QTest::newRow("replacement from the largest to the least int")
      << digits << "replace" << Most << Least << "6"
      << "123456" << none << 6;
  QTest::newRow("replacement of half a pair") << emoji << "replace" << 1 << 2 << "x"
                                              << "x" + one << none << 1;
  QTest::newRow("selection of the widest range")
      << digits << "select" << Least << Most << none << digits << digits << 5;
  // Unlike a cut, a selection may run backwards: the start is the anchor and the end is the
  // cursor, so going from 5 to 0 selects all five digits and leaves the cursor at 0.
  QTest::newRow("selection from the largest to the least int")
      << digits << "select" << Most << Least << none << digits << digits << 0;
  QTest::newRow("selection of halves of pairs")
      << emoji << "select" << 1 << 3 << none << emoji << emoji << 4;
  // Widening keeps the direction: 3 goes up to 4 and 1 goes down to 0, where the cursor stays.
  QTest::newRow("backward selection of halves of pairs")
      << emoji << "select" << 3 << 1 << none << emoji << emoji << 0;
  QTest::newRow("cursor past the end")
      << digits << "cursor" << Most << 0 << none << digits << none << 5;
  QTest::newRow("cursor inside a pair")
      << emoji << "cursor" << 3 << 0 << none << emoji << none << 2;
}

void AccessibilityTest::textBoxEditsTheRangeAsked() {
  QFETCH(QString, before);
  QFETCH(QString, call);
  QFETCH(int, start);
  QFETCH(int, end);
  QFETCH(QString, argument);
  QFETCH(QString, after);
  QFETCH(QString, read);
  QFETCH(int, cursor);
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* box = Find<zoridozo::TextBox>(window, "AF");
  box->SetText(before);
  // Rows that change nothing expect this 2 afterwards. It is also the boundary between the two
  // emoji, so it never splits a pair.
  box->SetCursorPosition(2);
  QAccessibleInterface* face = Interface(box);
  QAccessibleTextInterface* text = face->textInterface();
  QAccessibleEditableTextInterface* edit = face->editableTextInterface();
  if (call == "cut") {
    QCOMPARE(text->text(start, end), read);
    edit->deleteText(start, end);
  } else if (call == "insert") {
    edit->insertText(start, argument);
  } else if (call == "replace") {
    edit->replaceText(start, end, argument);
  } else if (call == "select") {
    text->setSelection(0, start, end);
    QCOMPARE(box->SelectedText(), read);
  } else {
    text->setCursorPosition(start);
  }
  QCOMPARE(box->Text(), after);
  QCOMPARE(text->cursorPosition(), cursor);
}

void AccessibilityTest::productWindowForAssistiveTechnology() {
  zoridozo::RecordingOpenService launcher;
  zoridozo::frmAboutProduct window("www.example.com");
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QAccessibleInterface* link = Interface(Find(window, "lblLink"));
  QCOMPARE(link->role(), QAccessible::Link);
  QCOMPARE(link->text(QAccessible::Name), QString("www.example.com"));
  Press(Find(window, "lblLink"));
  // The link hands over exactly one request and leaves the window open, unlike the text lbl1,
  // whose press hides it in the modal test.
  QCOMPARE(launcher.requests.size(), 1U);
  QVERIFY(window.isVisible());

  // The label's own text holds a run of 18 spaces, which the accessible name must not repeat: the
  // expected name has single spaces only.
  QCOMPARE(Interface(Find(window, "lbl3"))->text(QAccessible::Name),
           QString("Note: Contribute on page example.com/donate if you liked this utility "
                   "software."));
  QVERIFY(Find<QLabel>(window, "lbl3")->text().contains(QString(18, QLatin1Char(' '))));
  QCOMPARE(Interface(Find(window, "Line1"))->state().invisible, true);
}

namespace {

// Counts the times a widget is shown.
class ShowCounter final : public QObject {
 public:
  explicit ShowCounter(QObject* watched) { watched->installEventFilter(this); }
  int shown = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    // A widget that is already visible gets no further Show event, so two in a row mean that it
    // was hidden in between.
    shown += event->type() == QEvent::Show ? 1 : 0;
    return false;
  }
};

// The notification child of a picture area's interface, or null.
QAccessibleInterface* Notice(QWidget* pic) {
  QAccessibleInterface* area = Interface(pic);
  for (int i = 0; i < area->childCount(); ++i) {
    if (area->child(i)->role() == QAccessible::Notification) {
      return area->child(i);
    }
  }
  return nullptr;
}

}  // namespace

// A drawing is announced by showing a child that has the notification role. The test counts Show
// events on that child, because its texts alone would not tell two equal drawings apart.
void AccessibilityTest::drawingsAreAnnounced() {
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QWidget* af_pic = Find(window, "AFPic");
  QAccessibleInterface* notice = Notice(af_pic);
  QVERIFY2(notice != nullptr, "the picture area has no notification");
  QVERIFY(notice->state().invisible);
  auto* notice_widget = qobject_cast<QWidget*>(notice->object());
  QCOMPARE(notice_widget->size(), QSize(0, 0));
  QCOMPARE(notice_widget->focusPolicy(), Qt::NoFocus);
  ShowCounter counter(notice_widget);

  // The same words twice are two drawings, each announced; the frequency
  // warning draws nothing and announces nothing.
  QTest::mouseClick(Find(window, "AFBtn"), Qt::LeftButton);
  QTest::mouseClick(Find(window, "AFBtn"), Qt::LeftButton);
  QCOMPARE(counter.shown, 2);
  QVERIFY(!notice->state().invisible);
  QCOMPARE(notice->text(QAccessible::Name), QString("Audio frequency waveform"));
  QCOMPARE(notice->text(QAccessible::Description), Audio);
  QCOMPARE(Description(af_pic), Audio);

  ShowCounter modulated(qobject_cast<QWidget*>(Notice(Find(window, "AMPic"))->object()));
  Find<zoridozo::TextBox>(window, "AF")->SetText(QStringLiteral("400"));
  WhenModal(window, [](QWidget* modal) { modal->hide(); });
  QTest::mouseClick(Find(window, "AMBtn"), Qt::LeftButton);
  QCOMPARE(modulated.shown, 0);
  QCOMPARE(counter.shown, 2);
}

void AccessibilityTest::textRunCoversTheWholeText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("offset");
  QTest::newRow("empty box") << "" << 0;
  QTest::newRow("two digits, at the start") << "50" << 0;
  QTest::newRow("three digits, in the middle") << "400" << 1;
  QTest::newRow("three digits, at the end") << "400" << 3;
  QTest::newRow("a long text, at its last character") << QString(1000, QLatin1Char('7')) << 999;
}

// Whichever offset is asked about, the run is the whole text: offset 1 in "400" gives 0 to 3. An
// offset equal to the length is accepted, and an empty box gives 0 to 0. The bounds start at -1,
// so a call that leaves them untouched fails.
void AccessibilityTest::textRunCoversTheWholeText() {
  QFETCH(QString, text);
  QFETCH(int, offset);
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* box = Find<zoridozo::TextBox>(window, "PercT");
  box->SetText(text);
  int start = -1;
  int end = -1;
  QCOMPARE(Interface(box)->textInterface()->attributes(offset, &start, &end), QString());
  QCOMPARE(start, 0);
  QCOMPARE(end, static_cast<int>(text.size()));
}

void AccessibilityTest::informationWindowStartsAtAChild_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("start");
  QTest::addColumn<QString>("description");
  QTest::newRow("product window: the link") << "product"
                                            << "lblLink" << QString();
  QTest::newRow("author window: the photograph, saying whom it shows")
      << "author"
      << "Image1"
      << "Ann Other, B.Sc. Physics";
}

void AccessibilityTest::informationWindowStartsAtAChild() {
  QFETCH(QString, kind);
  QFETCH(QString, start);
  QFETCH(QString, description);
  std::unique_ptr<QDialog> window;
  if (kind == "product") {
    window = std::make_unique<zoridozo::frmAboutProduct>("www.example.com");
  } else {
    window = std::make_unique<zoridozo::frmAboutProgrammer>(
        zoridozo::AuthorTexts{QStringLiteral("Ann Other"), QStringLiteral("B.Sc. Physics"),
                              QStringLiteral("Tutor"), QStringLiteral("555-0199")});
  }
  window->show();
  // Keyboard focus belongs to the active window, so waiting for exposure alone would not be enough
  // for the focus checks below.
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
  QWidget* child = window->findChild<QWidget*>(start);
  QCOMPARE(window->focusWidget(), child);
  QAccessibleInterface* focused = Interface(window.get())->focusChild();
  QVERIFY(focused != nullptr);
  QCOMPARE(focused->object(), child);
  QVERIFY(focused->state().focused);
  QCOMPARE(focused->text(QAccessible::Description), description);
  // Shown again, it starts there again.
  child->clearFocus();
  window->hide();
  window->show();
  QCOMPARE(window->focusWidget(), child);
}

QTEST_MAIN(AccessibilityTest)

#include "AccessibilityTest.moc"

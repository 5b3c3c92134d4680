/*
 * Drives the main window with simulated keys and checks how the focus, the picture areas and the
 * recorded requests answer. Each test builds a window of its own and waits until it is active,
 * since the application has no focus widget to send keys to before that. Slots ending in _data
 * fill a table, and QtTest then runs the slot of the same name once per row. Expected drawings
 * come from a ReferenceWindow made from the window under test, not from stored pictures.
 */
#include <QApplication>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <cstddef>
#include <utility>
#include <vector>

#include "tests/mainwindow/MainWindowProbes.h"
#include "tests/support/RecordingOpenService.h"
#include "tests/support/WhenModal.h"
#include "ui/mainwindow/PicArea.h"
#include "ui/mainwindow/frmVudavaduZiviVI.h"
#include "ui/surface/ImageSurface.h"

class MainWindowKeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  void tabOrderRoundTrip();
  void pictureAreaShowsNoFocusMark();
  void keysThatDoNothing_data();
  void keysThatDoNothing();
  void enterClicksTheFocusedButton_data();
  void enterClicksTheFocusedButton();
  void accessKeyRDrawsTheRadioFrequency();
};

namespace {

using zoridozo::Blank;
using zoridozo::Find;
using zoridozo::ReferenceWindow;
using zoridozo::Rgb32;
using zoridozo::WhenModal;

}  // namespace

void MainWindowKeyboardTest::tabOrderRoundTrip() {
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QCOMPARE(QApplication::focusWidget(), Find(window, "AFPic"));

  // The start, AFPic, stands last, so the twelve Tabs have to come full circle.
  const QStringList expected = {"RFPic",    "AMPic", "AFBtn", "RFBtn",   "AMBtn",
                                "AF",       "RF",    "PercT", "cmdExit", "cmdAboutProduct",
                                "Command1", "AFPic"};
  QStringList visited;
  for (qsizetype step = 0; step < expected.size(); ++step) {
    // The focus widget is read anew for each key, because the Tab before has moved it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }
  QCOMPARE(visited, expected);
  // The loop has ended on AFPic, so one step back must give the stop before it, Command1.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget()->objectName(), QString("Command1"));
}

void MainWindowKeyboardTest::pictureAreaShowsNoFocusMark() {
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  auto* pic = Find<zoridozo::PicArea>(window, "AFPic");
  QVERIFY(pic->hasFocus());
  // Taken while the area has the focus; the grab after the focus has moved to RFPic must match it
  // pixel for pixel.
  const QImage focused = Rgb32(pic->grab().toImage());
  Find(window, "RFPic")->setFocus();
  QVERIFY(!pic->hasFocus());
  QCOMPARE(Rgb32(pic->grab().toImage()), focused);
}

// No default or cancel button: Enter presses only the button that has the
// focus, and picture areas ignore keys.
void MainWindowKeyboardTest::keysThatDoNothing_data() {
  QTest::addColumn<QString>("focus");
  QTest::addColumn<int>("key");
  // Qt has separate codes for the main Return key and the keypad's Enter, so both appear in the
  // rows.
  QTest::newRow("Return in AF") << "AF" << int(Qt::Key_Return);
  QTest::newRow("keypad Enter in PercT") << "PercT" << int(Qt::Key_Enter);
  QTest::newRow("Return on AFPic") << "AFPic" << int(Qt::Key_Return);
  QTest::newRow("keypad Enter on AMPic") << "AMPic" << int(Qt::Key_Enter);
  QTest::newRow("Escape on cmdExit") << "cmdExit" << int(Qt::Key_Escape);
  QTest::newRow("Escape on AFPic") << "AFPic" << int(Qt::Key_Escape);
  QTest::newRow("Space on AFPic") << "AFPic" << int(Qt::Key_Space);
  QTest::newRow("Delete on AMPic") << "AMPic" << int(Qt::Key_Delete);
  QTest::newRow("Down on RFPic") << "RFPic" << int(Qt::Key_Down);
}

void MainWindowKeyboardTest::keysThatDoNothing() {
  QFETCH(QString, focus);
  QFETCH(int, key);
  // Declared before the window, so it is destroyed after it.
  zoridozo::RecordingOpenService launcher;
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QWidget* target = Find(window, focus);
  target->setFocus();
  // Qt marks a real keypad key with this modifier, so the simulated Enter carries it too.
  const Qt::KeyboardModifiers modifiers =
      key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
  QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  // Lets queued work run first; otherwise a late effect of the key would slip past the checks.
  QCoreApplication::processEvents();
  for (const char* name : {"AFPic", "RFPic", "AMPic"}) {
    QVERIFY2(Blank(Find<zoridozo::PicArea>(window, name)->Image()), name);
  }
  QVERIFY(launcher.requests.empty());
  QVERIFY(launcher.requests_at_ends.empty());
  QVERIFY(window.isVisible());
  QCOMPARE(QApplication::focusWidget(), target);
}

void MainWindowKeyboardTest::enterClicksTheFocusedButton_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("outcome");  // the area drawn, "leaves", or the window shown
  // Three buttons with two keys each give six rows; the area paired with a button is its outcome.
  for (const auto& [button, area] :
       {std::pair{"AFBtn", "AFPic"}, std::pair{"RFBtn", "RFPic"}, std::pair{"AMBtn", "AMPic"}}) {
    QTest::addRow("Return on %s", button) << button << int(Qt::Key_Return) << area;
    QTest::addRow("keypad Enter on %s", button) << button << int(Qt::Key_Enter) << area;
  }
  QTest::newRow("Return on cmdExit") << "cmdExit" << int(Qt::Key_Return) << "leaves";
  QTest::newRow("keypad Enter on cmdAboutProduct")
      << "cmdAboutProduct" << int(Qt::Key_Enter) << "frmAboutProduct";
  QTest::newRow("Return on Command1") << "Command1" << int(Qt::Key_Return) << "frmAboutProgrammer";
}

void MainWindowKeyboardTest::enterClicksTheFocusedButton() {
  QFETCH(QString, button);
  QFETCH(int, key);
  QFETCH(QString, outcome);
  zoridozo::RecordingOpenService launcher;
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  ReferenceWindow reference(window);
  auto* target = Find<QPushButton>(window, button);
  target->setFocus();
  QString shown;
  // Set up before the key is sent: a modal window runs its event loop inside the click, so
  // keyClick returns only once that window has gone. Rows without one leave the name empty.
  WhenModal(window, [&shown](QWidget* modal) { shown = modal->objectName(); });
  const Qt::KeyboardModifiers modifiers =
      key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
  QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  QCoreApplication::processEvents();

  QVERIFY(!target->isDefault());
  if (outcome == "leaves") {
    // One end, with one request made by then.
    QCOMPARE(launcher.requests_at_ends, std::vector<std::size_t>{1});
    return;
  }
  QVERIFY(launcher.requests.empty());
  if (outcome.startsWith("frm")) {
    QCOMPARE(shown, outcome);
    return;
  }
  // The rows for leaving and for the information windows have returned above, so a button that is
  // neither AFBtn nor RFBtn is AMBtn here.
  button == "AFBtn"   ? reference.DrawAudioFrequency()
  : button == "RFBtn" ? reference.DrawRadioFrequency()
                      : reference.DrawModulatedSignal();
  for (const char* name : {"AFPic", "RFPic", "AMPic"}) {
    const zoridozo::ImageSurface& drawn = Find<zoridozo::PicArea>(window, name)->Image();
    // With AFBtn, AFPic must match the reference while RFPic and AMPic stay blank.
    if (name == outcome) {
      QCOMPARE(drawn.Image(), reference.Surface(name).Image());
    } else {
      QVERIFY2(Blank(drawn), name);
    }
  }
}

void MainWindowKeyboardTest::accessKeyRDrawsTheRadioFrequency() {
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  ReferenceWindow reference(window);
  reference.DrawRadioFrequency();
  // Sent to the window rather than to RFBtn, so the press has to arrive through the shortcut.
  QTest::keyClick(&window, Qt::Key_R, Qt::AltModifier);
  // An access key presses the button visibly, and the click comes after.
  QTRY_VERIFY(!Blank(Find<zoridozo::PicArea>(window, "RFPic")->Image()));
  QCOMPARE(Find<zoridozo::PicArea>(window, "RFPic")->Image().Image(),
           reference.Surface("RFPic").Image());
  QVERIFY(Blank(Find<zoridozo::PicArea>(window, "AFPic")->Image()));
  QVERIFY(Blank(Find<zoridozo::PicArea>(window, "AMPic")->Image()));
}

// Supplies main() with a QApplication, which widgets need.
QTEST_MAIN(MainWindowKeyboardTest)

#include "MainWindowKeyboardTest.moc"

#include <qpa/qwindowsysteminterface.h>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "tests/mainwindow/MainWindowProbes.h"
#include "tests/support/RecordingOpenService.h"
#include "tests/support/WhenModal.h"
#include "ui/about/AboutWindows.h"
#include "ui/mainwindow/PicArea.h"
#include "ui/mainwindow/frmVudavaduZiviVI.h"
#include "ui/platform/BlockedWindowRequests.h"
#include "ui/textbox/TextBox.h"

class MainWindowModalityTest : public QObject {
  Q_OBJECT

 private slots:
  void informationWindowsLeaveTheWindowAlone_data();
  void informationWindowsLeaveTheWindowAlone();
  void idleTimeDoesTheInformationWindowsFontWork();
  void clickAfterAModalWindowOpensDoesNothing_data();
  void clickAfterAModalWindowOpensDoesNothing();
  void pressOnAHiddenWindowDoesNothing_data();
  void pressOnAHiddenWindowDoesNothing();
  void modalWindowsBelongToTheMainWindow_data();
  void modalWindowsBelongToTheMainWindow();
#if defined(Q_OS_UNIX)
  // On Windows an information window has no minimise box and goes with the
  // window that owns it, and a blocked main window is disabled: no press or
  // activation of it reaches the program.
  void blockedWindowBringsModalBack_data();
  void blockedWindowBringsModalBack();
#endif
  void blockedCloseTakesOnlyTheMainWindow_data();
  void blockedCloseTakesOnlyTheMainWindow();
};

namespace {

using zoridozo::Blank;
using zoridozo::Find;
using zoridozo::ModalWindows;
using zoridozo::WhenModal;

// Starts a click of `target` by `route`: its access key or the screen
// reader's press action, which both click 100 ms later, or a click queued
// for the next turn of the event loop.
void StartClick(QWidget& window, QPushButton* target, const QString& route) {
  if (route == "access key") {
    QTest::keySequence(&window, QKeySequence::mnemonic(target->text()));
  } else if (route == "AT press") {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(target);
    QVERIFY(face != nullptr && face->actionInterface() != nullptr);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  } else {
    QMetaObject::invokeMethod(target, "click", Qt::QueuedConnection);
  }
}

// Watches for modal windows other than `window` while it lives: it records
// each one as it shows and hides it again, a window shown over another at
// once, the first only after `target` has been released by the click under
// test (or after a few seconds, so that a fault fails instead of hanging).
class ModalWatch final {
 public:
  ModalWatch(QWidget& window, QPushButton* target) {
    QObject::connect(target, &QAbstractButton::released, &timer_, [this] { landed = true; });
    since_.start();
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, &window] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || modal == &window) {
        return;
      }
      if (!seen_.contains(modal)) {
        seen_.append(modal);
        shown.append(QString::fromLatin1(modal->metaObject()->className()));
      }
      if (modal != seen_.front() || landed || since_.elapsed() > 5000) {
        modal->hide();
      }
    });
    timer_.start();
  }

  QStringList shown;    // the class of each modal window, in the order they showed
  bool landed = false;  // the click under test has come

 private:
  QTimer timer_;
  QElapsedTimer since_;
  QList<QPointer<QWidget>> seen_;
};

}  // namespace

void MainWindowModalityTest::informationWindowsLeaveTheWindowAlone_data() {
  QTest::addColumn<QString>("button");
  QTest::newRow("About Product") << "cmdAboutProduct";
  QTest::newRow("About Programmer") << "Command1";
}

void MainWindowModalityTest::informationWindowsLeaveTheWindowAlone() {
  QFETCH(QString, button);
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QTest::mouseClick(Find<QPushButton>(window, "AMBtn"), Qt::LeftButton);
  Find<zoridozo::TextBox>(window, "AF")->SetText("60");
  const QImage drawn = Find<zoridozo::PicArea>(window, "AMPic")->Image().Image();

  QWidget* shown = nullptr;
  bool shown_is_window = false;  // read before the hide: the window may be discarded after it
  auto* timer = new QTimer(this);
  timer->setInterval(10);
  connect(timer, &QTimer::timeout, timer, [&shown, &shown_is_window, timer, &window] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != &window) {
      shown = modal;
      shown_is_window = modal->isWindow();
      modal->hide();
      timer->deleteLater();
    }
  });
  timer->start();
  QTest::mouseClick(Find<QPushButton>(window, button), Qt::LeftButton);
  if (shown == nullptr) {
    QFAIL("no modal window was shown");
  }
  QVERIFY(shown_is_window);
  QCOMPARE(Find<zoridozo::PicArea>(window, "AMPic")->Image().Image(), drawn);
  QCOMPARE(Find<zoridozo::TextBox>(window, "AF")->Text(), QString("60"));
  QCOMPARE(Find<zoridozo::TextBox>(window, "RF")->Text(), QString("400"));
  QCOMPARE(Find<zoridozo::TextBox>(window, "PercT")->Text(), QString("80"));
}

void MainWindowModalityTest::idleTimeDoesTheInformationWindowsFontWork() {
  // Once painted, the window does the work between events and then stops:
  // none of it is left, and no timer of the window fires on and on.
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  const auto repeating = [&window] {
    int count = 0;
    for (const QTimer* timer : window.findChildren<QTimer*>()) {
      count += timer->isActive() && !timer->isSingleShot() ? 1 : 0;
    }
    return count;
  };
  QTRY_COMPARE_WITH_TIMEOUT(repeating(), 0, 10000);
  QVERIFY(!zoridozo::PrepareAboutWindowFonts());
}

void MainWindowModalityTest::clickAfterAModalWindowOpensDoesNothing_data() {
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("target");
  QTest::addColumn<QString>("opener");
  QTest::addColumn<QString>("shown");
  const QString product = "zoridozo::frmAboutProduct";
  const QString author = "zoridozo::frmAboutProgrammer";
  const QString warning = "QMessageBox";
  QTest::newRow("Alt+R, then Space on About Product") << "access key"
                                                      << "RFBtn"
                                                      << "cmdAboutProduct" << product;
  QTest::newRow("Alt+R, then Space on the modulated button with a warning") << "access key"
                                                                            << "RFBtn"
                                                                            << "AMBtn" << warning;
  QTest::newRow("Alt+E, then Space on About Programmer") << "access key"
                                                         << "cmdExit"
                                                         << "Command1" << author;
  QTest::newRow("AT press of Draw Audio Frequency, then About Programmer") << "AT press"
                                                                           << "AFBtn"
                                                                           << "Command1" << author;
  QTest::newRow("AT press of About Product, then About Programmer") << "AT press"
                                                                    << "cmdAboutProduct"
                                                                    << "Command1" << author;
  QTest::newRow("AT press of Draw Audio Frequency, then the warning") << "AT press"
                                                                      << "AFBtn"
                                                                      << "AMBtn" << warning;
  QTest::newRow("AT press of Exit, then the warning") << "AT press"
                                                      << "cmdExit"
                                                      << "AMBtn" << warning;
  QTest::newRow("queued click of the modulated button, then About Product")
      << "queued"
      << "AMBtn"
      << "cmdAboutProduct" << product;
  QTest::newRow("queued click of About Programmer, then About Product")
      << "queued"
      << "Command1"
      << "cmdAboutProduct" << product;
  QTest::newRow("queued click of Draw Radio Frequency, then the warning") << "queued"
                                                                          << "RFBtn"
                                                                          << "AMBtn" << warning;
}

// A click already on its way when a modal window opens (the pressed look of
// an access key or a screen reader's press, a queued click) lands inside the
// modal window's event loop, and there it does nothing: no drawing, no second
// modal window, no request.
void MainWindowModalityTest::clickAfterAModalWindowOpensDoesNothing() {
  QFETCH(QString, route);
  QFETCH(QString, target);
  QFETCH(QString, opener);
  QFETCH(QString, shown);
  zoridozo::RecordingOpenService launcher;
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  // The audio frequency above the radio frequency: the modulated button warns.
  Find<zoridozo::TextBox>(window, "AF")->SetText("500");
  auto* opening = Find<QPushButton>(window, opener);
  opening->setFocus();
  auto* clicked = Find<QPushButton>(window, target);

  ModalWatch watch(window, clicked);
  StartClick(window, clicked, route);
  QTest::keyClick(opening, Qt::Key_Space);
  QCoreApplication::processEvents();

  QVERIFY(watch.landed);
  QCOMPARE(watch.shown, QStringList{shown});
  for (const char* name : {"AFPic", "RFPic", "AMPic"}) {
    QVERIFY2(Blank(Find<zoridozo::PicArea>(window, name)->Image()), name);
  }
  QVERIFY(launcher.requests.empty());
  QVERIFY(launcher.requests_at_ends.empty());
}

void MainWindowModalityTest::pressOnAHiddenWindowDoesNothing_data() {
  QTest::addColumn<QString>("button");
  for (const char* button : {"AFBtn", "RFBtn", "AMBtn", "cmdExit", "cmdAboutProduct", "Command1"}) {
    QTest::newRow(button) << button;
  }
}

// A screen reader may still hold a window that is no longer shown: its
// buttons' press actions do nothing.
void MainWindowModalityTest::pressOnAHiddenWindowDoesNothing() {
  QFETCH(QString, button);
  zoridozo::RecordingOpenService launcher;
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  window.hide();
  auto* pressed = Find<QPushButton>(window, button);
  ModalWatch watch(window, pressed);
  StartClick(window, pressed, "AT press");
  // A press that was taken shows the button down until its click.
  QTRY_VERIFY(!pressed->isDown());
  QCoreApplication::processEvents();

  QVERIFY(watch.shown.isEmpty());
  for (const char* name : {"AFPic", "RFPic", "AMPic"}) {
    QVERIFY2(Blank(Find<zoridozo::PicArea>(window, name)->Image()), name);
  }
  QVERIFY(launcher.requests.empty());
  QVERIFY(!watch.landed);
}

void MainWindowModalityTest::modalWindowsBelongToTheMainWindow_data() {
  QTest::addColumn<QString>("button");
  for (const auto& [shown, button] : ModalWindows) {
    QTest::newRow(shown) << button;
  }
}

// Each modal window is a window of its own whose transient parent (X11's
// WM_TRANSIENT_FOR, Wayland's set_parent, the owner on Windows) is the main
// window, at every show, and goes when the main window goes.
void MainWindowModalityTest::modalWindowsBelongToTheMainWindow() {
  QFETCH(QString, button);
  auto window = std::make_unique<zoridozo::frmVudavaduZiviVI>();
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  // Above the radio frequency: the warning.
  Find<zoridozo::TextBox>(*window, "AF")->SetText("500");
  QPointer<QWidget> shown;
  for (int show = 0; show < 2; ++show) {
    bool checked = false;
    WhenModal(*window, [&](QWidget* modal) {
      checked = true;
      shown = modal;
      QVERIFY(modal->isWindow());
      QCOMPARE(modal->parentWidget(), window.get());
      QVERIFY(modal->windowHandle() != nullptr);
      QCOMPARE(modal->windowHandle()->transientParent(), window->windowHandle());
      QCOMPARE(modal->windowModality(), Qt::ApplicationModal);
      // Hidden as a click on an information window hides it, not closed, so
      // that the second show is of the same window.
      if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->accept();
      }
    });
    QTest::mouseClick(Find<QPushButton>(*window, button), Qt::LeftButton);
    QVERIFY(checked);
  }
  // An information window is hidden, not destroyed, until the main window
  // takes it along; the warning lives only as long as its show.
  QVERIFY(shown != nullptr || button == QLatin1String("AMBtn"));
  window.reset();
  QVERIFY(shown.isNull());
}

#if defined(Q_OS_UNIX)

void MainWindowModalityTest::blockedWindowBringsModalBack_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("how");
  for (const auto& [shown, button] : ModalWindows) {
    for (const char* how : {"press", "activation"}) {
      QTest::addRow("%s minimised, %s of the main window", shown, how) << button << how;
    }
  }
}

// A modal window minimised by its title bar or the window manager leaves the
// main window blocked: a press on the main window (on its Exit button, which
// must not act) or its activation brings the modal window back, restored and
// active.
void MainWindowModalityTest::blockedWindowBringsModalBack() {
  QFETCH(QString, button);
  QFETCH(QString, how);
  zoridozo::RecordingOpenService launcher;
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  Find<zoridozo::TextBox>(window, "AF")->SetText("500");
  zoridozo::TakeBlockedWindowRequests(&window);
  bool restored = false;
  WhenModal(window, [&](QWidget* modal) {
    QWindow* handle = modal->windowHandle();
    // As the window system reports a minimise it made.
    QWindowSystemInterface::handleWindowStateChanged(handle, Qt::WindowMinimized);
    QWindowSystemInterface::flushWindowSystemEvents();
    QVERIFY(modal->isMinimized());
    if (how == "press") {
      const QPointF exit = Find<QPushButton>(window, "cmdExit")->geometry().center();
      const QPointF global = window.mapToGlobal(exit);
      QWindowSystemInterface::handleMouseEvent(window.windowHandle(), exit, global, Qt::LeftButton,
                                               Qt::LeftButton, QEvent::MouseButtonPress);
      QWindowSystemInterface::handleMouseEvent(window.windowHandle(), exit, global, Qt::NoButton,
                                               Qt::LeftButton, QEvent::MouseButtonRelease);
    } else {
      QWindowSystemInterface::handleWindowActivated(window.windowHandle());
    }
    QWindowSystemInterface::flushWindowSystemEvents();
    restored = QTest::qWaitFor([modal] { return !modal->isMinimized(); }, 5000);
    QVERIFY(QApplication::activeModalWidget() == modal);
  });
  QTest::mouseClick(Find<QPushButton>(window, button), Qt::LeftButton);
  QVERIFY(restored);
  QVERIFY(launcher.requests.empty());
  QVERIFY(window.isVisible());
}
#endif

void MainWindowModalityTest::blockedCloseTakesOnlyTheMainWindow_data() {
  QTest::addColumn<QString>("closed");
  QTest::newRow("a blocked window the handler was not given") << "other";
  QTest::newRow("the modal window itself") << "modal";
}

// The handler takes the close of the window it was given while that window
// is blocked, and no other: Qt drops a close of another blocked window, and
// the modal window's own close goes to Qt, which closes that window alone.
void MainWindowModalityTest::blockedCloseTakesOnlyTheMainWindow() {
  QFETCH(QString, closed);
  zoridozo::RecordingOpenService launcher;
  zoridozo::frmVudavaduZiviVI window;
  QWidget other;
  window.show();
  other.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QVERIFY(QTest::qWaitForWindowExposed(&other));
  zoridozo::TakeBlockedWindowRequests(&window);
  bool modal_shown_after = false;
  WhenModal(window, [&](QWidget* modal) {
    QWindowSystemInterface::handleCloseEvent(closed == "other" ? other.windowHandle()
                                                               : modal->windowHandle());
    QWindowSystemInterface::flushWindowSystemEvents();
    modal_shown_after = modal->isVisible();
  });
  QTest::mouseClick(Find<QPushButton>(window, "cmdAboutProduct"), Qt::LeftButton);
  QCOMPARE(modal_shown_after, closed == "other");
  QVERIFY(other.isVisible());
  QVERIFY(window.isVisible());
  QVERIFY(launcher.requests.empty());
  QVERIFY(launcher.requests_at_ends.empty());
}

QTEST_MAIN(MainWindowModalityTest)

#include "MainWindowModalityTest.moc"

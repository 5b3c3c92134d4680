#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <cstddef>
#include <string>
#include <vector>

#include "tests/mainwindow/MainWindowProbes.h"
#include "tests/support/RecordingOpenService.h"
#include "tests/support/WhenModal.h"
#include "ui/mainwindow/frmVudavaduZiviVI.h"
#include "ui/platform/BlockedWindowRequests.h"
#include "ui/textbox/TextBox.h"

class MainWindowLeavingTest : public QObject {
  Q_OBJECT

 private slots:
  void leavingOpensThePageOnceThenEnds_data();
  void leavingOpensThePageOnceThenEnds();
  void leavingWithoutAServiceStillEnds();
  void closeWhileModalEndsOnce_data();
  void closeWhileModalEndsOnce();
};

namespace {

using zoridozo::Find;
using zoridozo::ModalWindows;
using zoridozo::WhenModal;

}  // namespace

void MainWindowLeavingTest::leavingOpensThePageOnceThenEnds_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("Exit button") << "click";
  QTest::newRow("Alt+E") << "Alt+E";
  QTest::newRow("close request") << "close";
}

void MainWindowLeavingTest::leavingOpensThePageOnceThenEnds() {
  QFETCH(QString, how);
  zoridozo::RecordingOpenService launcher;
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  // Closing destroys the native window, so its handle is read before.
  const auto owner = static_cast<quintptr>(window.winId());
  if (how == "click") {
    QTest::mouseClick(Find<QPushButton>(window, "cmdExit"), Qt::LeftButton);
  } else if (how == "Alt+E") {
    QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(!launcher.requests_at_ends.empty());
  } else {
    QVERIFY(window.close());  // accepted, never refused
    QVERIFY(!window.isVisible());
  }
  QCoreApplication::processEvents();
  QCOMPARE(launcher.requests.size(), std::size_t{1});
  QCOMPARE(launcher.requests.front().owner, owner);
  QCOMPARE(launcher.requests.front().operation, std::string("open"));
  // The end comes once, after the request.
  QCOMPARE(launcher.requests_at_ends, std::vector<std::size_t>{1});
}

// A service that can do nothing, as the platform's own is when it finds no
// opener (or no ShellExecuteA): the window cannot tell, and ends all the same.
void MainWindowLeavingTest::leavingWithoutAServiceStillEnds() {
  zoridozo::RecordingOpenService launcher;
  struct : zoridozo::OpenService {
    void Open(const zoridozo::OpenRequest& /*request*/) noexcept override { ++calls; }
    int calls = 0;
  } unavailable;
  zoridozo::SetOpenService(&unavailable);
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QTest::mouseClick(Find<QPushButton>(window, "cmdExit"), Qt::LeftButton);
  QCOMPARE(unavailable.calls, 1);
  QCOMPARE(launcher.requests_at_ends.size(), std::size_t{1});
  // No message of any kind: the main window is the only window shown.
  for (const QWidget* shown : QApplication::topLevelWidgets()) {
    QVERIFY(!shown->isVisible() || shown == &window);
  }
}

void MainWindowLeavingTest::closeWhileModalEndsOnce_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("how");
  for (const auto& [shown, button] : ModalWindows) {
    for (const char* how : {"window manager", "title bar", "compositor", "session end"}) {
      QTest::addRow("%s shown, %s close", shown, how) << button << how;
    }
  }
}

// A close request of the main window while a modal window blocks it: the
// window manager's (X11's WM_DELETE_WINDOW, which Qt's X11 plugin queues as a
// window-system close for the event loop, here the modal window's, to hand
// on), the one Qt's own title bar makes under Wayland (a window-system close
// flushed at once), both taken by the handler the program installs; the
// compositor's (QWindow::close(), as Qt's Wayland plugin does it) and the
// session's (QWidget::close()). Each asks once for the page, owned by the
// main window, and ends.
void MainWindowLeavingTest::closeWhileModalEndsOnce() {
  QFETCH(QString, button);
  QFETCH(QString, how);
  zoridozo::RecordingOpenService launcher;
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  Find<zoridozo::TextBox>(window, "AF")->SetText("500");
  const auto owner = static_cast<quintptr>(window.winId());
  zoridozo::TakeBlockedWindowRequests(&window);
  std::size_t requests_while_shown = 0;
  WhenModal(window, [&](QWidget* /*modal*/) {
    if (how == "window manager") {
      QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
          window.windowHandle());
      (void)QTest::qWaitFor([&launcher] { return !launcher.requests.empty(); }, 5000);
    } else if (how == "title bar") {
      QWindowSystemInterface::handleCloseEvent(window.windowHandle());
      QWindowSystemInterface::flushWindowSystemEvents();
    } else if (how == "compositor") {
      window.windowHandle()->close();
    } else {
      window.close();
    }
    requests_while_shown = launcher.requests.size();
  });
  QTest::mouseClick(Find<QPushButton>(window, button), Qt::LeftButton);
  QCoreApplication::processEvents();
  QCOMPARE(requests_while_shown, std::size_t{1});
  QCOMPARE(launcher.requests.size(), std::size_t{1});
  QCOMPARE(launcher.requests.front().owner, owner);
  QCOMPARE(launcher.requests_at_ends, std::vector<std::size_t>{1});
}

QTEST_MAIN(MainWindowLeavingTest)

#include "MainWindowLeavingTest.moc"

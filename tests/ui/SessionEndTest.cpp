#include <QTest>
#include <csignal>

#include "SessionEndTest.h"
#include "tests/support/RecordingOpenService.h"
#include "ui/mainwindow/frmVudavaduZiviVI.h"
#include "ui/platform/SessionEnd.h"

void SessionEndTest::initTestCase() {
  zoridozo::CloseOnSessionEnd(&window_);
}

void SessionEndTest::signalClosesTheWindow_data() {
  QTest::addColumn<int>("signal");
  QTest::newRow("SIGTERM") << SIGTERM;
  QTest::newRow("SIGHUP") << SIGHUP;
}

void SessionEndTest::signalClosesTheWindow() {
  QFETCH(int, signal);
  zoridozo::RecordingOpenService launcher;
  window_.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window_));
  // Closing destroys the native window, so its handle is read before.
  const auto owner = static_cast<quintptr>(window_.winId());
  // Two at once, as the login manager sends them, still make one request.
  QCOMPARE(::raise(signal), 0);
  QCOMPARE(::raise(signal), 0);
  QTRY_VERIFY(!window_.isVisible());
  QTest::qWait(20);
  QCOMPARE(launcher.requests.size(), std::size_t{1});
  QCOMPARE(launcher.requests.front().owner, owner);
  QCOMPARE(launcher.requests_at_ends, std::vector<std::size_t>{1});
}

QTEST_MAIN(SessionEndTest)

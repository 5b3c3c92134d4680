#include <xcb/xproto.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <cstdint>
#include <cstring>

#include "tests/support/RecordingOpenService.h"
#include "ui/mainwindow/frmVudavaduZiviVI.h"
#include "ui/platform/OutsideDestroy.h"

// The X server's reports as Qt's X11 plugin hands them to the native event
// filters, here on the offscreen platform, where the window's native handle
// is a number of the platform's own: the destruction of the main window's
// native window closes it, with one request and the end; any other report
// does nothing.
class OutsideDestroyTest : public QObject {
  Q_OBJECT

 private slots:
  void destructionClosesTheWindow_data();
  void destructionClosesTheWindow();
};

namespace {

// The main window, with the native window Qt makes and discards itself.
class MainWindow final : public zoridozo::frmVudavaduZiviVI {
 public:
  using QWidget::create;
  using QWidget::destroy;
};

// An X server event of `type` about native window `window`, through the
// filters as the plugin passes it; `sent` marks one another client sent.
void Report(std::uint8_t type, WId window, bool sent) {
  xcb_generic_event_t event;
  std::memset(&event, 0, sizeof event);
  event.response_type = static_cast<std::uint8_t>(type | (sent ? 0x80 : 0));
  if (type == XCB_DESTROY_NOTIFY) {
    auto* destroyed = reinterpret_cast<xcb_destroy_notify_event_t*>(&event);
    destroyed->event = static_cast<xcb_window_t>(window);
    destroyed->window = static_cast<xcb_window_t>(window);
  } else {
    auto* unmapped = reinterpret_cast<xcb_unmap_notify_event_t*>(&event);
    unmapped->event = static_cast<xcb_window_t>(window);
    unmapped->window = static_cast<xcb_window_t>(window);
  }
  qintptr result = 0;
  QAbstractEventDispatcher::instance()->filterNativeEvent(QByteArrayLiteral("xcb_generic_event_t"),
                                                          &event, &result);
  // Whatever the report set in motion has run.
  QCoreApplication::sendPostedEvents();
}

}  // namespace

void OutsideDestroyTest::destructionClosesTheWindow_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<bool>("other_window");
  QTest::addColumn<bool>("sent");
  QTest::addColumn<bool>("replaced");
  QTest::addColumn<bool>("closes");
  QTest::newRow("its native window destroyed")
      << XCB_DESTROY_NOTIFY << false << false << false << true;
  QTest::newRow("another window destroyed")
      << XCB_DESTROY_NOTIFY << true << false << false << false;
  QTest::newRow("a destruction another client claims")
      << XCB_DESTROY_NOTIFY << false << true << false << false;
  QTest::newRow("its native window unmapped")
      << XCB_UNMAP_NOTIFY << false << false << false << false;
  QTest::newRow("the native window Qt replaced destroyed")
      << XCB_DESTROY_NOTIFY << false << false << true << false;
}

void OutsideDestroyTest::destructionClosesTheWindow() {
  QFETCH(int, type);
  QFETCH(bool, other_window);
  QFETCH(bool, sent);
  QFETCH(bool, replaced);
  QFETCH(bool, closes);
  zoridozo::RecordingOpenService launcher;
  MainWindow window;
  zoridozo::CloseOnOutsideDestroy(&window);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  WId native = window.winId();
  if (replaced) {
    window.destroy();
    window.create();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.winId() != native);
  }
  const WId owner = window.winId();
  if (other_window) {
    native += 1000;
  }
  Report(static_cast<std::uint8_t>(type), native, sent);
  if (closes) {
    QVERIFY(!window.isVisible());
    QCOMPARE(launcher.requests.size(), std::size_t{1});
    QCOMPARE(launcher.requests.front().owner, static_cast<quintptr>(owner));
    QCOMPARE(launcher.requests_at_ends, std::vector<std::size_t>{1});
  } else {
    QVERIFY(window.isVisible());
    QVERIFY(launcher.requests.empty());
    QVERIFY(launcher.requests_at_ends.empty());
  }
}

QTEST_MAIN(OutsideDestroyTest)

#include "OutsideDestroyTest.moc"

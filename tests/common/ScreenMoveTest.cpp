#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <memory>

#include "ProductInfo.h"
#include "tests/support/RecordingOpenService.h"
#include "ui/about/frmAboutProduct.h"
#include "ui/about/frmAboutProgrammer.h"
#include "ui/mainwindow/frmVudavaduZiviVI.h"

// The program's windows moved by the window system between two screens of
// another scale (LEFT at 1, RIGHT at 2: two-screens.json and
// QT_SCREEN_SCALE_FACTORS): each keeps its fixed size in logical pixels, and
// so takes the new screen's device pixels for it, as it would have had if it
// had been shown there.
class ScreenMoveTest : public QObject {
  Q_OBJECT

 private slots:
  void keepsItsLogicalSize_data();
  void keepsItsLogicalSize();
};

namespace {

std::unique_ptr<QWidget> MakeWindow(const QString& kind) {
  if (kind == QLatin1String("main")) {
    return std::make_unique<zoridozo::frmVudavaduZiviVI>();
  }
  if (kind == QLatin1String("product")) {
    return std::make_unique<zoridozo::frmAboutProduct>(zoridozo::ProductWebHost);
  }
  return std::make_unique<zoridozo::frmAboutProgrammer>();
}

// A move as an X window manager makes it: the native window goes to `screen`
// and keeps its size in device pixels, and the platform tells Qt of the new
// screen and then of the new geometry, as Qt's xcb plugin does on the
// ConfigureNotify that follows the move.
void MoveAsTheWindowSystemDoes(QWindow* window, QScreen* screen) {
  QRect native = window->handle()->geometry();
  native.moveTopLeft(screen->handle()->geometry().topLeft() + QPoint(100, 100));
  QWindowSystemInterface::handleWindowScreenChanged(window, screen);
  QWindowSystemInterface::handleGeometryChange(window, native);
}

}  // namespace

void ScreenMoveTest::keepsItsLogicalSize_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("to");
  for (const char* kind : {"main", "product", "author"}) {
    QTest::addRow("%s window, 1x to 2x", kind) << kind << 0 << 1;
    QTest::addRow("%s window, 2x to 1x", kind) << kind << 1 << 0;
  }
}

void ScreenMoveTest::keepsItsLogicalSize() {
  QFETCH(QString, kind);
  QFETCH(int, from);
  QFETCH(int, to);
  const QList<QScreen*> screens = QGuiApplication::screens();
  QVERIFY2(screens.size() == 2 && screens[0]->devicePixelRatio() == 1 &&
               screens[1]->devicePixelRatio() == 2,
           "run on the offscreen screens of two-screens.json at 1 and 2");
  zoridozo::RecordingOpenService launcher;
  const std::unique_ptr<QWidget> window = MakeWindow(kind);
  const QSize fixed = window->minimumSize();
  QCOMPARE(window->maximumSize(), fixed);
  window->move(screens[from]->geometry().topLeft() + QPoint(50, 50));
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  QWindow* handle = window->windowHandle();
  QCOMPARE(handle->handle()->geometry().size(), fixed * screens[from]->devicePixelRatio());

  MoveAsTheWindowSystemDoes(handle, screens[to]);
  QTRY_COMPARE(handle->screen(), screens[to]);
  QTRY_COMPARE(window->size(), fixed);
  QCOMPARE(handle->handle()->geometry().size(), fixed * screens[to]->devicePixelRatio());
  // And it stays so once every event of the move is through.
  QTest::qWait(50);
  QCOMPARE(window->size(), fixed);
}

QTEST_MAIN(ScreenMoveTest)

#include "ScreenMoveTest.moc"

#include <QObject>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "ui/about/frmAboutProduct.h"
#include "ui/about/frmAboutProgrammer.h"
#include "ui/mainwindow/frmVudavaduZiviVI.h"

class SmallWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void shrunkWindowPaintsWithoutWarnings_data();
  void shrunkWindowPaintsWithoutWarnings();
};

void SmallWindowTest::init() {
  // The windows have a fixed size; a window manager that ignores it, or a
  // test, may still make them any size.
  QTest::failOnWarning(QRegularExpression(QStringLiteral("QPainter|paint device|paintEngine")));
}

// Each window shrunk to a few pixels and painted: the main window's picture
// areas are its width less 15, so 15 to 17 leave them 0 to 2 pixels wide.
void SmallWindowTest::shrunkWindowPaintsWithoutWarnings_data() {
  QTest::addColumn<int>("window");  // 0 main, 1 product, 2 author
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::newRow("main window 15 wide: pictures 0 wide") << 0 << 15 << 100;
  QTest::newRow("main window 16 wide: pictures 1 wide") << 0 << 16 << 100;
  QTest::newRow("main window 17 wide: pictures 2 wide") << 0 << 17 << 2;
  QTest::newRow("main window 18 wide: pictures 3 wide") << 0 << 18 << 1;
  QTest::newRow("main window 1 x 1") << 0 << 1 << 1;
  QTest::newRow("product window 2 x 2") << 1 << 2 << 2;
  QTest::newRow("author window 1 x 1") << 2 << 1 << 1;
}

void SmallWindowTest::shrunkWindowPaintsWithoutWarnings() {
  QFETCH(int, window);
  QFETCH(int, width);
  QFETCH(int, height);
  std::unique_ptr<QWidget> shown;
  if (window == 0) {
    shown = std::make_unique<zoridozo::frmVudavaduZiviVI>();
  } else if (window == 1) {
    shown = std::make_unique<zoridozo::frmAboutProduct>("www.example.com");
  } else {
    shown = std::make_unique<zoridozo::frmAboutProgrammer>();
  }
  shown->show();
  QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
  shown->setMinimumSize(0, 0);
  shown->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  shown->resize(width, height);
  QTRY_COMPARE(shown->size(), QSize(width, height));
  shown->repaint();
  QVERIFY(!shown->grab().isNull());
}

QTEST_MAIN(SmallWindowTest)

#include "SmallWindowTest.moc"

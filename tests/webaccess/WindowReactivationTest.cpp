/*
 * Checks that after the active window is deleted, activation goes to a window still shown: the
 * modal one if there is one, otherwise the main window, with the focus back on its box.
 */
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "ui/webaccess/WindowReactivation.h"

// The offscreen platform, like the WebAssembly one, activates no window when
// the active one is deleted.
class WindowReactivationTest : public QObject {
  Q_OBJECT

 private slots:
  void activationComesBack_data();
  void activationComesBack();
};

void WindowReactivationTest::activationComesBack_data() {
  QTest::addColumn<bool>("modal_left");
  QTest::newRow("the main window, with the focus where it was") << false;
  QTest::newRow("the modal window still shown") << true;
}

void WindowReactivationTest::activationComesBack() {
  QFETCH(bool, modal_left);
  // Made before any window is shown, so it is there for every activation that follows.
  zoridozo::WindowReactivation reactivation(nullptr);
  QWidget main;
  auto* box = new QLineEdit(&main);
  main.show();
  box->setFocus();
  main.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&main));
  QDialog modal(&main);
  if (modal_left) {
    modal.setModal(true);
    modal.show();
  }
  auto* going = new QDialog(&main);
  going->show();
  going->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(going));
  delete going;
  QWidget* expected = modal_left ? static_cast<QWidget*>(&modal) : &main;
  // Waits, since activation need not come back within the delete itself.
  QTRY_COMPARE(QApplication::activeWindow(), expected);
  if (!modal_left) {
    QCOMPARE(QApplication::focusWidget(), box);
  }
}

QTEST_MAIN(WindowReactivationTest)

#include "WindowReactivationTest.moc"

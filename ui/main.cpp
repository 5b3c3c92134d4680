#include <QApplication>

#include "ui/mainwindow/frmVudavaduZiviVI.h"
#include "ui/platform/BlockedWindowRequests.h"
#include "ui/platform/OutsideDestroy.h"
#include "ui/platform/SessionEnd.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Lets the desktop match the window to the installed menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(ZORIDOZO_APP_ID));
  zoridozo::frmVudavaduZiviVI window;
  zoridozo::CloseOnSessionEnd(&window);
  zoridozo::TakeBlockedWindowRequests(&window);
  zoridozo::CloseOnOutsideDestroy(&window);
  window.show();
  return QApplication::exec();
}

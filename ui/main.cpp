#include <QApplication>

#include "ui/mainwindow/frmVudavaduZiviVI.h"
#include "ui/platform/BlockedWindowRequests.h"
#include "ui/platform/CommandLine.h"
#include "ui/platform/OutsideDestroy.h"
#include "ui/platform/SessionEnd.h"
#ifdef ZORIDOZO_PAGE_ACCESS
#include "ui/webaccess/PageConnection.h"
#endif

int main(int argc, char* argv[]) {
  // Before Qt: help and the version need no display.
  const zoridozo::CommandLine command_line(argc, argv);
  if (command_line.Requested() != zoridozo::CommandLine::Action::Run) return command_line.Answer();
  QApplication application(argc, argv);
  // Lets the desktop match the window to the installed menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(ZORIDOZO_APP_ID));
#ifdef ZORIDOZO_PAGE_ACCESS
  // A browser's screen reader reads the windows through the page.
  zoridozo::StartPageAccess();
#endif
  zoridozo::frmVudavaduZiviVI window;
  zoridozo::CloseOnSessionEnd(&window);
  zoridozo::TakeBlockedWindowRequests(&window);
  zoridozo::CloseOnOutsideDestroy(&window);
  window.show();
  return QApplication::exec();
}

#include <QApplication>

#include "ui/SessionEnd.h"
#include "ui/frmVudavaduZiviVI.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  frmVudavaduZiviVI window;
  zoridozo::CloseOnSessionEnd(&window);
  window.show();
  return QApplication::exec();
}

// Grabs the main window's client area as the Linux build draws it, after
// clicks on the named buttons: the picture the browser's page must equal.
//
//   main-window-grab OUT.png [BUTTON...]    e.g. main-window-grab out.png AFBtn
//
// Runs on any Qt platform (offscreen needs no display); QT_SCALE_FACTOR
// gives the picture at that device pixel ratio.
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <cstdio>

#include "ui/mainwindow/frmVudavaduZiviVI.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc < 2) {
    std::fputs("usage: main-window-grab OUT.png [BUTTON...]\n", stderr);
    return 2;
  }
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QApplication::processEvents();
  for (int n = 2; n < argc; ++n) {
    auto* button = window.findChild<QAbstractButton*>(QString::fromLocal8Bit(argv[n]));
    if (button == nullptr) {
      std::fprintf(stderr, "main-window-grab: no button %s\n", argv[n]);
      return 2;
    }
    button->click();
    QApplication::processEvents();
  }
  return window.grab().toImage().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}

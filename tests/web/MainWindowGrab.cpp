// Grabs the main window's client area as the Linux build draws it, after
// clicks on the named buttons (and texts put in the named text boxes, in
// order): the picture the browser's page must equal.
// When a click shows a modal window (an information window, the warning),
// that window's client area is grabbed instead, and the place of each of
// its named labels and images is printed, one "NAME X Y WIDTH HEIGHT" line
// each, in its client coordinates.
//
//   main-window-grab OUT.png [BUTTON | BOX=TEXT]...
//   e.g. main-window-grab out.png AF=500 AMBtn
//
// Runs on any Qt platform (offscreen needs no display); QT_SCALE_FACTOR
// gives the picture at that device pixel ratio.
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "ui/mainwindow/frmVudavaduZiviVI.h"
#include "ui/textbox/TextBox.h"

namespace {

// Grabs the modal window shown, if any, prints its controls and ends the
// process: its nested event loop would otherwise wait for a click.
void GrabModalWindow(const QString& path) {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr) {
    return;
  }
  const bool saved = modal->grab().toImage().save(path);
  for (const QWidget* child : modal->findChildren<QWidget*>()) {
    if (!child->objectName().isEmpty() && child->isVisible() && child->parentWidget() == modal) {
      const QRect place = child->geometry();
      std::printf("%s %d %d %d %d\n", qPrintable(child->objectName()), place.x(), place.y(),
                  place.width(), place.height());
    }
  }
  std::fflush(stdout);
  std::_Exit(saved ? 0 : 1);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc < 2) {
    std::fputs("usage: main-window-grab OUT.png [BUTTON | BOX=TEXT]...\n", stderr);
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[1]);
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QApplication::processEvents();
  // Fires in the modal window's own event loop, once it is shown.
  QTimer modal_grab;
  modal_grab.setSingleShot(true);
  QObject::connect(&modal_grab, &QTimer::timeout, [path] { GrabModalWindow(path); });
  for (int n = 2; n < argc; ++n) {
    const QString word = QString::fromLocal8Bit(argv[n]);
    if (const qsizetype equals = word.indexOf(u'='); equals > 0) {
      auto* box = window.findChild<zoridozo::TextBox*>(word.left(equals));
      if (box == nullptr) {
        std::fprintf(stderr, "main-window-grab: no text box %s\n", argv[n]);
        return 2;
      }
      box->SetText(word.mid(equals + 1));
      continue;
    }
    auto* button = window.findChild<QAbstractButton*>(word);
    if (button == nullptr) {
      std::fprintf(stderr, "main-window-grab: no button %s\n", argv[n]);
      return 2;
    }
    modal_grab.start(100);
    button->click();
    QApplication::processEvents();
  }
  return window.grab().toImage().save(path) ? 0 : 1;
}

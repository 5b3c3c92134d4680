// The program as main() makes it, for the session-end test to signal: with
// "blocked" its event loop stops answering as soon as it has started, as
// when a call into Qt never returns. It writes "ready" when its loop runs.
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "ui/mainwindow/frmVudavaduZiviVI.h"
#include "ui/platform/SessionEnd.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const bool blocked = argc > 1 && std::strcmp(argv[1], "blocked") == 0;
  zoridozo::frmVudavaduZiviVI window;
  zoridozo::CloseOnSessionEnd(&window);
  window.show();
  QTimer started;
  started.setSingleShot(true);
  QObject::connect(&started, &QTimer::timeout, &window, [blocked] {
    std::puts("ready");
    std::fflush(stdout);
    if (blocked) {
      for (;;) {
        ::pause();
      }
    }
  });
  started.start(0);
  return QApplication::exec();
}

// window_fonts_bench: how long one window's constructor takes, the first one
// made in the process, as at the program's start or a first click on About
// Product or About Programmer. Before the clock starts, the font database is
// filled (every Qt program that draws text does that once); what is timed is
// what the window itself asks of the fonts: resolving its families, measuring
// and fitting them, besides making its widgets.
//
//   window_fonts_bench main|product|author
//
// prints the constructor's time in milliseconds. `font-fit-bench` runs it in
// fresh processes under the font set-ups it compares.

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>

#include "ProductInfo.h"
#include "tests/support/RecordingOpenService.h"
#include "ui/about/frmAboutProduct.h"
#include "ui/about/frmAboutProgrammer.h"
#include "ui/mainwindow/frmVudavaduZiviVI.h"

namespace {

std::unique_ptr<QWidget> Make(const char* kind) {
  if (std::strcmp(kind, "main") == 0) {
    return std::make_unique<zoridozo::frmVudavaduZiviVI>();
  }
  if (std::strcmp(kind, "product") == 0) {
    return std::make_unique<zoridozo::frmAboutProduct>(zoridozo::ProductWebHost);
  }
  return std::make_unique<zoridozo::frmAboutProgrammer>();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || (std::strcmp(argv[1], "main") != 0 && std::strcmp(argv[1], "product") != 0 &&
                    std::strcmp(argv[1], "author") != 0)) {
    std::fprintf(stderr, "usage: window_fonts_bench main|product|author\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  const zoridozo::RecordingOpenService recording;
  if (QFontDatabase::families().isEmpty()) {
    std::fprintf(stderr, "no fonts\n");
    return 1;
  }
  QElapsedTimer timer;
  timer.start();
  const std::unique_ptr<QWidget> window = Make(argv[1]);
  const qint64 nanoseconds = timer.nsecsElapsed();
  std::printf("%.2f\n", double(nanoseconds) / 1e6);
  return 0;
}

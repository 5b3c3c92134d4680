// window_fonts_bench: how long one window's constructor takes. Before the
// clock starts, the font database is filled (every Qt program that draws text
// does that once) and the windows named before the last are made and kept, as
// the main window is when About Product or About Programmer is first clicked;
// what is timed is what the last window itself asks of the fonts: resolving
// its families, measuring and fitting them, besides making its widgets.
//
//   window_fonts_bench [main|product|author]... main|product|author
//
// prints the last constructor's time in milliseconds. `font-fit-bench` runs
// it in fresh processes under the font set-ups it compares.

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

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

bool IsWindow(const char* kind) {
  return std::strcmp(kind, "main") == 0 || std::strcmp(kind, "product") == 0 ||
         std::strcmp(kind, "author") == 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool usable = argc >= 2;
  for (int index = 1; index < argc; ++index) {
    usable = usable && IsWindow(argv[index]);
  }
  if (!usable) {
    std::fprintf(stderr,
                 "usage: window_fonts_bench [main|product|author]... main|product|author\n");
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
  const char* const timed = argv[argc - 1];
  std::vector<std::unique_ptr<QWidget>> earlier;
  for (int index = 1; index < argc - 1; ++index) {
    earlier.push_back(Make(argv[index]));
  }
  QElapsedTimer timer;
  timer.start();
  const std::unique_ptr<QWidget> window = Make(timed);
  const qint64 nanoseconds = timer.nsecsElapsed();
  std::printf("%.2f\n", double(nanoseconds) / 1e6);
  return 0;
}

// window_fonts_bench: how long one window's constructor takes. Before the
// clock starts, the font database is filled (every Qt program that draws text
// does that once) and the windows named before the last are made and kept, as
// the main window is when About Product or About Programmer is first clicked;
// what is timed is what the last window itself asks of the fonts: resolving
// its families, measuring and fitting them, besides making its widgets.
// "idle" among the earlier windows shows those made so far and runs the
// event loop for a while first, as a user's first click comes some time
// after the main window showed.
//
//   window_fonts_bench [--grab FILE] [main|product|author|idle]... main|product|author
//
// prints the last constructor's time in milliseconds; with --grab it then
// writes that window's picture (QWidget::grab, PNG) to FILE, to compare the
// pixels of two builds. `font-fit-bench` runs it in fresh processes under the
// font set-ups it compares.

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QPixmap>
#include <QString>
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

// Long enough for everything a window defers to its idle time.
constexpr int IdleMilliseconds = 500;

void RunIdle(const std::vector<std::unique_ptr<QWidget>>& windows) {
  for (const auto& window : windows) {
    window->show();
  }
  QElapsedTimer idle;
  idle.start();
  while (idle.elapsed() < IdleMilliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  const char* grab = nullptr;
  if (argc >= 3 && std::strcmp(argv[1], "--grab") == 0) {
    grab = argv[2];
    first = 3;
  }
  bool usable = argc > first && IsWindow(argv[argc - 1]);
  for (int index = first; index < argc - 1; ++index) {
    usable = usable && (IsWindow(argv[index]) || std::strcmp(argv[index], "idle") == 0);
  }
  if (!usable) {
    std::fprintf(stderr,
                 "usage: window_fonts_bench [--grab FILE] [main|product|author|idle]... "
                 "main|product|author\n");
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
  for (int index = first; index < argc - 1; ++index) {
    if (std::strcmp(argv[index], "idle") == 0) {
      RunIdle(earlier);
    } else {
      earlier.push_back(Make(argv[index]));
    }
  }
  QElapsedTimer timer;
  timer.start();
  const std::unique_ptr<QWidget> window = Make(timed);
  const qint64 nanoseconds = timer.nsecsElapsed();
  std::printf("%.2f\n", double(nanoseconds) / 1e6);
  if (grab != nullptr && !window->grab().save(QString::fromLocal8Bit(grab), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", grab);
    return 1;
  }
  return 0;
}

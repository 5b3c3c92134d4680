// click_bench: how long a draw button's click takes up to its repainted picture
// area, on the shown main window at its standard size. The click runs the
// whole drawing (6630 passes at width 664); repaint() then paints the area at
// once instead of at the next pass of the event loop.
//
// It runs on the offscreen platform unless QT_QPA_PLATFORM names another
// (WindowBenchMain.cpp), e.g. QT_QPA_PLATFORM=xcb under Xvfb, where repaint()
// also sends the frame to the X server.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

#include "ui/mainwindow/frmVudavaduZiviVI.h"

namespace {

// A real display maps the window some time after show().
bool WaitUntilExposed(QWidget& window) {
  QElapsedTimer timer;
  timer.start();
  while (!(window.windowHandle() != nullptr && window.windowHandle()->isExposed())) {
    if (timer.elapsed() > 5000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  QApplication::processEvents();
  return true;
}

void ClickToRepaint(benchmark::State& state, const char* button_name, const char* picture_name) {
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  if (!WaitUntilExposed(window)) {
    state.SkipWithError("the window was never exposed");
    return;
  }
  auto* button = window.findChild<QPushButton*>(QLatin1String(button_name));
  auto* picture = window.findChild<QWidget*>(QLatin1String(picture_name));
  if (button == nullptr || picture == nullptr) {
    state.SkipWithError("the window has no such button or picture area");
    return;
  }
  while (state.KeepRunning()) {
    button->click();
    picture->repaint();
  }
}

BENCHMARK_CAPTURE(ClickToRepaint, AMBtn, "AMBtn", "AMPic")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ClickToRepaint, AFBtn, "AFBtn", "AFPic")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ClickToRepaint, RFBtn, "RFBtn", "RFPic")->Unit(benchmark::kMillisecond);

}  // namespace

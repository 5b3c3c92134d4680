// page_bridge_bench: what the web page's mirror of the windows costs the
// program on the shown main window, natively (the web build runs the same
// code in WebAssembly, a few times slower):
//   FirstRead    a new bridge's first batch: every window and control
//   KeyInBox     a digit typed at the end of the AF box holding `range`
//                characters, up to the batch sent (its text and selection)
//   Focus        the focus moved between two controls, up to the batch
// The batch's size in bytes is the counter "bytes". It runs on the offscreen
// platform unless QT_QPA_PLATFORM names another (WindowBenchMain.cpp).

#include <benchmark/benchmark.h>

#include <QTest>

#include "ui/mainwindow/frmVudavaduZiviVI.h"
#include "ui/textbox/TextBox.h"
#include "ui/webaccess/PageBridge.h"

namespace {

struct Shown {
  Shown() {
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
  }
  zoridozo::frmVudavaduZiviVI window;
};

void FirstRead(benchmark::State& state) {
  Shown shown;
  std::size_t bytes = 0;
  while (state.KeepRunning()) {
    zoridozo::PageBridge bridge([&bytes](const QByteArray& batch) { bytes = batch.size(); });
    bridge.Flush();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void KeyInBox(benchmark::State& state) {
  Shown shown;
  auto* box = shown.window.findChild<zoridozo::TextBox*>(QStringLiteral("AF"));
  box->SetText(QString(static_cast<qsizetype>(state.range(0)), QLatin1Char('7')));
  box->setFocus();
  QTest::keyClick(box, Qt::Key_End);
  std::size_t bytes = 0;
  zoridozo::PageBridge bridge([&bytes](const QByteArray& batch) { bytes = batch.size(); });
  bridge.Flush();
  while (state.KeepRunning()) {
    QTest::keyClick(box, Qt::Key_5);
    bridge.Flush();
    state.PauseTiming();
    QTest::keyClick(box, Qt::Key_Backspace);
    bridge.Flush();
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void Focus(benchmark::State& state) {
  Shown shown;
  QWidget* exit = shown.window.findChild<QWidget*>(QStringLiteral("cmdExit"));
  QWidget* picture = shown.window.findChild<QWidget*>(QStringLiteral("AFPic"));
  std::size_t bytes = 0;
  zoridozo::PageBridge bridge([&bytes](const QByteArray& batch) { bytes = batch.size(); });
  bridge.Flush();
  bool there = false;
  while (state.KeepRunning()) {
    (there ? picture : exit)->setFocus();
    there = !there;
    bridge.Flush();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(FirstRead)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyInBox)->Arg(2)->Arg(1 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(Focus)->Unit(benchmark::kMillisecond);

}  // namespace

// The main() of the window benchmarks (click_bench, page_bridge_bench): Google
// Benchmark's flags first, then a QApplication on the offscreen platform
// unless QT_QPA_PLATFORM names another, e.g. QT_QPA_PLATFORM=xcb under Xvfb.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "tests/support/RecordingOpenService.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QApplication application(argc, argv);
  {
    // Nothing here closes a window, but if anything did, it must neither
    // open a web page nor end the benchmark.
    const zoridozo::RecordingOpenService recording;
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  return 0;
}

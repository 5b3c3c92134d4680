// The drawings against the floor of their own arithmetic. Targets, at width
// 664 (6630 passes):
//  - each drawing on a surface that discards the calls: within 1.5x BareLoop;
//  - the modulated drawing rendered into its 662 x 175 picture: within 5x;
//  - with a 1 MiB digit text in AF: the default drawing plus one reading and
//    conversion of that text (ReadAndConvertMiBText), not one per pass.

#include <benchmark/benchmark.h>

#include <QtGui/qrgb.h>
#include <QSize>

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "signal/Numeric.h"
#include "signal/PlotSurface.h"
#include "signal/WaveformWindow.h"
#include "ui/surface/ImageSurface.h"

namespace {

using zoridozo::PlotSurface;

class DiscardingSurface final : public PlotSurface {
 public:
  [[nodiscard]] float Width() const override { return 664; }
  void Clear() override {}
  void SetScale(float, float, float, float) override {}
  void PlotPoint(float, float) override {}
  void LineTo(float, float) override {}
};

class BenchWindow final : public zoridozo::WaveformWindow {
 public:
  BenchWindow(PlotSurface& surface, std::string af) : surface_(surface), af_(std::move(af)) {
    Pi = zoridozo::PiSingle;
  }

 protected:
  [[nodiscard]] std::string AFText() const override { return af_; }
  [[nodiscard]] std::string RFText() const override { return "400"; }
  [[nodiscard]] std::string PercTText() const override { return "80"; }
  PlotSurface& AFPic() override { return surface_; }
  PlotSurface& RFPic() override { return surface_; }
  PlotSurface& AMPic() override { return surface_; }
  void ShowFrequencyWarning() override {}

 private:
  PlotSurface& surface_;
  std::string af_;
};

std::string MiBText() {
  std::string text = "50.";
  while (text.size() < (std::size_t{1} << 20))
    text += "1234567890";
  return text;
}

// The 6630 samples of the default modulated signal and nothing else: the
// numbers already converted, no window, no surface, no failure checks.
void BareLoop(benchmark::State& state) {
  const double k = zoridozo::DegreeToRadian(zoridozo::PiSingle);
  const double r = 100.0 / 80;
  while (state.KeepRunning()) {
    const float e = 664.0F - 1.0F;
    for (double i = 0; i <= e; i += 0.1) {
      const double dc = static_cast<int>(std::nearbyint(400 * i / 10)) % 360;
      const double da = static_cast<int>(std::nearbyint(50 * i / 10)) % 360;
      float y = static_cast<float>(std::sin(k * dc) * (r + std::sin(k * da)));
      float x = static_cast<float>(i);
      benchmark::DoNotOptimize(x);
      benchmark::DoNotOptimize(y);
    }
  }
}
BENCHMARK(BareLoop)->Unit(benchmark::kMicrosecond);

template <void (zoridozo::WaveformWindow::*Drawing)()>
void OnDiscardingSurface(benchmark::State& state) {
  DiscardingSurface surface;
  BenchWindow window(surface, "50");
  while (state.KeepRunning())
    (window.*Drawing)();
}
BENCHMARK(OnDiscardingSurface<&zoridozo::WaveformWindow::DrawAudioFrequency>)
    ->Name("Audio/Discarding")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(OnDiscardingSurface<&zoridozo::WaveformWindow::DrawRadioFrequency>)
    ->Name("Radio/Discarding")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(OnDiscardingSurface<&zoridozo::WaveformWindow::DrawModulatedSignal>)
    ->Name("Modulated/Discarding")
    ->Unit(benchmark::kMicrosecond);

void ModulatedIntoImage(benchmark::State& state) {
  zoridozo::ImageSurface surface(QSize(662, 175), 1.0, qRgb(0xC0, 0xFF, 0xC0), qRgb(0, 0, 0));
  surface.SetWidth(664);
  BenchWindow window(surface, "50");
  while (state.KeepRunning())
    window.DrawModulatedSignal();
}
BENCHMARK(ModulatedIntoImage)->Name("Modulated/Image662x175")->Unit(benchmark::kMicrosecond);

void ConvertMiBText(benchmark::State& state) {
  const std::string text = MiBText();
  while (state.KeepRunning())
    benchmark::DoNotOptimize(zoridozo::TextToNumber(text));
}
BENCHMARK(ConvertMiBText)->Unit(benchmark::kMicrosecond);

// What one reading of the AF text costs a drawing: the window hands out a
// copy of the text, then it is converted.
void ReadAndConvertMiBText(benchmark::State& state) {
  const std::string text = MiBText();
  const auto af_text = [&text]() -> std::string { return text; };
  while (state.KeepRunning())
    benchmark::DoNotOptimize(zoridozo::TextToNumber(af_text()));
}
BENCHMARK(ReadAndConvertMiBText)->Unit(benchmark::kMicrosecond);

template <void (zoridozo::WaveformWindow::*Drawing)()>
void WithMiBText(benchmark::State& state) {
  DiscardingSurface surface;
  BenchWindow window(surface, MiBText());
  while (state.KeepRunning())
    (window.*Drawing)();
}
BENCHMARK(WithMiBText<&zoridozo::WaveformWindow::DrawAudioFrequency>)
    ->Name("Audio/MiBTextInAF")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(WithMiBText<&zoridozo::WaveformWindow::DrawModulatedSignal>)
    ->Name("Modulated/MiBTextInAF")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

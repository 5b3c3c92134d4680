// The drawings against the floor of their own arithmetic and against a plain
// QPainter program, at width 664 (6630 passes). Targets, on medians of one run:
//  - each drawing on a surface that discards the calls: within 1.5x its bare
//    loop;
//  - each drawing rendered into its picture (662 x 87 for the audio and the
//    carrier, 662 x 175 for the modulated signal): within 2x its bare loop;
//  - the modulated drawing rendered: within 0.7x the QPainter peer;
//  - with a 1 MiB digit text in AF: the default drawing plus one reading and
//    conversion of that text (ReadAndConvertMiBText), not one per pass.
//
// Every benchmark that renders begins each pass with the clear a click makes
// (the drawing's own Clear, or the peer's QImage::fill), so whatever state
// that clear leaves the CPU in is part of the figure. Without arguments the
// benchmarks run 15 times each, interleaved at random, and a table of ratios
// of the medians (CPU time) follows; the exit status is 1 when a target is
// missed.

#include <benchmark/benchmark.h>

#include <QtGui/qrgb.h>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QSize>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "signal/Numeric.h"
#include "signal/PicturePlaces.h"
#include "signal/PlotSurface.h"
#include "signal/StandInWindow.h"
#include "signal/WaveformWindow.h"
#include "ui/surface/ImageSurface.h"
#include "ui/surface/VectorState.h"

namespace {

using zoridozo::PlotSurface;

// The areas as the window has them after its resize event: 664 wide, and
// drawable inside their one-pixel border.
constexpr float AreaWidth = zoridozo::PictureWidth;
constexpr QSize SmallPicture(zoridozo::PictureWidth - 2, zoridozo::AudioPicture.HeightPixels() - 2);
constexpr QSize ModulatedPicture(zoridozo::PictureWidth - 2,
                                 zoridozo::ModulatedPicture.HeightPixels() - 2);
constexpr QRgb AudioBackground = zoridozo::AudioPicture.background;
constexpr QRgb ModulatedBackground = zoridozo::ModulatedPicture.background;
static_assert(SmallPicture == QSize(662, 87) && ModulatedPicture == QSize(662, 175));
static_assert(zoridozo::RadioPicture.HeightPixels() == zoridozo::AudioPicture.HeightPixels() &&
              zoridozo::RadioPicture.background == zoridozo::AudioPicture.background);
constexpr QRgb Ink = qRgb(0, 0, 0);

class DiscardingSurface final : public PlotSurface {
 public:
  [[nodiscard]] float Width() const noexcept override { return AreaWidth; }
  void Clear() noexcept override {}
  void SetScale(float, float, float, float) noexcept override {}
  void PlotPoint(float, float) noexcept override {}
  void LineTo(float, float) noexcept override {}
};

std::string MiBText() {
  std::string text = "50.";
  while (text.size() < (std::size_t{1} << 20))
    text += "1234567890";
  return text;
}

int Phase(double f, double i) {
  return static_cast<int>(zoridozo::NearestInteger(f * i / 10)) % 360;
}

// The samples of a drawing and nothing else: the numbers already converted,
// no window, no surface, no failure checks, the same rounding of the phase.
void BareSineLoop(benchmark::State& state, double f) {
  const double k = zoridozo::DegreeToRadian(zoridozo::PiSingle);
  zoridozo::ClearUpperVectorState();
  while (state.KeepRunning()) {
    const float e = AreaWidth - 1.0F;
    for (double i = 0; i <= e; i += 0.1) {
      const auto angle = static_cast<float>(k * Phase(f, i));
      auto y = static_cast<float>(std::sin(double{angle}));
      auto x = static_cast<float>(i);
      benchmark::DoNotOptimize(x);
      benchmark::DoNotOptimize(y);
    }
  }
}
BENCHMARK_CAPTURE(BareSineLoop, Audio, 50.0)->Name("BareLoop/Audio")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BareSineLoop, Radio, 400.0)
    ->Name("BareLoop/Radio")
    ->Unit(benchmark::kMicrosecond);

void BareModulatedLoop(benchmark::State& state) {
  const double k = zoridozo::DegreeToRadian(zoridozo::PiSingle);
  const double r = 100.0 / 80;
  zoridozo::ClearUpperVectorState();
  while (state.KeepRunning()) {
    const float e = AreaWidth - 1.0F;
    for (double i = 0; i <= e; i += 0.1) {
      const double dc = Phase(400, i);
      const double da = Phase(50, i);
      auto y = static_cast<float>(std::sin(k * dc) * (r + std::sin(k * da)));
      auto x = static_cast<float>(i);
      benchmark::DoNotOptimize(x);
      benchmark::DoNotOptimize(y);
    }
  }
}
BENCHMARK(BareModulatedLoop)->Name("BareLoop/Modulated")->Unit(benchmark::kMicrosecond);

template <void (zoridozo::WaveformWindow::*Drawing)()>
void OnDiscardingSurface(benchmark::State& state) {
  DiscardingSurface surface;
  zoridozo::StandInWindow window(surface, surface, surface, "50");
  zoridozo::ClearUpperVectorState();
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

// A drawing into its real picture; it clears the picture first, as on a click.
template <void (zoridozo::WaveformWindow::*Drawing)()>
void IntoPicture(benchmark::State& state, QSize picture, QRgb background) {
  zoridozo::ImageSurface surface(picture, 1.0, background, Ink);
  surface.SetWidth(AreaWidth);
  zoridozo::StandInWindow window(surface, surface, surface, "50");
  while (state.KeepRunning())
    (window.*Drawing)();
}
void AudioIntoPicture(benchmark::State& state) {
  IntoPicture<&zoridozo::WaveformWindow::DrawAudioFrequency>(state, SmallPicture, AudioBackground);
}
void RadioIntoPicture(benchmark::State& state) {
  IntoPicture<&zoridozo::WaveformWindow::DrawRadioFrequency>(state, SmallPicture, AudioBackground);
}
void ModulatedIntoPicture(benchmark::State& state) {
  IntoPicture<&zoridozo::WaveformWindow::DrawModulatedSignal>(state, ModulatedPicture,
                                                              ModulatedBackground);
}
BENCHMARK(AudioIntoPicture)->Name("Audio/Image662x87")->Unit(benchmark::kMicrosecond);
BENCHMARK(RadioIntoPicture)->Name("Radio/Image662x87")->Unit(benchmark::kMicrosecond);
BENCHMARK(ModulatedIntoPicture)->Name("Modulated/Image662x175")->Unit(benchmark::kMicrosecond);

// A plain QPainter program drawing the modulated signal: it clears the image
// with QImage::fill, computes the same samples, maps them onto the image and
// draws them with one polyline (cosmetic one-pixel pen, no antialiasing).
// With `cured` it clears the upper vector state after its fill, as the
// surface's Clear does, so its own arithmetic runs at full speed too.
void QPainterPeer(benchmark::State& state, bool cured) {
  QImage image(ModulatedPicture, QImage::Format_RGB32);
  image.fill(ModulatedBackground);
  const double k = zoridozo::DegreeToRadian(zoridozo::PiSingle);
  const double r = 100.0 / 80;
  const double columns = ModulatedPicture.width();
  const double rows = ModulatedPicture.height();
  QPolygonF points;
  points.reserve(6700);
  QPen pen(QColor(Ink), 0);  // width 0: cosmetic, one pixel
  const auto compute = [&] {
    points.clear();
    const float e = AreaWidth - 1.0F;
    for (double i = 0; i <= e; i += 0.1) {
      const double dc = Phase(400, i);
      const double da = Phase(50, i);
      const auto y = static_cast<float>(std::sin(k * dc) * (r + std::sin(k * da)));
      const auto x = static_cast<float>(i);
      points.append(QPointF(x / AreaWidth * columns, (3.0 - y) / 6.0 * rows));
    }
  };
  while (state.KeepRunning()) {
    image.fill(ModulatedBackground);
    if (cured) zoridozo::ClearUpperVectorState();
    compute();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(pen);
    painter.drawPolyline(points);
  }
  benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK_CAPTURE(QPainterPeer, Plain, false)
    ->Name("Peer/QPainterPolyline")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(QPainterPeer, Cured, true)
    ->Name("Peer/QPainterPolylineVzeroupper")
    ->Unit(benchmark::kMicrosecond);

void ConvertMiBText(benchmark::State& state) {
  const std::string text = MiBText();
  zoridozo::ClearUpperVectorState();
  while (state.KeepRunning())
    benchmark::DoNotOptimize(zoridozo::TextToNumber(text));
}
BENCHMARK(ConvertMiBText)->Unit(benchmark::kMicrosecond);

// What one reading of the AF text costs a drawing: the window hands out a
// copy of the text, then it is converted.
void ReadAndConvertMiBText(benchmark::State& state) {
  const std::string text = MiBText();
  const auto af_text = [&text]() -> std::string { return text; };
  zoridozo::ClearUpperVectorState();
  while (state.KeepRunning())
    benchmark::DoNotOptimize(zoridozo::TextToNumber(af_text()));
}
BENCHMARK(ReadAndConvertMiBText)->Unit(benchmark::kMicrosecond);

template <void (zoridozo::WaveformWindow::*Drawing)()>
void WithMiBText(benchmark::State& state) {
  DiscardingSurface surface;
  zoridozo::StandInWindow window(surface, surface, surface, MiBText());
  zoridozo::ClearUpperVectorState();
  while (state.KeepRunning())
    (window.*Drawing)();
}
BENCHMARK(WithMiBText<&zoridozo::WaveformWindow::DrawAudioFrequency>)
    ->Name("Audio/MiBTextInAF")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(WithMiBText<&zoridozo::WaveformWindow::DrawModulatedSignal>)
    ->Name("Modulated/MiBTextInAF")
    ->Unit(benchmark::kMicrosecond);

// The console report, keeping each benchmark's median (or, without
// repetitions, its one figure) for the ratios.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[name] = run.GetAdjustedCPUTime();
      } else if (run.run_type == Run::RT_Iteration && !medians_.count(name)) {
        medians_[name] = run.GetAdjustedCPUTime();
      }
    }
  }

  // Prints one ratio; false when it misses its target (0: none).
  bool Ratio(const char* what, const char* of, double target) const {
    const auto a = medians_.find(what);
    const auto b = medians_.find(of);
    if (a == medians_.end() || b == medians_.end() || !(b->second > 0)) return true;
    const double ratio = a->second / b->second;
    const bool met = target == 0 || ratio <= target;
    std::printf("%-24s / %-34s %6.2f", what, of, ratio);
    if (target > 0) std::printf("   target <= %.1f%s", target, met ? "" : "   MISSED");
    std::printf("\n");
    return met;
  }

  // The sum of two medians, for the target of a drawing with a long text.
  bool SumTarget(const char* what, const char* base, const char* extra) const {
    const auto a = medians_.find(what);
    const auto b = medians_.find(base);
    const auto c = medians_.find(extra);
    if (a == medians_.end() || b == medians_.end() || c == medians_.end()) return true;
    // Within the run-to-run spread of about 10 % of the sum.
    const double bound = 1.1 * (b->second + c->second);
    const bool met = a->second <= bound;
    std::printf("%-24s %8.0f us   target <= 1.1 x (%s + %s) = %.0f us%s\n", what, a->second, base,
                extra, bound, met ? "" : "   MISSED");
    return met;
  }

 private:
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  // The defaults come first, so that the same flags on the command line win.
  std::vector<char*> args{argv[0]};
  std::string repetitions = "--benchmark_repetitions=15";
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  std::string interleaving = "--benchmark_enable_random_interleaving=true";
  std::string min_time = "--benchmark_min_time=0.1";
  args.push_back(repetitions.data());
  args.push_back(min_time.data());
  args.push_back(aggregates.data());
  args.push_back(interleaving.data());
  for (int n = 1; n < argc; ++n)
    args.push_back(argv[n]);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nratios of the medians (CPU time)\n");
  bool met = true;
  met &= reporter.Ratio("Modulated/Image662x175", "BareLoop/Modulated", 2.0);
  met &= reporter.Ratio("Modulated/Image662x175", "Peer/QPainterPolyline", 0.7);
  met &= reporter.Ratio("Modulated/Image662x175", "Peer/QPainterPolylineVzeroupper", 0.7);
  met &= reporter.Ratio("Radio/Image662x87", "BareLoop/Radio", 2.0);
  met &= reporter.Ratio("Audio/Image662x87", "BareLoop/Audio", 2.0);
  met &= reporter.Ratio("Modulated/Discarding", "BareLoop/Modulated", 1.5);
  met &= reporter.Ratio("Radio/Discarding", "BareLoop/Radio", 1.5);
  met &= reporter.Ratio("Audio/Discarding", "BareLoop/Audio", 1.5);
  met &= reporter.Ratio("Peer/QPainterPolyline", "BareLoop/Modulated", 0);
  met &= reporter.SumTarget("Audio/MiBTextInAF", "Audio/Discarding", "ReadAndConvertMiBText");
  met &=
      reporter.SumTarget("Modulated/MiBTextInAF", "Modulated/Discarding", "ReadAndConvertMiBText");
  return met ? 0 : 1;
}

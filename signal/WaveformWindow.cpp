#include "signal/WaveformWindow.h"

#include <cstdint>

#include "signal/FailureRules.h"
#include "signal/Numeric.h"

namespace zoridozo {

// The texts cannot change while a drawing runs, so each is converted once and
// its outcome, value or failure, stands for the conversion every pass makes.

void WaveformWindow::DrawAudioFrequency() noexcept {
  PlotSurface& pic = AFPic();
  const Outcome<double> fa = TextToNumber(AFText());
  const double k = DegreeToRadian(Pi);
  Local<std::int32_t> d;

  pic.Clear();
  pic.SetScale(0, 1, pic.Width(), -1);
  const float e = LoopEnd(pic.Width());
  for (double i = 0; i <= e; i += LoopStep) {
    // No failure rule here: the first failed statement ends the drawing.
    if (!Assigned(d, PhaseDegrees(fa, i))) return;
    if (!Assigned(Angle, ToSingle(k * d))) return;
    if (!Assigned(PlotX, ToSingle(i))) return;
    if (!Assigned(PlotY, ToSingle(Sin(Angle)))) return;
    pic.PlotPoint(PlotX, PlotY);
  }
}

void WaveformWindow::DrawRadioFrequency() noexcept {
  PlotSurface& pic = RFPic();
  const Outcome<double> fc = TextToNumber(RFText());
  const double k = DegreeToRadian(Pi);
  Local<std::int32_t> d;

  pic.Clear();
  pic.SetScale(0, 1, pic.Width(), -1);
  const float e = LoopEnd(pic.Width());
  for (double i = 0; i <= e; i += LoopStep) {
    Resume(d, PhaseDegrees(fc, i));
    Resume(Angle, ToSingle(k * d));
    Resume(PlotX, ToSingle(i));
    Resume(PlotY, ToSingle(Sin(Angle)));
    pic.LineTo(PlotX, PlotY);
  }
}

void WaveformWindow::DrawModulatedSignal() noexcept {
  PlotSurface& pic = AMPic();
  const Outcome<double> fa = TextToNumber(AFText());
  const Outcome<double> fc = TextToNumber(RFText());
  const Outcome<double> m = TextToNumber(PercTText());
  const double k = DegreeToRadian(Pi);
  Local<std::int32_t> dc;
  Local<std::int32_t> da;
  Local<double> pc;
  Local<double> pa;
  Local<double> r;
  Local<double> a;

  // A failure inside the condition goes on with the body, so it warns too.
  if (const Outcome<bool> too_low = AtLeast(fa, fc); !too_low.Ok() || too_low.value) {
    ShowFrequencyWarning();
    return;
  }
  pic.Clear();
  pic.SetScale(0, 3, pic.Width(), -3);
  const float e = LoopEnd(pic.Width());
  for (double i = 0; i <= e; i += LoopStep) {
    Resume(dc, PhaseDegrees(fc, i));
    pc = k * dc;
    Resume(da, PhaseDegrees(fa, i));
    pa = k * da;
    Resume(r, Reciprocal(m));
    Resume(PlotX, ToSingle(i));
    a = Sin(pc) * (r + Sin(pa));
    if (const Outcome<float> y = ToSingle(a); y.Ok()) pic.LineTo(PlotX, y.value);  // else skipped
  }
}

}  // namespace zoridozo

/*
 * Checks the three drawings pass by pass against phases, sines and limits worked out here. A
 * RecordingWindow holds the input texts and the singles that the drawings write, and its areas
 * record the calls made on them; Draw runs one drawing and gives its calls, and Ys picks the
 * heights out of them. A run that is not refused begins with a Clear and a Scale, so the plot of
 * pass n sits at index n + 2 as long as no pass was left out. Many tests turn on failing input,
 * where the drawings differ: the audio wave stops, the carrier goes on with its last phase, and
 * the modulated signal leaves out points or is refused altogether.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "signal/Numeric.h"
#include "signal/RecordingWindow.h"

namespace zoridozo {
namespace {

using Kind = RecordingSurface::Kind;
using Operation = RecordingSurface::Operation;

enum class Drawing { Audio, Radio, Modulated };

const char* Name(Drawing drawing) {
  switch (drawing) {
    case Drawing::Audio:
      return "Audio";
    case Drawing::Radio:
      return "Radio";
    case Drawing::Modulated:
      return "Modulated";
  }
  // Reached only by a value outside the enumeration; the switch returns for each of its three
  // names.
  return "?";
}

RecordingSurface& AreaOf(RecordingWindow& window, Drawing drawing) {
  switch (drawing) {
    case Drawing::Audio:
      return window.AudioArea();
    case Drawing::Radio:
      return window.RadioArea();
    // Leaves the switch for the last return, so that the function gives an area on every path.
    case Drawing::Modulated:
      break;
  }
  return window.ModulatedArea();
}

// Runs one drawing and gives the operations of that run alone.
const std::vector<Operation>& Draw(RecordingWindow& window, Drawing drawing) {
  RecordingSurface& area = AreaOf(window, drawing);
  // Only the record is emptied. The window's singles keep what earlier drawings left in them,
  // which some tests rely on.
  area.Forget();
  switch (drawing) {
    case Drawing::Audio:
      window.DrawAudioFrequency();
      break;
    case Drawing::Radio:
      window.DrawRadioFrequency();
      break;
    case Drawing::Modulated:
      window.DrawModulatedSignal();
      break;
  }
  // This is the area's own list, not a copy: the next Draw of the same drawing on the same window
  // changes it. To compare two such runs, copy the first.
  return area.Operations();
}

// The plotted y values of a run, after its Clear and SetScale.
std::vector<float> Ys(const std::vector<Operation>& operations) {
  std::vector<float> ys;
  for (const Operation& op : operations) {
    // The kind must be checked, since b is the height only for a point or a line; for a Scale it
    // is the top of the range.
    if (op.kind == Kind::Point || op.kind == Kind::Line) ys.push_back(op.b);
  }
  return ys;
}

// Comparing bits is stricter than ==, which takes 0 and -0 for equal.
std::uint32_t Bits(float x) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// single(pi / 180), the radians of one degree.
const float Degree = [] {
  // Set from its bits, so the value does not depend on how a quotient or a decimal constant would
  // be rounded here.
  const std::uint32_t bits = 0x3C8EFA35U;
  float k = 0;
  std::memcpy(&k, &bits, sizeof k);
  return k;
}();

// The whole-degree phase of the last point of an audio or carrier drawing
// that stops right after pass `pass` (pass 0 is i = 0), read back from the
// window's Angle, which holds single(k * phase).
int PhaseAtPass(Drawing drawing, const std::string& frequency, int pass) {
  // The last pass is the one whose counter is at most width - 1. Half a step is added so that the
  // counter's small error can neither gain nor lose a pass: for pass 3 the width is 1.35, the
  // limit 0.35, and the passes are 0, 0.1, 0.2 and 0.3.
  RecordingWindow window(static_cast<float>(1 + (pass + 0.5) / 10));
  (drawing == Drawing::Audio ? window.af : window.rf) = frequency;
  const std::size_t plotted = Draw(window, drawing).size() - 2;
  EXPECT_EQ(plotted, static_cast<std::size_t>(pass) + 1) << "the drawing did not stop there";
  // Angle is a rounded single, so the quotient only comes close to the whole degree and has to be
  // rounded; lround does so for negative phases too.
  return static_cast<int>(std::lround(window.Angle / Degree));
}

double SinDegrees(int degrees) {
  return std::sin(degrees * std::numbers::pi / 180);
}

struct PassCase {
  float width;
  // The counter starts at 0 and grows by 0.1 while it is at most width - 1: width 2 gives 0 to
  // 1.0, 11 passes, width 1 gives one and width 0.5 none. At width 664 its accumulated error puts
  // it past 663 at the end, so the last pass is 662.9 and there are 6630, not 6631.
  std::size_t passes;
};

void PrintTo(const PassCase& c, std::ostream* out) {
  *out << "width " << c.width;
}

class EveryDrawing : public testing::TestWithParam<std::tuple<Drawing, PassCase>> {};

TEST_P(EveryDrawing, ClearsScalesAndMakesOnePlotPerPass) {
  const auto [drawing, c] = GetParam();
  RecordingWindow window(c.width);
  const std::vector<Operation>& ops = Draw(window, drawing);
  const float top = drawing == Drawing::Modulated ? 3.0F : 1.0F;
  // Fatal on a mismatch, because the lines below index the list up to passes + 1.
  ASSERT_EQ(ops.size(), c.passes + 2);
  EXPECT_EQ(ops[0], Operation{Kind::Clear});
  // The Scale holds left, top, right and bottom. The modulated signal has three times the height
  // of the others, from 3 to -3.
  EXPECT_EQ(ops[1], (Operation{Kind::Scale, 0, top, c.width, -top}));
  const Kind plot = drawing == Drawing::Audio ? Kind::Point : Kind::Line;
  for (std::size_t n = 0; n < c.passes; ++n) {
    const Operation& op = ops[n + 2];
    ASSERT_EQ(op.kind, plot) << "pass " << n;
    // x is single(i); the counter's accumulated error stays far below half a
    // single's step, so that is single(n / 10) on every pass.
    ASSERT_EQ(op.a, static_cast<float>(n / 10.0)) << "pass " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, EveryDrawing,
    testing::Combine(testing::Values(Drawing::Audio, Drawing::Radio, Drawing::Modulated),
                     testing::Values(PassCase{664, 6630}, PassCase{100, 991}, PassCase{2, 11},
                                     PassCase{1, 1}, PassCase{0.5F, 0}, PassCase{0, 0},
                                     PassCase{-3, 0})),
    [](const testing::TestParamInfo<std::tuple<Drawing, PassCase>>& info) {
      // A test's name can hold neither a dot nor a minus sign. Ten times the width without its
      // sign takes care of both: 0.5 becomes 5, and -3 becomes 30 with "Negative" after it.
      const float width = std::get<1>(info.param).width;
      std::string name = std::string(Name(std::get<0>(info.param))) + "Width" +
                         std::to_string(static_cast<int>(std::fabs(width) * 10));
      return width < 0 ? name + "Negative" : name;
    });

TEST(AudioDrawing, PhasesOfTheFirstPassesFollowTheAccumulatedCounter) {
  // Pass 11 tells the accumulated counter from an exact one: 5 * 1.1 is 5.5 and would round to 6,
  // but eleven additions of 0.1 end a little below 1.1, so the phase is 5.
  const std::array<int, 25> want{0, 0, 1, 2, 2, 2, 3,  4,  4,  4,  5,  5, 6,
                                 6, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12};
  for (int pass = 0; pass < 25; ++pass) {
    EXPECT_EQ(PhaseAtPass(Drawing::Audio, "50", pass), want[pass]) << "pass " << pass;
    EXPECT_EQ(PhaseAtPass(Drawing::Audio, "-50", pass), -want[pass]) << "pass " << pass;
  }
}

TEST(AudioDrawing, ExactHalvesRoundToEven) {
  // i = 0.1, 0.5, 1.3 and 4.5: the counter makes 5 * i an exact half there;
  // rounding halves up would give 1, 3, 7 and 23.
  EXPECT_EQ(PhaseAtPass(Drawing::Audio, "50", 1), 0);
  // 5 * 0.5 is 2.5, halfway between 2 and 3, and goes to the even 2. In the same way 6.5 goes to 6
  // and 22.5 to 22.
  EXPECT_EQ(PhaseAtPass(Drawing::Audio, "50", 5), 2);
  EXPECT_EQ(PhaseAtPass(Drawing::Audio, "50", 13), 6);
  EXPECT_EQ(PhaseAtPass(Drawing::Audio, "50", 45), 22);
}

TEST(AudioDrawing, NegativeFrequencyMirrorsTheWave) {
  EXPECT_EQ(PhaseAtPass(Drawing::Audio, "50", 718), 359);
  // Pass 718 has i = 71.8 and so 359 degrees. The negative phase keeps its sign and is not brought
  // up to 1 degree.
  EXPECT_EQ(PhaseAtPass(Drawing::Audio, "-50", 718), -359);
  // Made without arguments, the window draws as with width 664 and an audio frequency of 50.
  RecordingWindow positive;
  RecordingWindow negative(664, "-50");
  const std::vector<float> up = Ys(Draw(positive, Drawing::Audio));
  const std::vector<float> down = Ys(Draw(negative, Drawing::Audio));
  ASSERT_EQ(up.size(), down.size());
  for (std::size_t n = 0; n < up.size(); ++n)
    ASSERT_EQ(down[n], -up[n]) << "pass " << n;
}

TEST(AudioDrawing, ReachesOneAtEighteenAndMinusOneAt53Point9) {
  RecordingWindow window;
  const std::vector<Operation>& ops = Draw(window, Drawing::Audio);
  const auto at = [&ops](float x) {
    // The search starts behind the Clear and the Scale, whose fields are no plotted x.
    return std::find_if(ops.begin() + 2, ops.end(), [x](const Operation& op) { return op.a == x; });
  };
  ASSERT_NE(at(18.0F), ops.end());
  // At x = 18 the phase is 5 * 18 = 90 degrees. At x = 53.9 it is 269.5, which rounds to 270, so
  // the lowest point comes one step before 54.
  EXPECT_EQ(at(18.0F)->b, 1.0F);
  ASSERT_NE(at(53.9F), ops.end());
  EXPECT_EQ(at(53.9F)->b, -1.0F);
}

struct AudioFailureCase {
  const char* name;
  std::string af;
  // How many points are drawn before the pass that fails; 6630 means that none does.
  std::size_t points;
};

void PrintTo(const AudioFailureCase& c, std::ostream* out) {
  *out << c.name;
}

class AudioDrawingStops : public testing::TestWithParam<AudioFailureCase> {};

TEST_P(AudioDrawingStops, AtItsFirstFailureKeepingWhatItDrew) {
  const AudioFailureCase& c = GetParam();
  RecordingWindow window(664, c.af);
  // Marks set before the run: a drawing that fails on its first pass must leave all three as they
  // are.
  window.Angle = 0.5F;
  window.PlotX = -7;
  window.PlotY = 0.25F;
  const std::vector<Operation>& ops = Draw(window, Drawing::Audio);
  ASSERT_EQ(ops.size(), c.points + 2);
  EXPECT_EQ(ops[0].kind, Kind::Clear);
  EXPECT_EQ(ops[1].kind, Kind::Scale);
  if (c.points == 0) {
    EXPECT_EQ(window.Angle, 0.5F);
    EXPECT_EQ(window.PlotX, -7.0F);
    EXPECT_EQ(window.PlotY, 0.25F);
  } else {
    // The failing pass must not have touched the singles either, so they still hold the last point
    // that was drawn.
    EXPECT_EQ(window.PlotX, ops.back().a);
    EXPECT_EQ(window.PlotY, ops.back().b);
  }
}

// The phase, a tenth of the frequency times x, must stay below 2^31 - 1/2 = 2147483647.5. For
// 32400000 it is 2147472000 at x = 662.8 but 2147796000 at 662.9, so only the last pass fails. For
// 32390000 it ends at 2147133100 and all passes are drawn. For 33000000 it goes over at x = 650.8,
// after the 6508 points from 0 to 650.7.
INSTANTIATE_TEST_SUITE_P(
    Overflows, AudioDrawingStops,
    testing::Values(AudioFailureCase{"TextOverflowDrawsNothing", "1e999", 0},
                    AudioFailureCase{"JustBelowThePhaseLimitDrawsAll", "32390000", 6630},
                    AudioFailureCase{"PhaseOverflowOnTheLastPass", "32400000", 6629},
                    AudioFailureCase{"NegativePhaseOverflowOnTheLastPass", "-32400000", 6629},
                    AudioFailureCase{"PhaseOverflowFromX650Point8", "33000000", 6508}),
    [](const testing::TestParamInfo<AudioFailureCase>& info) {
      return std::string(info.param.name);
    });

TEST(RadioDrawing, PhaseIsFourTimesThePassNumberAndNeverReachesOne) {
  for (const int pass : {1, 22, 23, 89, 90, 91, 6629}) {
    EXPECT_EQ(PhaseAtPass(Drawing::Radio, "400", pass), 4 * pass % 360) << "pass " << pass;
  }
  RecordingWindow window;
  const std::vector<float> ys = Ys(Draw(window, Drawing::Radio));
  ASSERT_EQ(ys.size(), 6630U);
  // 90 passes of 4 degrees are one full turn, and the phase is reduced to within a turn before the
  // sine, so the heights repeat exactly.
  for (std::size_t n = 90; n < ys.size(); ++n)
    ASSERT_EQ(ys[n], ys[n - 90]) << "pass " << n;
  const float highest = *std::max_element(ys.begin(), ys.end());
  const float lowest = *std::min_element(ys.begin(), ys.end());
  // 90 is not a multiple of 4. The nearest phases are 88 and 92 degrees, with a sine of about
  // 0.9994.
  EXPECT_LT(highest, 1.0F);
  EXPECT_GT(highest, 0.999F);
  EXPECT_EQ(lowest, -highest);
}

TEST(RadioDrawing, TextOverflowDrawsAFlatLineAtZero) {
  RecordingWindow window;
  Draw(window, Drawing::Radio);  // leaves a phase behind in the window's singles
  window.rf = "1e999";
  const std::vector<float> ys = Ys(Draw(window, Drawing::Radio));
  ASSERT_EQ(ys.size(), 6630U);
  // The bits must all be 0, which rules out -0 as well. An unreadable frequency gives phase 0 on
  // every pass instead of ending the drawing or reusing the phase left over from the run before.
  for (std::size_t n = 0; n < ys.size(); ++n)
    ASSERT_EQ(Bits(ys[n]), 0U) << "pass " << n;
  EXPECT_EQ(window.Angle, 0.0F);
  EXPECT_EQ(window.PlotY, 0.0F);
  EXPECT_EQ(window.PlotX, 662.9F);
}

TEST(RadioDrawing, PhaseOverflowFreezesTheLineAtItsLastValue) {
  // 1e8 * i / 10 passes 2^31 - 1/2 after i = 214.748..., that is from pass 2148.
  RecordingWindow window(664, "50", "1e8");
  const std::vector<float> ys = Ys(Draw(window, Drawing::Radio));
  // All passes are plotted: here a phase that is too large does not end the drawing as it does for
  // the audio wave.
  ASSERT_EQ(ys.size(), 6630U);
  for (std::size_t n = 2148; n < ys.size(); ++n)
    ASSERT_EQ(ys[n], ys[2147]) << "pass " << n;
  // The line still moved on pass 2147, so the freeze does not set in before pass 2148.
  EXPECT_NE(ys[2146], ys[2147]);
  EXPECT_EQ(window.PlotY, ys[2147]);
}

TEST(ModulatedDrawing, DefaultValues) {
  RecordingWindow window;
  const std::vector<Operation>& ops = Draw(window, Drawing::Modulated);
  const std::vector<float> ys = Ys(ops);
  ASSERT_EQ(ys.size(), 6630U);
  EXPECT_EQ(Bits(ys[0]), 0U);
  // Carrier phase 4, audio phase 0: sin 4 * (1.25 + 0) = 0.0872. On pass 2 it is sin 8 * (1.25 +
  // sin 1) = 0.1392 * 1.2675 = 0.1764.
  EXPECT_EQ(ys[1], 0.08719559F);
  EXPECT_EQ(ys[2], 0.17639528F);
  EXPECT_EQ(ys[3], 0.26714563F);
  EXPECT_EQ(ops[180 + 2].a, 18.0F);
  // On pass 180 the carrier has made two full turns, so its sine is exactly 0 and the envelope
  // does not matter.
  EXPECT_EQ(ys[180], 0.0F);
  const float highest = *std::max_element(ys.begin(), ys.end());
  const float lowest = *std::min_element(ys.begin(), ys.end());
  EXPECT_GT(highest, 2.22F);
  // 2.25 is the envelope's highest value, 1.25 + 1; the carrier's sine stays below 1, so the curve
  // does not reach it.
  EXPECT_LT(highest, 2.25F);
  EXPECT_LT(lowest, -2.22F);
  EXPECT_GT(lowest, -2.25F);
  EXPECT_EQ(window.Warnings(), 0);
}

TEST(ModulatedDrawing, IsTheCarrierTimesTheEnvelopeAtWholeDegrees) {
  // The phases of the first 25 passes: carrier 4n, audio as the counter gives.
  const std::array<int, 25> audio{0, 0, 1, 2, 2, 2, 3,  4,  4,  4,  5,  5, 6,
                                  6, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12};
  struct Percentage {
    const char* text;
    double envelope;  // 100 / m, 0 when the division fails
  };
  // The last three texts all read as 0. The division by 0 fails, and the envelope's constant part
  // then counts as 0, which leaves the product of the two sines.
  for (const Percentage p :
       {Percentage{"80", 1.25}, Percentage{"100", 1}, Percentage{"20", 5}, Percentage{"-80", -1.25},
        Percentage{"0", 0}, Percentage{"", 0}, Percentage{"abc", 0}}) {
    RecordingWindow window(664, "50", "400", p.text);
    const std::vector<float> ys = Ys(Draw(window, Drawing::Modulated));
    ASSERT_EQ(ys.size(), 6630U) << p.text;
    for (int n = 0; n < 25; ++n) {
      const double want = SinDegrees(4 * n) * (p.envelope + SinDegrees(audio[n]));
      // A tolerance is needed because SinDegrees uses pi in double, while the drawings work with
      // the single Degree. The tests named Exactness below compare bits.
      EXPECT_NEAR(ys[n], want, 1e-6) << "percentage \"" << p.text << "\", pass " << n;
    }
  }
}

// Frequencies whose phases never come near a half degree have closed forms:
// on pass n, 400 gives 4n and 40 gives 0.4n rounded, both reduced mod 360.
int RadioPhase400(int n) {
  return 4 * n % 360;
}
int AudioPhase40(int n) {
  // Adding 5 before the whole-number division by 10 rounds to the nearest: n = 4 gives 21 / 10 = 2
  // for 1.6. The tenths of 0.4n are even, so a half does not occur.
  return (4 * n + 5) / 10 % 360;
}

// The sine in long double: the drawings' double sine must give the same single.
long double ExactSin(long double x) {
  return std::sin(x);
}

TEST(Exactness, AudioAndRadioAreTheSinglesOfTheSineOfTheSingleAngle) {
  RecordingWindow window(664, "40", "400");
  const std::vector<float> audio = Ys(Draw(window, Drawing::Audio));
  const std::vector<float> carrier = Ys(Draw(window, Drawing::Radio));
  ASSERT_EQ(audio.size(), 6630U);
  ASSERT_EQ(carrier.size(), 6630U);
  for (int n = 0; n < 6630; ++n) {
    // Angle = single(k * d), k * d in double; then the sine of that single.
    const float audio_angle = static_cast<float>(double{Degree} * AudioPhase40(n));
    const float carrier_angle = static_cast<float>(double{Degree} * RadioPhase400(n));
    ASSERT_EQ(Bits(audio[n]), Bits(static_cast<float>(ExactSin(audio_angle)))) << "pass " << n;
    ASSERT_EQ(Bits(carrier[n]), Bits(static_cast<float>(ExactSin(carrier_angle)))) << "pass " << n;
  }
}

TEST(Exactness, ModulatedKeepsItsAnglesInDouble) {
  RecordingWindow window(664, "40", "400", "80");
  const std::vector<float> ys = Ys(Draw(window, Drawing::Modulated));
  ASSERT_EQ(ys.size(), 6630U);
  // The same single as in the drawing, only widened. A more exact pi / 180 would give other angles
  // and so other last bits.
  const long double k = Degree;
  for (int n = 0; n < 6630; ++n) {
    // Neither angle is rounded to a single before its sine is taken, unlike in the test above;
    // only the finished product is. 1.25 is 100 / 80.
    const long double a = ExactSin(k * RadioPhase400(n)) * (1.25L + ExactSin(k * AudioPhase40(n)));
    ASSERT_EQ(Bits(ys[n]), Bits(static_cast<float>(a))) << "pass " << n;
  }
}

struct EnvelopeCase {
  const char* name;
  std::string af;
  std::string perct;
  float lowest_peak;   // the largest |y| is at least this
  float highest_peak;  // and at most this
};

void PrintTo(const EnvelopeCase& c, std::ostream* out) {
  *out << c.name;
}

class ModulatedEnvelope : public testing::TestWithParam<EnvelopeCase> {};

TEST_P(ModulatedEnvelope, BoundsTheCurve) {
  const EnvelopeCase& c = GetParam();
  RecordingWindow window(664, c.af, "400", c.perct);
  const std::vector<float> ys = Ys(Draw(window, Drawing::Modulated));
  ASSERT_EQ(ys.size(), 6630U);
  float peak = 0;
  for (const float y : ys)
    peak = std::max(peak, std::fabs(y));
  EXPECT_GE(peak, c.lowest_peak);
  EXPECT_LE(peak, c.highest_peak);
}

// The upper bounds are the size of 100 divided by the percentage, plus 1: 2.25 for 80 and -80, and
// 2 for 100. At 0 percent only the product of the sines is left, at most 1, and without audio only
// the 1.25. The lower bounds lie a little below, since the two waves need not peak on the same
// pass.
INSTANTIATE_TEST_SUITE_P(
    Percentages, ModulatedEnvelope,
    testing::Values(EnvelopeCase{"Default", "50", "80", 2.22F, 2.25F},
                    EnvelopeCase{"Full", "50", "100", 1.97F, 2.0F},
                    EnvelopeCase{"ZeroIsTheProductOfTheSines", "50", "0", 0.95F, 1.0F},
                    EnvelopeCase{"NoAudioIsAPlainCarrier", "abc", "80", 1.249F, 1.25F},
                    EnvelopeCase{"Negative", "50", "-80", 2.22F, 2.25F}),
    [](const testing::TestParamInfo<EnvelopeCase>& info) { return std::string(info.param.name); });

TEST(ModulatedDrawing, LowPercentageDrawsMostPointsOutsideTheArea) {
  RecordingWindow window(664, "50", "400", "20");
  const std::vector<float> ys = Ys(Draw(window, Drawing::Modulated));
  const auto outside =
      std::count_if(ys.begin(), ys.end(), [](float y) { return std::fabs(y) > 3; });
  // The envelope swings around 5, so the curve leaves the area roughly where the carrier's sine
  // exceeds 0.6 in size, which is about 106 of every 180 degrees.
  EXPECT_GT(static_cast<std::size_t>(outside), ys.size() / 2);
}

TEST(ModulatedDrawing, NegativePercentageInvertsTheEnvelope) {
  RecordingWindow plain;
  RecordingWindow inverted(664, "50", "400", "-80");
  const std::vector<float> up = Ys(Draw(plain, Drawing::Modulated));
  const std::vector<float> down = Ys(Draw(inverted, Drawing::Modulated));
  ASSERT_EQ(up.size(), down.size());
  for (std::size_t n = 0; n < up.size(); ++n) {
    // The two envelopes run from 0.25 to 2.25 and from -2.25 to -0.25, so with the same carrier
    // the heights have opposite signs. The check allows a product of 0, for the passes where the
    // carrier is 0.
    ASSERT_FALSE(up[n] * down[n] > 0) << "pass " << n;
  }
}

TEST(ModulatedDrawing, OverflowingSampleDrawsNothingAndKeepsThePen) {
  // r = 1e302: only where the carrier's sine is exactly 0 (phase 0, every 90
  // passes) does single(a) exist; the other passes draw nothing.
  RecordingWindow window(664, "50", "400", "1e-300");
  const std::vector<Operation>& ops = Draw(window, Drawing::Modulated);
  // Phase 0 comes on passes 0, 90 and so on up to 6570, which is 74 of the 6630 passes; the other
  // 2 operations are the Clear and the Scale. The last line thus ends at x = 657.
  ASSERT_EQ(ops.size(), 2U + 74U);
  for (std::size_t n = 0; n < 74; ++n) {
    EXPECT_EQ(ops[n + 2], (Operation{Kind::Line, static_cast<float>(n * 90 / 10.0), 0}))
        << "line " << n;
  }
  // PlotX is assigned before the failing statement, so it is the last pass's.
  EXPECT_EQ(window.PlotX, 662.9F);
}

TEST(ModulatedDrawing, PhaseOverflowFreezesBothPhases) {
  // The carrier freezes after pass 1073, the audio wave after pass 2147; from
  // then on nothing changes.
  RecordingWindow window(664, "1e8", "2e8");
  const std::vector<float> ys = Ys(Draw(window, Drawing::Modulated));
  ASSERT_EQ(ys.size(), 6630U);
  for (std::size_t n = 2148; n < ys.size(); ++n)
    ASSERT_EQ(ys[n], ys[2147]) << "pass " << n;
  // Shows that the two phases freeze separately. Over these 1074 passes the carrier already stands
  // still, so they would all have the final height if the audio wave had stopped with it.
  EXPECT_NE(std::count(ys.begin() + 1074, ys.begin() + 2148, ys[2147]), 1074);
}

struct WarningCase {
  const char* name;
  std::string af;
  std::string rf;
};

void PrintTo(const WarningCase& c, std::ostream* out) {
  *out << c.name;
}

class FrequencyWarning : public testing::TestWithParam<WarningCase> {};

TEST_P(FrequencyWarning, KeepsThePreviousPicture) {
  const WarningCase& c = GetParam();
  RecordingWindow window;
  window.DrawModulatedSignal();
  // A copy, because the window's own list would change along with anything drawn later.
  const std::vector<Operation> before = window.ModulatedArea().Operations();
  const float plot_x = window.PlotX;
  window.af = c.af;
  window.rf = c.rf;
  window.DrawModulatedSignal();
  // The first drawing gave no warning, so this one comes from the second call.
  EXPECT_EQ(window.Warnings(), 1);
  // Not even a Clear may have been made: the frequencies are checked before the area is touched.
  EXPECT_EQ(window.ModulatedArea().Operations(), before);
  EXPECT_EQ(window.PlotX, plot_x);
}

// The drawing is refused when the audio frequency is not below the carrier's, and when either text
// is beyond the number range. Two empty texts both read as 0 and so count as equal.
INSTANTIATE_TEST_SUITE_P(Checks, FrequencyWarning,
                         testing::Values(WarningCase{"EqualFrequencies", "400", "400"},
                                         WarningCase{"BothEmpty", "", ""},
                                         WarningCase{"AudioAboveRadio", "500", "400"},
                                         WarningCase{"AudioOverflows", "1e999", "400"},
                                         WarningCase{"RadioOverflows", "50", "1e999"}),
                         [](const testing::TestParamInfo<WarningCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(FrequencyWarning, NotShownForAnAudioTextThatReadsAsZero) {
  RecordingWindow window(664, "abc", "400");
  // "abc" reads as 0, which is below 400. The drawing runs in full: 6630 lines, a Clear and a
  // Scale.
  EXPECT_EQ(Draw(window, Drawing::Modulated).size(), 6632U);
  EXPECT_EQ(window.Warnings(), 0);
}

TEST(WindowSingles, KeepTheirValuesBetweenDrawings) {
  RecordingWindow window;
  window.DrawAudioFrequency();
  const float angle = window.Angle;
  const float plot_y = window.PlotY;
  EXPECT_EQ(window.PlotX, 662.9F);
  // The phase comes from a separate window that stops on pass 6629, the last pass at the default
  // width.
  EXPECT_EQ(angle, Degree * static_cast<float>(PhaseAtPass(Drawing::Audio, "50", 6629)));

  window.SetWidth(100);
  window.DrawModulatedSignal();  // writes PlotX only
  // At width 100 the last pass is at x = 99, which tells this drawing's PlotX from the 662.9 left
  // by the one before.
  EXPECT_EQ(window.PlotX, 99.0F);
  EXPECT_EQ(window.Angle, angle);
  EXPECT_EQ(window.PlotY, plot_y);
  EXPECT_EQ(window.Pi, PiSingle);

  window.SetWidth(0);  // no pass: the singles stay
  window.DrawRadioFrequency();
  EXPECT_EQ(window.PlotX, 99.0F);
  EXPECT_EQ(window.Angle, angle);
}

TEST(WindowSingles, PiIsReadByEveryDrawing) {
  RecordingWindow window;
  // With Pi at 0 every angle is 0 and so is its sine; the modulated signal becomes 0 * (1.25 + 0).
  // A drawing that used a constant of its own would still show a wave.
  window.Pi = 0;
  for (const Drawing drawing : {Drawing::Audio, Drawing::Radio, Drawing::Modulated}) {
    for (const float y : Ys(Draw(window, drawing)))
      ASSERT_EQ(y, 0.0F) << Name(drawing);
  }
}

TEST(LongTexts, AMiBOfDigitsDrawsLikeTheShortText) {
  RecordingWindow shortly;
  // About a million zeros follow the decimal point of the first text, and as many blanks stand
  // inside the second, which still reads as 400 because blanks between digits are skipped.
  RecordingWindow longly(664, "50." + std::string(std::size_t{1} << 20, '0'),
                         "4" + std::string(std::size_t{1} << 20, ' ') + "00");
  for (const Drawing drawing : {Drawing::Audio, Drawing::Radio, Drawing::Modulated}) {
    // The two lists belong to different windows, so neither run overwrites the other's before they
    // are compared.
    EXPECT_EQ(Draw(longly, drawing), Draw(shortly, drawing)) << Name(drawing);
  }
}

}  // namespace
}  // namespace zoridozo

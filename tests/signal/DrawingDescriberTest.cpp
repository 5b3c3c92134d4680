/*
 * Checks the sentences that describe the three drawings, and the DescribingSurface that gathers
 * the facts for them. A DescribedWindow draws through such a surface into a recording area; the
 * surface passes the calls on and sums up the points, and DescribeDrawing turns that summary and
 * the window's texts into a sentence. Each row of the table differs in at most one value from
 * width 664 and the texts 50, 400 and 80, and names the full sentence expected. The last two tests
 * look at the surface alone: what reaches its target, and when it has a new drawing to give.
 */
#include "signal/DrawingDescriber.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "signal/DescribingSurface.h"
#include "signal/Numeric.h"
#include "signal/RecordingSurface.h"
#include "signal/RecordingWindow.h"
#include "signal/StandInWindow.h"

namespace zoridozo {
namespace {

// Three recording areas, each seen through a DescribingSurface; a base of
// DescribedWindow's own, so that they are made before the window.
struct DescribedAreas {
  explicit DescribedAreas(float width) : af_area(width), rf_area(width), am_area(width) {}

  RecordingSurface af_area;
  RecordingSurface rf_area;
  RecordingSurface am_area;
  // Members are made in the order of their declaration, so the surfaces must stay below the areas
  // they are built on.
  DescribingSurface af_pic{af_area};
  DescribingSurface rf_pic{rf_area};
  DescribingSurface am_pic{am_area};
};

// The drawings' window with every area seen through a DescribingSurface.
class DescribedWindow final : private DescribedAreas, public StandInWindow {
 public:
  DescribedWindow(float width, std::string af, std::string rf, std::string perct)
      : DescribedAreas(width),
        StandInWindow(af_pic, rf_pic, am_pic, std::move(af), std::move(rf), std::move(perct)) {}

  // Runs the drawing and describes it, or gives "(no new drawing)".
  std::string DrawAndDescribe(Drawing drawing) {
    DescribingSurface* area = nullptr;
    switch (drawing) {
      case Drawing::Audio:
        DrawAudioFrequency();
        area = &af_pic;
        break;
      case Drawing::Radio:
        DrawRadioFrequency();
        area = &rf_pic;
        break;
      case Drawing::Modulated:
        DrawModulatedSignal();
        area = &am_pic;
        break;
    }
    // Empty when the run put nothing new on the surface. That is the row ModulatedWarning: with
    // 400 against 400 the modulated drawing is refused and the answer is "(no new drawing)".
    const auto summary = area->TakeNewDrawing();
    // The texts are the window's own members, the same ones the drawing has just read; the
    // constructor's arguments were moved into them.
    return summary ? DescribeDrawing(drawing, *summary, {af, rf, perct})
                   : std::string("(no new drawing)");
  }

  // The area behind the DescribingSurface, so that a test can see what arrived there; the base
  // that holds it is private.
  [[nodiscard]] const RecordingSurface& ModulatedArea() const noexcept { return am_area; }
};

struct DescriptionCase {
  // Becomes part of the test's name, where GoogleTest takes only letters, digits and underscores,
  // and must differ from row to row.
  const char* name;
  Drawing drawing;
  float width;
  // The three inputs are texts, as the window holds them, so a row can also give one that is no
  // number ("abc") or is too large for one ("1e999").
  const char* af;
  const char* rf;
  const char* perct;
  const char* expected;
};

// GoogleTest finds this by its name and argument type and uses it in its messages; without it a
// case would be shown as raw bytes.
void PrintTo(const DescriptionCase& c, std::ostream* os) {
  *os << c.name;
}

class DrawingDescriptionTest : public testing::TestWithParam<DescriptionCase> {};

// The phase in degrees is a tenth of the frequency times x, and x ends at 662.9 for width 664. So
// 50 Hz gives 3314.5 degrees, about 9 periods, and 400 Hz gives 26516, about 74. At 20000 Hz one
// step of 0.1 turns the phase by 200 degrees, so the points fall on multiples of 40 degrees only
// and the highest is sin 80, the 0.98 of the sentence.
TEST_P(DrawingDescriptionTest, SaysWhatWasDrawn) {
  const DescriptionCase& c = GetParam();
  DescribedWindow window(c.width, c.af, c.rf, c.perct);
  EXPECT_EQ(window.DrawAndDescribe(c.drawing), c.expected);
}

constexpr Drawing Audio = Drawing::Audio;
constexpr Drawing Radio = Drawing::Radio;
constexpr Drawing Modulated = Drawing::Modulated;

// The envelope is 100 divided by the percentage, plus or minus 1: 80 gives 1.25 and so 0.25 to
// 2.25, 20 gives 5 and so 4 to 6, 200 gives 0.5 and so -0.5 to 1.5, and -80 gives -2.25 to -0.25.
// Where the quotient cannot be formed it counts as 0, which leaves the product of the two sines.
// For the tiny percentage, 6630 - 6556 = 74 points remain, those where the carrier's sine is
// exactly 0.
INSTANTIATE_TEST_SUITE_P(
    Drawings, DrawingDescriptionTest,
    testing::Values(
        DescriptionCase{"AudioDefaults", Audio, 664, "50", "400", "80",
                        "Audio sine, 50 Hz, about 9 periods across, amplitude ±1"},
        DescriptionCase{"AudioHalfPeriod", Audio, 664, "2.5", "400", "80",
                        "Audio sine, 2.5 Hz, less than one period across, from 0 to 1"},
        DescriptionCase{"AudioNegative", Audio, 664, "-50", "400", "80",
                        "Audio sine, -50 Hz, about 9 periods across, amplitude ±1"},
        DescriptionCase{"AudioZero", Audio, 664, "abc", "400", "80",
                        "Audio sine, 0 Hz, a flat line at 0"},
        DescriptionCase{"AudioTextOverflow", Audio, 664, "1e999", "400", "80",
                        "Audio sine, frequency beyond the number range, nothing drawn"},
        DescriptionCase{"AudioPhaseOverflowStops", Audio, 664, "1e8", "400", "80",
                        "Audio sine, 1e+08 Hz, too fast for the drawing's steps of 0.1, the points "
                        "do not trace the wave, amplitude ±0.98. The drawing stopped early, at x = "
                        "214.7, where the phase grew too large"},
        DescriptionCase{"AudioTooFast", Audio, 664, "20000", "400", "80",
                        "Audio sine, 20000 Hz, too fast for the drawing's steps of 0.1, the points "
                        "do not trace the wave, amplitude ±0.98"},
        DescriptionCase{"AudioNarrowArea", Audio, 0.5F, "50", "400", "80",
                        "Audio sine, 50 Hz, nothing drawn, the area is too narrow"},
        DescriptionCase{"CarrierDefaults", Radio, 664, "50", "400", "80",
                        "Carrier 400 Hz, about 74 periods across, amplitude ±1"},
        DescriptionCase{"CarrierTextOverflow", Radio, 664, "50", "1e999", "80",
                        "Carrier, frequency beyond the number range, a flat line at 0"},
        DescriptionCase{"CarrierPhaseFreezes", Radio, 664, "50", "5e7", "80",
                        "Carrier 5e+07 Hz, too fast for the drawing's steps of 0.1, the points do "
                        "not trace the wave, amplitude ±0.98. From x = 429.4 on the phase grows "
                        "too large and stops changing, and the line runs flat at -0.64"},
        DescriptionCase{"CarrierOnePoint", Radio, 1, "50", "400", "80",
                        "Carrier 400 Hz, a single point, at y = 0"},
        DescriptionCase{
            "ModulatedDefaults", Modulated, 664, "50", "400", "80",
            "Modulated signal, carrier 400 Hz, audio 50 Hz, 80 %, envelope from 0.25 to 2.25"},
        DescriptionCase{
            "ModulatedFull", Modulated, 664, "50", "400", "100",
            "Modulated signal, carrier 400 Hz, audio 50 Hz, 100 %, envelope from 0 to 2"},
        DescriptionCase{
            "ModulatedClipped", Modulated, 664, "50", "400", "20",
            "Modulated signal, carrier 400 Hz, audio 50 Hz, 20 %, envelope from 4 to 6. 3836 of "
            "6630 points lie beyond ±3, clipped at the top and bottom edges"},
        DescriptionCase{"ModulatedZeroPercent", Modulated, 664, "50", "400", "0",
                        "Modulated signal, carrier 400 Hz, audio 50 Hz, 0 %, at 0 % the curve is "
                        "the product of the two sines, within ±1"},
        DescriptionCase{"ModulatedPercentOverflow", Modulated, 664, "50", "400", "1e999",
                        "Modulated signal, carrier 400 Hz, audio 50 Hz, percentage beyond the "
                        "number range, the curve is the product of the two sines, within ±1"},
        DescriptionCase{"ModulatedQuotientOverflow", Modulated, 664, "50", "400", "1e-310",
                        "Modulated signal, carrier 400 Hz, audio 50 Hz, 1e-310 %, the curve is "
                        "the product of the two sines, within ±1"},
        DescriptionCase{"ModulatedOver", Modulated, 664, "50", "400", "200",
                        "Modulated signal, carrier 400 Hz, audio 50 Hz, 200 %, envelope from -0.5 "
                        "to 1.5, overmodulated"},
        DescriptionCase{"ModulatedInverted", Modulated, 664, "50", "400", "-80",
                        "Modulated signal, carrier 400 Hz, audio 50 Hz, -80 %, envelope from -2.25 "
                        "to -0.25, inverted"},
        DescriptionCase{"ModulatedNoAudio", Modulated, 664, "abc", "400", "80",
                        "Modulated signal, carrier 400 Hz, audio 0 Hz, 80 %, no modulation, a "
                        "plain carrier of amplitude 1.25"},
        DescriptionCase{"ModulatedTinyPercent", Modulated, 664, "50", "400", "1e-300",
                        "Modulated signal, carrier 400 Hz, audio 50 Hz, 1e-300 %, a flat line at "
                        "0. 6556 of 6630 points are too large to draw and left out"},
        DescriptionCase{
            "ModulatedCarrierPhaseFreezes", Modulated, 664, "50", "5e7", "80",
            "Modulated signal, carrier 5e+07 Hz, audio 50 Hz, 80 %, envelope from 0.25 to 2.25. "
            "From x = 429.5 on the carrier phase grows too large and stops changing"},
        DescriptionCase{"ModulatedWarning", Modulated, 664, "400", "400", "80",
                        "(no new drawing)"}),
    [](const testing::TestParamInfo<DescriptionCase>& info) {
      return std::string(info.param.name);
    });

TEST(DescribingSurfaceTest, PassesEveryCallOnUnchanged) {
  // At 20 percent much of the curve lies beyond the scale, so this also shows that such points are
  // passed on as they are, not clipped or dropped.
  DescribedWindow described(664, "50", "400", "20");
  described.DrawAndDescribe(Drawing::Modulated);
  RecordingWindow plain(664, "50", "400", "20");
  plain.DrawModulatedSignal();
  EXPECT_EQ(described.ModulatedArea().Operations(), plain.ModulatedArea().Operations());
}

TEST(DescribingSurfaceTest, SumsUpEachDrawingOnce) {
  RecordingSurface target(10);
  DescribingSurface surface(target);
  EXPECT_FALSE(surface.TakeNewDrawing()) << "nothing drawn yet";
  surface.Clear();
  // The scale runs from 1 at the top to -1 at the bottom, so of the heights below 0.5 lies within
  // it and 2, -1.5 and -1.5 lie beyond: 3 of 4 points.
  surface.SetScale(0, 1, 10, -1);
  surface.LineTo(0, 0.5F);
  surface.LineTo(1, 2);
  surface.LineTo(2, -1.5F);
  surface.LineTo(3, -1.5F);
  const auto drawing = surface.TakeNewDrawing();
  ASSERT_TRUE(drawing);
  EXPECT_EQ(drawing->points, 4);
  EXPECT_EQ(drawing->beyond, 3);
  EXPECT_EQ(drawing->min_y, -1.5F);
  EXPECT_EQ(drawing->max_y, 2);
  // The x at which the closing run of equal heights begins: -1.5 comes first at x = 2 and is
  // repeated at x = 3.
  EXPECT_EQ(drawing->steady_from, 2);
  EXPECT_EQ(drawing->width, 10);
  EXPECT_FALSE(surface.TakeNewDrawing()) << "the same drawing taken twice";
  // A Clear alone already counts as a new drawing, even with no point after it.
  surface.Clear();
  ASSERT_TRUE(surface.TakeNewDrawing());
  // Two Clears, one SetScale and four LineTo make 7: taking a summary sends nothing to the target.
  EXPECT_EQ(target.Operations().size(), 7U);
}

}  // namespace
}  // namespace zoridozo

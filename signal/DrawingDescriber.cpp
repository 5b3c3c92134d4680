#include "signal/DrawingDescriber.h"

#include <array>
#include <charconv>
#include <cmath>
#include <type_traits>

#include "signal/FloatText.h"
#include "signal/Numeric.h"

namespace zoridozo {

namespace {

constexpr std::string_view PlusMinus = "\u00B1";

// A count in digits, or the shortest text that reads back as the same
// double: "50", "0.1", "1e+20".
template <class T>
std::string Digits(T value) {
  if constexpr (std::is_floating_point_v<T>) {
    return ShortestText(static_cast<double>(value));
  } else {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
  }
}

// value to `decimals` places without trailing zeros ("2.25", "1", "0.3"), or
// to three significant digits when it is a million or more.
std::string Rounded(double value, int decimals = 2) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e6) {
    return GeneralText(value, 3);
  }
  std::string text = FixedText(value, decimals);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') {
      text.pop_back();
    }
    if (text.back() == '.') {
      text.pop_back();
    }
  }
  return text == "-0" ? "0" : text;
}

bool Flat(const DrawingSummary& s) noexcept {
  return s.steady_from == s.first_x;
}

// The phase of frequency f has left the int32 range by loop position x.
bool PhaseStopped(double f, float x) noexcept {
  return !PhaseDegrees(f, static_cast<double>(x)).Ok();
}

// "about 9 periods across, amplitude ±1", for a curve that is not flat.
std::string Shape(const DrawingSummary& s, double frequency) {
  std::string text;
  // Past half a turn of phase between two passes the points no longer follow
  // the wave.
  if (std::fabs(frequency) * LoopStep / 10 >= 180) {
    text = ", too fast for the drawing's steps of 0.1, the points do not trace the wave";
  } else {
    const double periods =
        std::fabs(frequency) * (static_cast<double>(s.last_x) - s.first_x) / 3600;
    if (periods < 0.95) {
      text = ", less than one period across";
    } else {
      const auto whole = static_cast<std::int64_t>(std::llround(periods));
      text = ", about " + Digits(whole) + (whole == 1 ? " period" : " periods") + " across";
    }
  }
  const std::string high = Rounded(s.max_y);
  if (Rounded(-static_cast<double>(s.min_y)) == high) {
    text += ", amplitude " + std::string(PlusMinus) + high;
  } else {
    text += ", from " + Rounded(s.min_y) + " to " + high;
  }
  return text;
}

std::string FlatLine(const DrawingSummary& s) {
  if (s.points == 1) {
    return ", a single point, at y = " + Rounded(s.steady_y);
  }
  return ", a flat line at " + Rounded(s.steady_y);
}

std::string NothingDrawn(const DrawingSummary& s) {
  return LoopPasses(s.width) == 0 ? ", nothing drawn, the area is too narrow" : ", nothing drawn";
}

std::string DescribeAudio(const DrawingSummary& s, std::string_view af) {
  const Outcome<double> f = TextToNumber(af);
  if (!f.Ok()) {
    return "Audio sine, frequency beyond the number range, nothing drawn";
  }
  std::string text = "Audio sine, " + Digits(f.value) + " Hz";
  if (s.points == 0) {
    return text + NothingDrawn(s);
  }
  text += Flat(s) ? FlatLine(s) : Shape(s, f.value);
  if (s.points < LoopPasses(s.width)) {
    text += ". The drawing stopped early, at x = " + Rounded(s.last_x, 1);
    if (PhaseStopped(f.value, s.last_x + static_cast<float>(LoopStep))) {
      text += ", where the phase grew too large";
    }
  }
  return text;
}

std::string DescribeRadio(const DrawingSummary& s, std::string_view rf) {
  const Outcome<double> f = TextToNumber(rf);
  std::string text = f.Ok() ? "Carrier " + Digits(f.value) + " Hz"
                            : std::string("Carrier, frequency beyond the number range");
  if (s.points == 0) {
    return text + NothingDrawn(s);
  }
  if (Flat(s) || !f.Ok()) {
    return text + FlatLine(s);
  }
  text += Shape(s, f.value);
  // A phase beyond the int32 range keeps its last value, so the line runs
  // flat from the last point that had a phase of its own.
  if (PhaseStopped(f.value, s.last_x)) {
    text += ". From x = " + Rounded(s.steady_from, 1) +
            " on the phase grows too large and stops changing, and the line runs flat at " +
            Rounded(s.steady_y);
  }
  return text;
}

// Where the phase of frequency f first leaves the int32 range, if it does
// before x_end.
std::string PhaseLimit(std::string_view which, double f, float x_end) {
  if (!PhaseStopped(f, x_end)) {
    return {};
  }
  const double limit = 2147483647.5 * 10 / std::fabs(f);
  return ". From x = " + Rounded(limit, 1) + " on the " + std::string(which) +
         " phase grows too large and stops changing";
}

std::string DescribeModulated(const DrawingSummary& s, const DrawingTexts& texts) {
  const Outcome<double> fa = TextToNumber(texts.af);
  const Outcome<double> fc = TextToNumber(texts.rf);
  const Outcome<double> m = TextToNumber(texts.perct);
  std::string text =
      "Modulated signal, carrier " + Digits(fc.value) + " Hz, audio " + Digits(fa.value) + " Hz, " +
      (m.Ok() ? Digits(m.value) + " %" : std::string("percentage beyond the number range"));
  if (s.points == 0) {
    return text + NothingDrawn(s);
  }
  const Outcome<double> r = Reciprocal(m);
  if (Flat(s)) {
    text += FlatLine(s);
  } else if (!r.Ok()) {
    // 100 / m failed (m is 0, or unreadable, or so small that the quotient
    // is beyond the double range): r stays 0.
    text += m.Ok() && m.value == 0 ? ", at 0 % " : ", ";
    text += "the curve is the product of the two sines, within " + std::string(PlusMinus) + "1";
  } else if (fa.value == 0) {
    text += ", no modulation, a plain carrier of amplitude " + Rounded(std::fabs(r.value));
  } else {
    const double low = r.value - 1;
    const double high = r.value + 1;
    text += ", envelope from " + Rounded(low) + " to " + Rounded(high);
    if (high < 0) {
      text += ", inverted";
    } else if (low < 0) {
      text += ", overmodulated";
    }
  }
  text += PhaseLimit("carrier", fc.value, s.last_x);
  text += PhaseLimit("audio", fa.value, s.last_x);
  if (const std::int64_t passes = LoopPasses(s.width); s.points < passes) {
    text += ". " + Digits(passes - s.points) + " of " + Digits(passes) +
            " points are too large to draw and left out";
  }
  if (s.beyond > 0) {
    text += ". " + Digits(s.beyond) + " of " + Digits(s.points) + " points lie beyond " +
            std::string(PlusMinus) + Rounded(s.top) + ", clipped at the top and bottom edges";
  }
  return text;
}

}  // namespace

std::int64_t LoopPasses(float width) noexcept {
  const float e = LoopEnd(width);
  std::int64_t passes = 0;
  for (double i = 0; i <= e; i += LoopStep) {
    ++passes;
  }
  return passes;
}

std::string DescribeDrawing(Drawing drawing, const DrawingSummary& summary,
                            const DrawingTexts& texts) {
  switch (drawing) {
    case Drawing::Audio:
      return DescribeAudio(summary, texts.af);
    case Drawing::Radio:
      return DescribeRadio(summary, texts.rf);
    case Drawing::Modulated:
      return DescribeModulated(summary, texts);
  }
  return {};
}

}  // namespace zoridozo

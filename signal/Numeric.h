#pragma once

// The numeric rules every curve is built from: how a text box's text becomes a
// number, the whole-degree phase, the counted loop with its 0.1 step, the
// rounding to single precision, and the two ways an operation can fail.
//
// None of these functions throws or allocates. A failure is reported in the
// returned Outcome, never by an exception or an errno.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace zoridozo {

// The two ways an arithmetic or conversion operation can fail.
enum class Failure : std::uint8_t { None, Overflow, DivisionByZero };

// The result of an operation that may fail: `value` is meaningful only when
// `failure` is Failure::None (it is then the operation's exact result).
template <class T>
struct Outcome {
  T value{};
  Failure failure = Failure::None;

  [[nodiscard]] constexpr bool Ok() const noexcept { return failure == Failure::None; }
  static constexpr Outcome Failed(Failure why) noexcept { return {T{}, why}; }
};

// The single 3.14159274 (bit pattern 0x40490FDB) that the main window's load
// event stores in its `Pi`.
inline constexpr float PiSingle = 3.14159274F;

// Reads the leading number of a text box's text (UTF-8), like this:
//  - blanks, tabs and line feeds are ignored wherever they stand ("1 5" is 15);
//  - then an optional "+" or "-", decimal digits with at most one "." (the
//    only decimal point, whatever the process locale), and an optional
//    exponent: "E" or "D" in either case, an optional sign and digits;
//  - or "&H" followed by hexadecimal digits, or "&O" followed by octal digits
//    (letters in either case): a value that fits in 16 bits is read as a signed
//    16-bit integer ("&HFFFF" is -1), one that fits in 32 bits as a signed
//    32-bit integer; a longer one is an overflow;
//  - reading stops at the first character that cannot continue the number
//    ("80%" is 80, "12.5.3" is 12.5, "abc" and "" are 0). Any non-ASCII
//    character stops it too.
// The value is the double nearest to the decimal value read, ties to even,
// for any number of digits. A value too small for a double rounds to a
// subnormal or to zero and is still a value; only a value beyond the double
// range fails, with Failure::Overflow. Time is linear in the text's length.
[[nodiscard]] Outcome<double> TextToNumber(std::string_view text) noexcept;

// The whole-degree phase of frequency f at loop position i: q = f * i / 10
// (both steps in double), rounded to the nearest int32 with ties to even
// (0.5 gives 0, 2.5 gives 2), then reduced by truncating remainder, so the
// result keeps the sign of the rounded value and lies in -359..359.
// Fails with Failure::Overflow when q does not round into the int32 range.
[[nodiscard]] inline Outcome<std::int32_t> PhaseDegrees(double f, double i) noexcept;

// q rounded to the nearest integer, ties to even (0.5 gives 0, -2.5 gives -2,
// -0.3 gives -0), as std::nearbyint does in the default rounding mode, which
// the program never changes. Infinities and NaN come back unchanged.
[[nodiscard]] inline double NearestInteger(double q) noexcept;

// The same, for a frequency that is itself the outcome of a conversion: a
// failed conversion makes the phase fail the same way.
[[nodiscard]] inline Outcome<std::int32_t> PhaseDegrees(Outcome<double> f, double i) noexcept;

// k, the radians in one degree: single(pi / 180), the division done in double.
// With pi = PiSingle this is also the single nearest to the true pi / 180.
[[nodiscard]] constexpr float DegreeToRadian(float pi) noexcept;

// r = 100 / m in double. Fails with Failure::DivisionByZero when m is 0 (of
// either sign) and with Failure::Overflow when the quotient is beyond the
// double range. A failed conversion of m fails the same way.
[[nodiscard]] inline Outcome<double> Reciprocal(double m) noexcept;
[[nodiscard]] inline Outcome<double> Reciprocal(Outcome<double> m) noexcept;

// single(x): x rounded to the nearest single, ties to even. Fails with
// Failure::Overflow when that rounding leaves the single range.
[[nodiscard]] inline Outcome<float> ToSingle(double x) noexcept;

// The double sine, correctly rounded for |x| up to 2^20 and the same on
// every platform (the core's own, not the C library's); beyond, the C
// library's. A single argument is widened to double first.
[[nodiscard]] double Sin(double x) noexcept;

// a >= b, as an ordinary double comparison of two converted texts; fails
// when either conversion failed.
[[nodiscard]] inline Outcome<bool> AtLeast(Outcome<double> a, Outcome<double> b) noexcept;

// The counted loop "i from 0 to Width - 1, step 0.1": the counter is a double
// that starts at exactly 0 and grows by one double addition of LoopStep after
// each pass, so it accumulates rounding; the loop goes on while i <= LoopEnd
// (compared as doubles), and LoopEnd is Width - 1 computed in single.
inline constexpr double LoopStep = 0.1;
[[nodiscard]] constexpr float LoopEnd(float width) noexcept {
  return width - 1.0F;
}

// The per-pass rules are defined here so that they inline into the drawings'
// loops, which call them 6630 times a drawing.

inline double NearestInteger(double q) noexcept {
#if FLT_EVAL_METHOD == 0
  // Adding 2^52 leaves no bits below the units, so the addition itself rounds
  // |q| to an integer, ties to even, in the default rounding mode; taking 2^52
  // away again is exact. This is nearbyint without the library call (an
  // instruction of its own only from SSE4.1 on). From 2^52 on, every double is
  // already an integer, and infinities and NaN stay what they are.
  constexpr double Shift = 0x1p52;
  const double magnitude = std::fabs(q);
  return magnitude < Shift ? std::copysign((magnitude + Shift) - Shift, q) : q;
#else
  // Arithmetic in excess precision (x87) would round the sum elsewhere.
  return std::nearbyint(q);
#endif
}

inline Outcome<std::int32_t> PhaseDegrees(double f, double i) noexcept {
  const double p = f * i;
  const double q = p / 10;
  const double n = NearestInteger(q);
  if (!(n >= -2147483648.0 && n <= 2147483647.0)) {
    return Outcome<std::int32_t>::Failed(Failure::Overflow);
  }
  return {static_cast<std::int32_t>(n) % 360};
}

inline Outcome<std::int32_t> PhaseDegrees(Outcome<double> f, double i) noexcept {
  return f.Ok() ? PhaseDegrees(f.value, i) : Outcome<std::int32_t>::Failed(f.failure);
}

constexpr float DegreeToRadian(float pi) noexcept {
  return static_cast<float>(static_cast<double>(pi) / 180);
}

inline Outcome<double> Reciprocal(double m) noexcept {
  if (m == 0) {
    return Outcome<double>::Failed(Failure::DivisionByZero);
  }
  const double r = 100.0 / m;
  if (std::isinf(r)) {
    return Outcome<double>::Failed(Failure::Overflow);
  }
  return {r};
}

inline Outcome<double> Reciprocal(Outcome<double> m) noexcept {
  return m.Ok() ? Reciprocal(m.value) : Outcome<double>::Failed(m.failure);
}

inline Outcome<float> ToSingle(double x) noexcept {
  // From half an ulp above the largest single on, rounding gives infinity; a
  // conversion of such a value is not even defined, so it is caught before.
  constexpr double SingleLimit = 0x1.fffffep127 + 0x1p103;
  if (!(std::fabs(x) < SingleLimit)) {
    return Outcome<float>::Failed(Failure::Overflow);
  }
  return {static_cast<float>(x)};
}

inline Outcome<bool> AtLeast(Outcome<double> a, Outcome<double> b) noexcept {
  if (!a.Ok()) {
    return Outcome<bool>::Failed(a.failure);
  }
  if (!b.Ok()) {
    return Outcome<bool>::Failed(b.failure);
  }
  return {a.value >= b.value};
}

}  // namespace zoridozo

// The sine the drawings use, the same on every platform: the C libraries
// round differently (MinGW's is off by some 1300 units in the last place at
// single(pi) / 180 * 180, glibc's by one at 169 degrees), so the core
// computes its own. The argument is reduced by pi / 2 held in three doubles
// and the Taylor series is summed in double-double arithmetic (hi + lo, some
// 106 bits), which leaves an error far below half a unit in the last place
// of the result: it rounds as the exact sine does.
//
// Double-double arithmetic needs every operation rounded once to double:
// SSE2 arithmetic without contraction, which the build asks for
// (-ffp-contract=off); the x87's excess precision would break it.

#include <cfloat>
#include <cmath>

#include "signal/Numeric.h"

namespace zoridozo {
namespace {

#if FLT_EVAL_METHOD == 0

struct Dd {
  double hi;
  double lo;
};

// a + b = s + e exactly (Knuth).
constexpr Dd TwoSum(double a, double b) noexcept {
  const double s = a + b;
  const double b_part = s - a;
  return {s, (a - (s - b_part)) + (b - b_part)};
}

// The same, when |a| >= |b| or a is 0 (Dekker).
constexpr Dd FastTwoSum(double a, double b) noexcept {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a * b = p + e exactly, with Dekker's split of each factor into halves of
// 26 bits whose products are exact.
constexpr Dd TwoProduct(double a, double b) noexcept {
  constexpr double Splitter = 0x1p27 + 1;
  const double p = a * b;
  const double ta = Splitter * a;
  const double a_hi = ta - (ta - a);
  const double a_lo = a - a_hi;
  const double tb = Splitter * b;
  const double b_hi = tb - (tb - b);
  const double b_lo = b - b_hi;
  return {p, ((a_hi * b_hi - p) + a_hi * b_lo + a_lo * b_hi) + a_lo * b_lo};
}

constexpr Dd Add(Dd x, Dd y) noexcept {
  Dd s = TwoSum(x.hi, y.hi);
  const Dd t = TwoSum(x.lo, y.lo);
  s = FastTwoSum(s.hi, s.lo + t.hi);
  return FastTwoSum(s.hi, s.lo + t.lo);
}

constexpr Dd Multiply(Dd x, Dd y) noexcept {
  const Dd p = TwoProduct(x.hi, y.hi);
  return FastTwoSum(p.hi, p.lo + (x.hi * y.lo + x.lo * y.hi));
}

// pi / 2 = PiHalf1 + PiHalf2 + PiHalf3 to some 160 bits.
constexpr double PiHalf1 = 0x1.921fb54442d18p+0;
constexpr double PiHalf2 = 0x1.1a62633145c07p-54;
constexpr double PiHalf3 = -0x1.f1976b7ed8fbcp-110;
constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;

// (-1)^k / (2k + 1)! and (-1)^k / (2k)!, each as hi + lo. From k = 7 on, a
// term is below 2^-44 of the sum for |r| <= pi / 4, and its double is enough.
constexpr Dd SinTerms[] = {
    {0x1p+0, 0},
    {-0x1.5555555555555p-3, -0x1.5555555555555p-57},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
    {-0x1.ae64567f544e4p-26, 0x1.c062e06d1f209p-80},
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
};
constexpr double SinTail[] = {
    -0x1.ae7f3e733b81fp-41, 0x1.952c77030ad4ap-49, -0x1.2f49b46814157p-57, 0x1.71b8ef6dcf572p-66,
    -0x1.761b41316381ap-75, 0x1.3f3ccdd165fa9p-84, -0x1.d1ab1c2dccea3p-94};
constexpr Dd CosTerms[] = {
    {0x1p+0, 0},
    {-0x1p-1, 0},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {-0x1.27e4fb7789f5cp-22, -0x1.cbbc05b4fa99ap-76},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
};
constexpr double CosTail[] = {
    -0x1.93974a8c07c9dp-37, 0x1.ae7f3e733b81fp-45, -0x1.6827863b97d97p-53, 0x1.e542ba4020225p-62,
    -0x1.0ce396db7f853p-70, 0x1.f2cf01972f578p-80, -0x1.88e85fc6a4e5ap-89};

// sum of terms[k] u^k, the tail's terms in double, the rest in double-double.
template <std::size_t N, std::size_t M>
constexpr Dd Series(const Dd (&terms)[N], const double (&tail)[M], Dd u) noexcept {
  double t = 0;
  for (std::size_t k = M; k-- > 0;)
    t = t * u.hi + tail[k];
  Dd sum{t, 0};
  for (std::size_t k = N; k-- > 0;)
    sum = Add(Multiply(sum, u), terms[k]);
  return sum;
}

// The sine of x for 2^-26 <= |x| <= 2^20, in constant expressions too.
constexpr double CorrectlyRoundedSin(double x) noexcept {
  // r = x - n pi / 2 with |r| <= pi / 4 (a little more, as n is rounded
  // from a double product). n * PiHalf1 is taken away exactly: the product
  // is split exactly, and x and its high part are within a factor of two.
  // Adding and taking away 2^52 rounds to an integer, as NearestInteger does.
  const double q = x * TwoOverPi;
  const double n = q < 0 ? -((-q + 0x1p52) - 0x1p52) : (q + 0x1p52) - 0x1p52;
  Dd r{x, 0};
  if (n != 0) {
    const Dd p1 = TwoProduct(n, PiHalf1);
    const Dd p2 = TwoProduct(n, PiHalf2);
    r = Add(Dd{x - p1.hi, 0}, Dd{-p1.lo, 0});
    r = Add(r, Dd{-p2.hi, -p2.lo});
    r = Add(r, Dd{-n * PiHalf3, 0});
  }
  const Dd r2 = Multiply(r, r);
  const long quadrant = static_cast<long>(n) & 3;
  const Dd value = quadrant % 2 == 0 ? Multiply(r, Series(SinTerms, SinTail, r2))
                                     : Series(CosTerms, CosTail, r2);
  const double sine = value.hi + value.lo;
  return quadrant >= 2 ? -sine : sine;
}

// The drawings only ever take the sine of k * d and of single(k * d), k =
// single(pi) / 180 and d a whole number of degrees within 359 of 0 (a
// phase reduced mod 360): 1438 angles, whose sines the compiler works out
// once, so that a drawing looks them up instead of paying some 200 ns of
// double-double arithmetic a pass.
constexpr double Degree = DegreeToRadian(PiSingle);
constexpr int LargestPhase = 359;

struct PhaseSines {
  double of_angle[2 * LargestPhase + 1];
  double of_single_angle[2 * LargestPhase + 1];
};

constexpr PhaseSines MakePhaseSines() noexcept {
  PhaseSines table{};
  for (int d = -LargestPhase; d <= LargestPhase; ++d) {
    const double angle = Degree * d;
    const double single_angle = static_cast<float>(angle);
    // d = 0 never gets here: Sin returns 0 itself.
    table.of_angle[d + LargestPhase] = d == 0 ? 0 : CorrectlyRoundedSin(angle);
    table.of_single_angle[d + LargestPhase] = d == 0 ? 0 : CorrectlyRoundedSin(single_angle);
  }
  return table;
}

constexpr PhaseSines Phases = MakePhaseSines();

#endif

}  // namespace

double Sin(double x) noexcept {
#if FLT_EVAL_METHOD == 0
  // Below 2^-26 the sine is within a quarter unit of x (and 0 keeps its
  // sign); beyond 2^20 (and for infinities and NaN) the reduction would
  // lose its exactness, and the drawings never get there: their angles stay
  // within 2 pi.
  const double magnitude = std::fabs(x);
  if (magnitude < 0x1p-26) return x;
  if (!(magnitude <= 0x1p20)) return std::sin(x);
  if (magnitude <= (LargestPhase + 0.5) * Degree) {
    const int d = static_cast<int>(NearestInteger(x / Degree));
    if (x == Degree * d) return Phases.of_angle[d + LargestPhase];
    if (x == static_cast<float>(Degree * d)) return Phases.of_single_angle[d + LargestPhase];
  }
  return CorrectlyRoundedSin(x);
#else
  return std::sin(x);
#endif
}

}  // namespace zoridozo

/*
 * Checks the conversions of signal/Numeric.h against written results: texts to doubles, phases in
 * whole degrees, rounding, reciprocals of percentages, narrowing to single and loop bounds. Most
 * groups run a table of named cases through one TEST_P body, which looks at the failure first and
 * at the value only when there is one; in several tables an empty optional stands for overflow.
 * Long and awkward decimals have no written result: ReferenceDecimal works it out by a separate
 * route through the C library. The one fixture that changes the process locale puts "C" back
 * afterwards, because the tests around it count on that locale.
 */
#include <gtest/gtest.h>

#include <locale.h>
#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "signal/Numeric.h"

namespace zoridozo {
namespace {

// Exposes what == hides: 0.0 == -0.0 holds, yet their bits are 0 and 0x8000000000000000. Copying
// the bytes is the defined way to look at them.
std::uint64_t Bits(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

std::uint32_t Bits(float x) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// The inverse of Bits, for expected values that no rounding of a literal should touch.
// DoubleFromBits(1) is 2^-1074, and 0x7E8 is 2024 of those steps, the nearest to 1e-320.
double DoubleFromBits(std::uint64_t bits) {
  double x = 0;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// A text and what it must read as: a value (compared bit for bit, so the sign
// of a zero counts) or, when `value` is empty, an overflow.
struct TextCase {
  // Becomes part of the GoogleTest test name through the lambda at the end of each table, so it
  // may hold only letters, digits and underscores and must be unique within its table.
  const char* name;
  std::string text;
  std::optional<double> value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TextCase. Without it a failing case is shown as a dump of the struct's bytes.
void PrintTo(const TextCase& c, std::ostream* out) {
  *out << c.name;
}

// Holds no state; it ties the parameter type to a suite name, under which the Decimal and the
// Based tables both run the same body.
class TextToNumberReads : public testing::TestWithParam<TextCase> {};

TEST_P(TextToNumberReads, TheLeadingNumber) {
  const TextCase& c = GetParam();
  const Outcome<double> got = TextToNumber(c.text);
  // Has to come before any use of *c.value, which is undefined on an empty optional.
  if (!c.value) {
    EXPECT_EQ(got.failure, Failure::Overflow);
    return;
  }
  // ASSERT leaves the test here, so the value of a failed conversion is not compared as well.
  ASSERT_TRUE(got.Ok()) << "unexpected failure";
  EXPECT_EQ(Bits(got.value), Bits(*c.value)) << "got " << got.value << ", want " << *c.value;
}

constexpr std::optional<double> Overflow = std::nullopt;

// Most rows pin one rule on where the number ends: in "7e" and "7e-x" the exponent has no digits,
// so it is dropped and 7 remains. The ties sit above 2^53, where doubles are 2 apart:
// 9007199254740993 is halfway between ...992 and ...994 and goes to ...992, whose last bit is
// even, while ...995 goes up to ...996. The no-break space texts are split in two literals because
// a hex escape would otherwise swallow the digit after it.
INSTANTIATE_TEST_SUITE_P(
    Decimal, TextToNumberReads,
    testing::Values(
        TextCase{"Defaults50", "50", 50}, TextCase{"Defaults400", "400", 400},
        TextCase{"BlanksAnywhere", " 4 0 0", 400},
        TextCase{"TabsAndLineFeedsAnywhere", "\t1\n2 .\t5", 12.5},
        TextCase{"CarriageReturnIsNotABlank", "1\r2", 1},
        TextCase{"PercentSignEndsTheNumber", "80%", 80},
        TextCase{"SecondPointEndsTheNumber", "12.5.3", 12.5},
        TextCase{"CommaIsNotADecimalPoint", "12,5", 12}, TextCase{"ExponentE", "1e3", 1000},
        TextCase{"ExponentUpperD", "1D3", 1000}, TextCase{"ExponentLowerD", "1d3", 1000},
        TextCase{"ExponentNegative", "25E-1", 2.5}, TextCase{"ExponentWithBlanks", "1 e + 3", 1000},
        TextCase{"ExponentWithoutDigits", "7e", 7}, TextCase{"ExponentSignOnly", "7e-x", 7},
        TextCase{"Negative", "-50", -50}, TextCase{"NegativeWithBlank", "- 50", -50},
        TextCase{"Positive", "+50", 50}, TextCase{"NegativeZero", "-0", -0.0},
        TextCase{"PointFirst", ".5", 0.5}, TextCase{"PointLast", "5.", 5},
        TextCase{"LeadingZeros", "000.0025", 0.0025}, TextCase{"Letters", "abc", 0},
        TextCase{"Empty", "", 0}, TextCase{"OnlyBlanks", "  \t ", 0},
        TextCase{"SignOnly", "-", -0.0}, TextCase{"PointOnly", ".", 0},
        TextCase{"ExponentOnly", "e5", 0}, TextCase{"DoubleSign", "+-5", 0},
        TextCase{"TenthIsNearest", "0.1", 0.1}, TextCase{"Overflow", "1e999", Overflow},
        TextCase{"NegativeOverflow", "-1e999", Overflow},
        TextCase{"OverflowJustAboveTheLargestDouble", "1.7976931348623159e308", Overflow},
        TextCase{"LargestDoubleByRounding", "1.7976931348623158e308",
                 std::numeric_limits<double>::max()},
        TextCase{"HugeExponentOverflows", "1e99999999999999999999", Overflow},
        TextCase{"SubnormalIsAValue", "1e-320", DoubleFromBits(0x7E8)},
        TextCase{"SmallestSubnormal", "5e-324", DoubleFromBits(1)},
        TextCase{"BelowHalfTheSmallestSubnormalIsZero", "2.4703282292062327e-324", 0},
        TextCase{"UnderflowIsZero", "1e-400", 0},
        TextCase{"NegativeUnderflowIsNegativeZero", "-1e-400", -0.0},
        TextCase{"HugeNegativeExponentIsZero", "1e-99999999999999999999", 0},
        TextCase{"ZeroWithHugeExponentIsZero", "0e99999999999", 0},
        TextCase{"ManyZerosThenHugeExponent", "0.000e99999999999999999999999", 0},
        TextCase{"TieGoesToEven", "9007199254740993", 9007199254740992.0},
        TextCase{"TieGoesToEvenUpwards", "9007199254740995", 9007199254740996.0},
        TextCase{"TieBrokenByLaterDigit", "9007199254740993.0000000000000000000000000001",
                 9007199254740994.0},
        TextCase{"FullWidthDigitIsNotADigit", "\xEF\xBC\x91\xEF\xBC\x92", 0},
        TextCase{"FullWidthDigitEndsTheNumber", "3\xEF\xBC\x92", 3},
        TextCase{"NoBreakSpaceIsNotABlank",
                 "1\xC2\xA0"
                 "2",
                 1},
        TextCase{"LeadingNoBreakSpaceEndsIt",
                 "\xC2\xA0"
                 "12",
                 0}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// The size of the value decides its width. Up to 0xFFFF it is a signed 16-bit number, so &HFFFF is
// 65535 - 65536 = -1; from 0x10000 it is a signed 32-bit one, so &H10000 stays 65536 and
// &HFFFFFFFF is -1. From 2^32 on it overflows. Octal follows the same limits: &O177777 is 65535
// and so -1, and &O40000000000 is 2^32.
INSTANTIATE_TEST_SUITE_P(
    Based, TextToNumberReads,
    testing::Values(TextCase{"Hex", "&H1F", 31}, TextCase{"HexLowerCase", "&h1f", 31},
                    TextCase{"HexWithBlanks", "& H 1 F", 31},
                    TextCase{"HexLargest16BitPositive", "&H7FFF", 32767},
                    TextCase{"Hex16BitsAreSigned", "&HFFFF", -1},
                    TextCase{"Hex16BitSmallest", "&H8000", -32768},
                    TextCase{"Hex32BitPositive", "&H10000", 65536},
                    TextCase{"Hex32BitsAreSigned", "&HFFFFFFFF", -1},
                    TextCase{"Hex32BitSmallest", "&H80000000", -2147483648.0},
                    TextCase{"HexLeadingZerosDoNotCount", "&H0000000000FFFF", -1},
                    TextCase{"HexBeyond32BitsOverflows", "&H100000000", Overflow},
                    TextCase{"HexStopsAtNonDigit", "&H1G", 1}, TextCase{"HexNoDigits", "&H", 0},
                    TextCase{"Octal", "&O17", 15}, TextCase{"OctalLowerCase", "&o17", 15},
                    TextCase{"Octal16BitsAreSigned", "&O177777", -1},
                    TextCase{"Octal32BitsAreSigned", "&O37777777777", -1},
                    TextCase{"OctalBeyond32BitsOverflows", "&O40000000000", Overflow},
                    TextCase{"OctalStopsAtEight", "&O178", 15}, TextCase{"AmpersandAlone", "&", 0},
                    TextCase{"UnknownBase", "&X1F", 0}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

#ifdef _WIN32
// The same number as a sign, "0.", digits without leading or trailing zeros
// and one exponent: MinGW's strtod rounds such a text correctly, but misreads
// a mantissa of a million digits that an exponent scales back ("1", 2^20
// zeros, "e-1048576" overflows), and long digits before a large negative
// exponent. An exponent beyond 10^12 is held there,
// where any mantissa still overflows or vanishes.
std::string Canonical(const std::string& number) {
  // Expects a text that already matched the decimal grammar, without blanks and with e as the
  // exponent letter. "-12.50e3" gives the digits 1250 and the exponent -2 + 3 = 1; four digits
  // move behind the point, which makes it 5, and the result is "-0.125e5".
  std::size_t at = 0;
  std::string sign;
  if (at < number.size() && (number[at] == '+' || number[at] == '-')) sign = number[at++];
  std::string digits;
  long long exponent = 0;
  bool after_point = false;
  for (; at < number.size() &&
         (std::isdigit(static_cast<unsigned char>(number[at])) || number[at] == '.');
       ++at) {
    if (number[at] == '.') {
      after_point = true;
      continue;
    }
    // Leading zeros are kept for now, since the exponent is counted over all digits; the search
    // for the first non-zero digit below takes them out again. "0.0025" collects 00025 with
    // exponent -4, and two digits remain from the first non-zero one, giving "0.25e-2".
    digits += number[at];
    if (after_point) --exponent;
  }
  if (at < number.size()) {
    ++at;  // the e
    long long written = 0;
    const bool negative = at < number.size() && number[at] == '-';
    if (at < number.size() && (number[at] == '+' || number[at] == '-')) ++at;
    // The limit is applied at each digit, so the product stays below about 10^13 and cannot
    // overflow, even with a million exponent digits.
    for (; at < number.size(); ++at)
      written = std::min(written * 10 + (number[at] - '0'), 1'000'000'000'000LL);
    exponent += negative ? -written : written;
  }
  const std::size_t first = digits.find_first_not_of('0');
  // All digits are zero, so the exponent has no effect, but the sign must survive: "-0e5" becomes
  // "-0".
  if (first == std::string::npos) return sign + "0";
  // Trailing zeros can go without touching the exponent, because the digits stand behind the
  // point: 0.1250 equals 0.125.
  const std::size_t last = digits.find_last_not_of('0');
  // 0.DIGITS: the exponent stays as small as the number itself allows.
  exponent += static_cast<long long>(digits.size() - first);
  return sign + "0." + digits.substr(first, last + 1 - first) + "e" + std::to_string(exponent);
}
#endif

// A model of the leading-number rule that shares nothing with the program: it
// strips the blanks into a copy, matches the decimal grammar on that copy and
// hands the match to the C library under the "C" locale, which rounds
// correctly for any number of digits.
std::optional<double> ReferenceDecimal(const std::string& text) {
  // With the blanks gone first, the matching below needs no rule for them. A carriage return stays
  // in and therefore ends the number.
  std::string clean;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') clean += c;
  }
  std::size_t at = 0;
  auto skip_sign = [&] {
    if (at < clean.size() && (clean[at] == '+' || clean[at] == '-')) ++at;
  };
  // Returns how many digits were passed, which is how the code below tells a missing mantissa or
  // exponent from a present one.
  auto skip_digits = [&] {
    const std::size_t from = at;
    while (at < clean.size() && clean[at] >= '0' && clean[at] <= '9')
      ++at;
    return at - from;
  };
  skip_sign();
  std::size_t mantissa_digits = skip_digits();
  if (at < clean.size() && clean[at] == '.') {
    ++at;
    mantissa_digits += skip_digits();
  }
  // Covers "abc", "." and "e5": without a mantissa digit there is nothing to hand to the C
  // library.
  if (mantissa_digits == 0) return 0.0;
  // Marks the end of what surely belongs to the number. It moves past an exponent only if that has
  // a digit, so "7e-x" is cut to "7".
  std::size_t end = at;
  if (at < clean.size() && std::strchr("eEdD", clean[at]) != nullptr) {
    ++at;
    skip_sign();
    if (skip_digits() > 0) end = at;
  }
  std::string prefix = clean.substr(0, end);
  // The C library knows only e and E in a decimal number; given "12.5d-3" it would stop at the d
  // and return 12.5.
  for (char& c : prefix) {
    if (c == 'd' || c == 'D') c = 'e';
  }
#ifdef _WIN32
  // MinGW's own strtod (not the system's, which is not correctly rounded
  // for long inputs), under the "C" locale every test but the German one,
  // which reads no reference, runs in.
  errno = 0;
  const double value = __mingw_strtod(Canonical(prefix).c_str(), nullptr);
  const bool overflow = errno == ERANGE && std::isinf(value);
#else
  // A locale object passed to strtod_l leaves the process locale alone, so the reference reads a
  // point whatever setlocale has chosen.
  locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  errno = 0;
  const double value = strtod_l(prefix.c_str(), nullptr, c_locale);
  // ERANGE alone is not enough, as it may also be reported for results that are too small: 1e-400
  // must come back as 0, not as an overflow. Read before freelocale, which could change errno.
  const bool overflow = errno == ERANGE && std::isinf(value);
  freelocale(c_locale);
#endif
  if (overflow) return std::nullopt;
  return value;
}

// (2^53 - 3) * 2^-1075, the point halfway between the largest subnormal with
// an even last bit and its odd neighbour: 767 significant digits, the most a
// halfway point between two doubles has. Written as an integer times 10^-1075.
std::string HalfwayDigits() {
  // Since 2^-1075 = 5^1075 * 10^-1075, the wanted integer is 5^1075 * (2^53 - 3). The lowest digit
  // comes first, so that a growing number only appends at the end.
  std::vector<std::uint64_t> number{1};  // little-endian decimal digits
  // Multiplies in place as on paper: {5} times 5 leaves the digit 5 and carries 2, giving {5, 2},
  // which reads 25. The carry stays below the factor, so with factors up to 2^53 each product fits
  // in 64 bits.
  auto multiply = [&number](std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (std::uint64_t& digit : number) {
      const std::uint64_t product = digit * factor + carry;  // below 10 * 2^53 + carry
      digit = product % 10;
      carry = product / 10;
    }
    // The carry left over can have many digits, as the last factor has 16, so it is taken apart
    // digit by digit instead of being pushed once.
    for (; carry > 0; carry /= 10)
      number.push_back(carry % 10);
  };
  for (int n = 0; n < 1075; ++n)
    multiply(5);
  multiply((std::uint64_t{1} << 53) - 3);
  std::string text;
  for (auto it = number.rbegin(); it != number.rend(); ++it)
    text += static_cast<char>('0' + *it);
  return text;
}

// Adds whole units until the length is reached and cuts off the excess: "1234567890" at length 12
// gives "123456789012". The unit must not be empty, or the loop would not end.
std::string Repeated(const std::string& unit, std::size_t length) {
  std::string text;
  text.reserve(length);
  while (text.size() < length)
    text += unit;
  text.resize(length);
  return text;
}

// The table below spells this size out as 1048576 and 1048577 in two exponents, which have to
// change along with it. They cancel the zeros exactly: those two rows read as 1 and 2.5.
constexpr std::size_t MiB = std::size_t{1} << 20;

// Carries no expected value, because ReferenceDecimal computes it when the test runs.
struct ReferenceCase {
  const char* name;
  std::string text;
};

void PrintTo(const ReferenceCase& c, std::ostream* out) {
  *out << c.name;
}

class TextToNumberRounds : public testing::TestWithParam<ReferenceCase> {};

TEST_P(TextToNumberRounds, LikeTheCLibraryUnderTheCLocale) {
  const std::string& text = GetParam().text;
  const std::optional<double> want = ReferenceDecimal(text);
  const Outcome<double> got = TextToNumber(text);
  if (!want) {
    EXPECT_EQ(got.failure, Failure::Overflow);
    return;
  }
  ASSERT_TRUE(got.Ok());
  EXPECT_EQ(Bits(got.value), Bits(*want)) << "got " << got.value << ", want " << *want;
}

// Many rows come in pairs around a rounding boundary. The point between the largest double and
// 2^1024 is about 1.79769313486231580794e308, so ...8079e308 still reads as the largest double and
// ...8080e308 overflows. The three rows near 1 do the same around 1 + 2^-53, where the exact tie
// goes to 1.
INSTANTIATE_TEST_SUITE_P(
    Tricky, TextToNumberRounds,
    testing::Values(
        ReferenceCase{"Tenth", "0.1"}, ReferenceCase{"ThreeTenths", "0.3"},
        ReferenceCase{"Avogadro", "6.02214076e23"}, ReferenceCase{"TenTo23", "1e23"},
        ReferenceCase{"KnownHardCase", "7.038531e-26"},
        ReferenceCase{"LargeHalfPower", "8.988465674311579e307"},
        ReferenceCase{"LargestSubnormalRegion", "2.2250738585072011e-308"},
        ReferenceCase{"SmallestNormalRegion", "2.2250738585072014e-308"},
        ReferenceCase{"SmallestSubnormalWritten", "4.9406564584124654e-324"},
        ReferenceCase{"HalfSmallestSubnormalAbove", "2.4703282292062328e-324"},
        ReferenceCase{"NearMaxBelowHalfway", "1.7976931348623158079e308"},
        ReferenceCase{"NearMaxAboveHalfway", "1.7976931348623158080e308"},
        ReferenceCase{"ExactHalfAboveOne",
                      "1.00000000000000011102230246251565404236316680908203125"},
        ReferenceCase{"JustBelowHalfAboveOne",
                      "1.00000000000000011102230246251565404236316680908203124999"},
        ReferenceCase{"JustAboveHalfAboveOne",
                      "1.00000000000000011102230246251565404236316680908203125001"},
        ReferenceCase{"ManyDigitsOfPi",
                      "3.14159265358979323846264338327950288419716939937510582097494459"},
        ReferenceCase{"BlanksSignAndDExponent", " - 1 2 . 5 d - 3 volts"},
        ReferenceCase{"SmallMantissaLargeExponent",
                      "0.000000000000000000000000000000000000000000001e300"},
        ReferenceCase{"LongIntegerPart", "123456789012345678901234567890123456789e-20"},
        ReferenceCase{"Halfway767Digits", HalfwayDigits() + "e-1075"},
        ReferenceCase{"Halfway767DigitsWithFarNonZeroDigit",
                      HalfwayDigits() + "." + std::string(MiB, '0') + "1e-1075"},
        ReferenceCase{"Halfway767DigitsMinusOneInTheLast",
                      [] {
                        std::string t = HalfwayDigits();
                        // The number is an odd multiple of 5, so its last digit is 5 and becomes 4
                        // with no borrow. That puts the value just below halfway.
                        t.back() = static_cast<char>(t.back() - 1);
                        return t + "e-1075";
                      }()},
        ReferenceCase{"PointThenMiBOfDigits", std::string("0.") + Repeated("1234567890", MiB)},
        ReferenceCase{"MiBOfDigitsBeforeThePoint", Repeated("9", MiB)},
        ReferenceCase{"MiBOfDigitsScaledBack",
                      std::string("1") + std::string(MiB, '0') + "e-1048576"},
        ReferenceCase{"MiBOfLeadingZerosScaledBack",
                      std::string("0.") + std::string(MiB, '0') + "25e1048577"},
        ReferenceCase{"MiBOfExponentDigits", std::string("1e-") + std::string(MiB, '9')}),
    [](const testing::TestParamInfo<ReferenceCase>& info) { return std::string(info.param.name); });

TEST(TextToNumberRounds, HalfwayTiesToEvenAndAFarDigitBreaksTheTie) {
  // The model above and the program could share a fault of the C library, so
  // the decisive halfway case is also checked against its known result.
  const double even = DoubleFromBits(0x000F'FFFF'FFFF'FFFEU);
  // The next double after even, one step of 2^-1074 higher, and the largest subnormal.
  const double odd = DoubleFromBits(0x000F'FFFF'FFFF'FFFFU);
  EXPECT_EQ(TextToNumber(HalfwayDigits() + "e-1075").value, even);
  // The zeros and the 1 lengthen the integer by MiB + 1 digits, so the exponent drops by as much,
  // to -1049652. The value lies above halfway only through that last digit; a reader that ignored
  // digits so far out would see a tie and return even.
  EXPECT_EQ(
      TextToNumber(HalfwayDigits() + std::string(MiB, '0') + "1e-" + std::to_string(1075 + MiB + 1))
          .value,
      odd);
}

// Qt sets the process locale from the environment at start-up, so a German
// user's "," must not leak into the reading of "12.5". (emscripten's C
// library has the "C" locale's numbers under every locale name, so a ","
// cannot reach the reading there.)
#if !defined(__EMSCRIPTEN__)
class TextToNumberUnderAGermanLocale : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, but TearDown still runs.
    if (UseGermanLocale() == nullptr) {
      GTEST_SKIP() << "no locale with a \",\" decimal point can be loaded here: install the "
                      "`locales` package (its localedef makes one at build time)";
    }
    // Proves that the locale really has the comma. A locale that loaded but kept the point would
    // let the test below pass without testing anything.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    // The trap this guards against: the C library now reads "12.5" as 12.
    ASSERT_EQ(std::strtod("12.5", nullptr), 12.0);
  }
  // setlocale acts on the whole process, so without this later tests would run under the German
  // locale.
  void TearDown() override { std::setlocale(LC_ALL, "C"); }

 private:
  // Tries the names in turn and returns null when none loads. A setlocale call that fails leaves
  // the locale as it was.
  static const char* UseGermanLocale() {
    if (const char* name = std::setlocale(LC_ALL, "de_DE.UTF-8")) return name;
#ifdef _WIN32
    // Windows names its locales by language and region.
    if (const char* name = std::setlocale(LC_ALL, "German_Germany.1252")) return name;
#endif
#ifdef ZORIDOZO_TEST_LOCPATH
    // Both variables must be set before setlocale is called with an empty name, because that is
    // when the environment is read. LC_ALL outranks LANG and the single categories, and the 1
    // replaces a value already set. They stay set after the test, but the "C" that TearDown names
    // does not depend on them.
    setenv("LOCPATH", ZORIDOZO_TEST_LOCPATH, 1);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    // The way Qt does it: from the environment.
    if (const char* name = std::setlocale(LC_ALL, "")) return name;
#endif
    return nullptr;
  }
};

TEST_F(TextToNumberUnderAGermanLocale, StillReadsThePoint) {
  // A reading led by the locale would give 12 here and 12.5 for the comma on the next line, so the
  // pair catches both directions.
  EXPECT_EQ(TextToNumber("12.5").value, 12.5);
  EXPECT_EQ(TextToNumber("12,5").value, 12.0);
  EXPECT_EQ(TextToNumber("1.5e-3").value, 0.0015);
}
#endif

struct PhaseCase {
  const char* name;
  double f;
  double i;
  std::optional<std::int32_t> phase;  // empty: overflow
};

void PrintTo(const PhaseCase& c, std::ostream* out) {
  *out << c.name;
}

class PhaseDegreesOf : public testing::TestWithParam<PhaseCase> {};

// The phase is f * i / 10, rounded to the nearest integer with ties to even, held to the 32-bit
// range and then reduced by whole turns of 360 with its sign kept: -3700 at 1 gives -370 and then
// -10.
TEST_P(PhaseDegreesOf, FrequencyAndPosition) {
  const PhaseCase& c = GetParam();
  const Outcome<std::int32_t> got = PhaseDegrees(c.f, c.i);
  if (!c.phase) {
    EXPECT_EQ(got.failure, Failure::Overflow);
    return;
  }
  ASSERT_TRUE(got.Ok());
  EXPECT_EQ(got.value, *c.phase);
}

// The range is checked after rounding, not before. 2147483647.5 ties to the even 2147483648 and
// overflows, while -2147483648.5 ties to -2147483648, still fits and leaves -128. The position
// 662.9000000000822 is 662.9 with the error that adding 0.1 thousands of times builds up.
INSTANTIATE_TEST_SUITE_P(
    Rules, PhaseDegreesOf,
    testing::Values(
        PhaseCase{"HalfRoundsToEvenZero", 50, 0.1, 0},
        PhaseCase{"OneAndAHalfRoundsToTwo", 30, 0.5, 2},
        PhaseCase{"TwoAndAHalfRoundsToTwo", 50, 0.5, 2},
        PhaseCase{"NegativeHalfRoundsToZero", -50, 0.1, 0},
        PhaseCase{"NegativeOneAndAHalfRoundsToMinusTwo", -30, 0.5, -2},
        PhaseCase{"AboveAHalfRoundsUp", 50, 0.30000000000000004, 2},
        PhaseCase{"WholeTurnIsZero", 3600, 1, 0}, PhaseCase{"RemainderKeepsTheSign", -3700, 1, -10},
        PhaseCase{"Largest", 3590, 1, 359}, PhaseCase{"Smallest", -3590, 1, -359},
        PhaseCase{"Int32Largest", 21474836470.0, 1, 127},
        PhaseCase{"TieBelowTheLimitStaysInside", 21474836465.0, 1, 126},
        PhaseCase{"TieAtTheLimitRoundsOutside", 21474836475.0, 1, std::nullopt},
        PhaseCase{"Int32Smallest", -21474836480.0, 1, -128},
        PhaseCase{"TieBelowTheSmallestRoundsInside", -21474836485.0, 1, -128},
        PhaseCase{"BelowTheSmallest", -21474836490.0, 1, std::nullopt},
        PhaseCase{"InfiniteProduct", 1e308, 662.9, std::nullopt},
        PhaseCase{"AudioJustBelowTheLimitOnTheLastPass", 32390000, 662.9000000000822, 220},
        PhaseCase{"AudioAboveTheLimitOnTheLastPass", 32400000, 662.9000000000822, std::nullopt},
        PhaseCase{"NegativeAudioAboveTheLimit", -32400000, 662.9000000000822, std::nullopt}),
    [](const testing::TestParamInfo<PhaseCase>& info) { return std::string(info.param.name); });

// The rounding behind every phase, bit for bit against the C library's, sign
// of zero included: the hard values, then every q of some drawings' loops.
TEST(NearestInteger, IsNearbyintBitForBit) {
  const auto same = [](double q) {
    const double want = std::nearbyint(q);
    const double got = NearestInteger(q);
    // NaNs can differ in their bits, so here it is enough that both are NaN.
    if (std::isnan(want)) return std::isnan(got);
    // Bit for bit; memcmp, as emscripten's libc++ 13 has no std::bit_cast.
    return std::memcmp(&got, &want, sizeof got) == 0;
  };
  // From 2^52 on doubles have no fraction, and 2^52 - 0.5 is the largest that has one; it ties to
  // 2^52. The small negatives are there for the sign: -0.3 must round to -0.0.
  std::vector<double> hard = {0.0,
                              -0.0,
                              0.3,
                              -0.3,
                              0.5,
                              -0.5,
                              0x1p-1074,
                              -0x1p-1074,
                              0x1p52,
                              -0x1p52,
                              0x1p52 - 0.5,
                              -(0x1p52 - 0.5),
                              0x1p52 + 1,
                              0x1p53,
                              1e300,
                              -1e300,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(),
                              2147483647.5,
                              -2147483648.5};
  // Ties from 0.5 to 39.5 in both signs, each with its two neighbours. As 2 * q has the sign of q,
  // the second nextafter steps away from zero for negative values too.
  for (double half = 0.5; half < 40; half += 1) {
    for (const double q : {half, -half}) {
      hard.insert(hard.end(), {q, std::nextafter(q, 0.0), std::nextafter(q, 2 * q)});
    }
  }
  for (const double q : hard) {
    EXPECT_TRUE(same(q)) << std::hexfloat << q;
  }
  for (const double f : {50.0, 400.0, -50.0, 37.5, 123.456, 1e-3, 32390000.0}) {
    int differing = 0;
    // Adds the step again and again instead of multiplying, so that the rounding errors pile up in
    // i. The bound is a single, about 662.90002, which lets the pass at 662.9000000000822 in.
    for (double i = 0; i <= 662.9F; i += LoopStep) {
      differing += same(f * i / 10) ? 0 : 1;
    }
    // One count for each frequency, so a wrong rounding gives one message rather than thousands.
    EXPECT_EQ(differing, 0) << "f = " << f;
  }
}

TEST(PhaseDegreesOf, AFailedConversionFailsTheSameWay) {
  // With a position of 0 a finite frequency would give phase 0, so the overflow can only come from
  // the text.
  EXPECT_EQ(PhaseDegrees(TextToNumber("1e999"), 0).failure, Failure::Overflow);
  EXPECT_EQ(PhaseDegrees(TextToNumber("50"), 0.5).value, 2);
}

TEST(DegreeToRadian, IsTheSingleNearestToPiOver180) {
  EXPECT_EQ(Bits(PiSingle), 0x40490FDBU);
  const float k = DegreeToRadian(PiSingle);
  EXPECT_EQ(Bits(k), 0x3C8EFA35U);
  // A 24-bit significand times 180 is exact in double, so the cast is the only rounding.
  EXPECT_EQ(static_cast<float>(static_cast<double>(k) * 180), PiSingle);
}

struct ReciprocalCase {
  const char* name;
  double m;
  Failure failure;
  // Read only when failure is None; the zeros in the other rows are fillers.
  double r;
};

void PrintTo(const ReciprocalCase& c, std::ostream* out) {
  *out << c.name;
}

class ReciprocalOf : public testing::TestWithParam<ReciprocalCase> {};

TEST_P(ReciprocalOf, Percentage) {
  const ReciprocalCase& c = GetParam();
  const Outcome<double> got = Reciprocal(c.m);
  EXPECT_EQ(got.failure, c.failure);
  if (c.failure == Failure::None) {
    EXPECT_EQ(got.value, c.r);
  }
}

// The result is 100 / m, so 80 gives 1.25. Zero of either sign is a division by zero, not an
// infinity, while a tiny divisor such as 1e-307 would give 1e309 and counts as overflow.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReciprocalOf,
    testing::Values(ReciprocalCase{"Default", 80, Failure::None, 1.25},
                    ReciprocalCase{"Negative", -80, Failure::None, -1.25},
                    ReciprocalCase{"Zero", 0, Failure::DivisionByZero, 0},
                    ReciprocalCase{"NegativeZero", -0.0, Failure::DivisionByZero, 0},
                    ReciprocalCase{"TenThousandth", 0.0001, Failure::None, 1000000},
                    ReciprocalCase{"TinyButInRange", 0x1p-1000, Failure::None, 100 * 0x1p1000},
                    ReciprocalCase{"BeyondTheRange", 1e-307, Failure::Overflow, 0},
                    ReciprocalCase{"Subnormal", 5e-324, Failure::Overflow, 0}),
    [](const testing::TestParamInfo<ReciprocalCase>& info) {
      return std::string(info.param.name);
    });

TEST(ReciprocalOf, AFailedConversionFailsTheSameWay) {
  EXPECT_EQ(Reciprocal(TextToNumber("1e999")).failure, Failure::Overflow);
  // "abc" is no failure in itself: it reads as 0, and the division then fails.
  EXPECT_EQ(Reciprocal(TextToNumber("abc")).failure, Failure::DivisionByZero);
}

struct SingleCase {
  const char* name;
  double x;
  // Compared as bits, so that the last place and the sign of a zero count.
  std::optional<std::uint32_t> bits;  // empty: overflow
};

void PrintTo(const SingleCase& c, std::ostream* out) {
  *out << c.name;
}

class ToSingleOf : public testing::TestWithParam<SingleCase> {};

TEST_P(ToSingleOf, Double) {
  const SingleCase& c = GetParam();
  const Outcome<float> got = ToSingle(c.x);
  if (!c.bits) {
    EXPECT_EQ(got.failure, Failure::Overflow);
    return;
  }
  ASSERT_TRUE(got.Ok());
  EXPECT_EQ(Bits(got.value), *c.bits);
}

// The largest single is 2^128 - 2^104; half a step more gives 2^128 - 2^103, which a double holds
// exactly. The tie goes to the even side, 2^128, which is out of range, so this is the smallest
// positive value that overflows.
constexpr double SingleHalfwayToInfinity = 0x1.fffffep127 + 0x1p103;

// Only the upper end fails: 1e-50 is far below the smallest single and becomes a zero with its
// sign kept. 1 + 2^-24 is halfway to the next single and ties back to 1.
INSTANTIATE_TEST_SUITE_P(
    Rules, ToSingleOf,
    testing::Values(SingleCase{"Tenth", 0.1, 0x3DCCCCCDU},
                    SingleCase{"TieToEven", 1.0 + 0x1p-24, 0x3F800000U},
                    SingleCase{"Largest", 0x1.fffffep127, 0x7F7FFFFFU},
                    SingleCase{"JustBelowHalfwayToInfinity",
                               std::nextafter(SingleHalfwayToInfinity, 0.0), 0x7F7FFFFFU},
                    SingleCase{"HalfwayToInfinity", SingleHalfwayToInfinity, std::nullopt},
                    SingleCase{"NegativeHalfwayToInfinity", -SingleHalfwayToInfinity, std::nullopt},
                    SingleCase{"FarBeyond", 1e302, std::nullopt},
                    SingleCase{"TinyIsZero", 1e-50, 0U},
                    SingleCase{"TinyNegativeIsNegativeZero", -1e-50, 0x80000000U}),
    [](const testing::TestParamInfo<SingleCase>& info) { return std::string(info.param.name); });

TEST(AtLeast, ComparesOrPassesOnTheFailure) {
  // Both texts read as 0, and equal values count as at least.
  EXPECT_TRUE(AtLeast(TextToNumber(""), TextToNumber("")).value);
  EXPECT_FALSE(AtLeast(TextToNumber("abc"), TextToNumber("400")).value);
  EXPECT_EQ(AtLeast(TextToNumber("1e999"), TextToNumber("400")).failure, Failure::Overflow);
  // A failure on either side wins over the comparison, even here, where 50 would exceed any large
  // negative number.
  EXPECT_EQ(AtLeast(TextToNumber("50"), TextToNumber("-1e999")).failure, Failure::Overflow);
}

TEST(CountedLoop, StepAndEndFollowTheRules) {
  // The double nearest to 0.1; a step stored as a single and widened would be 0x3FB99999A0000000
  // and shift every position.
  EXPECT_EQ(Bits(LoopStep), 0x3FB999999999999AU);
  // The end is the width less 1, and nothing holds it at zero: a width of 0.5 gives -0.5.
  EXPECT_EQ(LoopEnd(664), 663.0F);
  EXPECT_EQ(LoopEnd(0.5F), -0.5F);
  // Done in single: 2^25 - 1 is not a single and rounds back to 2^25.
  EXPECT_EQ(LoopEnd(33554432.0F), 33554432.0F);
}

}  // namespace
}  // namespace zoridozo

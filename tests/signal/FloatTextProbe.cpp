// Prints what the core's float/text conversions give on many inputs, so that
// two builds (the standard library's conversions and the C library route,
// natively or built with emscripten under node) can be compared line by line
// by compare-float-text.py.
//
//   float-text-probe generated COUNT    COUNT generated doubles and decimals
//   float-text-probe numbers FILE...    each file's text read by TextToNumber
//   float-text-probe drawings FILE...   each file "width|af|rf|perc" drawn
//                                       three ways, and described
//
// The generated inputs come from a fixed seed, so every build sees the same.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "signal/DescribingSurface.h"
#include "signal/DrawingDescriber.h"
#include "signal/FloatText.h"
#include "signal/Numeric.h"
#include "signal/RecordingSurface.h"
#include "signal/StandInWindow.h"

namespace {

using zoridozo::DecimalToDouble;
using zoridozo::FixedText;
using zoridozo::GeneralText;
using zoridozo::ShortestText;

// splitmix64: small, and the same on every platform.
class Random {
 public:
  std::uint64_t Next() noexcept {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15U);
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9U;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBU;
    return z ^ (z >> 31U);
  }
  // 0 .. n - 1
  std::int64_t Below(std::int64_t n) noexcept {
    return static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(n));
  }
  std::int64_t Between(std::int64_t low, std::int64_t high) noexcept {
    return low + Below(high - low + 1);
  }

 private:
  std::uint64_t state_ = 20270104;
};

double FromBits(std::uint64_t bits) noexcept {
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::uint64_t Bits(double value) noexcept {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// A value of a locale-free decimal text "DIGITSeN" by the C library, which is
// correctly rounded on every platform this runs on.
double Decimal(const std::string& digits, long exponent) {
  const std::string text = digits + "e" + std::to_string(exponent);
  return std::strtod(text.c_str(), nullptr);
}

std::string RandomDigits(Random& random, std::int64_t count) {
  std::string digits(static_cast<std::size_t>(count), '0');
  for (char& c : digits) {
    c = static_cast<char>('0' + random.Below(10));
  }
  if (digits[0] == '0') {
    digits[0] = static_cast<char>('1' + random.Below(9));
  }
  return digits;
}

double GeneratedDouble(Random& random, std::int64_t n) {
  const bool negative = random.Below(2) == 1;
  double value = 0;
  switch (n % 8) {
    case 0:  // any bit pattern: every exponent, infinities and NaNs
      return FromBits(random.Next());
    case 1: {  // whole numbers up to 2^63
      const std::uint64_t bits = random.Next();
      value = static_cast<double>(bits >> static_cast<unsigned>(random.Below(64)));
      break;
    }
    case 2: {  // whole numbers far beyond 2^64
      const auto whole = static_cast<double>(random.Next());
      value = std::ldexp(whole, static_cast<int>(random.Below(300)));
      break;
    }
    case 3: {  // powers of two and their neighbours: the uneven gaps
      value = std::ldexp(1.0, static_cast<int>(random.Between(-1074, 1023)));
      const std::int64_t step = random.Between(-2, 2);
      for (std::int64_t k = 0; k < std::abs(step); ++k) {
        value = std::nextafter(value, step < 0 ? 0.0 : HUGE_VAL);
      }
      break;
    }
    case 4: {  // singles, as the drawings plot them
      std::uint32_t bits = static_cast<std::uint32_t>(random.Next());
      float single = 0;
      std::memcpy(&single, &bits, sizeof single);
      value = static_cast<double>(single);
      break;
    }
    case 5: {  // short decimals over a wide range, and their neighbours
      // One random draw a statement: the order of a call's arguments is the
      // compiler's, and every build must draw alike.
      const std::string digits = RandomDigits(random, random.Between(1, 17));
      value = Decimal(digits, static_cast<long>(random.Between(-40, 40)));
      if (random.Below(2) == 1) {
        value = std::nextafter(value, random.Below(2) == 1 ? 0.0 : HUGE_VAL);
      }
      break;
    }
    case 6:  // subnormals
      value = FromBits(random.Next() & 0x000F'FFFF'FFFF'FFFFU);
      break;
    default:  // what the drawings' descriptions round: a few places, below 10^7
      value = static_cast<double>(random.Between(-20'000'000'000, 20'000'000'000)) /
              std::pow(10.0, static_cast<double>(random.Between(0, 6)));
      break;
  }
  return negative ? -value : value;
}

// The exact value of a double as decimal digits d and a power of ten e
// (value = d * 10^e): a double has at most 767 significant digits.
std::pair<std::string, long> ExactDecimal(double value) {
  char text[900];
  std::snprintf(text, sizeof text, "%.800e", value);
  std::string digits;
  const char* c = text;
  for (; *c != 'e'; ++c) {
    if (*c >= '0' && *c <= '9') digits += *c;
  }
  return {digits, std::strtol(c + 1, nullptr, 10) - static_cast<long>(digits.size()) + 1};
}

// (a + b) / 2 exactly, in decimal digits, with no trailing zeros; worked
// out in digit strings, so that no platform's wider floating type enters.
std::pair<std::string, long> Midpoint(double a, double b) {
  auto [x, ex] = ExactDecimal(a);
  auto [y, ey] = ExactDecimal(b);
  const long e = std::min(ex, ey);
  x.append(static_cast<std::size_t>(ex - e), '0');
  y.append(static_cast<std::size_t>(ey - e), '0');
  if (x.size() < y.size()) x.insert(0, y.size() - x.size(), '0');
  if (y.size() < x.size()) y.insert(0, x.size() - y.size(), '0');
  std::string sum(x.size() + 1, '0');
  int carry = 0;
  for (std::size_t k = x.size(); k-- > 0;) {
    const int digit = (x[k] - '0') + (y[k] - '0') + carry;
    sum[k + 1] = static_cast<char>('0' + digit % 10);
    carry = digit / 10;
  }
  sum[0] = static_cast<char>('0' + carry);
  sum += '0';  // times ten, so that the halving is exact
  std::string half;
  int rest = 0;
  for (const char c : sum) {
    const int part = rest * 10 + (c - '0');
    half += static_cast<char>('0' + part / 2);
    rest = part % 2;
  }
  half.erase(0, half.find_first_not_of('0'));
  long exponent = e - 1;
  while (half.size() > 1 && half.back() == '0') {
    half.pop_back();
    ++exponent;
  }
  return {half, exponent};
}

// Decimal digits and a power of ten for DecimalToDouble.
std::pair<std::string, long> GeneratedDecimal(Random& random, std::int64_t n) {
  switch (n % 5) {
    case 0: {  // a few digits anywhere in the range, and beyond it
      const std::int64_t count = random.Between(1, 25);
      return {RandomDigits(random, count), static_cast<long>(random.Between(-350, 330) - count)};
    }
    case 1: {  // halfway between two doubles, exactly, just above and just below
      const double low = std::fabs(FromBits(random.Next() & 0x7FEF'FFFF'FFFF'FFFFU));
      auto [digits, exponent] = Midpoint(low, std::nextafter(low, HUGE_VAL));
      switch (random.Below(3)) {
        case 0:
          return {digits, exponent};
        case 1:
          return {digits + "1", exponent - 1};
        default:
          --digits.back();
          return {digits, exponent};
      }
    }
    case 2: {  // long texts
      const std::int64_t count = random.Between(100, 800);
      return {RandomDigits(random, count), static_cast<long>(random.Between(-330, 310) - count)};
    }
    case 3: {  // big whole numbers
      const std::int64_t count = random.Between(15, 30);
      return {RandomDigits(random, count), static_cast<long>(random.Between(0, 12))};
    }
    default: {  // at the edges: the largest doubles, the subnormals, zero
      const std::int64_t count = random.Between(1, 40);
      const long magnitude = random.Below(2) == 1 ? static_cast<long>(random.Between(305, 311))
                                                  : static_cast<long>(random.Between(-330, -300));
      return {RandomDigits(random, count), magnitude - static_cast<long>(count)};
    }
  }
}

void PrintDouble(double value) {
  std::printf("%016" PRIx64 " %s %s %s %s %s\n", Bits(value), ShortestText(value).c_str(),
              FixedText(value, 0).c_str(), FixedText(value, 1).c_str(), FixedText(value, 2).c_str(),
              GeneralText(value, 3).c_str());
}

void Generated(std::int64_t count) {
  Random random;
  for (std::int64_t n = 0; n < count; ++n) {
    PrintDouble(GeneratedDouble(random, n));
    const auto [digits, exponent] = GeneratedDecimal(random, n);
    const auto read = DecimalToDouble(digits, exponent);
    if (read.out_of_range) {
      std::printf("%zu digits e%ld: out of range\n", digits.size(), exponent);
    } else {
      std::printf("%zu digits e%ld: %016" PRIx64 "\n", digits.size(), exponent, Bits(read.value));
    }
  }
}

std::string Contents(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void Numbers(int count, char** paths) {
  for (int n = 0; n < count; ++n) {
    const auto read = zoridozo::TextToNumber(Contents(paths[n]));
    std::printf("%s: ", paths[n]);
    if (read.Ok()) {
      PrintDouble(read.value);
    } else {
      std::printf("fails %d\n", static_cast<int>(read.failure));
    }
  }
}

// The drawings' window with every area seen through a DescribingSurface.
struct DescribedAreas {
  explicit DescribedAreas(float width) : af_area(width), rf_area(width), am_area(width) {}
  zoridozo::RecordingSurface af_area, rf_area, am_area;
  zoridozo::DescribingSurface af_pic{af_area}, rf_pic{rf_area}, am_pic{am_area};
};

class DescribedWindow final : private DescribedAreas, public zoridozo::StandInWindow {
 public:
  DescribedWindow(float width, std::string af, std::string rf, std::string perct)
      : DescribedAreas(width),
        StandInWindow(af_pic, rf_pic, am_pic, std::move(af), std::move(rf), std::move(perct)) {}

  std::string Describe(zoridozo::Drawing drawing, zoridozo::DescribingSurface& area) {
    const auto summary = area.TakeNewDrawing();
    return summary ? zoridozo::DescribeDrawing(drawing, *summary, {af, rf, perct}) : "(none)";
  }
  void DrawAll() {
    using zoridozo::Drawing;
    DrawAudioFrequency();
    std::printf("  %s\n", Describe(Drawing::Audio, af_pic).c_str());
    DrawRadioFrequency();
    std::printf("  %s\n", Describe(Drawing::Radio, rf_pic).c_str());
    DrawModulatedSignal();
    std::printf("  %s\n", Describe(Drawing::Modulated, am_pic).c_str());
  }
};

void Drawings(int count, char** paths) {
  for (int n = 0; n < count; ++n) {
    std::string fields[4];
    const std::string text = Contents(paths[n]);
    std::size_t at = 0;
    for (int f = 0; f < 4; ++f) {
      const std::size_t bar = f < 3 ? text.find('|', at) : std::string::npos;
      fields[f] = text.substr(std::min(at, text.size()),
                              bar == std::string::npos ? std::string::npos : bar - at);
      at = bar == std::string::npos ? text.size() : bar + 1;
    }
    const auto width = zoridozo::TextToNumber(fields[0]);
    float folded = 664;
    if (width.Ok() && std::isfinite(width.value)) {
      folded = static_cast<float>(std::fmin(std::fmod(std::fabs(width.value), 2001.0), 2000.0));
    }
    for (const float w : {664.0F, folded}) {
      std::printf("%s at %s:\n", paths[n], ShortestText(static_cast<double>(w)).c_str());
      DescribedWindow(w, fields[1], fields[2], fields[3]).DrawAll();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "generated") == 0) {
    Generated(std::strtoll(argv[2], nullptr, 10));
  } else if (argc >= 2 && std::strcmp(argv[1], "numbers") == 0) {
    Numbers(argc - 2, argv + 2);
  } else if (argc >= 2 && std::strcmp(argv[1], "drawings") == 0) {
    Drawings(argc - 2, argv + 2);
  } else {
    std::fprintf(stderr,
                 "usage: float-text-probe generated COUNT | numbers FILE... | drawings FILE...\n");
    return 2;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

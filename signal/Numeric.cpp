#include "signal/Numeric.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "signal/FloatText.h"

namespace zoridozo {

namespace {

// Walks a text as if its blanks, tabs and line feeds had been removed first.
class Reader {
 public:
  explicit Reader(std::string_view text) noexcept : text_(text) { SkipBlanks(); }

  [[nodiscard]] char Peek() const noexcept { return at_ < text_.size() ? text_[at_] : '\0'; }
  void Take() noexcept {
    ++at_;
    SkipBlanks();
  }
  bool TakeIf(char lower) noexcept {
    // Bytes of non-ASCII characters are >= 0x80 and never match.
    const char c = Peek();
    if (c == lower || (lower >= 'a' && lower <= 'z' && c == lower - 'a' + 'A')) {
      Take();
      return true;
    }
    return false;
  }

 private:
  void SkipBlanks() noexcept {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n')) {
      ++at_;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

int DigitValue(char c, int base) noexcept {
  int v = base;
  if (c >= '0' && c <= '9') {
    v = c - '0';
  } else if (c >= 'a' && c <= 'f') {
    v = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'F') {
    v = c - 'A' + 10;
  }
  return v < base ? v : -1;
}

Outcome<double> ReadBasedInteger(Reader& in, int base) noexcept {
  std::uint64_t value = 0;
  for (int digit = DigitValue(in.Peek(), base); digit >= 0; digit = DigitValue(in.Peek(), base)) {
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    if (value > 0xFFFF'FFFFU) {
      return Outcome<double>::Failed(Failure::Overflow);
    }
    in.Take();
  }
  if (value <= 0xFFFFU) {
    return {static_cast<double>(static_cast<std::int16_t>(value))};
  }
  return {static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)))};
}

// Exponents are clamped far beyond any that can still matter, so that no
// count of digits or exponent text can overflow an integer.
constexpr std::int64_t ExponentClamp = 1'000'000'000'000'000;

std::int64_t ClampedAdd(std::int64_t a, std::int64_t b) noexcept {
  const std::int64_t sum = a + b;  // both operands are within the clamp
  return sum > ExponentClamp ? ExponentClamp : (sum < -ExponentClamp ? -ExponentClamp : sum);
}

// Digits beyond the first 800 significant ones cannot move a correctly rounded
// double except through whether any of them is non-zero (a halfway point
// between two doubles has at most 767 significant digits), so they are folded
// into one sticky digit.
constexpr std::size_t KeptDigits = 800;

struct Decimal {
  bool negative = false;
  std::array<char, KeptDigits + 1> digits{};  // significant digits, no leading zero
  std::size_t count = 0;                      // digits in use
  bool sticky = false;                        // a non-zero digit was dropped
  std::int64_t magnitude = 0;                 // value = 0.digits * 10^magnitude

  void Add(char digit) noexcept {
    if (count < KeptDigits) {
      digits[count++] = digit;
    } else if (digit != '0') {
      sticky = true;
    }
  }
  [[nodiscard]] bool IsZero() const noexcept { return count == 0; }
};

Decimal ReadDecimal(Reader& in) noexcept {
  Decimal d;
  if (in.TakeIf('+')) {
  } else if (in.TakeIf('-')) {
    d.negative = true;
  }
  std::int64_t before_point = 0;   // significant digits before the point
  std::int64_t leading_zeros = 0;  // zeros after the point, before the first significant digit
  for (char c = in.Peek(); c >= '0' && c <= '9'; c = in.Peek()) {
    if (c != '0' || !d.IsZero()) {
      d.Add(c);
      before_point = ClampedAdd(before_point, 1);
    }
    in.Take();
  }
  if (in.TakeIf('.')) {
    for (char c = in.Peek(); c >= '0' && c <= '9'; c = in.Peek()) {
      if (c == '0' && d.IsZero()) {
        leading_zeros = ClampedAdd(leading_zeros, 1);
      } else {
        d.Add(c);
      }
      in.Take();
    }
  }
  std::int64_t exponent = 0;
  if (in.TakeIf('e') || in.TakeIf('d')) {
    bool negative_exponent = false;
    if (in.TakeIf('+')) {
    } else if (in.TakeIf('-')) {
      negative_exponent = true;
    }
    for (char c = in.Peek(); c >= '0' && c <= '9'; c = in.Peek()) {
      exponent = ClampedAdd(exponent * 10 > ExponentClamp ? ExponentClamp : exponent * 10, c - '0');
      in.Take();
    }
    if (negative_exponent) {
      exponent = -exponent;
    }
  }
  d.magnitude = ClampedAdd(before_point > 0 ? before_point : -leading_zeros, exponent);
  return d;
}

Outcome<double> NearestDouble(const Decimal& d) noexcept {
  const double zero = d.negative ? -0.0 : 0.0;
  if (d.IsZero()) {
    return {zero};
  }
  // 0.1e311 is already beyond the largest double, and 0.9e-330 rounds to zero.
  if (d.magnitude > 310) {
    return Outcome<double>::Failed(Failure::Overflow);
  }
  if (d.magnitude < -330) {
    return {zero};
  }
  // 0.digits (+ a sticky "1") * 10^magnitude, as digits * 10^exponent.
  std::array<char, KeptDigits + 1> digits{};
  std::size_t count = d.count;
  std::copy_n(d.digits.data(), count, digits.data());
  if (d.sticky) {
    digits[count++] = '1';
  }
  const auto [value, out_of_range] =
      DecimalToDouble({digits.data(), count}, d.magnitude - static_cast<std::int64_t>(count));
  if (out_of_range) {
    // Reported both for a result beyond the range and for one that rounds to
    // zero; the magnitude tells which.
    return d.magnitude > 0 ? Outcome<double>::Failed(Failure::Overflow) : Outcome<double>{zero};
  }
  return {d.negative ? -value : value};
}

}  // namespace

Outcome<double> TextToNumber(std::string_view text) noexcept {
  Reader in(text);
  if (in.TakeIf('&')) {
    if (in.TakeIf('h')) {
      return ReadBasedInteger(in, 16);
    }
    if (in.TakeIf('o')) {
      return ReadBasedInteger(in, 8);
    }
    return {0.0};
  }
  return NearestDouble(ReadDecimal(in));
}

}  // namespace zoridozo

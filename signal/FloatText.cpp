#include "signal/FloatText.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

// libstdc++ 11 and later, and MSVC's, have the floating-point overloads and
// say so; libc++ 13 has only the integer ones. ZORIDOZO_FLOAT_TEXT_FALLBACK
// takes the C library's route anyway, for a build that compares the two.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L && \
    !defined(ZORIDOZO_FLOAT_TEXT_FALLBACK)
#define ZORIDOZO_STANDARD_FLOAT_TEXT 1
#else
#define ZORIDOZO_STANDARD_FLOAT_TEXT 0
#endif

namespace zoridozo {

namespace float_text_fallback {

namespace {

// digits × 10^exponent as a text strtod reads alike in every locale: no
// decimal point.
template <std::size_t N>
std::size_t DecimalText(std::array<char, N>& text, std::string_view digits, std::int64_t exponent) {
  std::memcpy(text.data(), digits.data(), digits.size());
  const int tail = std::snprintf(text.data() + digits.size(), N - digits.size(), "e%lld",
                                 static_cast<long long>(exponent));
  return digits.size() + static_cast<std::size_t>(tail);
}

bool ReadsBackAs(std::string_view digits, std::int64_t exponent, double value) {
  std::array<char, MaxDecimalDigits + 32> text{};
  DecimalText(text, digits, exponent);
  return std::strtod(text.data(), nullptr) == value;
}

// printf's output with the locale's decimal point, if it is not ".", put back
// to ".".
std::string WithPoint(const char* printed) {
  std::string text(printed);
  const char* point = std::localeconv()->decimal_point;
  if (point != nullptr && std::strcmp(point, ".") != 0 && point[0] != '\0') {
    const std::size_t at = text.find(point);
    if (at != std::string::npos) {
      // Appended piece by piece: GCC 12 at -O3 takes replace() and insert()
      // for overlapping copies (-Wrestrict).
      std::string with_point(text, 0, at);
      with_point += '.';
      with_point.append(text, at + std::strlen(point), std::string::npos);
      text = std::move(with_point);
    }
  }
  return text;
}

std::string Printed(const char* format, int precision, double value) {
  std::array<char, 400> text{};  // "%.40f" of the largest double needs 350
  std::snprintf(text.data(), text.size(), format, precision, value);
  return WithPoint(text.data());
}

// Adds one in the last place of a digit string; "999" becomes "1000".
std::string Incremented(std::string digits) {
  std::size_t at = digits.size();
  while (at > 0 && digits[at - 1] == '9') {
    digits[--at] = '0';
  }
  if (at == 0) {
    digits.insert(digits.begin(), '1');
  } else {
    ++digits[at - 1];
  }
  return digits;
}

}  // namespace

DecimalRead DecimalToDouble(std::string_view digits, std::int64_t exponent) noexcept {
  std::array<char, MaxDecimalDigits + 32> text{};
  DecimalText(text, digits, exponent);
  const double value = std::strtod(text.data(), nullptr);
  // strtod also reports ERANGE for a subnormal result, which from_chars does
  // not: only an infinite or zero result is out of range.
  return {value, std::isinf(value) || value == 0};
}

std::string ShortestText(double value) {
  if (std::isnan(value)) {
    return std::signbit(value) ? "-nan" : "nan";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-inf" : "inf";
  }
  const std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0) {
    return sign + "0";
  }
  const double magnitude = std::fabs(value);

  // The exact decimal value: a double has at most 767 significant digits.
  std::array<char, 800> exact_text{};
  std::snprintf(exact_text.data(), exact_text.size(), "%.780e", magnitude);
  std::string exact;  // all the significant digits, the first one non-zero
  const char* c = exact_text.data();
  for (; *c != 'e'; ++c) {
    if (*c >= '0' && *c <= '9') {
      exact += *c;
    }
  }
  const long first_power = std::strtol(c + 1, nullptr, 10);  // of the first digit

  // The fewest digits that read back; of the two candidates with that many
  // digits around the value, the nearer, ties to an even last digit.
  std::string digits;
  long power = first_power;  // of digits' first digit
  for (std::size_t count = 1; count <= 17 && digits.empty(); ++count) {
    const std::string down = exact.substr(0, count);
    const std::string_view rest = std::string_view(exact).substr(count);
    const std::size_t nonzero = rest.find_first_not_of('0');
    const long last_power = first_power - static_cast<long>(count) + 1;
    if (nonzero == std::string_view::npos) {
      digits = down;  // exact with this many digits
      break;
    }
    // rest against one half of the last place: 5 followed by zeros.
    int against_half = 0;
    if (rest[0] != '5') {
      against_half = rest[0] < '5' ? -1 : 1;
    } else {
      against_half = rest.find_first_not_of('0', 1) == std::string_view::npos ? 0 : 1;
    }
    std::string up = Incremented(down);
    const long up_power = up.size() > count ? first_power + 1 : first_power;
    const bool down_reads = ReadsBackAs(down, last_power, magnitude);
    const bool up_reads = ReadsBackAs(up, last_power, magnitude);
    const bool up_nearer = against_half > 0 || (against_half == 0 && (down.back() - '0') % 2 == 1);
    if (up_reads && (!down_reads || up_nearer)) {
      digits = std::move(up);
      power = up_power;
    } else if (down_reads) {
      digits = down;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
  }

  // Scientific "d.ddde+XX" or fixed, whichever is shorter; fixed on a tie.
  const std::size_t n = digits.size();
  std::string scientific = digits.substr(0, 1);
  if (n > 1) {
    scientific += '.';
    scientific.append(digits, 1, std::string::npos);
  }
  std::array<char, 24> exponent{};
  std::snprintf(exponent.data(), exponent.size(), "e%c%02ld", power < 0 ? '-' : '+',
                std::labs(power));
  scientific += exponent.data();
  std::string fixed;
  if (power < 0) {
    fixed = "0." + std::string(static_cast<std::size_t>(-power - 1), '0') + digits;
  } else if (static_cast<std::size_t>(power) + 1 >= n) {
    // A whole number: every whole number of this length that reads back is
    // as short, and the nearest of them is the value itself.
    fixed = Printed("%.*f", 0, magnitude);
  } else {
    fixed = digits.substr(0, static_cast<std::size_t>(power) + 1) + "." +
            digits.substr(static_cast<std::size_t>(power) + 1);
  }
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::string FixedText(double value, int decimals) {
  return Printed("%.*f", decimals, value);
}

std::string GeneralText(double value, int digits) {
  return Printed("%.*g", digits, value);
}

}  // namespace float_text_fallback

#if ZORIDOZO_STANDARD_FLOAT_TEXT

DecimalRead DecimalToDouble(std::string_view digits, std::int64_t exponent) noexcept {
  std::array<char, MaxDecimalDigits + 32> text{};
  std::memcpy(text.data(), digits.data(), digits.size());
  char* end = text.data() + digits.size();
  *end++ = 'e';
  end = std::to_chars(end, text.data() + text.size(), exponent).ptr;
  double value = 0;
  const auto result = std::from_chars(text.data(), end, value);
  return {value, result.ec == std::errc::result_out_of_range};
}

std::string ShortestText(double value) {
  std::array<char, 32> text{};
  return {text.data(), std::to_chars(text.data(), text.data() + text.size(), value).ptr};
}

std::string FixedText(double value, int decimals) {
  std::array<char, 400> text{};
  return {text.data(), std::to_chars(text.data(), text.data() + text.size(), value,
                                     std::chars_format::fixed, decimals)
                           .ptr};
}

std::string GeneralText(double value, int digits) {
  std::array<char, 400> text{};
  return {text.data(), std::to_chars(text.data(), text.data() + text.size(), value,
                                     std::chars_format::general, digits)
                           .ptr};
}

bool FloatTextIsStandard() noexcept {
  return true;
}

#else

DecimalRead DecimalToDouble(std::string_view digits, std::int64_t exponent) noexcept {
  return float_text_fallback::DecimalToDouble(digits, exponent);
}
std::string ShortestText(double value) {
  return float_text_fallback::ShortestText(value);
}
std::string FixedText(double value, int decimals) {
  return float_text_fallback::FixedText(value, decimals);
}
std::string GeneralText(double value, int digits) {
  return float_text_fallback::GeneralText(value, digits);
}
bool FloatTextIsStandard() noexcept {
  return false;
}

#endif

}  // namespace zoridozo

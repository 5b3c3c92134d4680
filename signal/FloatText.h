#pragma once

// Doubles to text and decimal digits to doubles, exactly as the standard
// library's std::to_chars and std::from_chars give them (the "C" locale's
// forms, whatever the process locale). A standard library without their
// floating-point overloads (emscripten's libc++ 13) gets the same results
// from the C library's correctly rounded printf and strtod; namespace
// float_text_fallback holds that route in every build, so that it can be
// compared with the standard library's wherever both are there.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zoridozo {

// The double nearest to digits × 10^exponent, ties to even, where digits
// are decimal digits with no leading zero (at least one, at most
// MaxDecimalDigits). out_of_range is true, as from_chars reports it, when that
// double is infinite or zero; value is then not meaningful.
struct DecimalRead {
  double value = 0;
  bool out_of_range = false;
};
inline constexpr std::size_t MaxDecimalDigits = 1000;
[[nodiscard]] DecimalRead DecimalToDouble(std::string_view digits, std::int64_t exponent) noexcept;

// The shortest text that reads back as value, as std::to_chars(value) writes
// it: "50", "0.1", "1e+22", "123456789012345677877", "-0", "inf", "nan".
[[nodiscard]] std::string ShortestText(double value);

// value to `decimals` places (printf's "%.*f"), and to `digits` significant
// digits (printf's "%.*g"), as std::to_chars with chars_format::fixed and
// chars_format::general write them. decimals and digits are 0 to 40.
[[nodiscard]] std::string FixedText(double value, int decimals);
[[nodiscard]] std::string GeneralText(double value, int digits);

// True when the standard library has the floating-point overloads, so that
// the functions above are the standard library's own.
[[nodiscard]] bool FloatTextIsStandard() noexcept;

namespace float_text_fallback {
[[nodiscard]] DecimalRead DecimalToDouble(std::string_view digits, std::int64_t exponent) noexcept;
[[nodiscard]] std::string ShortestText(double value);
[[nodiscard]] std::string FixedText(double value, int decimals);
[[nodiscard]] std::string GeneralText(double value, int digits);
}  // namespace float_text_fallback

}  // namespace zoridozo

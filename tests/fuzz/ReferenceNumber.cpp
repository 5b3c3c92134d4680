/*
 * Computes the expected result for a leading number in a text. Blanks are removed first, then an
 * ampersand prefix sends the digits to BasedInteger, while other texts are matched as sign,
 * digits, fraction and exponent and rebuilt as a decimal that strtod_l must consume to its end.
 * DigitRun moves the shared position forward, so the parts have to be matched in the order they
 * are written.
 */
#include "tests/fuzz/ReferenceNumber.h"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zoridozo::fuzz {

namespace {

bool IsDigit(char c, int base) {
  if (base == 16) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }
  if (base == 8) {
    return c >= '0' && c <= '7';
  }
  return c >= '0' && c <= '9';
}

std::string DigitRun(const std::string& s, std::size_t& at, int base) {
  const std::size_t from = at;
  while (at < s.size() && IsDigit(s[at], base)) {
    ++at;
  }
  return s.substr(from, at - from);
}

ReferenceNumber BasedInteger(const std::string& digits, int base) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    return {};
  }
  // Leading zeros go first, so that they do not count towards the limit of 15 digits.
  const std::string significant = digits.substr(first);
  // Beyond 15 significant digits either base is far past 32 bits, and
  // strtoull might no longer hold the value.
  if (significant.size() > 15) {
    return {true, 0};
  }
  const unsigned long long v = std::strtoull(significant.c_str(), nullptr, base);
  if (v > 0xFFFFFFFFULL) {
    return {true, 0};
  }
  // Two's complement read-back of a 16-bit or a 32-bit pattern.
  long long signed_value = static_cast<long long>(v);
  // FFFF is 65535 and reads back as 65535 - 65536 = -1, while 10000 in base 16 is past the 16-bit
  // range and stays 65536.
  if (v <= 0xFFFFULL) {
    if (v >= 0x8000ULL) {
      signed_value -= 0x10000LL;
    }
  } else if (v >= 0x80000000ULL) {
    signed_value -= 0x100000000LL;
  }
  return {false, static_cast<double>(signed_value)};
}

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

}  // namespace

ReferenceNumber ReferenceTextToNumber(std::string_view text) noexcept {
  std::string s;
  for (const char c : text) {
    // Blanks vanish inside a number too: "1 2" reads as 12.
    if (c != ' ' && c != '\t' && c != '\n') {
      s += c;
    }
  }

  std::size_t at = 0;
  if (!s.empty() && s[0] == '&') {
    // Skips the ampersand and the base letter; DigitRun is reached only if both are there.
    at = 2;
    if (s.size() >= 2 && (s[1] == 'h' || s[1] == 'H')) {
      return BasedInteger(DigitRun(s, at, 16), 16);
    }
    if (s.size() >= 2 && (s[1] == 'o' || s[1] == 'O')) {
      return BasedInteger(DigitRun(s, at, 8), 8);
    }
    return {};
  }

  bool negative = false;
  if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
    negative = s[at] == '-';
    ++at;
  }
  const std::string whole = DigitRun(s, at, 10);
  std::string fraction;
  if (at < s.size() && s[at] == '.') {
    ++at;
    fraction = DigitRun(s, at, 10);
  }
  std::string exponent;
  if (at < s.size() && (s[at] == 'e' || s[at] == 'E' || s[at] == 'd' || s[at] == 'D')) {
    ++at;
    std::string sign;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
      sign = s.substr(at, 1);
      ++at;
    }
    const std::string digits = DigitRun(s, at, 10);
    // An exponent mark without digits scales by nothing.
    if (!digits.empty()) {
      // The mark is rewritten as "e", because strtod does not take "d" as an exponent mark.
      exponent = "e" + sign + digits;
    }
  }
  if (whole.empty() && fraction.empty()) {
    // A lone "-" still gives negative zero, whose bits differ from those of plain zero.
    return {false, negative ? -0.0 : 0.0};
  }

  // Empty parts become "0", so "-.5d3" is handed over as "-0.5e3".
  const std::string decimal = (negative ? "-" : "") + (whole.empty() ? "0" : whole) + "." +
                              (fraction.empty() ? "0" : fraction) + exponent;
  char* end = nullptr;
  errno = 0;
  const double value = strtod_l(decimal.c_str(), &end, CLocale());
  if (end != decimal.c_str() + decimal.size()) {
    std::fprintf(stderr, "reference: strtod stopped early in \"%s\"\n", decimal.c_str());
    std::abort();
  }
  // strtod reports ERANGE for results that round to a subnormal or to zero
  // too; those are values, only an infinite result is an overflow.
  if (errno == ERANGE && std::isinf(value)) {
    return {true, 0};
  }
  return {false, value};
}

}  // namespace zoridozo::fuzz

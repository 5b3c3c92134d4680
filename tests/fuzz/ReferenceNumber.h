#pragma once

// A slow, plainly written model of the leading-number rule that the
// TextToNumber fuzzer checks the real conversion against. It shares no code
// with the program: it strips the blanks into a copy, matches the number
// grammar on that copy and hands the decimal part to the C library's strtod
// under the "C" locale, which rounds correctly for any number of digits.

#include <string_view>

namespace zoridozo::fuzz {

struct ReferenceNumber {
  bool overflow = false;  // the value lies beyond the double range
  double value = 0;       // meaningful when !overflow
};

// Never throws; aborts with a message if the C library rejects the text the
// model built for it, since that would be a fault of the model itself.
ReferenceNumber ReferenceTextToNumber(std::string_view text) noexcept;

}  // namespace zoridozo::fuzz

// Checks TextToNumber against the slow reference model on arbitrary bytes:
// the same outcome (a value or an overflow) and, for a value, the same bits,
// the sign of zero included.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "signal/Numeric.h"
#include "tests/fuzz/ReferenceNumber.h"

namespace {

std::uint64_t Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

const char* Describe(zoridozo::Failure failure) {
  switch (failure) {
    case zoridozo::Failure::None:
      return "value";
    case zoridozo::Failure::Overflow:
      return "overflow";
    case zoridozo::Failure::DivisionByZero:
      return "division by zero";
  }
  return "?";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zoridozo::Outcome<double> got = zoridozo::TextToNumber(text);
  const zoridozo::fuzz::ReferenceNumber want = zoridozo::fuzz::ReferenceTextToNumber(text);

  const bool same_kind = want.overflow ? got.failure == zoridozo::Failure::Overflow
                                       : got.failure == zoridozo::Failure::None;
  if (!same_kind || (!want.overflow && Bits(got.value) != Bits(want.value))) {
    std::fprintf(
        stderr, "TextToNumber(%zu bytes): got %s %.17g (0x%016llx), want %s %.17g (0x%016llx)\n",
        size, Describe(got.failure), got.value, static_cast<unsigned long long>(Bits(got.value)),
        want.overflow ? "overflow" : "value", want.value,
        static_cast<unsigned long long>(Bits(want.value)));
    std::abort();
  }
  return 0;
}

// Prints the sine of every angle the drawings can take, for
// check-sines.py: each phase d from -359 to 359 degrees makes the angle
// k * d in double (the modulated drawing) and single(k * d) (the audio and
// carrier drawings), k = single(pi) / 180. One line a phase:
// "d angle sine single-angle sine", the doubles' bits in hex.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "signal/Numeric.h"

namespace {

std::uint64_t Bits(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

}  // namespace

int main() {
  const double k = zoridozo::DegreeToRadian(zoridozo::PiSingle);
  for (int d = -359; d <= 359; ++d) {
    const double angle = k * d;
    const double single_angle = static_cast<float>(angle);
    std::printf("%d %016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64 "\n", d, Bits(angle),
                Bits(zoridozo::Sin(angle)), Bits(single_angle),
                Bits(zoridozo::Sin(single_angle)));
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

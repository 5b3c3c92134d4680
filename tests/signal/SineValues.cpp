// Prints the sine of every angle the drawings can take, for
// check-sines.py: each phase d from -359 to 359 degrees makes the angle
// k * d in double (the modulated drawing) and single(k * d) (the audio and
// carrier drawings), k = single(pi) / 180. The core looks those up; the
// doubles next to them, above the one and below the other, it computes.
// One line a phase: d, then four pairs "angle sine", the doubles' bits in
// hex.

#include <cinttypes>
#include <cmath>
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
    std::printf("%d", d);
    for (const double x :
         {angle, single_angle, std::nextafter(angle, 7.0), std::nextafter(single_angle, -7.0)}) {
      std::printf(" %016" PRIx64 " %016" PRIx64, Bits(x), Bits(zoridozo::Sin(x)));
    }
    std::printf("\n");
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

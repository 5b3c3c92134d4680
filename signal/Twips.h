#pragma once

// The windows' layout unit: positions and sizes are given in twips, 15 to a
// pixel at 96 dots per inch. Every position of the program's windows divides
// exactly; Px rejects one that does not at compile time rather than round it.

namespace zoridozo {

inline constexpr int TwipsPerPixel = 15;

// `twips` in pixels; only usable where the division is exact.
consteval int Px(int twips) {
  if (twips % TwipsPerPixel != 0) {
    throw "not a whole pixel";
  }
  return twips / TwipsPerPixel;
}

}  // namespace zoridozo

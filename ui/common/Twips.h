#pragma once

#include <QRect>

namespace zoridozo {

// Layout positions are given in twips, 15 to a pixel. Every position of the
// program's windows divides exactly; one that does not is rejected at compile
// time rather than rounded silently.
consteval int Px(int twips) {
  if (twips % 15 != 0) {
    throw "not a whole pixel";
  }
  return twips / 15;
}

// The rectangle at `left`, `top` of `width` x `height`, all in twips.
consteval QRect TwipRect(int left, int top, int width, int height) {
  return {Px(left), Px(top), Px(width), Px(height)};
}

}  // namespace zoridozo

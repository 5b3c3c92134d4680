#pragma once

#include <QRect>

#include "signal/Twips.h"

namespace zoridozo {

// The rectangle at `left`, `top` of `width` x `height`, all in twips.
consteval QRect TwipRect(int left, int top, int width, int height) {
  return {Px(left), Px(top), Px(width), Px(height)};
}

}  // namespace zoridozo

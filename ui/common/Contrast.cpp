/*
 * Picks a text colour that stays legible on a given background. Readable flattens a translucent
 * background with Over, then weighs its candidates by ContrastRatio, which rests on
 * RelativeLuminance; no state is kept between calls.
 */
#include "ui/common/Contrast.h"

#include <algorithm>
#include <cmath>

namespace zoridozo {

namespace {

double Linear(int channel) noexcept {
  const double value = channel / 255.0;
  // Undoes the sRGB curve, which is straight near black: channel 10 (0.0392) is divided, 11
  // (0.0431) takes the power.
  return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(const QColor& colour) noexcept {
  const QRgb rgb = colour.rgb();
  return 0.2126 * Linear(qRed(rgb)) + 0.7152 * Linear(qGreen(rgb)) + 0.0722 * Linear(qBlue(rgb));
}

double ContrastRatio(const QColor& a, const QColor& b) noexcept {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Over(const QColor& top, const QColor& beneath) noexcept {
  const QRgb over = top.rgba();
  const QRgb under = beneath.rgb();
  const int alpha = qAlpha(over);
  // The 127 rounds to nearest: 3 over 0 at alpha 128 gives 511 / 255 = 2, not 1.
  const auto blend = [alpha](int a, int b) { return (a * alpha + b * (255 - alpha) + 127) / 255; };
  return QColor(blend(qRed(over), qRed(under)), blend(qGreen(over), qGreen(under)),
                blend(qBlue(over), qBlue(under)));
}

QColor Readable(const QColor& preferred, const QColor& background, double minimum,
                const QColor& beneath) noexcept {
  // A transparent base would otherwise count as its colour channels, black
  // for Qt::transparent, whatever shows through it.
  const QColor shown = Over(background, beneath);
  const QColor opaque(preferred.rgb());
  if (ContrastRatio(opaque, shown) >= minimum) {
    return opaque;
  }
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  const double on_black = ContrastRatio(black, shown);
  if (on_black >= minimum) {
    return black;
  }
  // Both ratios multiply to 21, so where black misses 4.5, white exceeds 4.66. Above about 4.58
  // both can miss the minimum, and the better one is returned.
  return ContrastRatio(white, shown) > on_black ? white : black;
}

}  // namespace zoridozo

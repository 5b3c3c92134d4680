#pragma once

#include <QColor>

namespace zoridozo {

// The least contrast ratio a text keeps with what it is drawn on, and the
// least a one-pixel curve or border keeps with its background.
inline constexpr double TextContrast = 4.5;
inline constexpr double CurveContrast = 3.0;

// The relative luminance of an sRGB colour as WCAG 2 defines it: 0 for black,
// 1 for white. The alpha channel is ignored. Never throws.
[[nodiscard]] double RelativeLuminance(const QColor& colour) noexcept;

// (lighter + 0.05) / (darker + 0.05) of the two luminances: 1 for equal
// colours, 21 for black on white, the same whichever colour comes first.
// Never throws.
[[nodiscard]] double ContrastRatio(const QColor& a, const QColor& b) noexcept;

// `top` painted over `beneath` as QPainter's source-over blends it: `top`
// itself when opaque, `beneath` when fully transparent. `beneath` is taken
// as opaque, and so is the result. Never throws.
[[nodiscard]] QColor Over(const QColor& top, const QColor& beneath) noexcept;

// `preferred` when it keeps at least `minimum` : 1 with `background` as it
// shows, painted over `beneath` (what lies under a translucent background);
// otherwise black, or white where black falls short of `minimum` and white
// contrasts more. The preferred colour is judged, and returned, opaque, as
// the result always is. Never throws.
[[nodiscard]] QColor Readable(const QColor& preferred, const QColor& background, double minimum,
                              const QColor& beneath = Qt::black) noexcept;

}  // namespace zoridozo

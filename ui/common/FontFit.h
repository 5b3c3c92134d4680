#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <span>

namespace zoridozo {

// One row of the main window that reads as a sentence with a box in it: a
// label whose caption holds a run of blanks (its longest), left-aligned from
// the label's left edge, and a box lying over that run. `visible_right` is
// the first pixel column where something else covers the label (its own
// right edge + 1 when nothing does).
struct SentenceRow {
  QString caption;
  QRect label;
  QRect box;
  int visible_right = 0;
};

// `font` with the letter spacing (absolute, in pixels) that makes every row
// read right in the face the font resolves to: the words before the blanks
// end at least a pixel left of the box, the words after them start at least
// a pixel right of it and end where the label is still visible. Of the
// spacings that do that, it takes the middle of the range, on a quarter-pixel
// grid when the grid has a point inside the range. When no spacing serves at
// the font's own width, the face is condensed (QFont::setStretch) to the
// widest whole percentage at which one does, down to half width; beyond that
// the half-width font is returned with the spacing that comes closest. Only
// the stretches that the advances measured predict are loaded (see the
// README's "Fonts"). Without rows, `font` as it
// is. The result is kept for the same font and rows. Never throws.
[[nodiscard]] QFont SentenceFont(const QFont& font, std::span<const SentenceRow> rows) noexcept;

// `font` for a box of digits that takes the sentences' font of its row: its
// letter spacing raised, where it is less, to the least that keeps a pixel
// between the ink of any two digits as the painter draws them, wherever in a
// pixel the first one's pen stands (the digits are painted to find it, so
// hinting and the painter's placing of glyphs on whole or quarter pixels
// count), and where `digits` of the widest digit would not then fit a line
// `width` pixels wide with the cursor's pixel after them, condensed
// (QFont::setStretch) to the widest whole percentage at which they do, down
// to half width. Measured in the face the font resolves to, at a device pixel
// ratio of 1; the result is kept for the same arguments. Never throws.
[[nodiscard]] QFont DigitsFont(const QFont& font, int width, int digits) noexcept;

// Whether `caption` in `font` fits `box`: each line within its width,
// wrapped at blanks when `wrap` is set (a single line otherwise), and all the
// lines within its height. Never throws.
[[nodiscard]] bool CaptionFits(const QFont& font, const QString& caption, QSize box,
                               bool wrap) noexcept;

// `font` if the caption fits the box in it (see CaptionFits). Otherwise the
// font at the largest pixel size, down to half the font's, at which
// condensing it (QFont::setStretch, in whole percentages down to half width)
// makes the caption fit, condensed by the least percentage that does; sizes
// whose single line is taller than the box are passed over. If even half size
// at half width does not fit, that font is returned. A font without a pixel
// size is returned unchanged. The result is kept for the same font, caption,
// box and wrapping. Never throws.
[[nodiscard]] QFont FittedCaptionFont(const QFont& font, const QString& caption, QSize box,
                                      bool wrap) noexcept;

}  // namespace zoridozo

#include "ui/common/FontFit.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <limits>

namespace zoridozo {

namespace {

// Half width is as far as a face can be condensed and still be read.
constexpr int NarrowestStretch = 50;
constexpr int FullStretch = 100;
// The words keep a pixel of button face between them and the box's frame.
constexpr qreal Clearance = 1.0;
// Spacings on this grid keep a face's choice the same under the small
// differences between rasterisers' advances (hinted or not), so the same face
// lays out alike on every platform.
constexpr qreal Grid = 0.25;

QFont Spaced(QFont font, qreal spacing) {
  font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  return font;
}

// A text's advance as a function of the letter spacing: Qt adds the spacing
// once per glyph, so it is linear; both ends are measured rather than counted.
struct Advance {
  qreal at_zero = 0;
  qreal per_pixel = 0;
};

Advance Measure(const QFont& font, const QString& text) {
  const qreal zero = QFontMetricsF(Spaced(font, 0)).horizontalAdvance(text);
  const qreal one = QFontMetricsF(Spaced(font, 1)).horizontalAdvance(text);
  return {zero, one - zero};
}

// The spacings from `low` to `high`; empty when low > high.
struct Range {
  qreal low = -std::numeric_limits<qreal>::infinity();
  qreal high = std::numeric_limits<qreal>::infinity();

  // Keeps the spacings t with advance(t) <= bound (at_most) or >= bound.
  void Keep(Advance advance, qreal bound, bool at_most) {
    if (advance.per_pixel <= 0) {
      // No glyph to space: the bound holds for every spacing or for none.
      const bool holds = at_most ? advance.at_zero <= bound : advance.at_zero >= bound;
      if (!holds) {
        low = std::numeric_limits<qreal>::infinity();
      }
      return;
    }
    const qreal edge = (bound - advance.at_zero) / advance.per_pixel;
    at_most ? high = std::min(high, edge) : low = std::max(low, edge);
  }
};

// The caption up to its run of blanks, and up to the words after it.
struct Parts {
  QString before;
  QString through_blanks;
};

Parts Split(const QString& caption) {
  qsizetype best_start = caption.size();
  qsizetype best_length = 0;
  for (qsizetype at = 0; at < caption.size();) {
    if (caption[at] != QLatin1Char(' ')) {
      ++at;
      continue;
    }
    qsizetype end = at;
    while (end < caption.size() && caption[end] == QLatin1Char(' ')) {
      ++end;
    }
    if (end - at > best_length) {
      best_start = at;
      best_length = end - at;
    }
    at = end;
  }
  return {caption.left(best_start), caption.left(best_start + best_length)};
}

Range Spacings(const QFont& font, std::span<const SentenceRow> rows) {
  Range range;
  for (const SentenceRow& row : rows) {
    const qreal origin = row.label.x();
    const Parts parts = Split(row.caption);
    range.Keep(Measure(font, parts.before), row.box.x() - Clearance - origin, true);
    range.Keep(Measure(font, parts.through_blanks),
               row.box.x() + row.box.width() + Clearance - origin, false);
    range.Keep(Measure(font, row.caption), row.visible_right - origin, true);
  }
  return range;
}

// The same rules, on the spaced font's own metrics.
bool ReadsRight(const QFont& font, std::span<const SentenceRow> rows) {
  const QFontMetricsF metrics(font);
  return std::all_of(rows.begin(), rows.end(), [&](const SentenceRow& row) {
    const qreal origin = row.label.x();
    const Parts parts = Split(row.caption);
    return origin + metrics.horizontalAdvance(parts.before) <= row.box.x() - Clearance &&
           origin + metrics.horizontalAdvance(parts.through_blanks) >=
               row.box.x() + row.box.width() + Clearance &&
           origin + metrics.horizontalAdvance(row.caption) <= row.visible_right;
  });
}

QFont Stretched(const QFont& font, int stretch) {
  if (stretch == FullStretch) {
    return font;
  }
  QFont narrower = font;
  narrower.setStretch(stretch);
  return narrower;
}

}  // namespace

QFont SentenceFont(const QFont& font, std::span<const SentenceRow> rows) noexcept {
  if (rows.empty()) {
    return font;
  }
  qreal closest = 0;
  for (int stretch = FullStretch; stretch >= NarrowestStretch; --stretch) {
    const QFont face = Stretched(font, stretch);
    const Range range = Spacings(face, rows);
    const qreal middle = (range.low + range.high) / 2;
    closest = std::isfinite(middle) ? middle : 0;
    if (range.low > range.high) {
      continue;
    }
    const qreal on_grid = std::round(middle / Grid) * Grid;
    for (const qreal spacing : {on_grid, middle}) {
      if (spacing >= range.low && spacing <= range.high &&
          ReadsRight(Spaced(face, spacing), rows)) {
        return Spaced(face, spacing);
      }
    }
  }
  return Spaced(Stretched(font, NarrowestStretch), closest);
}

bool CaptionFits(const QFont& font, const QString& caption, QSize box, bool wrap) noexcept {
  // QLabel lays plain text out with these integer metrics.
  const QFontMetrics metrics(font);
  const int flags = wrap ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine);
  const QRect used =
      metrics.boundingRect(QRect(0, 0, box.width(), std::numeric_limits<int>::max() / 2),
                           Qt::AlignLeft | Qt::AlignTop | flags, caption);
  return used.width() <= box.width() && used.height() <= box.height();
}

QFont FittedCaptionFont(const QFont& font, const QString& caption, QSize box, bool wrap) noexcept {
  const int pixels = font.pixelSize();
  for (int size = pixels; size >= (pixels + 1) / 2; --size) {
    QFont sized = font;
    if (size != pixels) {
      sized.setPixelSize(size);
    }
    // Condensing cannot make a line less tall.
    if (size > (pixels + 1) / 2 && QFontMetrics(sized).height() > box.height()) {
      continue;
    }
    for (int stretch = FullStretch; stretch >= NarrowestStretch; --stretch) {
      const QFont face = Stretched(sized, stretch);
      if (CaptionFits(face, caption, box, wrap)) {
        return face;
      }
    }
    if (size == (pixels + 1) / 2) {
      return Stretched(sized, NarrowestStretch);
    }
  }
  return font;
}

}  // namespace zoridozo

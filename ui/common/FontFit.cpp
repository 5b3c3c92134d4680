#include "ui/common/FontFit.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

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

// What the fit measures of one row in one face: the advances of the words
// before the blanks, of the text through them and of the whole caption.
struct RowAdvances {
  Advance before;
  Advance through_blanks;
  Advance whole;
};

std::vector<RowAdvances> MeasureRows(const QFont& font, std::span<const SentenceRow> rows) {
  std::vector<RowAdvances> advances;
  advances.reserve(rows.size());
  for (const SentenceRow& row : rows) {
    const Parts parts = Split(row.caption);
    advances.push_back({Measure(font, parts.before), Measure(font, parts.through_blanks),
                        Measure(font, row.caption)});
  }
  return advances;
}

// The spacings that serve, from advances measured in one face and scaled
// horizontally by `scale`: condensing a face draws it narrower by that factor,
// while the letter spacing stays in pixels.
Range Spacings(std::span<const RowAdvances> advances, std::span<const SentenceRow> rows,
               qreal scale = 1) {
  Range range;
  const auto scaled = [scale](Advance advance) {
    return Advance{advance.at_zero * scale, advance.per_pixel};
  };
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const SentenceRow& row = rows[index];
    const qreal origin = row.label.x();
    range.Keep(scaled(advances[index].before), row.box.x() - Clearance - origin, true);
    range.Keep(scaled(advances[index].through_blanks),
               row.box.x() + row.box.width() + Clearance - origin, false);
    range.Keep(scaled(advances[index].whole), row.visible_right - origin, true);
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

// The font at one stretch, measured: the spaced font if a spacing serves
// there, and the middle of the range otherwise.
struct Trial {
  std::vector<RowAdvances> advances;
  std::optional<QFont> serving;
  qreal closest = 0;
};

Trial Try(const QFont& font, int stretch, std::span<const SentenceRow> rows) {
  const QFont face = Stretched(font, stretch);
  Trial trial{MeasureRows(face, rows), std::nullopt, 0};
  const Range range = Spacings(trial.advances, rows);
  const qreal middle = (range.low + range.high) / 2;
  trial.closest = std::isfinite(middle) ? middle : 0;
  if (range.low > range.high) {
    return trial;
  }
  const qreal on_grid = std::round(middle / Grid) * Grid;
  for (const qreal spacing : {on_grid, middle}) {
    if (spacing >= range.low && spacing <= range.high && ReadsRight(Spaced(face, spacing), rows)) {
      trial.serving = Spaced(face, spacing);
      break;
    }
  }
  return trial;
}

// The widest stretch below `measured_at` at which the advances measured
// there, scaled, leave a spacing that serves; 0 if none does down to half
// width.
int PredictedStretch(std::span<const RowAdvances> advances, int measured_at,
                     std::span<const SentenceRow> rows) {
  for (int stretch = measured_at - 1; stretch >= NarrowestStretch; --stretch) {
    const Range range = Spacings(advances, rows, qreal(stretch) / measured_at);
    if (range.low <= range.high) {
      return stretch;
    }
  }
  return 0;
}

QFont FitSentences(const QFont& font, std::span<const SentenceRow> rows) {
  Trial trial = Try(font, FullStretch, rows);
  if (trial.serving) {
    return *trial.serving;
  }
  // Every stretch is a face of its own, and loading one costs a fontconfig
  // match over every installed face (over a millisecond with thousands).
  // Condensing scales the advances, so the face measured predicts where a
  // spacing starts to serve: only the prediction and its wider neighbour are
  // loaded. Where the family has a condensed style of its own, the face
  // loaded is not a scaled copy; a miss is measured and predicted from anew.
  int failing = FullStretch;
  for (int stretch = PredictedStretch(trial.advances, failing, rows); stretch != 0;
       stretch = PredictedStretch(trial.advances, failing, rows)) {
    trial = Try(font, stretch, rows);
    if (!trial.serving) {
      failing = stretch;
      continue;
    }
    QFont widest = *trial.serving;
    for (int wider = stretch + 1; wider < failing; ++wider) {
      const Trial next = Try(font, wider, rows);
      if (!next.serving) {
        break;
      }
      widest = *next.serving;
    }
    return widest;
  }
  if (failing != NarrowestStretch) {
    trial = Try(font, NarrowestStretch, rows);
    if (trial.serving) {
      return *trial.serving;
    }
  }
  return Spaced(Stretched(font, NarrowestStretch), trial.closest);
}

// The key holds everything a fit reads, so that a window made anew reuses
// what its first making measured.
QString FitKey(const QFont& font, std::span<const SentenceRow> rows) {
  QString key = font.key();
  for (const SentenceRow& row : rows) {
    for (const int value : {row.label.x(), row.box.x(), row.box.width(), row.visible_right}) {
      key += QLatin1Char(',') + QString::number(value);
    }
    key += QLatin1Char('|') + row.caption;
  }
  return key;
}

// Fonts live in the GUI thread, and so do these.
QHash<QString, QFont>& FittedFonts() {
  static QHash<QString, QFont> fitted;
  return fitted;
}

// Qt places glyphs on a grid of 1/64 px (QFixed), and a letter spacing too.
constexpr int Phases = 64;

// A digit as the painter draws it: its advance in the layout, unspaced, and
// for a pen standing each of the 64 positions into a pixel, where its ink
// begins and ends, in pixels from the left edge of that pixel.
struct DigitInk {
  qreal advance = 0;
  std::array<qreal, Phases> left{};
  std::array<qreal, Phases> right{};
};

// The ten digits as drawn, and what predicts them at a narrower stretch.
struct DigitMetrics {
  std::vector<DigitInk> digits;
  qreal widest = 0;
  // The least sum of the bearings of two neighbouring digits' ink, drawn at
  // a whole pixel: condensing narrows these by its factor.
  qreal bearings = 0;
  // The least spacing, in QFont's steps, that keeps a pixel between them;
  // without ink, so little that any spacing does.
  int least_steps = std::numeric_limits<int>::min() / 4;
};

// The ink's edges in one cell of a painted image, from its columns' darkest
// pixels: from the first and last column with ink, each counted in as far as
// that pixel is covered, as an outline's edge crossing the column would
// cover it. Empty (left > right) where the cell holds no ink.
std::pair<qreal, qreal> InkEdges(std::span<const int> coverage) {
  qreal left = std::numeric_limits<qreal>::infinity();
  qreal right = -std::numeric_limits<qreal>::infinity();
  for (std::size_t x = 0; x < coverage.size(); ++x) {
    if (coverage[x] == 0) {
      continue;
    }
    const qreal share = coverage[x] / 255.0;
    left = std::min(left, qreal(x) + 1 - share);
    right = std::max(right, qreal(x) + share);
  }
  return {left, right};
}

// Whether `steps` (1/64 px) of spacing keep `Clearance` between the ink of
// any digit and that of any digit after it, wherever in a pixel the first
// one's pen stands.
bool KeepsApart(const DigitMetrics& metrics, const std::array<qreal, Phases>& least_left,
                int steps) {
  for (const DigitInk& digit : metrics.digits) {
    const int distance = int(std::lround(digit.advance * Phases)) + steps;
    for (int phase = 0; phase < Phases; ++phase) {
      if (!(digit.right[phase] > -std::numeric_limits<qreal>::infinity())) {
        continue;
      }
      const int next = phase + distance;
      const int pixel = next >= 0 ? next / Phases : -((Phases - 1 - next) / Phases);
      const qreal gap = pixel + least_left[next - pixel * Phases] - digit.right[phase];
      if (gap < Clearance - 1e-9) {
        return false;
      }
    }
  }
  return true;
}

// A glyph of a laid-out line: its face, its pen position and its outline.
struct Placed {
  QRawFont face;
  quint32 glyph = 0;
  qreal x = 0;
  QRectF outline;
};

// An image of glyphs painted one in a cell, a row of cells each glyph and a
// column each pen position; a cell holds the outline with two pixels to
// spare around it, which no rendering reaches beyond.
struct Cells {
  int width = 0;
  int pen = 0;  // from a cell's left edge to the whole pixel its pen stands in
  int band = 0;
  int baseline = 0;
  QImage image;
};

Cells PaintCells(std::span<const Placed> glyphs, std::span<const int> phases) {
  Cells cells;
  qreal left = 0;
  qreal right = 0;
  qreal top = 0;
  qreal bottom = 0;
  for (const Placed& glyph : glyphs) {
    left = std::min(left, glyph.outline.left());
    right = std::max(right, glyph.outline.right());
    top = std::min(top, glyph.outline.top());
    bottom = std::max(bottom, glyph.outline.bottom());
  }
  constexpr int Spare = 2;
  cells.pen = int(std::ceil(-left)) + Spare;
  cells.width = cells.pen + int(std::ceil(right)) + 1 + Spare;
  cells.baseline = int(std::ceil(-top)) + Spare;
  cells.band = cells.baseline + int(std::ceil(bottom)) + 1 + Spare;
  cells.image = QImage(cells.width * int(phases.size()), cells.band * int(glyphs.size()),
                       QImage::Format_RGB32);
  cells.image.fill(Qt::white);
  QPainter painter(&cells.image);
  painter.setPen(Qt::black);
  for (std::size_t row = 0; row < glyphs.size(); ++row) {
    QList<QPointF> positions;
    for (std::size_t column = 0; column < phases.size(); ++column) {
      positions << QPointF(cells.width * qreal(column) + cells.pen + qreal(phases[column]) / Phases,
                           cells.band * qreal(row) + cells.baseline);
    }
    QGlyphRun run;
    run.setRawFont(glyphs[row].face);
    run.setGlyphIndexes(QList<quint32>(positions.size(), glyphs[row].glyph));
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(), run);
  }
  return cells;
}

// Each column's darkest pixel in one row of cells, as ink from 0 to 255.
std::vector<int> ColumnInk(const Cells& cells, std::size_t row) {
  std::vector<int> coverage(std::size_t(cells.image.width()), 0);
  const int top = cells.band * int(row);
  for (int y = top; y < top + cells.band; ++y) {
    const auto* pixels = reinterpret_cast<const QRgb*>(cells.image.constScanLine(y));
    for (std::size_t x = 0; x < coverage.size(); ++x) {
      const QRgb pixel = pixels[x];
      coverage[x] =
          std::max(coverage[x], 255 - std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}));
    }
  }
  return coverage;
}

// Where one pen position is drawn exactly as the one before it: the painter
// keeps one rendering of a glyph for each of the positions into a pixel it
// draws at (one where it draws at whole pixels, four under FreeType's slight
// hinting) and picks it from the pen's position alone, so one glyph shows
// them for every glyph.
std::array<bool, Phases> SameAsBefore(const Placed& glyph) {
  std::array<int, Phases> phases{};
  std::iota(phases.begin(), phases.end(), 0);
  const Cells cells = PaintCells(std::span<const Placed>(&glyph, 1), phases);
  std::array<bool, Phases> same{};
  const auto bytes = std::size_t(cells.width) * sizeof(QRgb);
  for (int phase = 1; phase < Phases; ++phase) {
    same[phase] = true;
    for (int y = 0; y < cells.band && same[phase]; ++y) {
      const auto* pixels = reinterpret_cast<const QRgb*>(cells.image.constScanLine(y));
      same[phase] =
          std::memcmp(pixels + cells.width * phase, pixels + cells.width * (phase - 1), bytes) == 0;
    }
  }
  return same;
}

// The digits' ink as the painter draws it, rather than their outlines as
// designed, at every position into a pixel their pens can take. That shows
// what a face's rendering does to them: a hinted face drawn at whole pixels
// (FreeType with full hinting, GDI), where the painter moves each glyph left
// to the pixel its position falls in, so that a fractional spacing gains or
// loses up to a pixel between two digits; the quarter pixels FreeType places
// an unhinted face on; emboldening and condensing. The glyphs come from the
// font the text is laid out in, so that no other font is loaded.
DigitMetrics MeasureDigits(const QFont& font) {
  const QFont unspaced = Spaced(font, 0);
  QTextLayout layout(QStringLiteral("0123456789"), unspaced);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  std::vector<Placed> placed;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QRawFont face = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype at = 0; at < glyphs.size(); ++at) {
      placed.push_back(
          {face, glyphs[at], positions[at].x(), face.pathForGlyph(glyphs[at]).boundingRect()});
    }
  }
  std::sort(placed.begin(), placed.end(),
            [](const Placed& a, const Placed& b) { return a.x < b.x; });
  DigitMetrics metrics;
  const auto widest = std::max_element(
      placed.begin(), placed.end(),
      [](const auto& a, const auto& b) { return a.outline.width() < b.outline.width(); });
  if (widest == placed.end() || widest->outline.isEmpty()) {
    return metrics;  // no digit has ink: any spacing keeps them apart
  }

  // Each digit painted once at each distinct rendering, which stands for
  // the pen positions drawn alike after it.
  const std::array<bool, Phases> same = SameAsBefore(*widest);
  std::vector<int> distinct;
  for (int phase = 0; phase < Phases; ++phase) {
    if (!same[phase]) {
      distinct.push_back(phase);
    }
  }
  const Cells cells = PaintCells(placed, distinct);
  for (std::size_t row = 0; row < placed.size(); ++row) {
    const std::vector<int> coverage = ColumnInk(cells, row);
    DigitInk digit;
    const qreal next = row + 1 < placed.size() ? placed[row + 1].x : line.naturalTextWidth();
    digit.advance = next - placed[row].x;
    std::size_t rendering = 0;
    for (int phase = 0; phase < Phases; ++phase) {
      if (phase > 0 && !same[phase]) {
        ++rendering;
      }
      const auto [left, right] = InkEdges(std::span<const int>(coverage).subspan(
          rendering * std::size_t(cells.width), std::size_t(cells.width)));
      digit.left[phase] = left - cells.pen;
      digit.right[phase] = right - cells.pen;
    }
    metrics.widest = std::max(metrics.widest, digit.advance);
    metrics.digits.push_back(digit);
  }

  // Any digit may follow any other: the nearest left edge at each position.
  std::array<qreal, Phases> least_left{};
  least_left.fill(std::numeric_limits<qreal>::infinity());
  qreal least_right_bearing = std::numeric_limits<qreal>::infinity();
  for (const DigitInk& digit : metrics.digits) {
    for (int phase = 0; phase < Phases; ++phase) {
      least_left[phase] = std::min(least_left[phase], digit.left[phase]);
    }
    least_right_bearing = std::min(least_right_bearing, digit.advance - digit.right[0]);
  }
  metrics.bearings = least_left[0] + least_right_bearing;
  // From the spacing that would serve were the digits drawn as laid out, to
  // the least that serves wherever the pens stand.
  int steps = int(std::ceil((Clearance - metrics.bearings) * Phases - 1e-9));
  constexpr int Search = 4 * Phases;
  if (KeepsApart(metrics, least_left, steps)) {
    for (int tried = 0; tried < Search && KeepsApart(metrics, least_left, steps - 1); ++tried) {
      --steps;
    }
  } else {
    for (int tried = 0; tried < Search && !KeepsApart(metrics, least_left, steps); ++tried) {
      ++steps;
    }
  }
  metrics.least_steps = steps;
  return metrics;
}

}  // namespace

QFont SentenceFont(const QFont& font, std::span<const SentenceRow> rows) noexcept {
  if (rows.empty()) {
    return font;
  }
  const QString key = QStringLiteral("sentence|") + FitKey(font, rows);
  const auto found = FittedFonts().constFind(key);
  if (found != FittedFonts().cend()) {
    return *found;
  }
  const QFont fitted = FitSentences(font, rows);
  FittedFonts().insert(key, fitted);
  return fitted;
}

QFont DigitsFont(const QFont& font, int width, int digits) noexcept {
  const QString key = QStringLiteral("digits|%1|%2|%3").arg(font.key()).arg(width).arg(digits);
  const auto found = FittedFonts().constFind(key);
  if (found != FittedFonts().cend()) {
    return *found;
  }
  const int own_stretch = font.stretch() > 0 ? font.stretch() : FullStretch;
  const qreal current =
      font.letterSpacingType() == QFont::AbsoluteSpacing ? font.letterSpacing() : 0;
  // Measured at one stretch, and predicted at a narrower one from the
  // measured face scaled horizontally, as condensing draws it.
  const auto measure = [&](int stretch) {
    const QFont face = Stretched(font, stretch);
    return std::make_pair(face, MeasureDigits(face));
  };
  const auto spaced = [&](const DigitMetrics& metrics, qreal scale) {
    // Where measured (scale 1), the least spacing measured, in QFont's
    // 1/64 px; narrower, the same with the digits' bearings narrowed by the
    // scale, as condensing draws them, rounded up to a step.
    const qreal least =
        std::ceil((qreal(metrics.least_steps) + (1 - scale) * metrics.bearings * Phases) - 1e-9) /
        Phases;
    return std::max(current, least);
  };
  // The box shows its whole text when the text's width and the cursor's
  // pixel after it fit its line.
  const auto fits = [&](const DigitMetrics& metrics, qreal scale, qreal spacing) {
    return std::round(digits * (scale * metrics.widest + spacing)) + 1 <= width;
  };
  auto [face, metrics] = measure(own_stretch);
  qreal spacing = spaced(metrics, 1);
  int failing = own_stretch;
  while (!fits(metrics, 1, spacing) && failing > NarrowestStretch) {
    int predicted = NarrowestStretch;
    for (int stretch = failing - 1; stretch > NarrowestStretch; --stretch) {
      const qreal scale = qreal(stretch) / failing;
      if (fits(metrics, scale, spaced(metrics, scale))) {
        predicted = stretch;
        break;
      }
    }
    std::tie(face, metrics) = measure(predicted);
    spacing = spaced(metrics, 1);
    if (!fits(metrics, 1, spacing)) {
      failing = predicted;
      continue;
    }
    // The prediction fits: the widest stretch that does lies at or above it.
    for (int wider = predicted + 1; wider < failing; ++wider) {
      auto [wider_face, wider_metrics] = measure(wider);
      const qreal wider_spacing = spaced(wider_metrics, 1);
      if (!fits(wider_metrics, 1, wider_spacing)) {
        break;
      }
      face = wider_face;
      spacing = wider_spacing;
    }
    break;
  }
  const QFont fitted = Spaced(face, spacing);
  FittedFonts().insert(key, fitted);
  return fitted;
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

namespace {

// The widest stretch below `measured_at` at which the caption, laid out in
// the face measured there, fits a box widened as condensing would narrow the
// text; 0 if none does down to half width.
int PredictedStretch(const QFont& face, int measured_at, const QString& caption, QSize box,
                     bool wrap) {
  for (int stretch = measured_at - 1; stretch >= NarrowestStretch; --stretch) {
    const QSize widened(box.width() * measured_at / stretch, box.height());
    if (CaptionFits(face, caption, widened, wrap)) {
      return stretch;
    }
  }
  return 0;
}

// The least condensed `sized` in which the caption fits, if one at half
// width or wider does. As for the sentences, only predicted faces are loaded.
std::optional<QFont> Condensed(const QFont& sized, const QString& caption, QSize box, bool wrap) {
  if (CaptionFits(sized, caption, box, wrap)) {
    return sized;
  }
  int failing = FullStretch;
  for (int stretch = PredictedStretch(sized, failing, caption, box, wrap); stretch != 0;
       stretch = PredictedStretch(Stretched(sized, failing), failing, caption, box, wrap)) {
    if (!CaptionFits(Stretched(sized, stretch), caption, box, wrap)) {
      failing = stretch;
      continue;
    }
    int widest = stretch;
    while (widest + 1 < failing && CaptionFits(Stretched(sized, widest + 1), caption, box, wrap)) {
      ++widest;
    }
    return Stretched(sized, widest);
  }
  if (failing != NarrowestStretch &&
      CaptionFits(Stretched(sized, NarrowestStretch), caption, box, wrap)) {
    return Stretched(sized, NarrowestStretch);
  }
  return std::nullopt;
}

QFont FitCaption(const QFont& font, const QString& caption, QSize box, bool wrap) {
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
    if (const std::optional<QFont> fitting = Condensed(sized, caption, box, wrap)) {
      return *fitting;
    }
    if (size == (pixels + 1) / 2) {
      return Stretched(sized, NarrowestStretch);
    }
  }
  return font;
}

}  // namespace

QFont FittedCaptionFont(const QFont& font, const QString& caption, QSize box, bool wrap) noexcept {
  const QString key = QStringLiteral("caption|%1|%2|%3|%4|")
                          .arg(font.key())
                          .arg(box.width())
                          .arg(box.height())
                          .arg(int(wrap)) +
                      caption;
  const auto found = FittedFonts().constFind(key);
  if (found != FittedFonts().cend()) {
    return *found;
  }
  const QFont fitted = FitCaption(font, caption, box, wrap);
  FittedFonts().insert(key, fitted);
  return fitted;
}

}  // namespace zoridozo

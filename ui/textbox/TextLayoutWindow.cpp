#include "ui/textbox/TextLayoutWindow.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <algorithm>

namespace zoridozo {

namespace {

// The window is laid out again when the cursor comes this close to its edge.
constexpr int Slack = TextLayoutWindow::Units / 4;
// A grapheme is not split at a window edge unless it is longer than this.
constexpr int GraphemeReach = 64;

// Whether a window may start or end before `position`: not inside a
// surrogate pair, and not before a combining mark.
bool SplitsGrapheme(const QString& text, int position) {
  if (position <= 0 || position >= text.size()) {
    return false;
  }
  const QChar c = text.at(position);
  return c.isLowSurrogate() || c.isMark() || c.unicode() == 0x200D ||
         (c.unicode() >= 0xFE00 && c.unicode() <= 0xFE0F);
}

}  // namespace

void TextLayoutWindow::SetFont(const QFont& font) {
  font_ = font;
  dirty_ = true;
}

void TextLayoutWindow::TextReplaced(int position, int removed, int inserted) noexcept {
  if (anchor_ > position) {
    anchor_ = anchor_ >= position + removed ? anchor_ - removed + inserted : position;
  }
}

void TextLayoutWindow::ResetView() noexcept {
  anchor_valid_ = false;
  hscroll_ = 0;
  dirty_ = true;
}

int TextLayoutWindow::WindowPosition(int position) const noexcept {
  return std::clamp(position, start_, end_) - start_;
}

void TextLayoutWindow::Ensure(int line_width) {
  const int cursor = model_.Cursor();
  const int size = model_.Size();
  const bool comfortable = (start_ == 0 || cursor - start_ >= Slack) &&
                           (end_ == size || end_ - cursor >= Slack) && cursor >= start_ &&
                           cursor <= end_;
  if (dirty_ || revision_ != model_.Revision() || !comfortable) {
    LayOut(cursor, line_width);
  }
}

void TextLayoutWindow::LayOut(int around, int line_width) {
  const QString& text = model_.Text();
  const int size = model_.Size();
  const int cursor = model_.Cursor();
  int start = std::max(0, around - Units);
  int end = std::min(size, around + Units);
  for (int step = 0; step < GraphemeReach && SplitsGrapheme(text, start); ++step) {
    --start;
  }
  for (int step = 0; step < GraphemeReach && SplitsGrapheme(text, end); ++step) {
    ++end;
  }
  QString shown = text.mid(start, end - start);
  // The line edit measures its text as it is, before control characters are
  // shown as blanks, with its composition after it.
  const bool composing = model_.IsComposing() && cursor >= start && cursor <= end;
  const QFontMetrics metrics(font_);
  text_height_ =
      std::max(metrics.height(),
               metrics.boundingRect(composing ? shown + model_.Composition() : shown).height());
  for (QChar& c : shown) {
    if (ShownAsBlank(c)) {
      c = QLatin1Char(' ');
    }
  }
  start_ = start;
  end_ = end;
  dirty_ = false;
  revision_ = model_.Revision();

  layout_.setFont(font_);
  layout_.setText(shown);
  QTextOption option = layout_.textOption();
  option.setTextDirection(model_.Direction());
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout_.setTextOption(option);
  if (composing) {
    layout_.setPreeditArea(cursor - start, model_.Composition());
    QList<QTextLayout::FormatRange> formats = model_.CompositionFormats();
    for (QTextLayout::FormatRange& range : formats) {
      range.start -= start;
    }
    layout_.setFormats(formats);
  } else if (!layout_.preeditAreaText().isEmpty() || !layout_.formats().isEmpty()) {
    layout_.setPreeditArea(-1, QString());
    layout_.clearFormats();
  }
  layout_.beginLayout();
  QTextLine line = layout_.createLine();
  layout_.endLayout();
  ascent_ = qRound(line.ascent());
  if (anchor_valid_ && anchor_ >= start && anchor_ <= end) {
    hscroll_ = qRound(line.cursorToX(anchor_ - start) - anchor_offset_);
  } else if (anchor_valid_) {
    // The view lay far from the cursor: the cursor comes in at the edge it
    // scrolls in from, as on the whole line. Logically before the cursor is
    // visually left of it in a left-to-right text, right of it otherwise.
    const bool view_left = (anchor_ < cursor) == (model_.Direction() == Qt::LeftToRight);
    const int cursor_x = qRound(line.cursorToX(WindowPosition(cursor)));
    hscroll_ = view_left ? cursor_x - line_width + 1 : cursor_x;
  }
}

// A step from a position near the window's edge, or in a window laid out for
// an older text, lays out a window around that position first.
void TextLayoutWindow::EnsureAround(int position, int line_width) {
  if (position < start_ + Slack || position > end_ - Slack || dirty_ ||
      revision_ != model_.Revision()) {
    LayOut(position, line_width);
  }
}

int TextLayoutWindow::NextCursorPosition(int position, int line_width) {
  EnsureAround(position, line_width);
  return start_ + layout_.nextCursorPosition(WindowPosition(position));
}

int TextLayoutWindow::PreviousCursorPosition(int position, int line_width) {
  EnsureAround(position, line_width);
  return start_ + layout_.previousCursorPosition(WindowPosition(position));
}

int TextLayoutWindow::CursorLinePosition() const noexcept {
  const int composed = model_.CompositionCursor() != -1 ? model_.CompositionCursor() : 0;
  return WindowPosition(model_.Cursor()) + composed;
}

int TextLayoutWindow::CursorX(int line_width) {
  Ensure(line_width);
  return qRound(Line().cursorToX(CursorLinePosition()));
}

int TextLayoutWindow::LinePositionAt(int x, int line_width) {
  Ensure(line_width);
  return start_ + Line().xToCursor(x + hscroll_, QTextLine::CursorBetweenCharacters);
}

int TextLayoutWindow::PositionAt(int x, int line_width) {
  return TextPosition(LinePositionAt(x, line_width));
}

int TextLayoutWindow::CharacterAt(int x, int line_width) {
  // Between characters the nearest boundary would answer the next character
  // from the middle of one on; a pixel belongs to the character its centre
  // lies on. The glyph extents the rectangles come from and the line's own
  // hit test may round a pixel apart (the trailing letter spacing of the
  // last character lies past the line's width), so the answer is the
  // character beside the hit whose rectangle holds the pixel.
  Ensure(line_width);
  const int column = x + hscroll_;
  const int on = Line().xToCursor(column + 0.5, QTextLine::CursorOnCharacter);
  for (const int candidate : {on, on - 1, on + 1}) {
    const auto span = LineSpan(candidate);
    if (span && column >= span->first && column < span->second) {
      return TextPosition(start_ + candidate);
    }
  }
  return TextPosition(start_ + on);
}

int TextLayoutWindow::TextPosition(int at) const noexcept {
  // The laid-out line holds the composition at the cursor: a position on it
  // is the cursor's, one after it lies that much further along the line than
  // in the text.
  const int cursor = model_.Cursor();
  const auto composed = static_cast<int>(model_.Composition().size());
  if (at <= cursor) {
    return at;
  }
  return at <= cursor + composed ? cursor : at - composed;
}

std::optional<std::pair<int, int>> TextLayoutWindow::CharacterSpan(int position, int line_width) {
  Ensure(line_width);
  if (position < start_ || position >= end_) {
    return std::nullopt;
  }
  return LineSpan(position - start_);
}

std::optional<std::pair<int, int>> TextLayoutWindow::LineSpan(int at) const {
  if (at < 0 || at >= end_ - start_) {
    return std::nullopt;
  }
  // The glyph runs' extents, not the cursor's places either side: where the
  // direction changes, the cursor between two characters stands at the edge
  // of the run of the line's direction, away from one of them.
  const QTextLine line = Line();
  qreal left = 0;
  qreal right = 0;
  bool found = false;
  for (const QGlyphRun& run : line.glyphRuns(at, 1)) {
    const QRectF extent = run.boundingRect();
    left = found ? std::min(left, extent.left()) : extent.left();
    right = found ? std::max(right, extent.right()) : extent.right();
    found = true;
  }
  if (!found) {
    const qreal x1 = line.cursorToX(at);
    const qreal x2 = line.cursorToX(at + 1);
    left = std::min(x1, x2);
    right = std::max(x1, x2);
  }
  return std::pair{qRound(left), qRound(right)};
}

void TextLayoutWindow::Scroll(int line_width, Qt::Alignment alignment) {
  Ensure(line_width);
  const QTextLine line = Line();
  const int cursor_x = CursorX(line_width);
  const int size = model_.Size();
  const bool whole = start_ == 0 && end_ == size;
  const bool at_end = end_ == size;
  const int width_used = qRound(line.naturalTextWidth()) + 1;
  if (whole && width_used <= line_width) {
    hscroll_ = (alignment & Qt::AlignRight) != 0 ? width_used - line_width + 1 : 0;
  } else if (cursor_x - hscroll_ >= line_width) {
    hscroll_ = cursor_x - line_width + 1;
  } else if (cursor_x - hscroll_ < 0 && (!at_end || hscroll_ < width_used)) {
    hscroll_ = cursor_x;
  } else if (at_end && width_used - hscroll_ < line_width) {
    hscroll_ = width_used - line_width + 1;
  } else if (start_ == 0) {
    hscroll_ = qMax(0, hscroll_);
  }
  anchor_ = start_ + line.xToCursor(hscroll_);
  anchor_offset_ = line.cursorToX(anchor_ - start_) - hscroll_;
  anchor_valid_ = true;
}

}  // namespace zoridozo

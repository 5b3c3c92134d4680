#pragma once

#include <QFont>
#include <QTextLayout>
#include <optional>
#include <utility>

#include "ui/textbox/TextBoxModel.h"

namespace zoridozo {

// The part of a text box's text that is laid out: a window of at most Units
// UTF-16 units either side of the cursor (never splitting a surrogate pair or
// a combining sequence), with the composition in it, and the view's
// horizontal scroll.
//
// It is laid out again when the model's revision changes, when the font
// changes or when the cursor nears the window's edge, so that a key, a paste
// or a paint costs the same with a megabyte of text as with two characters.
// Positions it takes and gives are text positions except where it says "line
// position": a position in the laid-out line, which holds the composition at
// the cursor. x is in line coordinates, from the view's left edge.
class TextLayoutWindow {
 public:
  static constexpr int Units = 2048;

  explicit TextLayoutWindow(const TextBoxModel& model) : model_(model) {
    layout_.setCacheEnabled(true);
  }

  void SetFont(const QFont& font);
  // The text was replaced: the view's anchor follows the edit.
  void TextReplaced(int position, int removed, int inserted) noexcept;
  // A new text: the view starts at its left edge.
  void ResetView() noexcept;

  // Lays out again if needed for the cursor; `line_width` is the view's.
  void Ensure(int line_width);
  [[nodiscard]] const QTextLayout& Layout() const noexcept { return layout_; }
  [[nodiscard]] QTextLine Line() const { return layout_.lineAt(0); }
  [[nodiscard]] int Start() const noexcept { return start_; }
  [[nodiscard]] int End() const noexcept { return end_; }
  [[nodiscard]] int Ascent() const noexcept { return ascent_; }
  // The height a line edit centres its line on: that of the ink of its text
  // and composition (QFontMetrics::boundingRect(), which a fallback face's
  // taller glyphs or stacked marks make taller), never less than the font's
  // height. Measured on the laid-out window, so it is the line edit's exactly
  // whenever the window holds the whole text, as it does for any text of up
  // to Units units; further along a longer text it follows what is laid out.
  [[nodiscard]] int TextHeight() const noexcept { return text_height_; }
  [[nodiscard]] int HorizontalScroll() const noexcept { return hscroll_; }
  // A text position in the laid-out window, clamped to it.
  [[nodiscard]] int WindowPosition(int position) const noexcept;
  // Where the cursor is in the laid-out line: with the input method's cursor
  // in the composition.
  [[nodiscard]] int CursorLinePosition() const noexcept;

  // The grapheme steps, as the laid-out line takes them.
  [[nodiscard]] int NextCursorPosition(int position, int line_width);
  [[nodiscard]] int PreviousCursorPosition(int position, int line_width);
  // Where the cursor is drawn, with the input method's cursor in the
  // composition, in line coordinates before the scroll.
  [[nodiscard]] int CursorX(int line_width);
  // The line position at a view x.
  [[nodiscard]] int LinePositionAt(int x, int line_width);
  // The text position at a view x: a line position on the composition is the
  // cursor's.
  [[nodiscard]] int PositionAt(int x, int line_width);
  // The text position of the character under the pixel column at a view x:
  // the one whose extent holds the column's centre (the size of the window's
  // text past its end, as the cursor's place there), the cursor's on the
  // composition.
  [[nodiscard]] int CharacterAt(int x, int line_width);
  // The left and right of the character at `position`, before the scroll;
  // empty outside the window.
  [[nodiscard]] std::optional<std::pair<int, int>> CharacterSpan(int position, int line_width);

  // Scrolls so that the cursor is in view, as a line edit scrolls when it
  // paints; `alignment` is the visual alignment of the text.
  void Scroll(int line_width, Qt::Alignment alignment);

 private:
  void LayOut(int around, int line_width);
  void EnsureAround(int position, int line_width);
  // The left and right of the character at a position of the laid-out
  // window, before the scroll; empty outside it.
  [[nodiscard]] std::optional<std::pair<int, int>> LineSpan(int at) const;
  // From a position in the laid-out line to one in the text.
  [[nodiscard]] int TextPosition(int at) const noexcept;

  const TextBoxModel& model_;
  QTextLayout layout_;
  QFont font_;
  bool dirty_ = true;
  unsigned revision_ = 0;
  int start_ = 0;
  int end_ = 0;
  int ascent_ = 0;
  int text_height_ = 0;
  int hscroll_ = 0;  // from the window's left edge
  // The view survives laying out a new window through the text position at
  // its left edge and that position's distance from the edge.
  int anchor_ = 0;
  qreal anchor_offset_ = 0;
  bool anchor_valid_ = false;
};

}  // namespace zoridozo

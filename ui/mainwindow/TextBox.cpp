/*
 * Edits one line of text while shaping just a stretch of it around the cursor. Positions are
 * UTF-16 units of the whole text; Local() turns them into positions in the laid-out window. Keys,
 * mouse and input methods end in primitives that change the text through ReplaceText(), note the
 * step in history_ and set dirty flags, which FinishChange() turns into signals and accessibility
 * events. Painting runs UpdateScroll() first, which lays out when needed and sets the scroll
 * offsets that hit tests and rectangles rely on. A composition lives in the layout at the cursor,
 * not in the text.
 */
#include "ui/mainwindow/TextBox.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTimerEvent>
#include <algorithm>
#include <functional>
#include <limits>

#include "ui/mainwindow/TextBoxAccessible.h"

namespace zoridozo {

namespace {

// The line edit's own margins around its text line.
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 1;
// The window is laid out again when the cursor comes this close to its edge.
constexpr int WindowSlack = TextBox::WindowUnits / 4;
// A grapheme is not split at a window edge unless it is longer than this.
constexpr int GraphemeReach = 64;
// What input methods and screen readers get around the cursor.
constexpr int SurroundingUnits = 1024;

// Characters a font may have no glyph for are shown as blanks.
bool ShownAsBlank(QChar c) noexcept {
  const char16_t u = c.unicode();
  // Tab (0x09) passes through to the layout, while a line feed or another unit below U+0020 counts
  // as a blank.
  return (u < 0x20 && u != 0x09) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
         c == QChar::ObjectReplacementCharacter;
}

// The word moves treat a run of these as a stop of its own. The underscore is not among them, so
// a_b is passed in one move while a-b takes three.
bool WordSeparator(QChar c) noexcept {
  switch (c.unicode()) {
    case u'.':
    case u',':
    case u'?':
    case u'!':
    case u'@':
    case u'#':
    case u'$':
    case u':':
    case u';':
    case u'-':
    case u'<':
    case u'>':
    case u'[':
    case u']':
    case u'(':
    case u')':
    case u'{':
    case u'}':
    case u'=':
    case u'/':
    case u'+':
    case u'%':
    case u'&':
    case u'^':
    case u'*':
    case u'\'':
    case u'"':
    case u'`':
    case u'~':
    case u'|':
    case u'\\':
      return true;
    default:
      return false;
  }
}

bool Blank(QChar c) noexcept {
  return c.isSpace() || ShownAsBlank(c);
}

// Whether a window may start or end before `position`: not inside a
// surrogate pair, and not before a combining mark.
bool SplitsGrapheme(const QString& text, int position) {
  if (position <= 0 || position >= text.size()) {
    return false;
  }
  const QChar c = text.at(position);
  // U+200D joins the characters around it and U+FE00 to U+FE0F select a variant of the one before,
  // so a window that began with one would shape it without its base.
  return c.isLowSurrogate() || c.isMark() || c.unicode() == 0x200D ||
         (c.unicode() >= 0xFE00 && c.unicode() <= 0xFE0F);
}

// Gives the bidirectional class of the character at `i`. For a surrogate pair it also moves `i` on
// to the low half, so that the caller's own ++i lands on the next character; a lone surrogate is
// classified as it stands.
QChar::Direction Direction(const QString& text, qsizetype& i) {
  const QChar c = text.at(i);
  if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
    const char32_t code = QChar::surrogateToUcs4(c, text.at(i + 1));
    ++i;
    return QChar::direction(code);
  }
  return c.direction();
}

// Whether the platform's keys are Windows' (where an arrow moves from the
// cursor even with a selection): the X11, KDE, Gnome and Mac schemes bind
// Ctrl+K to delete the end of the line, the Windows scheme binds nothing.
bool WindowsKeys() {
  // Asked once, at the first call, and kept for the life of the process.
  static const bool windows = QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).isEmpty();
  return windows;
}

// A menu shows what follows the tab in an action's text in its shortcut column, as in "&Undo",
// tab, "Ctrl+Z". A key the platform does not bind leaves the bare label, without a tab.
QString ActionText(const char* text, QKeySequence::StandardKey key) {
  const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
  return shortcut.isEmpty() ? QString::fromLatin1(text)
                            : QString::fromLatin1(text) + QLatin1Char('\t') + shortcut;
}

void SetActionIcon(QAction* action, const QString& name) {
  const QIcon icon = QIcon::fromTheme(name);
  // A theme without the icon yields a null one; the action then keeps no icon at all.
  if (!icon.isNull()) {
    action->setIcon(icon);
  }
}

}  // namespace

// The text as the undo history edits it.
class TextBox::Buffer final : public EditHistory::Text {
 public:
  // Undo and redo edit through ReplaceText() rather than InternalInsert() or InternalDelete(), so
  // that replaying a step keeps the direction, the view anchor and screen readers up to date
  // without recording a new step.
  explicit Buffer(TextBox& box) : box_(box) {}
  void InsertText(int position, const QString& text) override {
    box_.ReplaceText(position, 0, text);
  }
  QString RemoveText(int position, int length) override {
    return box_.ReplaceText(position, length, QString());
  }

 private:
  TextBox& box_;
};

TextBox::TextBox(QWidget* parent) : QWidget(parent) {
  InstallTextBoxAccessibility();
  // What a line edit sets on itself.
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
  setBackgroundRole(QPalette::Base);
  // Qt may merge repeats of a held key into one event whose text has several characters;
  // keyPressEvent inserts the whole of event->text(), not just its first character.
  setAttribute(Qt::WA_KeyCompression);
  // Move events also arrive with no button down, which is why mouseMoveEvent checks the buttons
  // before it selects.
  setMouseTracking(true);
  setAcceptDrops(true);
  setAttribute(Qt::WA_MacShowFocusRect);
  setCursor(Qt::IBeamCursor);
  setInputMethodHints(Qt::ImhNone);
  // Keeps the shaped glyphs after endLayout(), as one layout serves many cursor, hit-test and
  // paint queries.
  layout_.setCacheEnabled(true);
}

TextBox::~TextBox() = default;

// Painting, the size hints and the contents rectangle all take their frame from this one option,
// so the text is clipped and measured for the same frame that is drawn.
void TextBox::InitStyleOption(QStyleOptionFrame& option) const {
  option.initFrom(this);
  option.rect = contentsRect();
  option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  option.features = QStyleOptionFrame::None;
}

QRect TextBox::ContentsRect() const {
  QStyleOptionFrame option;
  InitStyleOption(option);
  return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

// Room for 17 letters x and one line. The height adds the larger of both vertical margins and the
// font's leading: a font 16 high without leading gives 18, to which the style adds its frame.
// Polishing first makes sure the font is the one the style has settled on.
QSize TextBox::sizeHint() const {
  ensurePolished();
  const QFontMetrics fm(font());
  const int height = fm.height() + qMax(2 * VerticalMargin, fm.leading());
  const int width = fm.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * HorizontalMargin;
  QStyleOptionFrame option;
  InitStyleOption(option);
  return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

// As sizeHint(), but with room for just the font's widest character.
QSize TextBox::minimumSizeHint() const {
  ensurePolished();
  const QFontMetrics fm = fontMetrics();
  const int height = fm.height() + qMax(2 * VerticalMargin, fm.leading());
  const int width = fm.maxWidth();
  QStyleOptionFrame option;
  InitStyleOption(option);
  return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

// The layout window

int TextBox::Local(int position) const noexcept {
  // A position outside the window lands on its nearer edge: with a window from 1000 to 3000, 500
  // gives 0 and 5000 gives 2000. A caller that must tell an edge from a position beyond it has to
  // compare with the window itself, as CharacterRectangle() does.
  return std::clamp(position, window_start_, window_end_) - window_start_;
}

// Keeps the present layout while the cursor is at least WindowSlack from both window edges. An
// edge that is also an end of the text needs no slack, as nothing lies beyond it. Moving the
// cursor inside that range therefore shapes nothing again.
void TextBox::EnsureLayout() {
  const auto size = static_cast<int>(text_.size());
  const bool comfortable = (window_start_ == 0 || cursor_ - window_start_ >= WindowSlack) &&
                           (window_end_ == size || window_end_ - cursor_ >= WindowSlack) &&
                           cursor_ >= window_start_ && cursor_ <= window_end_;
  if (layout_dirty_ || !comfortable) {
    Layout(cursor_);
  }
}

// Lays out up to WindowUnits on each side of `around`, which need not be the cursor, and corrects
// hscroll_ so that the view does not jump. Both edges are first moved outwards off the middle of a
// grapheme; SplitsGrapheme() is false at 0 and at the text's end, so they cannot leave the text.
void TextBox::Layout(int around) {
  const auto size = static_cast<int>(text_.size());
  int start = std::max(0, around - WindowUnits);
  int end = std::min(size, around + WindowUnits);
  for (int step = 0; step < GraphemeReach && SplitsGrapheme(text_, start); ++step) {
    --start;
  }
  for (int step = 0; step < GraphemeReach && SplitsGrapheme(text_, end); ++step) {
    ++end;
  }
  QString shown = text_.mid(start, end - start);
  // One unit is swapped for one unit, so positions in the shown copy still match those in text_,
  // which keeps the real characters.
  for (QChar& c : shown) {
    if (ShownAsBlank(c)) {
      c = QLatin1Char(' ');
    }
  }
  window_start_ = start;
  window_end_ = end;
  layout_dirty_ = false;

  layout_.setFont(font());
  layout_.setText(shown);
  QTextOption option = layout_.textOption();
  option.setTextDirection(direction_);
  // Counts blanks at the end of the line in its natural width; without it UpdateScroll() would
  // take a text ending in blanks for narrower than it is.
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout_.setTextOption(option);
  if (!preedit_.isEmpty() && cursor_ >= start && cursor_ <= end) {
    layout_.setPreeditArea(cursor_ - start, preedit_);
    QList<QTextLayout::FormatRange> formats = preedit_formats_;
    for (QTextLayout::FormatRange& range : formats) {
      // The stored formats start at positions in the whole text, while the layout counts from the
      // start of its window.
      range.start -= start;
    }
    layout_.setFormats(formats);
  } else if (!layout_.preeditAreaText().isEmpty() || !layout_.formats().isEmpty()) {
    // Position -1 with an empty string takes the old composition out; otherwise it would stay in
    // the layout after it has ended.
    layout_.setPreeditArea(-1, QString());
    layout_.clearFormats();
  }
  layout_.beginLayout();
  // No width is set on the line, so this one line takes in the whole window without a break. The
  // other methods rely on that when they use lineAt(0).
  QTextLine line = layout_.createLine();
  layout_.endLayout();
  ascent_ = qRound(line.ascent());
  if (anchor_valid_ && anchor_ >= start && anchor_ <= end) {
    // x counts from the window's start, so a new window gives the same character another x. The
    // anchor keeps its distance from the view's left edge: seen at 5003 with a scroll of 5000 its
    // offset is 3, and if it now lies at 1203 the scroll becomes 1200.
    hscroll_ = qRound(line.cursorToX(anchor_ - start) - anchor_offset_);
  } else if (anchor_valid_) {
    // The view lay far from the cursor: the cursor comes in at the edge it
    // scrolls in from, as on the whole line. Logically before the cursor is
    // visually left of it in a left-to-right text, right of it otherwise.
    const bool view_left = (anchor_ < cursor_) == (direction_ == Qt::LeftToRight);
    const int cix = qRound(line.cursorToX(Local(cursor_)));
    const int line_width = ContentsRect().width() - 2 * HorizontalMargin;
    hscroll_ = view_left ? cix - line_width + 1 : cix;
  }
}

// The result counts from the start of the window, before scrolling; a position outside the window
// gives the x of its edge.
qreal TextBox::CursorToX(int position) {
  EnsureLayout();
  return layout_.lineAt(0).cursorToX(Local(position));
}

// Steps over a whole character as the layout sees it: from 5, before a surrogate pair, it gives 7.
// Near a window edge it lays out around `position` first, since the layout cannot see past its
// edge. The window may then no longer suit the cursor, which the next EnsureLayout() puts right.
// At the end of the text the position stays as it is.
int TextBox::NextCursorPosition(int position) {
  if (position < window_start_ + WindowSlack || position > window_end_ - WindowSlack ||
      layout_dirty_) {
    Layout(position);
  }
  return window_start_ + layout_.nextCursorPosition(Local(position));
}

// The mirror of NextCursorPosition(), with the same new layout near an edge; position 0 stays 0.
int TextBox::PreviousCursorPosition(int position) {
  if (position < window_start_ + WindowSlack || position > window_end_ - WindowSlack ||
      layout_dirty_) {
    Layout(position);
  }
  return window_start_ + layout_.previousCursorPosition(Local(position));
}

// Word moves follow the text's blanks and punctuation, as the line edit's
// layout does, on the text itself: a word may be longer than any window.
int TextBox::NextWord(int position) const noexcept {
  // Passes one run of punctuation or one run of word characters, then the blanks after it. In "ab,
  // cd" the stops from 0 are 2, 4 and 6. At the end of the text it returns the position unchanged.
  const auto size = static_cast<int>(text_.size());
  int p = position;
  if (p < size && WordSeparator(text_.at(p))) {
    ++p;
    while (p < size && WordSeparator(text_.at(p))) {
      ++p;
    }
  } else {
    while (p < size && !Blank(text_.at(p)) && !WordSeparator(text_.at(p))) {
      ++p;
    }
  }
  while (p < size && Blank(text_.at(p))) {
    ++p;
  }
  return p;
}

// Passes the blanks before the position first, then one run of punctuation or word characters, so
// it stops at the start of a run: in "ab, cd" from 6 at 4, 2 and 0.
int TextBox::PreviousWord(int position) const noexcept {
  int p = position;
  while (p > 0 && Blank(text_.at(p - 1))) {
    --p;
  }
  if (p > 0 && WordSeparator(text_.at(p - 1))) {
    while (p > 0 && WordSeparator(text_.at(p - 1))) {
      --p;
    }
  } else {
    while (p > 0 && !Blank(text_.at(p - 1)) && !WordSeparator(text_.at(p - 1))) {
      --p;
    }
  }
  return p;
}

// Settles where the line is drawn. It scrolls no further than is needed to show the cursor, and
// then records the anchor from which Layout() can restore the view. ControlRect() and
// LinePositionAt() use the offsets as they were left here, together with any correction Layout()
// made since.
void TextBox::UpdateScroll() {
  EnsureLayout();
  const QRect r = ContentsRect();
  const QFontMetrics fm = fontMetrics();
  const Qt::Alignment va = QStyle::visualAlignment(direction_, Qt::AlignLeft | Qt::AlignVCenter);
  // Centres the font's height, an odd pixel going above: a rectangle at y 3 and 21 high with a
  // font 16 high gives 3 + 6 / 2 = 6.
  vscroll_ = r.y() + (r.height() - fm.height() + 1) / 2;
  const int line_width = r.width() - 2 * HorizontalMargin;
  const QTextLine line = layout_.lineAt(0);
  const int preedit = preedit_cursor_ != -1 ? preedit_cursor_ : 0;
  // While composing, the cursor to keep in view is the one inside the composition, which the
  // layout holds right after the text cursor.
  const int cix = qRound(line.cursorToX(Local(cursor_) + preedit));
  const auto size = static_cast<int>(text_.size());
  // The line's width is the text's width just when the window holds the whole text. Otherwise its
  // ends may be mere window edges, beyond which more text follows.
  const bool whole = window_start_ == 0 && window_end_ == size;
  const bool at_end = window_end_ == size;
  const int width_used = qRound(line.naturalTextWidth()) + 1;
  if (whole && width_used <= line_width) {
    // A text that fits starts at the left, or ends at the right if it runs right to left. The
    // scroll is then negative and pushes the line over: 50 used of 200 gives -149.
    hscroll_ = (va & Qt::AlignRight) != 0 ? width_used - line_width + 1 : 0;
  } else if (cix - hscroll_ >= line_width) {
    // The cursor is past the right edge: scroll until it is in the last column.
    hscroll_ = cix - line_width + 1;
  } else if (cix - hscroll_ < 0 && (!at_end || hscroll_ < width_used)) {
    // The cursor is past the left edge and becomes the first column. If the text has shrunk to end
    // before the view, this case is passed over, and the next one brings the end of the text to
    // the right edge instead.
    hscroll_ = cix;
  } else if (at_end && width_used - hscroll_ < line_width) {
    // The text ends short of the right edge, as after a deletion, so it is drawn back to fill the
    // room. This needs the window to reach the end of the text.
    hscroll_ = width_used - line_width + 1;
  } else if (window_start_ == 0) {
    // The text starts at 0 here, so a negative scroll would leave a gap before it.
    hscroll_ = qMax(0, hscroll_);
  }
  // Remembers the character at the left edge and how far it lies from that edge, for the next
  // Layout().
  anchor_ = window_start_ + line.xToCursor(hscroll_);
  anchor_offset_ = line.cursorToX(anchor_ - window_start_) - hscroll_;
  anchor_valid_ = true;
}

QRect TextBox::ControlRect(const QRect& rect) {
  const QRect cr = ContentsRect();
  const int cix = cr.x() - hscroll_ + HorizontalMargin;
  // From line coordinates to widget coordinates. A fallback font can give the line a greater
  // ascent than the box's own font; taking off the difference keeps the baseline where the box's
  // font has it.
  return rect.translated(QPoint(cix, vscroll_ - ascent_ + fontMetrics().ascent()));
}

QRect TextBox::CursorRectangle() {
  EnsureLayout();
  const QTextLine line = layout_.lineAt(0);
  const int preedit = preedit_cursor_ != -1 ? preedit_cursor_ : 0;
  const int cix = qRound(line.cursorToX(Local(cursor_) + preedit));
  QStyleOptionFrame option;
  InitStyleOption(option);
  const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, this);
  const int height = qRound(line.height()) + 1;
  // Wider than the cursor itself, so that a repaint also covers what is drawn close by: a cursor
  // one pixel wide at 100 gives the ten pixels from 95 to 104.
  return ControlRect(QRect(cix - 5, 0, width + 9, height));
}

// The place of the unit at `position`, or an empty rectangle if the window does not hold it, which
// includes the position after the last character.
QRect TextBox::CharacterRectangle(int position) {
  EnsureLayout();
  if (position < window_start_ || position >= window_end_) {
    return {};
  }
  const QTextLine line = layout_.lineAt(0);
  const qreal x1 = line.cursorToX(position - window_start_);
  const qreal x2 = line.cursorToX(position - window_start_ + 1);
  // In right-to-left text the next position lies to the left, so the two are put in order. A unit
  // without a width of its own, such as the second half of a pair, still gets one pixel.
  const int left = qRound(std::min(x1, x2));
  const int right = qRound(std::max(x1, x2));
  return ControlRect(QRect(left, 0, std::max(1, right - left), qRound(line.height())));
}

// Undoes the shift ControlRect() makes. The result still counts the units of a composition;
// XToPosition() takes them out.
int TextBox::LinePositionAt(int x) {
  EnsureLayout();
  const QRect cr = ContentsRect();
  const int local = x - (cr.x() - hscroll_ + HorizontalMargin);
  return window_start_ + layout_.lineAt(0).xToCursor(local, QTextLine::CursorBetweenCharacters);
}

int TextBox::XToPosition(int x) {
  // The laid-out line holds the composition at the cursor: a position on it
  // is the cursor's, one after it lies that much further along the line than
  // in the text.
  const int at = LinePositionAt(x);
  const auto composed = static_cast<int>(preedit_.size());
  if (at <= cursor_) {
    return at;
  }
  // With the cursor at 5 and three composed units, the line positions 5 to 8 give 5, and 9 gives
  // 6.
  return at <= cursor_ + composed ? cursor_ : at - composed;
}

// Returns true if the event lies on the composition, both its ends included, and the caller should
// then leave it alone. On release the input method is also told which composed unit was clicked.
bool TextBox::MouseOnComposition(QMouseEvent* event) {
  if (preedit_.isEmpty()) {
    return false;
  }
  const int at = LinePositionAt(event->position().toPoint().x()) - cursor_;
  if (at < 0 || at > preedit_.size()) {
    return false;
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    QGuiApplication::inputMethod()->invokeAction(QInputMethod::Click, at);
  }
  return true;
}

int TextBox::PositionAt(int x) {
  return XToPosition(x);
}

// Finds the character, word or other unit around a position, `kind` being a
// QTextBoundaryFinder::BoundaryType. In "ab cd" position 1 with words gives 0 and 2. It looks no
// further than SurroundingUnits each way, so a longer unit comes back cut there, and at the end of
// the text the range is empty.
std::pair<int, int> TextBox::BoundaryAround(int position, int kind) const {
  const auto size = static_cast<int>(text_.size());
  position = std::clamp(position, 0, size);
  const int from = std::max(0, position - SurroundingUnits);
  const int to = std::min(size, position + SurroundingUnits);
  const QString part = text_.mid(from, to - from);
  QTextBoundaryFinder finder(static_cast<QTextBoundaryFinder::BoundaryType>(kind), part);
  finder.setPosition(position - from);
  int start = position - from;
  if (!finder.isAtBoundary()) {
    start = static_cast<int>(finder.toPreviousBoundary());
  }
  // The search for the end begins at the start just found. The finder answers -1 when there is no
  // further boundary, which is then replaced by the start or the end of the part.
  finder.setPosition(start < 0 ? 0 : start);
  int end = static_cast<int>(finder.toNextBoundary());
  if (start < 0) {
    start = 0;
  }
  if (end < 0) {
    end = static_cast<int>(part.size());
  }
  return {from + start, from + end};
}

// State

bool TextBox::HasSelectedText() const noexcept {
  return !text_.isEmpty() && selection_end_ > selection_start_;
}

QString TextBox::SelectedText() const {
  return HasSelectedText() ? text_.mid(selection_start_, selection_end_ - selection_start_)
                           : QString();
}

// Without a selection both ends read -1, since the stored 0 could also be a real start.
int TextBox::SelectionStart() const noexcept {
  return HasSelectedText() ? selection_start_ : -1;
}

int TextBox::SelectionEnd() const noexcept {
  return HasSelectedText() ? selection_end_ : -1;
}

// Sets selection_dirty_ if something was selected but tells nobody. The caller has to follow with
// FinishChange() or handle the flag itself, as MoveCursor() does.
void TextBox::InternalDeselect() noexcept {
  selection_dirty_ = selection_dirty_ || selection_end_ > selection_start_;
  selection_start_ = selection_end_ = 0;
}

namespace {

// The first strong character in [from, end), or -1; its direction in
// `direction`.
int FirstStrong(const QString& text, qsizetype from, qsizetype end,
                Qt::LayoutDirection& direction) {
  for (qsizetype i = from; i < end; ++i) {
    // Direction() may move `i` to the second half of a pair, and the position to return is that of
    // the first half.
    const qsizetype at = i;
    const char16_t u = text.at(i).unicode();
    if (u < 0x80) {
      // Digits, blanks and punctuation are weak or neutral; letters are strong.
      if ((u | 0x20) >= u'a' && (u | 0x20) <= u'z') {
        direction = Qt::LeftToRight;
        return static_cast<int>(at);
      }
      continue;
    }
    const QChar::Direction kind = Direction(text, i);
    if (kind == QChar::DirL || kind == QChar::DirR || kind == QChar::DirAL) {
      direction = kind == QChar::DirL ? Qt::LeftToRight : Qt::RightToLeft;
      return static_cast<int>(at);
    }
  }
  // `direction` is left untouched here, so the caller's own default stands for a text without a
  // strong character.
  return -1;
}

}  // namespace

// The text changed at `from`: `inserted` units went in there. What lies before
// `from` holds no strong character unless first_strong_ lies there too.
void TextBox::ScanDirection(int from, int inserted) {
  // A change after the first strong character cannot alter the direction. A change at or before it
  // may have removed it, and then the search runs from the change to the end of the text, not just
  // over the inserted part.
  if (first_strong_ >= 0 && from > first_strong_) {
    return;
  }
  // Nothing before the change was strong: only the inserted part can be.
  const qsizetype end = first_strong_ < 0
                            ? std::min<qsizetype>(text_.size(), qsizetype{from} + inserted)
                            : text_.size();
  text_direction_ = Qt::LeftToRight;
  first_strong_ = FirstStrong(text_, from, end, text_direction_);
  UpdateDirection();
}

void TextBox::UpdateDirection() noexcept {
  // A direction the user has chosen wins over the one read from the text, and stays when the text
  // changes.
  direction_ = chosen_direction_ ? chosen_direction_.value() : text_direction_;
}

// Every edit but SetText() changes text_ here. It keeps the anchor, the direction and screen
// readers in step and returns what was taken out. The cursor, the selection and history_ are left
// to the caller, who also has to end with FinishChange().
QString TextBox::ReplaceText(int position, int removed, const QString& inserted) {
  QString taken = text_.mid(position, removed);
  if (anchor_ > position) {
    // An anchor after the removed part moves with its character: at 50, with ten units at 20
    // replaced by three, it becomes 43. One inside the removed part falls back to the start of the
    // change.
    anchor_ = anchor_ >= position + removed ? anchor_ - removed + static_cast<int>(inserted.size())
                                            : position;
  }
  const bool accessible = QAccessible::isActive();
  if (accessible && removed > 0) {
    // Sent while text_ still holds the old text; the insert event below goes out once the new text
    // is in place.
    QAccessibleTextRemoveEvent event(this, position, taken);
    QAccessible::updateAccessibility(&event);
  }
  text_.replace(position, removed, inserted);
  // A long text replaced by a short one gives its memory back.
  if (text_.capacity() > 2 * text_.size() + 4096) {
    // The fixed part keeps small edits from giving memory back again and again: 100 units may keep
    // room for 4296.
    text_.squeeze();
  }
  if (first_strong_ >= 0 && position + removed <= first_strong_) {
    // The change lies before the first strong character: it moves, unless
    // the inserted text holds one of its own.
    Qt::LayoutDirection direction = Qt::LeftToRight;
    // In "123 abc" the first strong character is at 4. Inserting "x" at 0 makes it 0, while
    // inserting "7" there moves it to 5, without a scan of the rest of the text.
    const int strong = FirstStrong(text_, position, position + inserted.size(), direction);
    if (strong >= 0) {
      first_strong_ = strong;
      text_direction_ = direction;
      UpdateDirection();
    } else {
      first_strong_ += static_cast<int>(inserted.size()) - removed;
    }
  } else {
    ScanDirection(position, static_cast<int>(inserted.size()));
  }
  if (accessible && !inserted.isEmpty()) {
    QAccessibleTextInsertEvent event(this, position, inserted);
    QAccessible::updateAccessibility(&event);
  }
  text_dirty_ = true;
  layout_dirty_ = true;
  return taken;
}

// Compares with the position last told, so callers may call it after each step and a cursor that
// has not moved is not announced twice.
void TextBox::NotifyCursor() {
  if (cursor_ == last_cursor_) {
    return;
  }
  last_cursor_ = cursor_;
  update();
  if (QAccessible::isActive()) {
    QAccessibleTextCursorEvent event(this, cursor_);
    QAccessible::updateAccessibility(&event);
  }
  updateMicroFocus();
}

void TextBox::OnSelectionChanged() {
  // While an input method composes, the cursor's visibility is left as it is. Otherwise a
  // selection hides the cursor unless the style lets it blink there, and without a selection it
  // shows when the box has the focus.
  if (preedit_.isEmpty()) {
    QStyleOptionFrame option;
    InitStyleOption(option);
    const bool show = HasSelectedText() ? style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected,
                                                             &option, this) != 0
                                        : hasFocus();
    SetCursorVisible(show);
  }
  update();
  if (QAccessible::isActive()) {
    QAccessibleTextSelectionEvent event(this, SelectionStart(), SelectionEnd());
    event.setCursorPosition(cursor_);
    QAccessible::updateAccessibility(&event);
  }
}

// Ends an edit: the text is told first, then the selection, then the cursor. Both flags are
// cleared before their news goes out, so that a slot which changes the box again starts with clean
// flags and its change is not told a second time.
void TextBox::FinishChange(bool text_changed) {
  if (text_dirty_ || text_changed) {
    text_dirty_ = false;
    emit TextChanged(text_);
  }
  if (selection_dirty_) {
    selection_dirty_ = false;
    OnSelectionChanged();
  }
  NotifyCursor();
  update();
  updateMicroFocus();
}

// The editing primitives

void TextBox::SetText(const QString& text) {
  InternalDeselect();
  // The input method serves the widget with the focus, so a box without it must not reset a
  // composition going on elsewhere.
  if (hasFocus()) {
    QGuiApplication::inputMethod()->reset();
  }
  preedit_.clear();
  preedit_cursor_ = -1;
  preedit_formats_.clear();
  const bool changed = text != text_;
  if (QAccessible::isActive()) {
    QAccessibleTextUpdateEvent event(this, 0, text_, text);
    QAccessible::updateAccessibility(&event);
  }
  text_ = text;
  history_.Clear();
  cursor_ = static_cast<int>(text_.size());
  // With no first strong character known, ScanDirection() searches all that was inserted, here the
  // whole text.
  first_strong_ = -1;
  ScanDirection(0, static_cast<int>(text_.size()));
  layout_dirty_ = true;
  // The anchor is a position in the old text; left valid, it would make the next Layout() restore
  // a view that means nothing now.
  anchor_valid_ = false;
  hscroll_ = 0;
  text_dirty_ = changed;
  FinishChange(false);
}

// A position past the end is ignored, while a negative one counts as 0.
void TextBox::SetCursorPosition(int position) {
  if (position <= text_.size()) {
    MoveCursor(std::max(0, position), false);
  }
}

// Moves the cursor and, with `mark`, stretches the selection to it; without, drops the selection.
// A composition is ended first, because it hangs on the old cursor position.
void TextBox::MoveCursor(int position, bool mark) {
  CommitPreedit();
  if (position != cursor_) {
    // Ends the current undo step, so that what is typed before and after a move is undone
    // separately.
    history_.Separate();
  }
  if (mark) {
    // The fixed end of the selection is the one away from the cursor: with 3 to 7 selected and the
    // cursor at 7, marking to 5 gives 3 to 5, and marking to 1 gives 1 to 3. Without a selection
    // the old cursor position is the fixed end.
    int anchor = cursor_;
    if (selection_end_ > selection_start_ && cursor_ == selection_start_) {
      anchor = selection_end_;
    } else if (selection_end_ > selection_start_ && cursor_ == selection_end_) {
      anchor = selection_start_;
    }
    selection_start_ = std::min(anchor, position);
    selection_end_ = std::max(anchor, position);
  } else {
    InternalDeselect();
  }
  cursor_ = position;
  if (mark || selection_dirty_) {
    // Told right here, so the flag is cleared to keep a later FinishChange() from telling it
    // again.
    selection_dirty_ = false;
    OnSelectionChanged();
  }
  NotifyCursor();
}

// A negative length selects backwards and leaves the cursor at the lower end: start 6 with length
// -4 selects 2 to 6, cursor at 2. Length 0 drops the selection and just places the cursor. A start
// outside the text is ignored, a length that runs over an end is cut there, and a selection that
// already stands so is not told again.
void TextBox::SetSelection(int start, int length) {
  CommitPreedit();
  const auto size = static_cast<int>(text_.size());
  if (start < 0 || start > size) {
    return;
  }
  if (length > 0) {
    if (start == selection_start_ && start + length == selection_end_ &&
        cursor_ == selection_end_) {
      return;
    }
    selection_start_ = start;
    selection_end_ = std::min(start + length, size);
    cursor_ = selection_end_;
  } else if (length < 0) {
    if (start == selection_end_ && start + length == selection_start_ &&
        cursor_ == selection_start_) {
      return;
    }
    selection_start_ = std::max(start + length, 0);
    selection_end_ = start;
    cursor_ = selection_start_;
  } else if (selection_start_ != selection_end_) {
    selection_start_ = selection_end_ = 0;
    cursor_ = start;
  } else {
    cursor_ = start;
    NotifyCursor();
    return;
  }
  OnSelectionChanged();
  NotifyCursor();
}

void TextBox::SelectAll() {
  // With everything at 0, the marking move below takes 0 as its fixed end and selects up to the
  // end of the text.
  selection_start_ = selection_end_ = cursor_ = 0;
  MoveCursor(static_cast<int>(text_.size()), true);
}

void TextBox::Deselect() {
  InternalDeselect();
  FinishChange(false);
}

// Positive steps go towards the end of the text, whichever way it is written; keyPressEvent picks
// the sign that suits the arrow key.
void TextBox::CursorForward(bool mark, int steps) {
  // The steps are taken in the text, not in the line with a composition.
  CommitPreedit();
  int c = cursor_;
  for (; steps > 0; --steps) {
    c = NextCursorPosition(c);
  }
  for (; steps < 0; ++steps) {
    c = PreviousCursorPosition(c);
  }
  MoveCursor(c, mark);
}

void TextBox::CursorWordForward(bool mark) {
  MoveCursor(NextWord(cursor_), mark);
}

void TextBox::CursorWordBackward(bool mark) {
  MoveCursor(PreviousWord(cursor_), mark);
}

// Selects the word that holds the character at `position`, without the blanks NextWord() runs
// over. In "ab cd" position 1 selects 0 to 2.
void TextBox::SelectWordAt(int position) {
  // Searching back from one further makes the first character of a word find its own word:
  // position 3 in "ab cd" gives 3, not the start of "ab".
  int next = position + 1;
  if (next > text_.size()) {
    --next;
  }
  const int start = PreviousWord(next);
  MoveCursor(start, false);
  int end = NextWord(start);
  while (end > position && text_.at(end - 1).isSpace()) {
    --end;
  }
  MoveCursor(end, true);
}

// Takes the selection out of the text and records it, without telling anyone; callers end with
// FinishChange(). The selection is recorded before the removal, so that an undo can bring it back
// with the text.
void TextBox::RemoveSelectedText() {
  if (selection_start_ >= selection_end_ || selection_end_ > text_.size()) {
    return;
  }
  history_.Separate();
  history_.AddSetSelection(cursor_, selection_start_, selection_end_);
  const int start = selection_start_;
  const int end = selection_end_;
  // A cursor inside the selection is restored by the step's selection.
  const bool inside = start <= cursor_ && cursor_ < end;
  const QString removed = ReplaceText(start, end - start, QString());
  history_.AddRemoval(
      inside ? EditHistory::Kind::DeleteSelection : EditHistory::Kind::RemoveSelection, start,
      removed, cursor_, inside && cursor_ == end - 1 ? 1 : -1);
  if (cursor_ > start) {
    // A cursor at or after the selection's end moves back by its length, one inside goes to its
    // start: with 3 to 7 removed, 7 becomes 3 and 9 becomes 5.
    cursor_ -= std::min(cursor_, end) - start;
  }
  InternalDeselect();
}

// Puts text in at the cursor without removing a selection, which is up to the caller, and leaves
// the cursor after it. Like the other internal steps it does not tell of the change.
void TextBox::InternalInsert(const QString& text) {
  if (HasSelectedText()) {
    history_.AddSetSelection(cursor_, selection_start_, selection_end_);
  }
  if (text.isEmpty()) {
    return;
  }
  history_.AddInsert(cursor_, static_cast<int>(text.size()), cursor_, selection_start_,
                     selection_end_);
  ReplaceText(cursor_, 0, text);
  cursor_ += static_cast<int>(text.size());
}

// Removes one UTF-16 unit after the cursor, which stays put; at the end of the text it does
// nothing. `was_backspace` just labels the step for the history. The step is recorded afterwards
// because it needs the removed text.
void TextBox::InternalDelete(bool was_backspace) {
  if (cursor_ >= text_.size()) {
    return;
  }
  if (HasSelectedText()) {
    history_.AddSetSelection(cursor_, selection_start_, selection_end_);
  }
  const QString removed = ReplaceText(cursor_, 1, QString());
  history_.AddRemoval(was_backspace ? EditHistory::Kind::Remove : EditHistory::Kind::Delete,
                      cursor_, removed, cursor_);
}

// The way in for typed, pasted and dropped text. An empty text still removes the selection.
void TextBox::Insert(const QString& text) {
  RemoveSelectedText();
  InternalInsert(text);
  FinishChange(false);
}

// Removes one unit, or both halves of a surrogate pair, but not a whole grapheme: a combining mark
// goes alone and its base letter stays, unlike in Delete().
void TextBox::Backspace() {
  if (HasSelectedText()) {
    RemoveSelectedText();
  } else if (cursor_ > 0) {
    --cursor_;
    if (cursor_ > 0 && text_.at(cursor_).isLowSurrogate() &&
        text_.at(cursor_ - 1).isHighSurrogate()) {
      // For a pair at 4 and 5 with the cursor at 6, the low half at 5 goes first, then the cursor
      // steps to 4 and the call below removes the high half.
      InternalDelete(true);
      --cursor_;
    }
    InternalDelete(true);
  }
  FinishChange(false);
}

void TextBox::Delete() {
  if (HasSelectedText()) {
    RemoveSelectedText();
  } else {
    // The count is taken once, before the first removal. As InternalDelete() leaves the cursor
    // where it is, repeating it at the same place removes the whole character.
    for (int n = NextCursorPosition(cursor_) - cursor_; n > 0; --n) {
      InternalDelete(false);
    }
  }
  FinishChange(false);
}

void TextBox::Cut() {
  // Without this test Delete() would remove the character after the cursor when nothing is
  // selected.
  if (HasSelectedText()) {
    Copy();
    Delete();
  }
}

void TextBox::Copy(QClipboard::Mode mode) const {
  const QString selected = SelectedText();
  // Copying nothing must not empty the clipboard.
  if (!selected.isEmpty()) {
    QGuiApplication::clipboard()->setText(selected, mode);
  }
}

void TextBox::Paste(QClipboard::Mode mode) {
  const QString clip = QGuiApplication::clipboard()->text(mode);
  // An empty clipboard with a selection still goes on, and Insert() then removes the selection.
  // The two separations make the paste an undo step of its own.
  if (!clip.isEmpty() || HasSelectedText()) {
    history_.Separate();
    Insert(clip);
    history_.Separate();
  }
}

// The menu's Delete: a step of its own, as a paste is.
void TextBox::DeleteSelected() {
  if (!HasSelectedText()) {
    return;
  }
  if (hasFocus()) {
    QGuiApplication::inputMethod()->reset();
  }
  RemoveSelectedText();
  // RemoveSelectedText() separates the step from what came before; this separates it from what
  // follows.
  history_.Separate();
  FinishChange(false);
}

// Takes over the cursor and selection the history asks for, cut to the text's length. Both flags
// are set so that the caller's FinishChange() tells of the text and the selection, even if the
// restored selection is empty.
void TextBox::ApplyHistory(const EditHistory::Outcome& outcome) {
  const auto size = static_cast<int>(text_.size());
  cursor_ = std::clamp(outcome.cursor, 0, size);
  selection_start_ = std::clamp(outcome.selection_start, 0, size);
  selection_end_ = std::clamp(outcome.selection_end, 0, size);
  selection_dirty_ = true;
  text_dirty_ = true;
  NotifyCursor();
}

void TextBox::Undo() {
  if (hasFocus()) {
    QGuiApplication::inputMethod()->reset();
  }
  if (history_.CanUndo()) {
    // The present selection belongs to the text before the step; ApplyHistory() sets the one that
    // goes with the result.
    InternalDeselect();
    Buffer buffer(*this);
    ApplyHistory(history_.Undo(buffer, cursor_));
  }
  FinishChange(false);
}

void TextBox::Redo() {
  if (history_.CanRedo()) {
    InternalDeselect();
    Buffer buffer(*this);
    ApplyHistory(history_.Redo(buffer, cursor_));
  }
  FinishChange(false);
}

// Keys

void TextBox::ShortcutOverride(QKeyEvent* event) const {
  using Key = QKeySequence::StandardKey;
  // Accepting the override makes Qt send the key to the box as a key press instead of running a
  // window shortcut bound to the same keys.
  for (const Key key : {Key::Copy,
                        Key::MoveToNextWord,
                        Key::MoveToPreviousWord,
                        Key::MoveToStartOfLine,
                        Key::MoveToEndOfLine,
                        Key::MoveToStartOfBlock,
                        Key::MoveToEndOfBlock,
                        Key::MoveToStartOfDocument,
                        Key::MoveToEndOfDocument,
                        Key::SelectStartOfLine,
                        Key::SelectEndOfLine,
                        Key::SelectStartOfBlock,
                        Key::SelectEndOfBlock,
                        Key::SelectStartOfDocument,
                        Key::SelectEndOfDocument,
                        Key::SelectAll,
                        Key::SelectNextWord,
                        Key::SelectPreviousWord,
                        Key::Paste,
                        Key::Cut,
                        Key::Redo,
                        Key::Undo,
                        Key::DeleteCompleteLine}) {
    if (event->matches(key)) {
      event->accept();
      return;
    }
  }
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier ||
      modifiers == Qt::KeypadModifier) {
    // Keys below Key_Escape are those with characters, so plain typing goes to the box before a
    // one-letter shortcut.
    if (event->key() < Qt::Key_Escape) {
      event->accept();
      return;
    }
    switch (event->key()) {
      case Qt::Key_Delete:
      case Qt::Key_Backspace:
      case Qt::Key_Home:
      case Qt::Key_End:
      case Qt::Key_Left:
      case Qt::Key_Right:
        event->accept();
        break;
      default:
        break;
    }
  }
}

bool TextBox::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    ShortcutOverride(static_cast<QKeyEvent*>(event));
  } else if (event->type() == QEvent::ContextMenu && !preedit_.isEmpty()) {
    return true;  // the input method's, while it composes
  }
  // An accepted override still goes on to the base class; its accepted flag is the answer Qt
  // reads.
  return QWidget::event(event);
}

void TextBox::keyPressEvent(QKeyEvent* event) {
  // Enter ends a composition but is otherwise left unhandled, so that it reaches the parent
  // widget.
  if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
    QGuiApplication::inputMethod()->commit();
    QGuiApplication::inputMethod()->hide();
    event->ignore();
    return;
  }
  // The arrow keys move by what is seen: in a right-to-left text the right arrow goes back in the
  // text.
  const bool ltr = direction_ == Qt::LeftToRight;
  bool unknown = false;
  using Key = QKeySequence::StandardKey;
  // The first match wins, and the keys behind these names differ by platform. The tests for single
  // keys therefore come after the standard sequences.
  if (event->matches(Key::Undo)) {
    Undo();
  } else if (event->matches(Key::Redo)) {
    Redo();
  } else if (event->matches(Key::SelectAll)) {
    SelectAll();
  } else if (event->matches(Key::Copy)) {
    Copy();
  } else if (event->matches(Key::Paste)) {
    // On X11, Ctrl+Shift+Insert pastes the mouse selection.
    const bool selection = event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                           event->key() == Qt::Key_Insert &&
                           QGuiApplication::clipboard()->supportsSelection();
    Paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
  } else if (event->matches(Key::Cut)) {
    Cut();
  } else if (event->matches(Key::DeleteEndOfLine)) {
    // From the cursor this length can reach past the end, where SetSelection() cuts it.
    SetSelection(cursor_, static_cast<int>(text_.size()));
    Copy();
    Delete();
  } else if (event->matches(Key::MoveToStartOfLine) || event->matches(Key::MoveToStartOfBlock)) {
    MoveCursor(0, false);
  } else if (event->matches(Key::MoveToEndOfLine) || event->matches(Key::MoveToEndOfBlock)) {
    MoveCursor(static_cast<int>(text_.size()), false);
  } else if (event->matches(Key::SelectStartOfLine) || event->matches(Key::SelectStartOfBlock)) {
    MoveCursor(0, true);
  } else if (event->matches(Key::SelectEndOfLine) || event->matches(Key::SelectEndOfBlock)) {
    MoveCursor(static_cast<int>(text_.size()), true);
  } else if (event->matches(Key::MoveToNextChar)) {
    if (HasSelectedText() && !WindowsKeys()) {
      // Outside Windows an arrow first drops the selection to its end without moving on by a
      // character.
      MoveCursor(selection_end_, false);
    } else {
      CursorForward(false, ltr ? 1 : -1);
    }
  } else if (event->matches(Key::SelectNextChar)) {
    CursorForward(true, ltr ? 1 : -1);
  } else if (event->matches(Key::MoveToPreviousChar)) {
    if (HasSelectedText() && !WindowsKeys()) {
      MoveCursor(selection_start_, false);
    } else {
      CursorForward(false, ltr ? -1 : 1);
    }
  } else if (event->matches(Key::SelectPreviousChar)) {
    CursorForward(true, ltr ? -1 : 1);
  } else if (event->matches(Key::MoveToNextWord)) {
    ltr ? CursorWordForward(false) : CursorWordBackward(false);
  } else if (event->matches(Key::MoveToPreviousWord)) {
    ltr ? CursorWordBackward(false) : CursorWordForward(false);
  } else if (event->matches(Key::SelectNextWord)) {
    ltr ? CursorWordForward(true) : CursorWordBackward(true);
  } else if (event->matches(Key::SelectPreviousWord)) {
    ltr ? CursorWordBackward(true) : CursorWordForward(true);
  } else if (event->matches(Key::Delete)) {
    Delete();
  } else if (event->matches(Key::DeleteEndOfWord)) {
    // The word move extends a selection from its anchor, or empties it; an
    // empty one deletes the character after the cursor, as the line edit does.
    CursorWordForward(true);
    Delete();
  } else if (event->matches(Key::DeleteStartOfWord)) {
    CursorWordBackward(true);
    // At the start of the text nothing gets selected, and Delete() would take the character after
    // the cursor.
    if (HasSelectedText()) {
      Delete();
    }
  } else if (event->matches(Key::DeleteCompleteLine)) {
    SetSelection(0, static_cast<int>(text_.size()));
    Copy();
    Delete();
  } else if ((event->modifiers() & Qt::ControlModifier) != 0) {
    switch (event->key()) {
      case Qt::Key_Backspace:
        CursorWordBackward(true);
        Delete();
        break;
      case Qt::Key_Up:
      case Qt::Key_Down:
        break;  // completion, which these boxes do not offer
      default:
        unknown = true;
    }
  } else if (event->key() == Qt::Key_Backspace) {
    Backspace();
  } else {
    unknown = true;
  }

  if (event->key() == Qt::Key_Direction_L || event->key() == Qt::Key_Direction_R) {
    // Windows' Ctrl+left or right Shift: the user chooses the direction.
    chosen_direction_ = event->key() == Qt::Key_Direction_L ? Qt::LeftToRight : Qt::RightToLeft;
    UpdateDirection();
    layout_dirty_ = true;
    update();
    unknown = false;
  }
  // What no command took may be text. It goes in if its first character is printable, for private
  // use or half of a whole surrogate pair, and format characters go in even with Ctrl held.
  // Ctrl+Alt does not count as Ctrl here, so that characters typed with AltGr are kept.
  if (unknown) {
    const QString text = event->text();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    bool acceptable = false;
    if (!text.isEmpty()) {
      const QChar c = text.at(0);
      const bool control = modifiers == Qt::ControlModifier ||
                           modifiers == (Qt::ShiftModifier | Qt::ControlModifier);
      acceptable =
          c.category() == QChar::Other_Format ||
          (!control && (c.isPrint() || c.category() == QChar::Other_PrivateUse ||
                        (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate())));
    }
    if (acceptable) {
      Insert(text);
      event->accept();
      RestartBlinking();
      return;
    }
    // Left unaccepted, so that the key reaches the parent widget.
    event->ignore();
    return;
  }
  if (QGuiApplication::clipboard()->supportsSelection()) {
    // Where the platform has a mouse selection, as X11 does, it follows what the keys select.
    // Copy() does nothing without a selection, so the last one remains.
    Copy(QClipboard::Selection);
  }
  event->accept();
  RestartBlinking();
}

// Input methods

void TextBox::CommitPreedit() {
  if (preedit_.isEmpty()) {
    return;
  }
  QGuiApplication::inputMethod()->commit();
  if (preedit_.isEmpty()) {
    return;
  }
  preedit_.clear();
  preedit_cursor_ = -1;
  preedit_formats_.clear();
  layout_dirty_ = true;
  update();
}

// Applies one input method event in order: remove the selection, replace the asked part, insert
// the committed text, set the selection, then take over the new composition. The order matters,
// since the composition and its formats hang on the cursor that the earlier steps leave.
void TextBox::inputMethodEvent(QInputMethodEvent* event) {
  const bool input = !event->commitString().isEmpty() || event->preeditString() != preedit_ ||
                     event->replacementLength() > 0;
  bool selection_change = false;
  if (input) {
    RemoveSelectedText();
  }
  const auto commit_length = static_cast<int>(event->commitString().size());
  int c = cursor_;
  if (event->replacementStart() <= 0) {
    // Where the cursor ends if nothing is committed. At 10, with two units replaced from three
    // before it, units 7 and 8 go, and 10 - min(3, 2) gives 8.
    c += commit_length - std::min(-event->replacementStart(), event->replacementLength());
  }
  cursor_ = std::max(0, cursor_ + event->replacementStart());
  if (event->replacementLength() != 0) {
    // The part to replace is made the selection, so its removal is recorded like that of any
    // selected text.
    selection_start_ = cursor_;
    selection_end_ =
        std::min(selection_start_ + event->replacementLength(), static_cast<int>(text_.size()));
    RemoveSelectedText();
  }
  if (!event->commitString().isEmpty()) {
    InternalInsert(event->commitString());
  } else {
    // The removal left the cursor at the replaced part; it goes back to the character it stood at.
    cursor_ = std::clamp(c, 0, static_cast<int>(text_.size()));
  }
  const auto size = static_cast<int>(text_.size());
  for (const QInputMethodEvent::Attribute& a : event->attributes()) {
    if (a.type == QInputMethodEvent::Selection) {
      cursor_ = std::clamp(a.start + a.length, 0, size);
      if (a.length != 0) {
        selection_start_ = std::clamp(a.start, 0, size);
        selection_end_ = cursor_;
        // A negative length selects backwards: start 8 with length -3 puts the cursor at 5 and is
        // turned into 5 to 8.
        if (selection_end_ < selection_start_) {
          std::swap(selection_start_, selection_end_);
        }
        selection_change = true;
      } else {
        selection_change = selection_change || selection_start_ != selection_end_;
        selection_start_ = selection_end_ = 0;
      }
    }
  }
  preedit_ = event->preeditString();
  // The cursor stands after the composition unless a Cursor attribute below places it; such an
  // attribute with length 0 hides it.
  preedit_cursor_ = static_cast<int>(preedit_.size());
  hide_cursor_ = false;
  preedit_formats_.clear();
  for (const QInputMethodEvent::Attribute& a : event->attributes()) {
    if (a.type == QInputMethodEvent::Cursor) {
      preedit_cursor_ = a.start;
      hide_cursor_ = a.length == 0;
    } else if (a.type == QInputMethodEvent::TextFormat) {
      const QTextCharFormat format = qvariant_cast<QTextFormat>(a.value).toCharFormat();
      if (format.isValid()) {
        QTextLayout::FormatRange range;
        // Kept as a position in the whole text, so that the format stays right when Layout() picks
        // another window and subtracts its start.
        range.start = a.start + cursor_;
        range.length = a.length;
        range.format = format;
        preedit_formats_.append(range);
      }
    }
  }
  if (preedit_.isEmpty()) {
    // -1 stands for no composition; the drawing and rectangle code then adds nothing to the
    // cursor.
    preedit_cursor_ = -1;
  }
  layout_dirty_ = true;
  if (input) {
    // This also runs while text is just being composed, but TextChanged goes out only if
    // ReplaceText() set its flag.
    FinishChange(false);
  } else {
    NotifyCursor();
    update();
    updateMicroFocus();
  }
  if (selection_change) {
    // The attributes set the selection without selection_dirty_, so the change is told here.
    OnSelectionChanged();
  }
}

QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query) const {
  return inputMethodQuery(query, QVariant());
}

// Input methods get the text around the cursor, not the whole text: the
// positions they are told are within what they get.
QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query, const QVariant& argument) const {
  // The geometry queries may have to lay the line out, which changes the kept layout and scroll
  // but not the text, cursor or selection.
  auto& self = const_cast<TextBox&>(*this);
  const auto size = static_cast<int>(text_.size());
  const int from = std::max(0, cursor_ - SurroundingUnits);
  const int to = std::min(size, cursor_ + SurroundingUnits);
  const QPointF point = argument.toPointF();
  // A point of (0, 0) also counts as null, so it asks about the cursor just as a missing argument
  // does.
  const int at = point.isNull() ? cursor_ : self.XToPosition(qRound(point.x()));
  switch (query) {
    case Qt::ImEnabled:
      return isEnabled();
    case Qt::ImCursorRectangle:
      return self.CursorRectangle();
    case Qt::ImAnchorRectangle: {
      const int anchor = selection_start_ == selection_end_ ? cursor_
                         : cursor_ == selection_start_      ? selection_end_
                                                            : selection_start_;
      return self.CharacterRectangle(anchor);
    }
    case Qt::ImFont:
      return font();
    case Qt::ImAbsolutePosition:
      return at;
    case Qt::ImCursorPosition:
      // With the cursor at 5000 in a long text the surrounding text starts at 3976, so the answer
      // is 1024. ImAbsolutePosition above is the one position given in the whole text.
      return std::clamp(at, from, to) - from;
    case Qt::ImSurroundingText:
      return text_.mid(from, to - from);
    case Qt::ImCurrentSelection:
      return SelectedText();
    case Qt::ImMaximumTextLength:
      // An invalid value tells the input method of no limit.
      return QVariant();
    case Qt::ImAnchorPosition: {
      const int anchor = !HasSelectedText()            ? cursor_
                         : selection_start_ == cursor_ ? selection_end_
                                                       : selection_start_;
      return std::clamp(anchor, from, to) - from;
    }
    case Qt::ImReadOnly:
      return false;
    case Qt::ImTextBeforeCursor:
      return text_.mid(std::max(0, at - SurroundingUnits), at - std::max(0, at - SurroundingUnits));
    case Qt::ImTextAfterCursor:
      return text_.mid(at, std::min(size, at + SurroundingUnits) - at);
    default:
      return QWidget::inputMethodQuery(query);
  }
}

// Mouse

// A press, move or release on the composition belongs to the input method,
// as in a line edit; anywhere else a press ends the composition.
void TextBox::mousePressEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  // Kept even if the press is not handled here, because mouseMoveEvent measures a drag from it.
  press_ = position;
  // The right button leaves the cursor and selection alone, so that the context menu works on what
  // is selected.
  if (MouseOnComposition(event) || event->button() == Qt::RightButton) {
    return;
  }
  // A third click close to a double click, before its timer runs out, selects the whole text.
  if (triple_click_timer_.isActive() && (position - triple_click_).manhattanLength() <
                                            QGuiApplication::styleHints()->startDragDistance()) {
    SelectAll();
    return;
  }
  const bool mark = (event->modifiers() & Qt::ShiftModifier) != 0;
  MoveCursor(XToPosition(position.x()), mark);
}

// Dragged well below the press, the selection runs to the end of the line,
// well above to its start (the platform's quick selection; the widget's
// direction, not the text's, says which end is which, as in a line edit).
void TextBox::mouseMoveEvent(QMouseEvent* event) {
  if ((event->buttons() & Qt::LeftButton) != 0) {
    const QPoint position = event->position().toPoint();
    const int threshold = QGuiApplication::styleHints()->mouseQuickSelectionThreshold();
    const bool ltr = layoutDirection() == Qt::LeftToRight;
    const auto end = static_cast<int>(text_.size());
    // Past the threshold the x position no longer counts, and the selection runs from its fixed
    // end to an end of the text.
    if (threshold > 0 && position.y() > press_.y() + threshold) {
      MoveCursor(ltr ? end : 0, true);
    } else if (threshold > 0 && position.y() + threshold < press_.y()) {
      MoveCursor(ltr ? 0 : end, true);
    } else if (!preedit_.isEmpty()) {
      // Pressed on the composition: the drag selects from there.
      const int from = XToPosition(press_.x());
      const int to = XToPosition(position.x());
      if (from != to) {
        SetSelection(from, to - from);
      }
    } else {
      MoveCursor(XToPosition(position.x()), true);
    }
  }
  MouseOnComposition(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
  if (MouseOnComposition(event)) {
    return;
  }
  if (QGuiApplication::clipboard()->supportsSelection()) {
    if (event->button() == Qt::LeftButton) {
      Copy(QClipboard::Selection);
    } else if (event->button() == Qt::MiddleButton) {
      // The press has already put the cursor at the pointer; dropping the selection makes the
      // paste go in there without replacing anything.
      Deselect();
      Paste(QClipboard::Selection);
    }
  }
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    MouseOnComposition(event);
    return;
  }
  // A double click on the composition ends it: the word it was is gone,
  // unless the input method commits it.
  int position = XToPosition(event->position().toPoint().x());
  if (!preedit_.isEmpty()) {
    // Measured before the commit, which empties preedit_ and may lengthen the text.
    const int on = LinePositionAt(event->position().toPoint().x()) - cursor_;
    const bool on_composition = on >= 0 && on <= preedit_.size();
    const int at = cursor_;
    const auto size = static_cast<int>(text_.size());
    CommitPreedit();
    const int added = static_cast<int>(text_.size()) - size;
    if (on_composition) {
      // With the cursor at 5, a double click two units into a composition that commits three gives
      // 7. If nothing was committed there is no word, and -1 skips the selection.
      position = added == 0 ? -1 : std::clamp(at + on, at, at + added);
    } else if (position > at) {
      // Text after the composition has moved along by what was committed.
      position += added;
    }
  }
  if (position >= 0) {
    SelectWordAt(position);
  }
  // Opens the time in which mousePressEvent takes another click for a triple click.
  triple_click_timer_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this);
  triple_click_ = event->position().toPoint();
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = StandardContextMenu();
  // popup() returns at once, so the menu has to outlive this call and delete itself when it
  // closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

// Builds a new menu for each call, a child of the box. What is enabled is settled now and does not
// follow later changes.
QMenu* TextBox::StandardContextMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("qt_edit_menu"));
  // The clipboard's text is fetched only when its formats offer one; an empty
  // text pastes nothing.
  const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
  const bool selected = HasSelectedText();
  const struct {
    QString text;
    bool enabled;
    const char* icon;
    std::function<void()> run;
  } entries[] = {
      {ActionText("&Undo", QKeySequence::Undo), IsUndoAvailable(), "edit-undo", [this] { Undo(); }},
      {ActionText("&Redo", QKeySequence::Redo), IsRedoAvailable(), "edit-redo", [this] { Redo(); }},
      {QString(), false, nullptr, nullptr},
      {ActionText("Cu&t", QKeySequence::Cut), selected, "edit-cut", [this] { Cut(); }},
      {ActionText("&Copy", QKeySequence::Copy), selected, "edit-copy", [this] { Copy(); }},
      {ActionText("&Paste", QKeySequence::Paste), clip != nullptr && clip->hasText() && !clip->text().isEmpty(), "edit-paste",
       [this] { Paste(); }},
      {QStringLiteral("Delete"), selected, "edit-delete", [this] { DeleteSelected(); }},
      {QString(), false, nullptr, nullptr},
      {ActionText("Select All", QKeySequence::SelectAll),
       !text_.isEmpty() && !(selection_start_ == 0 && selection_end_ == text_.size()),
       "edit-select-all", [this] { SelectAll(); }},
  };
  for (const auto& entry : entries) {
    // An entry without an icon name stands for a separator.
    if (entry.icon == nullptr) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(entry.text);
    action->setEnabled(entry.enabled);
    SetActionIcon(action, QString::fromLatin1(entry.icon));
    connect(action, &QAction::triggered, this, entry.run);
  }
  return menu;
}

// Text dragged from another program: the cursor follows the pointer, and
// the text goes in where it is dropped.
void TextBox::dragEnterEvent(QDragEnterEvent* event) {
  dragMoveEvent(event);
}

void TextBox::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasFormat(QStringLiteral("text/plain"))) {
    event->acceptProposedAction();
    // Moves the real cursor and drops the selection, so the text will go in at the pointer and
    // replace nothing.
    MoveCursor(XToPosition(event->position().toPoint().x()), false);
    // Shown although the box may not have the focus; leaving or dropping hides it again.
    cursor_visible_ = true;
    update();
  }
}

void TextBox::dragLeaveEvent(QDragLeaveEvent* /*event*/) {
  if (cursor_visible_) {
    cursor_visible_ = false;
    update();
  }
}

void TextBox::dropEvent(QDropEvent* event) {
  const QString text = event->mimeData()->text();
  // A drop without text is refused before the cursor moves.
  if (text.isNull()) {
    event->ignore();
    update();
    return;
  }
  MoveCursor(XToPosition(event->position().toPoint().x()), false);
  cursor_visible_ = false;
  event->acceptProposedAction();
  Insert(text);
}

// Focus and the cursor

void TextBox::SetCursorVisible(bool visible) {
  // This says whether the box shows a cursor at all, blink_on_ which half of the blink it is in.
  // paintEvent needs both.
  if (cursor_visible_ == visible) {
    return;
  }
  cursor_visible_ = visible;
  update(CursorRectangle());
}

void TextBox::RestartBlinking() {
  blink_timer_.stop();
  if (hasFocus()) {
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time is that of a whole cycle, so the timer runs at half of it: 1000 ms gives 500
    // on and 500 off. Below 2 no timer runs and the cursor stays steady.
    if (flash >= 2) {
      blink_timer_.start(flash / 2, this);
    }
  }
  // Starting with the cursor on keeps it in sight while the user types.
  blink_on_ = true;
  UpdateCursor();
}

void TextBox::UpdateCursor() {
  update(CursorRectangle());
}

void TextBox::focusInEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  // Reached by Tab or a shortcut, the box selects its text, ready to be replaced. A click does
  // not, as the press places the cursor.
  if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
       reason == Qt::ShortcutFocusReason) &&
      !HasSelectedText()) {
    SelectAll();
  }
  RestartBlinking();
  QStyleOptionFrame option;
  InitStyleOption(option);
  if ((!HasSelectedText() && preedit_.isEmpty()) ||
      style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &option, this) != 0) {
    SetCursorVisible(true);
  }
  update();
  QWidget::focusInEvent(event);
}

void TextBox::focusOutEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  // A window change or a popup keeps the selection; otherwise opening the box's own context menu
  // would leave it nothing to cut or copy.
  if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
    Deselect();
  }
  SetCursorVisible(false);
  blink_timer_.stop();
  blink_on_ = true;
  update();
  QWidget::focusOutEvent(event);
}

void TextBox::timerEvent(QTimerEvent* event) {
  if (event->timerId() == blink_timer_.timerId()) {
    blink_on_ = !blink_on_;
    UpdateCursor();
  } else if (event->timerId() == triple_click_timer_.timerId()) {
    // The timer would go on firing; stopping it at the first shot ends the time for a third click.
    triple_click_timer_.stop();
  } else {
    QWidget::timerEvent(event);
  }
}

void TextBox::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::ActivationChange:
      // With equal colours for active and inactive windows there is nothing to repaint.
      if (!palette().isEqual(QPalette::Active, QPalette::Inactive)) {
        update();
      }
      break;
    case QEvent::FontChange:
      // The kept layout was shaped with the old font, and its widths no longer hold.
      layout_dirty_ = true;
      update();
      break;
    case QEvent::StyleChange:
      update();
      break;
    default:
      break;
  }
  QWidget::changeEvent(event);
}

// Draws the style's panel, then the line clipped to the contents, then the cursor on top.
void TextBox::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QPalette palette = this->palette();
  QStyleOptionFrame panel;
  InitStyleOption(panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
  const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
  painter.setClipRect(r);

  // Has to come before top_left, which is made from the offsets and the ascent it sets.
  UpdateScroll();
  const QFontMetrics fm = fontMetrics();
  const QPoint top_left =
      QPoint(r.x() + HorizontalMargin, vscroll_) - QPoint(hscroll_, ascent_ - fm.ascent());
  painter.setPen(palette.text().color());

  QList<QTextLayout::FormatRange> selections;
  if (HasSelectedText()) {
    // A selection that reaches past the window is cut at its edges; one that lies wholly outside
    // becomes empty and is not drawn.
    const int start = Local(selection_start_);
    const int end = Local(selection_end_);
    if (end > start) {
      QTextLayout::FormatRange range;
      range.start = start;
      range.length = end - start;
      range.format.setBackground(palette.brush(QPalette::Highlight));
      range.format.setForeground(palette.brush(QPalette::HighlightedText));
      selections.append(range);
    }
  }
  layout_.draw(&painter, top_left, selections, r);
  // The input method can hide the cursor on its own through hide_cursor_, whatever the focus and
  // the blinking say.
  if (cursor_visible_ && blink_on_ && !hide_cursor_) {
    const int preedit = preedit_cursor_ != -1 ? preedit_cursor_ : 0;
    layout_.drawCursor(&painter, top_left, Local(cursor_) + preedit,
                       style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this));
  }
}

}  // namespace zoridozo

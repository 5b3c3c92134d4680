/*
 * Draws and drives a one-line text box that takes its frame, text area and sizes from the QStyle,
 * as a line edit does. model_ holds the text, cursor and selection, window_ the laid-out line; the
 * commands change the model, and edits end in FinishChange(), which emits TextChanged and reports
 * the selection and cursor to the screen, the input method and screen readers. Cursor moves report
 * through OnSelectionChanged() and NotifyCursor() without it. Painting starts with UpdateScroll(),
 * because the offsets it sets place the text and the rectangles from ControlRect().
 */
#include "ui/textbox/TextBox.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <QTimerEvent>
#include <algorithm>

#include "ui/textbox/AccessibleTextBox.h"

namespace zoridozo {

namespace {

// The line edit's own margins around its text line.
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 1;
// What screen readers get around a position.
constexpr int SurroundingUnits = 1024;

}  // namespace

TextBox::TextBox(QWidget* parent) : QWidget(parent) {
  InstallTextBoxAccessibility();
  // What a line edit sets on itself.
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
  setBackgroundRole(QPalette::Base);
  setAttribute(Qt::WA_KeyCompression);
  setMouseTracking(true);
  setAcceptDrops(true);
  setAttribute(Qt::WA_MacShowFocusRect);
  // Repainted as the pointer comes and goes, as windowsvista makes a line
  // edit: its frame shows the theme's hot state under the pointer.
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::IBeamCursor);
  setInputMethodHints(Qt::ImhNone);
  window_.SetFont(font());
}

TextBox::~TextBox() = default;

void TextBox::InitStyleOption(QStyleOptionFrame& option) const {
  option.initFrom(this);
  // initFrom() sets the rectangle and the state, so both are adjusted after it; contentsRect()
  // leaves out the widget's own contents margins.
  option.rect = contentsRect();
  option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  option.features = QStyleOptionFrame::None;
}

// The style's area for the text inside the frame, not to be confused with QWidget's contentsRect()
// in lower case, which InitStyleOption() gives the style as the outer bounds.
QRect TextBox::ContentsRect() const {
  QStyleOptionFrame option;
  InitStyleOption(option);
  return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

int TextBox::LineWidth() const {
  return ContentsRect().width() - 2 * HorizontalMargin;
}

// Counts from the left edge of the visible line, without the scroll: with the contents at 3, a
// widget x of 25 gives 25 - (3 + 2) = 20.
int TextBox::ViewX(int x) const {
  return x - (ContentsRect().x() + HorizontalMargin);
}

QSize TextBox::sizeHint() const {
  // A style sheet may set the font, so polishing must come before font() is read.
  ensurePolished();
  const QFontMetrics fm(font());
  const int height = fm.height() + qMax(2 * VerticalMargin, fm.leading());
  const int width = fm.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * HorizontalMargin;
  QStyleOptionFrame option;
  InitStyleOption(option);
  return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

QSize TextBox::minimumSizeHint() const {
  ensurePolished();
  const QFontMetrics fm = fontMetrics();
  const int height = fm.height() + qMax(2 * VerticalMargin, fm.leading());
  const int width = fm.maxWidth();
  QStyleOptionFrame option;
  InitStyleOption(option);
  return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

// What the box shows and where

void TextBox::UpdateScroll() {
  const QRect r = ContentsRect();
  // Laid out first: the line is centred on the height of what is shown.
  window_.Ensure(LineWidth());
  // Half the space left, an odd pixel going above: a height of 20 and a text of 15 give (20 - 15 +
  // 1) / 2 = 3.
  vscroll_ = r.y() + (r.height() - window_.TextHeight() + 1) / 2;
  window_.Scroll(LineWidth(),
                 QStyle::visualAlignment(model_.Direction(), Qt::AlignLeft | Qt::AlignVCenter));
}

// Moves a rectangle from the line's coordinates to the widget's: with the contents at 3 and a
// scroll of 40, x 50 becomes 50 + 3 - 40 + 2 = 15. paintEvent() uses the same offsets, so a change
// must be made in both.
QRect TextBox::ControlRect(const QRect& rect) const {
  const int x = ContentsRect().x() - window_.HorizontalScroll() + HorizontalMargin;
  return rect.translated(QPoint(x, vscroll_ - window_.Ascent() + fontMetrics().ascent()));
}

QRect TextBox::CursorRectangle() {
  const int x = window_.CursorX(LineWidth());
  QStyleOptionFrame option;
  InitStyleOption(option);
  const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, this);
  const int height = qRound(window_.Line().height()) + 1;
  return ControlRect(QRect(x - 5, 0, width + 9, height));
}

QRect TextBox::CharacterRectangle(int position) {
  const auto span = window_.CharacterSpan(position, LineWidth());
  if (!span) {
    return {};
  }
  const auto [left, right] = *span;
  // At least one pixel wide, so that a character without width still has a place.
  return ControlRect(QRect(left, 0, std::max(1, right - left), qRound(window_.Line().height())));
}

int TextBox::PositionAt(int x) {
  return window_.PositionAt(ViewX(x), LineWidth());
}

int TextBox::CharacterAt(int x) {
  return window_.CharacterAt(ViewX(x), LineWidth());
}

// The finder sees no more than 1024 units on either side, so its work does not grow with the text;
// a longer unit is cut there. For "one two" and word boundaries, position 5 gives 4 to 7, position
// 3 the space from 3 to 4, and the end, 7, the empty range 7 to 7.
std::pair<int, int> TextBox::BoundaryAround(int position, int kind) const {
  const QString& text = model_.Text();
  position = std::clamp(position, 0, model_.Size());
  const int from = std::max(0, position - SurroundingUnits);
  const int to = std::min(model_.Size(), position + SurroundingUnits);
  const QString part = text.mid(from, to - from);
  QTextBoundaryFinder finder(static_cast<QTextBoundaryFinder::BoundaryType>(kind), part);
  finder.setPosition(position - from);
  int start = position - from;
  if (!finder.isAtBoundary()) {
    start = static_cast<int>(finder.toPreviousBoundary());
  }
  finder.setPosition(start < 0 ? 0 : start);
  int end = static_cast<int>(finder.toNextBoundary());
  // The finder answers -1 when it has no boundary on that side; the edge of the part then stands
  // in for it.
  if (start < 0) {
    start = 0;
  }
  if (end < 0) {
    end = static_cast<int>(part.size());
  }
  return {from + start, from + end};
}

// What the model tells

void TextBox::TextReplaced(int position, const QString& removed, const QString& inserted) {
  // The window hears of the change before the events go out, since a screen reader may answer one
  // by asking for positions.
  window_.TextReplaced(position, static_cast<int>(removed.size()),
                       static_cast<int>(inserted.size()));
  if (QAccessible::isActive()) {
    if (!removed.isEmpty()) {
      QAccessibleTextRemoveEvent event(this, position, removed);
      QAccessible::updateAccessibility(&event);
    }
    if (!inserted.isEmpty()) {
      QAccessibleTextInsertEvent event(this, position, inserted);
      QAccessible::updateAccessibility(&event);
    }
  }
}

void TextBox::CommitComposition() {
  QGuiApplication::inputMethod()->commit();
  update();
}

void TextBox::NotifyCursor() {
  if (model_.Cursor() == last_cursor_) {
    return;
  }
  // Stored before the event goes out, so a nested call for the same position returns at once.
  last_cursor_ = model_.Cursor();
  update();
  if (QAccessible::isActive()) {
    QAccessibleTextCursorEvent event(this, last_cursor_);
    QAccessible::updateAccessibility(&event);
  }
  updateMicroFocus();
}

void TextBox::OnSelectionChanged() {
  // With a selection the style decides whether the cursor shows, otherwise the focus does; during
  // a composition its visibility is left as it is.
  if (!model_.IsComposing()) {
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
    event.setCursorPosition(model_.Cursor());
    QAccessible::updateAccessibility(&event);
  }
}

void TextBox::FinishChange() {
  if (model_.TakeTextChanged()) {
    // Slots run here and may edit the box; the selection and cursor below are read from the model
    // afterwards.
    emit TextChanged(model_.Text());
  }
  if (model_.TakeSelectionChanged()) {
    OnSelectionChanged();
  }
  NotifyCursor();
  update();
  updateMicroFocus();
}

// The commands

void TextBox::SetText(const QString& text) {
  if (hasFocus()) {
    QGuiApplication::inputMethod()->reset();
  }
  if (QAccessible::isActive()) {
    // Sent before the model changes, as it carries the old text next to the new one.
    QAccessibleTextUpdateEvent event(this, 0, model_.Text(), text);
    QAccessible::updateAccessibility(&event);
  }
  model_.SetText(text);
  window_.ResetView();
  FinishChange();
}

void TextBox::SetCursorPosition(int position) {
  // For a text of 5 units, 9 is ignored, 5 is the end and -2 becomes 0.
  if (position <= model_.Size()) {
    MoveCursor(std::max(0, position), false);
  }
}

void TextBox::MoveCursor(int position, bool mark) {
  model_.MoveCursor(position, mark);
  const bool changed = model_.TakeSelectionChanged();
  if (mark || changed) {
    OnSelectionChanged();
  }
  NotifyCursor();
}

void TextBox::SetSelection(int start, int length) {
  switch (model_.SetSelection(start, length)) {
    case TextBoxModel::SelectionOutcome::Unchanged:
      break;
    case TextBoxModel::SelectionOutcome::CursorMoved:
      NotifyCursor();
      break;
    case TextBoxModel::SelectionOutcome::SelectionChanged:
      OnSelectionChanged();
      NotifyCursor();
      break;
  }
}

void TextBox::SelectAll() {
  model_.SelectAll();
  static_cast<void>(model_.TakeSelectionChanged());
  OnSelectionChanged();
  NotifyCursor();
}

void TextBox::Deselect() {
  model_.Deselect();
  FinishChange();
}

void TextBox::CursorForward(bool mark, int steps) {
  // The steps are taken in the text, not in the line with a composition.
  model_.EndComposition();
  int c = model_.Cursor();
  // At most one of the loops runs, by the sign of steps; the cursor then moves once, so a move of
  // several steps is reported as one.
  for (; steps > 0; --steps) {
    c = window_.NextCursorPosition(c, LineWidth());
  }
  for (; steps < 0; ++steps) {
    c = window_.PreviousCursorPosition(c, LineWidth());
  }
  MoveCursor(c, mark);
}

void TextBox::CursorWord(bool forward, bool mark) {
  const int c = model_.Cursor();
  MoveCursor(forward ? model_.NextWord(c) : model_.PreviousWord(c), mark);
}

void TextBox::Insert(const QString& text) {
  model_.Insert(text);
  FinishChange();
}

void TextBox::Backspace() {
  model_.Backspace();
  FinishChange();
}

void TextBox::Delete() {
  model_.Delete(HasSelectedText() ? 0 : window_.NextCursorPosition(model_.Cursor(), LineWidth()));
  FinishChange();
}

// The menu's Delete: a step of its own, as a paste is.
void TextBox::DeleteSelected() {
  if (HasSelectedText()) {
    if (hasFocus()) {
      QGuiApplication::inputMethod()->reset();
    }
    model_.DeleteSelected();
    FinishChange();
  }
}

void TextBox::Cut() {
  if (HasSelectedText()) {
    // Copy() reads the selection that Delete() takes away, so it goes first.
    Copy();
    Delete();
  }
}

void TextBox::Copy(QClipboard::Mode mode) const {
  const QString selected = SelectedText();
  if (!selected.isEmpty()) {
    QGuiApplication::clipboard()->setText(selected, mode);
  }
}

void TextBox::Paste(QClipboard::Mode mode) {
  model_.Paste(QGuiApplication::clipboard()->text(mode));
  FinishChange();
}

void TextBox::Undo() {
  if (hasFocus()) {
    QGuiApplication::inputMethod()->reset();
  }
  model_.Undo();
  FinishChange();
}

void TextBox::Redo() {
  model_.Redo();
  FinishChange();
}

// Focus, the cursor and painting

void TextBox::SetCursorVisible(bool visible) {
  // Separate from blink_on_: paintEvent() draws the cursor only while both are set.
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
    // The flash time covers on and off together: 1000 ms gives a timer of 500. Below 2 no timer
    // starts, and blink_on_ keeps the cursor steadily lit.
    if (flash >= 2) {
      blink_timer_.start(flash / 2, this);
    }
  }
  blink_on_ = true;
  update(CursorRectangle());
}

void TextBox::focusInEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  // Entering by keyboard selects the whole text unless something is selected already; other ways
  // in leave the selection alone here.
  if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
       reason == Qt::ShortcutFocusReason) &&
      !HasSelectedText()) {
    SelectAll();
  }
  RestartBlinking();
  QStyleOptionFrame option;
  InitStyleOption(option);
  if ((!HasSelectedText() && !model_.IsComposing()) ||
      style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &option, this) != 0) {
    SetCursorVisible(true);
  }
  update();
  QWidget::focusInEvent(event);
}

void TextBox::focusOutEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  // Switching windows or opening a popup, such as a context menu, keeps the selection.
  if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
    Deselect();
  }
  // Comes after Deselect(), whose report may set the cursor's visibility.
  SetCursorVisible(false);
  blink_timer_.stop();
  blink_on_ = true;
  update();
  QWidget::focusOutEvent(event);
}

void TextBox::timerEvent(QTimerEvent* event) {
  if (event->timerId() == blink_timer_.timerId()) {
    blink_on_ = !blink_on_;
    update(CursorRectangle());
  } else if (event->timerId() == triple_click_timer_.timerId()) {
    // A QBasicTimer repeats until stopped; this one is to fire once.
    triple_click_timer_.stop();
  } else {
    QWidget::timerEvent(event);
  }
}

void TextBox::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::ActivationChange:
      if (!palette().isEqual(QPalette::Active, QPalette::Inactive)) {
        update();
      }
      break;
    case QEvent::FontChange:
      window_.SetFont(font());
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

void TextBox::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QPalette palette = this->palette();
  QStyleOptionFrame panel;
  InitStyleOption(panel);
  // Drawn before the clip is set, since the frame lies outside the contents rectangle; the clip
  // then keeps a scrolled line off the frame.
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
  const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
  painter.setClipRect(r);

  UpdateScroll();
  // With the contents at 3 and a scroll of 40 the line starts at 3 + 2 - 40 = -35, left of the
  // box. A laid-out ascent 3 larger than the font's draws it 3 pixels above vscroll_.
  const QPoint top_left =
      QPoint(r.x() + HorizontalMargin, vscroll_) -
      QPoint(window_.HorizontalScroll(), window_.Ascent() - fontMetrics().ascent());
  painter.setPen(palette.text().color());

  QList<QTextLayout::FormatRange> selections;
  if (HasSelectedText()) {
    const int start = window_.WindowPosition(SelectionStart());
    const int end = window_.WindowPosition(SelectionEnd());
    // A selection that maps to nothing in the laid-out line is not drawn.
    if (end > start) {
      QTextLayout::FormatRange range;
      range.start = start;
      range.length = end - start;
      range.format.setBackground(palette.brush(QPalette::Highlight));
      range.format.setForeground(palette.brush(QPalette::HighlightedText));
      selections.append(range);
    }
  }
  window_.Layout().draw(&painter, top_left, selections, r);
  if (cursor_visible_ && blink_on_ && !model_.CompositionHidesCursor()) {
    window_.Layout().drawCursor(&painter, top_left, window_.CursorLinePosition(),
                                style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this));
  }
}

}  // namespace zoridozo

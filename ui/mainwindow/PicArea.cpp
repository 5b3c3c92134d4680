#include "ui/mainwindow/PicArea.h"

#include <QAccessible>
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/common/Contrast.h"
#include "ui/mainwindow/DevicePixels.h"
#include "ui/mainwindow/DrawingNotice.h"

namespace zoridozo {

namespace {

constexpr int Border = 1;

QSize DrawableSize(QSize outer) {
  return {std::max(0, outer.width() - 2 * Border), std::max(0, outer.height() - 2 * Border)};
}

int WholePixels(float width) {
  if (!(width > 0)) {
    return 0;  // also NaN
  }
  constexpr float Largest = static_cast<float>(QWIDGETSIZE_MAX);
  return width >= Largest ? QWIDGETSIZE_MAX : static_cast<int>(std::lround(width));
}

}  // namespace

PicArea::PicArea(const QRect& geometry, QRgb background, QWidget* parent)
    : QWidget(parent),
      surface_(DrawableSize(geometry.size()), WindowPixelRatio(*this), background,
               Readable(palette().color(QPalette::Active, QPalette::WindowText), QColor(background),
                        CurveContrast)
                   .rgb()),
      notice_(new DrawingNotice(this)),
      drawable_(DrawableSize(geometry.size())),
      ratio_(surface_.DevicePixelRatio()) {
  // The whole area is painted from the image, and the image never moves, so
  // only newly exposed parts need painting.
  setAttribute(Qt::WA_StaticContents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setGeometry(geometry);
  // A hidden widget gets its resize event only when shown; the drawings may
  // read the surface before that.
  FollowGeometry();
}

void PicArea::SetWidth(float width) {
  resize(WholePixels(width), height());
  FollowGeometry();
  surface_.SetWidth(width);
}

void PicArea::Describe(Drawing drawing, const DrawingTexts& texts) {
  const auto summary = described_.TakeNewDrawing();
  if (!summary) {
    return;
  }
  const QString words = QString::fromStdString(DescribeDrawing(drawing, *summary, texts));
  if (words != accessibleDescription()) {
    setAccessibleDescription(words);  // which tells assistive technology
  } else {
    // The same words for a new picture: told again, as a new drawing.
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
  }
  notice_->Announce(words);
}

void PicArea::resizeEvent(QResizeEvent* event) {
  FollowGeometry();
  // With static contents a narrower area would get no paint event, and the
  // right border has moved.
  if (event->oldSize().width() != width()) {
    update();
  }
}

// No focus mark, so a change of focus has nothing to repaint.
void PicArea::focusInEvent(QFocusEvent* /*event*/) {}
void PicArea::focusOutEvent(QFocusEvent* /*event*/) {}

void PicArea::FollowGeometry() {
  const QSize drawable = DrawableSize(size());
  const qreal ratio = WindowPixelRatio(*this);
  if (drawable != drawable_ || ratio != ratio_) {
    drawable_ = drawable;
    ratio_ = ratio;
    surface_.SetDrawableSize(drawable, ratio);
  }
  if (WholePixels(surface_.Width()) != width()) {
    surface_.SetWidth(static_cast<float>(width()));
  }
}

QRgb PicArea::DrawingColour() const {
  return Readable(palette().color(QPalette::Active, QPalette::WindowText),
                  QColor(surface_.Background()), CurveContrast)
      .rgb();
}

void PicArea::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange && DrawingColour() != surface_.Foreground()) {
    surface_.SetForeground(DrawingColour());
    update();
  }
}

void PicArea::paintEvent(QPaintEvent* /*event*/) {
  // Moving to a screen of another pixel ratio repaints the whole area, so this
  // is where the image learns about it, and draws itself again.
  if (ratio_ != WindowPixelRatio(*this)) {
    FollowGeometry();
  }
  QPainter painter(this);
  // The border is the outermost device pixel on every side, the picture lies
  // at its logical place, one logical pixel in, and what the rounding of the
  // two leaves between them (none at a ratio of 1) is the background.
  const QSize outer = PaintInDevicePixels(painter, *this, ratio_);
  const QImage& image = surface_.Image();
  const int inset = std::max(1, qRound(Border * ratio_));
  const QRect picture(QPoint(inset, inset), image.size());
  const QColor background(surface_.Background());
  const QRect inside(1, 1, outer.width() - 2, outer.height() - 2);
  for (const QRect& part : QRegion(inside).subtracted(QRegion(picture))) {
    painter.fillRect(part, background);
  }
  // Source and target in pixels, so the image's own ratio plays no part.
  painter.drawImage(QRectF(picture), image, QRectF(image.rect()));
  PaintDeviceBorder(painter, outer, QColor(surface_.Foreground()));
}

}  // namespace zoridozo

/*
 * Draws a picture scaled to the control's size from a cached copy in device pixels. Resizing
 * rebuilds the copy, and so does painting when the screen's pixel ratio has changed; the picture
 * as read is kept, so each scaling starts from full quality.
 */
#include "ui/about/ImageControl.h"

#include <QMetaMethod>
#include <QPaintEvent>
#include <QPainter>

#include "ui/about/ClickTracker.h"

namespace zoridozo {

ImageControl::ImageControl(const QString& resource, QWidget* parent)
    : QWidget(parent), picture_(resource) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_StaticContents);
  new ClickTracker(this, [this] { emit clicked(); });
}

bool ImageControl::Clickable() const {
  return isSignalConnected(QMetaMethod::fromSignal(&ImageControl::clicked));
}

void ImageControl::StretchPicture() {
  const qreal ratio = devicePixelRatioF();
  // A control of 100 by 50 at ratio 1.5 needs 150 by 75 device pixels.
  const QSize pixels = size() * ratio;
  if (picture_.isNull() || pixels.isEmpty()) {
    stretched_ = QImage();
    return;
  }
  stretched_ = picture_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  stretched_.setDevicePixelRatio(ratio);
}

void ImageControl::resizeEvent(QResizeEvent* /*event*/) {
  StretchPicture();
}

void ImageControl::paintEvent(QPaintEvent* event) {
  // The pixel ratio changes when the window moves to another screen.
  if (!picture_.isNull() && stretched_.devicePixelRatio() != devicePixelRatioF()) {
    StretchPicture();
  }
  if (stretched_.isNull()) {
    return;
  }
  QPainter painter(this);
  const QRect dirty = event->rect();
  // The source rectangle is in image pixels: at ratio 2, a dirty area at (10, 5) of 20 by 10 reads
  // 40 by 20 from (20, 10).
  painter.drawImage(dirty, stretched_,
                    QRectF(dirty.topLeft() * stretched_.devicePixelRatio(),
                           dirty.size() * stretched_.devicePixelRatio()));
}

}  // namespace zoridozo

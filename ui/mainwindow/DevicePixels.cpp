#include "ui/mainwindow/DevicePixels.h"

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QScreen>
#include <QTransform>
#include <QWidget>
#include <QWindow>

namespace zoridozo {

qreal WindowPixelRatio(const QWidget& widget) noexcept {
  if (const QWindow* window = widget.window()->windowHandle()) {
    return window->devicePixelRatio();
  }
  if (const QScreen* screen = widget.screen()) {
    return screen->devicePixelRatio();
  }
  return widget.devicePixelRatioF();
}

QSize PaintInDevicePixels(QPainter& painter, const QWidget& widget, qreal ratio) noexcept {
  // The painter scales by the widget's rounded ratio; undoing exactly that
  // scale leaves whole device pixels (Qt takes a scale within 10^-12 of 1 for
  // none), wherever the widget lies in its window.
  const QTransform to_device = painter.deviceTransform();
  painter.setWorldTransform(QTransform::fromScale(1 / to_device.m11(), 1 / to_device.m22()));
  return {qRound(widget.width() * ratio), qRound(widget.height() * ratio)};
}

void PaintDeviceBorder(QPainter& painter, QSize outer, const QColor& colour) noexcept {
  const int width = outer.width();
  const int height = outer.height();
  if (width <= 0 || height <= 0) {
    return;
  }
  painter.fillRect(QRect(0, 0, width, 1), colour);
  painter.fillRect(QRect(0, height - 1, width, 1), colour);
  if (height > 2) {
    painter.fillRect(QRect(0, 1, 1, height - 2), colour);
    painter.fillRect(QRect(width - 1, 1, 1, height - 2), colour);
  }
}

}  // namespace zoridozo

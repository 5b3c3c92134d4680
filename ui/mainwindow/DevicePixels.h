#pragma once

#include <QSize>

class QColor;

class QPainter;
class QWidget;

namespace zoridozo {

// The device pixel ratio of the window `widget` is in, as the window itself
// has it (QWindow::devicePixelRatio), before the window exists that of its
// screen. QWidget::devicePixelRatioF() is that figure rounded to a multiple
// of 1/65536 (1.0999908447265625 for 1.1), which a picture drawn for the
// window's ratio must not use. Never throws.
[[nodiscard]] qreal WindowPixelRatio(const QWidget& widget) noexcept;

// Sets `painter`, which paints on `widget`, to paint in the device pixels of
// the widget at `ratio`: one unit a device pixel, (0, 0) the widget's first.
// Returns the widget's size in device pixels, its logical size times the
// ratio, rounded. Never throws.
QSize PaintInDevicePixels(QPainter& painter, const QWidget& widget, qreal ratio) noexcept;

// On a painter set up by PaintInDevicePixels: paints the ring of device
// pixels just inside a widget of `outer` device pixels in `colour`, one
// device pixel wide on every side. Never throws.
void PaintDeviceBorder(QPainter& painter, QSize outer, const QColor& colour) noexcept;

}  // namespace zoridozo

/*
 * Draws points and lines in one foreground colour into an image, using caller-chosen coordinates.
 * Map() turns these into device pixels; PlotPoint() and LineTo() go through it and both leave the
 * pen at their end, where the next LineTo() starts. The pen is kept in caller coordinates, so a
 * SetScale() between two calls moves where it lands, and Clear() returns it to 0, 0 while leaving
 * the scale alone.
 */
#include "ui/ImageSurface.h"

#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace zoridozo {

namespace {

QImage NewImage(QSize drawable, qreal ratio, QRgb background) {
  const QSize pixels(std::max(0, qRound(drawable.width() * ratio)),
                     std::max(0, qRound(drawable.height() * ratio)));
  QImage image(pixels, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(background);
  return image;
}

}  // namespace

ImageSurface::ImageSurface(QSize drawable, qreal device_pixel_ratio, QRgb background,
                           QRgb foreground)
    : image_(NewImage(drawable, device_pixel_ratio, background)),
      background_(background),
      foreground_(foreground),
      x2_(static_cast<float>(drawable.width())),
      y2_(static_cast<float>(drawable.height())) {}

void ImageSurface::SetDrawableSize(QSize drawable, qreal device_pixel_ratio) {
  QImage resized = NewImage(drawable, device_pixel_ratio, background_);
  // At an unchanged ratio the old picture stays at the top left; at a new ratio the picture starts
  // blank.
  if (image_.devicePixelRatio() == device_pixel_ratio) {
    QPainter painter(&resized);
    painter.drawImage(0, 0, image_);
  }
  image_ = resized;
  // Until SetScale() is called, one unit is one logical pixel, so the scale must follow the size.
  if (!scaled_) {
    x2_ = static_cast<float>(drawable.width());
    y2_ = static_cast<float>(drawable.height());
  }
}

void ImageSurface::Clear() {
  image_.fill(background_);
  pen_x_ = 0;
  pen_y_ = 0;
}

void ImageSurface::SetScale(float x1, float y1, float x2, float y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  scaled_ = true;
}

void ImageSurface::PlotPoint(float x, float y) {
  const PixelPoint p = Map(x, y);
  // Compared before the casts: -0.5 would truncate to column 0, and NaN fails these comparisons.
  if (p.column >= 0 && p.column < image_.width() && p.row >= 0 && p.row < image_.height()) {
    SetPixel(static_cast<int>(p.column), static_cast<int>(p.row));
  }
  pen_x_ = x;
  pen_y_ = y;
}

void ImageSurface::LineTo(float x, float y) {
  DrawLine(Map(pen_x_, pen_y_), Map(x, y));
  pen_x_ = x;
  pen_y_ = y;
}

// A drawable 662 wide at ratio 2 has 1324 device columns, so under the default scale x = 10 lands
// on column 20.
ImageSurface::PixelPoint ImageSurface::Map(float x, float y) const noexcept {
  const double column = (double{x} - x1_) / (double{x2_} - x1_) * image_.width();
  const double row = (double{y} - y1_) / (double{y2_} - y1_) * image_.height();
  return {column, row};
}

void ImageSurface::SetPixel(int column, int row) noexcept {
  reinterpret_cast<QRgb*>(image_.scanLine(row))[column] = foreground_;
}

void ImageSurface::DrawLine(PixelPoint from, PixelPoint to) noexcept {
  double dx = to.column - from.column;
  double dy = to.row - from.row;
  if (!std::isfinite(dx) || !std::isfinite(dy)) {
    return;  // a degenerate scale or an end beyond any sensible range
  }
  // Liang-Barsky: cut the segment to the image rectangle, so that even ends
  // far outside it cost no more than a line across it.
  double t0 = 0;
  double t1 = 1;
  const double edges[4][2] = {{-dx, from.column},
                              {dx, image_.width() - from.column},
                              {-dy, from.row},
                              {dy, image_.height() - from.row}};
  for (const auto& [p, q] : edges) {
    if (p == 0) {
      if (q < 0) return;
      continue;
    }
    // With width 100, a line from column -50 to 150 has dx 200: the left edge gives t = 0.25 and
    // the right 0.75, leaving columns 0 to 100.
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return;
      t1 = std::min(t1, t);
    }
  }
  const PixelPoint a = t0 > 0 ? PixelPoint{from.column + t0 * dx, from.row + t0 * dy} : from;
  const PixelPoint b = t1 < 1 ? PixelPoint{from.column + t1 * dx, from.row + t1 * dy} : to;

  // Bresenham between the pixels that contain the two ends, both included.
  int column = static_cast<int>(std::floor(a.column));
  int row = static_cast<int>(std::floor(a.row));
  const int last_column = static_cast<int>(std::floor(b.column));
  const int last_row = static_cast<int>(std::floor(b.row));
  const int step_x = column < last_column ? 1 : -1;
  const int step_y = row < last_row ? 1 : -1;
  const int span_x = std::abs(last_column - column);
  const int span_y = -std::abs(last_row - row);
  // From 0,0 to 3,1 the spans are 3 and -1 and the error starts at 2; the row steps after column
  // 1.
  int error = span_x + span_y;
  const int width = image_.width();
  const int height = image_.height();
  for (;;) {
    // An end cut at the right or bottom edge floors to width or height, one past the last pixel.
    if (column >= 0 && column < width && row >= 0 && row < height) {
      SetPixel(column, row);
    }
    if (column == last_column && row == last_row) break;
    const int twice = 2 * error;
    if (twice >= span_y) {
      error += span_y;
      column += step_x;
    }
    if (twice <= span_x) {
      error += span_x;
      row += step_y;
    }
  }
}

}  // namespace zoridozo

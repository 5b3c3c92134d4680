#include "ui/surface/ImageSurface.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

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

// a * b - c * d with one rounding's worth of error relative to the result, even
// when the two products nearly cancel.
double DifferenceOfProducts(double a, double b, double c, double d) noexcept {
  const double cd = c * d;
  const double error = std::fma(-c, d, cd);
  return std::fma(a, b, -cd) + error;
}

// x put into [0, high]; NaN becomes 0.
double OntoBorder(double x, double high) noexcept {
  return x > 0 ? std::min(x, high) : 0;
}

}  // namespace

// Where the line through `from` and `to` crosses `edge` (0 left, 1 right, 2
// top, 3 bottom), kept on the image's border. The crossing is taken from the
// two ends themselves, not as from + t * (to - from): with ends far outside,
// as the ends of a curve with huge values are, that sum cancels and can miss
// the image by more pixels than an int holds. If the edge the clipping chose
// is crossed beyond its corner (its t tied with a neighbour's within rounding),
// the segment really passes through that neighbour, so that one is used.
ImageSurface::PixelPoint ImageSurface::OnEdge(PixelPoint from, PixelPoint to,
                                              int edge) const noexcept {
  const auto row_at = [&](double column) {
    // The row of the line at `column`, by the two-point form.
    return (DifferenceOfProducts(from.row, to.column, to.row, from.column) -
            column * (from.row - to.row)) /
           (to.column - from.column);
  };
  const auto column_at = [&](double row) {
    return (DifferenceOfProducts(from.column, to.row, to.column, from.row) -
            row * (from.column - to.column)) /
           (to.row - from.row);
  };
  PixelPoint p{};
  if (edge < 2) {
    p.column = edge == 0 ? 0 : columns_;
    p.row = row_at(p.column);
    if ((p.row < 0 || p.row > rows_) && to.row != from.row) {
      p.row = p.row < 0 ? 0 : rows_;
      p.column = column_at(p.row);
    }
  } else {
    p.row = edge == 2 ? 0 : rows_;
    p.column = column_at(p.row);
    if ((p.column < 0 || p.column > columns_) && to.column != from.column) {
      p.column = p.column < 0 ? 0 : columns_;
      p.row = row_at(p.column);
    }
  }
  // Within rounding of the border; never further, so the pixel is an int.
  return {OntoBorder(p.column, columns_), OntoBorder(p.row, rows_)};
}

ImageSurface::ImageSurface(QSize drawable, qreal device_pixel_ratio, QRgb background,
                           QRgb foreground)
    : background_(background),
      foreground_(foreground),
      // Format_RGB32 pixels must carry an alpha of 0xFF.
      pixel_(foreground | 0xFF000000U),
      x2_(static_cast<float>(drawable.width())),
      y2_(static_cast<float>(drawable.height())) {
  Adopt(NewImage(drawable, device_pixel_ratio, background));
}

void ImageSurface::Adopt(QImage image) {
  image_ = std::move(image);
  columns_ = image_.width();
  rows_ = image_.height();
  pen_pixel_ = Map(pen_x_, pen_y_);
}

void ImageSurface::SetDrawableSize(QSize drawable, qreal device_pixel_ratio) {
  QImage resized = NewImage(drawable, device_pixel_ratio, background_);
  if (image_.devicePixelRatio() == device_pixel_ratio) {
    QPainter painter(&resized);
    painter.drawImage(0, 0, image_);
  }
  if (!scaled_) {
    x2_ = static_cast<float>(drawable.width());
    y2_ = static_cast<float>(drawable.height());
  }
  Adopt(std::move(resized));
}

void ImageSurface::SetForeground(QRgb foreground) noexcept {
  const QRgb pixel = foreground | 0xFF000000U;
  if (pixel == pixel_) {
    return;
  }
  // Points and lines are drawn unblended, so every pixel of the drawing is
  // exactly the old foreground pixel; drawn in the background colour, it
  // cannot be told from the background and stays.
  if (pixel_ != (background_ | 0xFF000000U)) {
    for (int row = 0; row < image_.height(); ++row) {
      auto* line = reinterpret_cast<QRgb*>(image_.scanLine(row));
      std::replace(line, line + image_.width(), pixel_, pixel);
    }
  }
  foreground_ = foreground;
  pixel_ = pixel;
}

void ImageSurface::Clear() {
  image_.fill(background_);
  MovePen(0, 0, Map(0, 0));
}

void ImageSurface::SetScale(float x1, float y1, float x2, float y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  scaled_ = true;
  pen_pixel_ = Map(pen_x_, pen_y_);
}

void ImageSurface::PlotPoint(float x, float y) {
  const PixelPoint p = Map(x, y);
  if (p.column >= 0 && p.column < columns_ && p.row >= 0 && p.row < rows_) {
    reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(p.row)))[static_cast<int>(p.column)] =
        pixel_;
  }
  MovePen(x, y, p);
}

void ImageSurface::LineTo(float x, float y) {
  const PixelPoint to = Map(x, y);
  DrawLine(pen_pixel_, to);
  MovePen(x, y, to);
}

ImageSurface::PixelPoint ImageSurface::Map(float x, float y) const noexcept {
  const double column = (double{x} - x1_) / (double{x2_} - x1_) * columns_;
  const double row = (double{y} - y1_) / (double{y2_} - y1_) * rows_;
  return {column, row};
}

void ImageSurface::MovePen(float x, float y, PixelPoint pixel) noexcept {
  pen_x_ = x;
  pen_y_ = y;
  pen_pixel_ = pixel;
}

void ImageSurface::DrawLine(PixelPoint from, PixelPoint to) noexcept {
  const double dx = to.column - from.column;
  const double dy = to.row - from.row;
  if (!std::isfinite(dx) || !std::isfinite(dy)) {
    return;  // a degenerate scale or an end beyond any sensible range
  }
  auto inside = [this](PixelPoint p) {
    return p.column >= 0 && p.column <= columns_ && p.row >= 0 && p.row <= rows_;
  };
  PixelPoint a = from;
  PixelPoint b = to;
  if (!inside(from) || !inside(to)) {
    // Liang-Barsky: cut the segment to the image rectangle, so that even ends
    // far outside it cost no more than a line across it. Edges: left, right,
    // top, bottom.
    const double ps[4] = {-dx, dx, -dy, dy};
    const double qs[4] = {from.column, columns_ - from.column, from.row, rows_ - from.row};
    double t0 = 0;
    double t1 = 1;
    int enters = -1;
    int leaves = -1;
    for (int edge = 0; edge < 4; ++edge) {
      const double p = ps[edge];
      const double q = qs[edge];
      if (p == 0) {
        if (q < 0) return;
        continue;
      }
      const double t = q / p;
      if (p < 0) {
        if (t > t1) return;
        if (t > t0) {
          t0 = t;
          enters = edge;
        }
      } else {
        if (t < t0) return;
        if (t < t1) {
          t1 = t;
          leaves = edge;
        }
      }
    }
    if (enters >= 0) a = OnEdge(from, to, enters);
    if (leaves >= 0) b = OnEdge(from, to, leaves);
  }

  // Bresenham between the pixels that contain the two ends, both included.
  int column = static_cast<int>(std::floor(a.column));
  int row = static_cast<int>(std::floor(a.row));
  const int last_column = static_cast<int>(std::floor(b.column));
  const int last_row = static_cast<int>(std::floor(b.row));
  const int step_x = column < last_column ? 1 : -1;
  const int step_y = row < last_row ? 1 : -1;
  const int span_x = std::abs(last_column - column);
  const int span_y = -std::abs(last_row - row);
  int error = span_x + span_y;
  const int width = image_.width();
  const int height = image_.height();
  // One detach check for the whole line, then plain stores.
  uchar* const bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  for (;;) {
    if (column >= 0 && column < width && row >= 0 && row < height) {
      reinterpret_cast<QRgb*>(bits + row * stride)[column] = pixel_;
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

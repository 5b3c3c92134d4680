#include "ui/surface/ImageSurface.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <utility>

#include "ui/surface/VectorState.h"

namespace zoridozo {

namespace {

// floor(x) as an int, for x whose floor is an int; std::floor is a library
// call, or a round trip through a 64-bit integer, on the x86-64 baseline.
int FloorToInt(double x) noexcept {
  const int truncated = static_cast<int>(x);
  return truncated - static_cast<int>(x < truncated);
}

int CeilToInt(double x) noexcept {
  const int truncated = static_cast<int>(x);
  return truncated + static_cast<int>(x > truncated);
}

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
  drawable_ = drawable;
  Adopt(NewImage(drawable, device_pixel_ratio, background));
  StartRemembering();
}

void ImageSurface::Adopt(QImage image) {
  image_ = std::move(image);
  width_pixels_ = image_.width();
  height_pixels_ = image_.height();
  stride_ = image_.bytesPerLine();
  columns_ = width_pixels_;
  rows_ = height_pixels_;
  ratio_ = image_.devicePixelRatio();
  MappingChanged();
}

void ImageSurface::SetDrawableSize(QSize drawable, qreal device_pixel_ratio) {
  Flush();
  if (device_pixel_ratio != ratio_) {
    Redraw(device_pixel_ratio);
  }
  if (drawable != drawable_) {
    Resize(drawable);
  }
}

void ImageSurface::Resize(QSize drawable) {
  QImage resized = NewImage(drawable, ratio_, background_);
  // An empty image has no paint engine to copy with, and nothing to keep.
  if (!resized.isNull() && !image_.isNull()) {
    QPainter painter(&resized);
    painter.drawImage(0, 0, image_);
  }
  drawable_ = drawable;
  if (!scaled_) {
    x2_ = static_cast<float>(drawable.width());
    y2_ = static_cast<float>(drawable.height());
  }
  Adopt(std::move(resized));
  if (remembered_.complete) {
    try {
      remembered_.changes.push_back({remembered_.points.size(), false, 0, 0, 0, 0, drawable});
    } catch (const std::bad_alloc&) {
      Forget();
    }
  }
}

void ImageSurface::Redraw(qreal ratio) {
  if (!remembered_.complete) {
    QImage resampled = NewImage(drawable_, ratio, background_);
    if (!resampled.isNull() && !image_.isNull()) {
      QPainter painter(&resampled);
      painter.drawImage(QRectF(QPointF(0, 0), QSizeF(drawable_)), image_);
    }
    Adopt(std::move(resampled));
    return;
  }
  const Remembered calls = std::move(remembered_);
  // Back to the state the calls started from, at the new ratio; they then
  // remember themselves again as they are made.
  drawable_ = calls.drawable;
  x1_ = calls.x1;
  y1_ = calls.y1;
  x2_ = calls.x2;
  y2_ = calls.y2;
  scaled_ = calls.scaled;
  queued_ = 0;
  Adopt(NewImage(calls.drawable, ratio, background_));
  MovePen(0, 0, Map(0, 0));
  StartRemembering();
  auto change = calls.changes.begin();
  auto kind_change = calls.kind_changes.begin();
  bool line = calls.lines_first;
  for (std::size_t n = 0;; ++n) {
    for (; change != calls.changes.end() && change->at == n; ++change) {
      if (change->scale) {
        SetScale(change->x1, change->y1, change->x2, change->y2);
      } else {
        Flush();
        Resize(change->drawable);
      }
    }
    if (n == calls.points.size()) {
      break;
    }
    if (kind_change != calls.kind_changes.end() && *kind_change == n) {
      line = !line;
      ++kind_change;
    }
    const auto [x, y] = calls.points[n];
    line ? LineTo(x, y) : PlotPoint(x, y);
  }
  Flush();
}

void ImageSurface::StartRemembering() noexcept {
  remembered_.points.clear();
  remembered_.kind_changes.clear();
  remembered_.changes.clear();
  remembered_.complete = true;
  remembered_.drawable = drawable_;
  remembered_.x1 = x1_;
  remembered_.y1 = y1_;
  remembered_.x2 = x2_;
  remembered_.y2 = y2_;
  remembered_.scaled = scaled_;
}

void ImageSurface::Forget() noexcept {
  // Given back, not only emptied: a surface that draws on without a Clear
  // should not hold on to the memory either.
  remembered_.points = {};
  remembered_.kind_changes = {};
  remembered_.changes = {};
  remembered_.complete = false;
}

void ImageSurface::Remember(int count) noexcept {
  Remembered& calls = remembered_;
  if (!calls.complete) {
    return;
  }
  const std::size_t first = calls.points.size();
  if (first + static_cast<std::size_t>(count) > RememberedCalls) {
    Forget();
    return;
  }
  try {
    calls.points.resize(first + static_cast<std::size_t>(count));
    bool line = first == 0 ? (calls.lines_first = queue_[0].line) : calls.lines_last;
    std::array<float, 2>* const points = calls.points.data() + first;
    for (int n = 0; n < count; ++n) {
      const QueuedCall& call = queue_[n];
      points[n] = {call.x, call.y};
      if (call.line != line) {
        line = call.line;
        calls.kind_changes.push_back(first + static_cast<std::size_t>(n));
      }
    }
    calls.lines_last = line;
  } catch (const std::bad_alloc&) {
    Forget();
  }
}

void ImageSurface::SetForeground(QRgb foreground) noexcept {
  const QRgb pixel = foreground | 0xFF000000U;
  if (pixel == pixel_) {
    return;
  }
  // What is queued was drawn in the old colour.
  Flush();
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

void ImageSurface::Clear() noexcept {
  queued_ = 0;  // all drawn over
  image_.fill(background_);
  StartRemembering();
  // The drawing that follows is SSE code.
  ClearUpperVectorState();
  MovePen(0, 0, Map(0, 0));
}

void ImageSurface::SetScale(float x1, float y1, float x2, float y2) noexcept {
  Flush();
  if (remembered_.complete) {
    try {
      remembered_.changes.push_back({remembered_.points.size(), true, x1, y1, x2, y2, QSize()});
    } catch (const std::bad_alloc&) {
      Forget();
    }
  }
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  scaled_ = true;
  MappingChanged();
}

void ImageSurface::MappingChanged() noexcept {
  x_pixels_per_unit_ = 1 / (double{x2_} - x1_) * columns_;
  y_pixels_per_unit_ = 1 / (double{y2_} - y1_) * rows_;
  // After the subtraction they share, Map() rounds twice and QuickPixel()
  // three times, so the two lie at most five half units in the last place
  // apart. 2^-48 of the image's side is more than six times that anywhere
  // on the image, and still only 4 * 10^-12 pixel per thousand pixels of
  // side. An underflow gives a figure too small for this margin, and an
  // overflow infinity, so neither can pass as a pixel.
  column_margin_ = columns_ * 0x1p-48;
  row_margin_ = rows_ * 0x1p-48;
  SetPenPixel(Map(pen_x_, pen_y_));
}

// The queue is never full between calls: the call that fills it draws it.
void ImageSurface::PlotPoint(float x, float y) noexcept {
  queue_[queued_] = {x, y, false};
  if (++queued_ == Queue) Flush();
}

void ImageSurface::DrawPoint(float x, float y) noexcept {
  EndRun();
  int column = 0;
  int row = 0;
  if (ratio_ == 1 && QuickPixel(x, y, column, row)) {
    reinterpret_cast<QRgb*>(bits_ + row * stride_)[column] = pixel_;
    MovePenInside(x, y, column, row);
    return;
  }
  PlotPointExactly(x, y);
}

void ImageSurface::PlotPointExactly(float x, float y) noexcept {
  const PixelPoint p = Map(x, y);
  if (p.column >= 0 && p.column < columns_ && p.row >= 0 && p.row < rows_) {
    if (ratio_ == 1) {
      reinterpret_cast<QRgb*>(bits_ + FloorToInt(p.row) * stride_)[FloorToInt(p.column)] = pixel_;
    } else {
      FillLogicalPixel(p);
    }
  }
  MovePen(x, y, p);
}

// The device pixels of a logical pixel are those whose centres lie in it, so
// the logical pixels share out the image's device pixels with neither gap nor
// overlap, and points that touch at one scale touch at every scale.
void ImageSurface::FillLogicalPixel(PixelPoint p) noexcept {
  const auto span = [this](double device, int pixels, int& first, int& end) {
    const int logical = FloorToInt(device / ratio_);
    first = std::max(0, CeilToInt(logical * ratio_ - 0.5));
    end = std::min(pixels, CeilToInt((logical + 1) * ratio_ - 0.5));
    if (first >= end) {
      // Below a ratio of 1 a logical pixel can own no device pixel; the point
      // then takes the device pixel it lies in.
      first = FloorToInt(device);
      end = first + 1;
    }
  };
  int first_column = 0;
  int end_column = 0;
  int first_row = 0;
  int end_row = 0;
  span(p.column, width_pixels_, first_column, end_column);
  span(p.row, height_pixels_, first_row, end_row);
  for (int row = first_row; row < end_row; ++row) {
    QRgb* const line = reinterpret_cast<QRgb*>(bits_ + row * stride_);
    std::fill(line + first_column, line + end_column, pixel_);
  }
}

void ImageSurface::LineTo(float x, float y) noexcept {
  queue_[queued_] = {x, y, true};
  if (++queued_ == Queue) Flush();
}

void ImageSurface::Flush() const noexcept {
  auto* self = const_cast<ImageSurface*>(this);
  const int count = queued_;
  self->queued_ = 0;
  if (count == 0) {
    return;
  }
  self->Remember(count);
  // QImage::bits() is a call that checks whether the image must be detached
  // from a copy; once per batch is enough, since nothing can copy the image
  // while the batch is drawn.
  self->bits_ = self->image_.bits();
  for (int n = 0; n < count; ++n) {
    const QueuedCall& call = queue_[n];
    if (call.line) {
      self->DrawLineTo(call.x, call.y);
    } else {
      self->DrawPoint(call.x, call.y);
    }
  }
  self->EndRun();
}

void ImageSurface::DrawLineTo(float x, float y) noexcept {
  int column = 0;
  int row = 0;
  if (pen_on_image_ && QuickPixel(x, y, column, row)) {
    // Both ends on the image, as nearly every line of a drawing is: no
    // clipping, and both pixels known without a division.
    const int from_column = pen_column_;
    const int from_row = pen_row_;
    MovePenInside(x, y, column, row);
    if (column == from_column) {
      // A pass moves a curve by a tenth of a column, so most lines run down
      // one column, one after another; together they are one run of pixels
      // from the highest of their ends to the lowest, painted once when the
      // curve leaves the column. Only lines down the pen's column join the
      // run, so the pen's pixel is always in it and it has no gap.
      if (run_column_ != column) {
        run_column_ = column;
        run_top_ = from_row;
        run_bottom_ = from_row;
      }
      run_top_ = std::min(run_top_, row);
      run_bottom_ = std::max(run_bottom_, row);
      return;
    }
    EndRun();
    DrawRun(from_column, from_row, column, row);
    return;
  }
  EndRun();
  LineToExactly(x, y);
}

void ImageSurface::EndRun() noexcept {
  if (run_column_ >= 0) {
    PaintColumn(run_column_, run_top_, run_bottom_);
    run_column_ = -1;
  }
}

void ImageSurface::PaintColumn(int column, int top, int bottom) noexcept {
  const int end = std::min(bottom, height_pixels_ - 1);
  const QRgb pixel = pixel_;  // the stores through `at` could alias pixel_
  uchar* at = bits_ + top * stride_ + column * qsizetype{sizeof(QRgb)};
  for (int row = top; row <= end; ++row, at += stride_) {
    *reinterpret_cast<QRgb*>(at) = pixel;
  }
}

void ImageSurface::LineToExactly(float x, float y) noexcept {
  if (!pen_pixel_known_) {
    pen_pixel_ = Map(pen_x_, pen_y_);
  }
  const PixelPoint to = Map(x, y);
  DrawLine(pen_pixel_, to);
  MovePen(x, y, to);
}

void ImageSurface::MovePen(float x, float y, PixelPoint pixel) noexcept {
  pen_x_ = x;
  pen_y_ = y;
  SetPenPixel(pixel);
}

void ImageSurface::SetPenPixel(PixelPoint pixel) noexcept {
  pen_pixel_ = pixel;
  pen_pixel_known_ = true;
  pen_on_image_ = OnImage(pixel);
  pen_column_ = pen_on_image_ ? FloorToInt(pixel.column) : 0;
  pen_row_ = pen_on_image_ ? FloorToInt(pixel.row) : 0;
}

void ImageSurface::DrawLine(PixelPoint from, PixelPoint to) noexcept {
  const double dx = to.column - from.column;
  const double dy = to.row - from.row;
  if (!std::isfinite(dx) || !std::isfinite(dy)) {
    return;  // a degenerate scale or an end beyond any sensible range
  }
  PixelPoint a = from;
  PixelPoint b = to;
  if (!OnImage(from) || !OnImage(to)) {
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

  DrawRun(FloorToInt(a.column), FloorToInt(a.row), FloorToInt(b.column), FloorToInt(b.row));
}

// Bresenham between two pixels, both included; pixels off the image (the
// ends may lie on its right or bottom border) are left out.
void ImageSurface::DrawRun(int column, int row, int last_column, int last_row) noexcept {
  const int width = width_pixels_;
  const int height = height_pixels_;
  uchar* const bits = bits_;
  const qsizetype stride = stride_;
  if (column == last_column) {
    // A line down one column: the same pixels as the loop below, with fewer
    // tests.
    if (column >= 0 && column < width) {
      PaintColumn(column, std::min(row, last_row), std::max(row, last_row));
    }
    return;
  }
  const int step_x = column < last_column ? 1 : -1;
  const int step_y = row < last_row ? 1 : -1;
  const int span_x = std::abs(last_column - column);
  const int span_y = -std::abs(last_row - row);
  int error = span_x + span_y;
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

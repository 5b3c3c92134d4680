#pragma once

#include <QtGui/qrgb.h>
#include <QImage>
#include <QSize>

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "signal/PlotSurface.h"

namespace zoridozo {

// A PlotSurface drawn into a persistent QImage, one image pixel per device
// pixel of the drawable area, so it stays sharp at any device pixel ratio.
//
// User point (x, y) lies in image pixel
//   column = floor((x - x1) / (x2 - x1) * image width),
//   row    = floor((y - y1) / (y2 - y1) * image height),
// computed in double. Until the first SetScale the user coordinates are the
// logical pixels of the drawable area. A point fills the logical pixel that
// contains it: the device pixels whose centres lie in that pixel (one at a
// ratio of 1, 2 x 2 at 2, one or two per axis at 1.5), so a curve of points is
// the same set of pieces at any ratio, only sharper; below a ratio of 1 a point
// is the one device pixel it lies in. Lines are one device pixel wide; a line
// includes both its end pixels and is clipped to the image, where it crosses
// an edge to within rounding however far outside its ends lie.
//
// What PlotPoint and LineTo draw reaches the image at the latest when Image()
// is read; Clear() drops what it would paint over.
//
// The surface remembers the calls made since the last Clear (or since it was
// made), about 8 bytes a call, so that a new device pixel ratio draws the
// picture again from them: it is then exactly what the same calls draw on a
// surface made at that ratio.
//
// Clear() leaves the CPU's vector state clean for the drawing that follows
// (on x86-64 with AVX, Qt's fill would otherwise slow every SSE instruction
// after it).
// Never throws; coordinates of any size, infinities and NaN included, are safe.
class ImageSurface final : public PlotSurface {
 public:
  ImageSurface(QSize drawable, qreal device_pixel_ratio, QRgb background, QRgb foreground);

  // The outer width the drawings read (border included). It does not resize
  // the image: the owner of the picture area does that with SetDrawableSize().
  void SetWidth(float width) noexcept { width_ = width; }

  // Gives the drawable area a new logical size or pixel ratio. What was drawn
  // is kept where it still fits; new parts get the background. At a new ratio
  // the remembered calls are drawn again, size changes among them, so the
  // picture is what a surface made at that ratio would show after the same
  // calls; only a surface that has taken more than RememberedCalls calls
  // since its Clear has forgotten them, and then its image is resampled
  // (nearest pixel). The user coordinate system is reset to the new pixel
  // grid only if no SetScale has been made yet.
  void SetDrawableSize(QSize drawable, qreal device_pixel_ratio);

  // The most calls a surface remembers between two Clears, 8 MB of them: a
  // drawing 65536 pixels wide makes some 655,000.
  static constexpr std::size_t RememberedCalls = std::size_t{1} << 20;

  // The drawable area's logical size and the image's pixel ratio.
  [[nodiscard]] QSize DrawableSize() const noexcept { return drawable_; }
  [[nodiscard]] qreal DevicePixelRatio() const noexcept { return ratio_; }

  // Draws from now on in `foreground`, and repaints what was drawn in the old
  // foreground colour in the new one, so a finished drawing takes the new
  // colour as it stands. The background stays. Never throws.
  void SetForeground(QRgb foreground) noexcept;

  // The picture, with every call made so far drawn into it.
  [[nodiscard]] const QImage& Image() const noexcept {
    if (queued_ != 0) Flush();
    return image_;
  }
  [[nodiscard]] QRgb Background() const noexcept { return background_; }
  [[nodiscard]] QRgb Foreground() const noexcept { return foreground_; }

  [[nodiscard]] float Width() const noexcept override { return width_; }
  void Clear() noexcept override;
  void SetScale(float x1, float y1, float x2, float y2) noexcept override;
  void PlotPoint(float x, float y) noexcept override;
  void LineTo(float x, float y) noexcept override;

 private:
  struct PixelPoint {
    double column;
    double row;
  };
  [[nodiscard]] PixelPoint Map(float x, float y) const noexcept {
    const double column = (double{x} - x1_) / (double{x2_} - x1_) * columns_;
    const double row = (double{y} - y1_) / (double{y2_} - y1_) * rows_;
    return {column, row};
  }
  // On the image or on its border; false for NaN.
  [[nodiscard]] bool OnImage(PixelPoint p) const noexcept {
    return p.column >= 0 && p.column <= columns_ && p.row >= 0 && p.row <= rows_;
  }
  // floor(value) into `pixel` when it is certainly in [0, limit), given that
  // `value` is within `margin` of the exact figure: false when the exact
  // figure may lie off that range or across a pixel edge.
  static bool CertainPixel(double value, double margin, double limit, int& pixel) noexcept {
    const double low = value - margin;
    const double high = value + margin;
    if (!(low >= 0 && high < limit)) return false;  // also NaN
    pixel = static_cast<int>(low);                  // non-negative: truncation is floor
    return pixel == static_cast<int>(high);
  }
  // The pixel of Map(x, y) inside the image, found by multiplying by the
  // pixels per user unit instead of dividing by the scale's extent, which is
  // within a few units in the last place. Where that cannot decide (a point
  // within 10^-11 pixel or so of a pixel edge, or not inside the image) it returns
  // false and the caller maps exactly, so every pixel is the one Map() gives.
  [[nodiscard]] bool QuickPixel(float x, float y, int& column, int& row) const noexcept {
    return CertainPixel((double{x} - x1_) * x_pixels_per_unit_, column_margin_, columns_, column) &&
           CertainPixel((double{y} - y1_) * y_pixels_per_unit_, row_margin_, rows_, row);
  }
  void MappingChanged() noexcept;
  // The logical size changed at the same ratio: what fits is kept.
  void Resize(QSize drawable);
  // Draws what the remembered calls drew, at `ratio`; or resamples the image
  // when they have been forgotten.
  void Redraw(qreal ratio);
  // Starts remembering afresh from the state the surface is in now.
  void StartRemembering() noexcept;
  // Adds the first `count` queued calls to what is remembered.
  void Remember(int count) noexcept;
  void Forget() noexcept;
  // Draws the queued calls. Const for Image(): a surface defined const has
  // nothing queued, as only PlotPoint and LineTo queue.
  void Flush() const noexcept;
  void DrawLineTo(float x, float y) noexcept;
  // Paints the run of lines down one column that DrawLineTo gathers, if any.
  void EndRun() noexcept;
  void DrawPoint(float x, float y) noexcept;
  // PlotPoint and LineTo with the exact mapping and clipping.
  void PlotPointExactly(float x, float y) noexcept;
  void LineToExactly(float x, float y) noexcept;
  void MovePen(float x, float y, PixelPoint pixel) noexcept;
  // The pen to (x, y), whose pixel (column, row) is inside the image.
  void MovePenInside(float x, float y, int column, int row) noexcept {
    pen_x_ = x;
    pen_y_ = y;
    pen_pixel_known_ = false;  // Map(x, y) when it is needed
    pen_on_image_ = true;
    pen_column_ = column;
    pen_row_ = row;
  }
  void SetPenPixel(PixelPoint pixel) noexcept;
  void Adopt(QImage image);
  [[nodiscard]] PixelPoint OnEdge(PixelPoint from, PixelPoint to, int edge) const noexcept;
  void DrawLine(PixelPoint from, PixelPoint to) noexcept;
  void DrawRun(int column, int row, int last_column, int last_row) noexcept;
  // Rows `top` to `bottom` of `column`, which is inside the image, as far as
  // they are on it (`top` is, but a line's end on the bottom border is not).
  void PaintColumn(int column, int top, int bottom) noexcept;
  void FillLogicalPixel(PixelPoint p) noexcept;

  QImage image_;
  struct QueuedCall {
    float x;
    float y;
    bool line;  // LineTo, else PlotPoint
  };
  // PlotPoint and LineTo are queued and carried out in batches: a drawing's
  // loop then alternates between its arithmetic and a tight loop of pixels
  // instead of doing both at every pass, which costs a third of the drawing.
  static constexpr int Queue = 512;
  std::array<QueuedCall, Queue> queue_{};
  int queued_ = 0;
  // The image's pixels while a batch is drawn (Flush), detached once for it.
  uchar* bits_ = nullptr;
  // While a batch is drawn: the rows run_top_ to run_bottom_ of the pen's
  // column, which lines down that column have drawn and which are not
  // painted yet; no run when run_column_ is negative.
  int run_column_ = -1;
  int run_top_ = 0;
  int run_bottom_ = 0;
  // The calls since the last Clear: the points of PlotPoint and LineTo in
  // order, which of them are lines (runs of one kind, as a drawing makes
  // only points or only lines), and the scales and sizes set between them.
  struct Change {
    std::size_t at;  // before the call of this number
    bool scale;      // SetScale, else a new drawable size
    float x1, y1, x2, y2;
    QSize drawable;
  };
  struct Remembered {
    std::vector<std::array<float, 2>> points;
    std::vector<std::size_t> kind_changes;  // where lines start or stop
    bool lines_first = false;               // the kind of the first run
    bool lines_last = false;                // the kind of the last call
    std::vector<Change> changes;
    // The state the calls started from.
    QSize drawable;
    float x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    bool scaled = false;
    bool complete = true;  // false once too many calls were made
  };
  Remembered remembered_;
  QSize drawable_;
  QRgb background_;
  QRgb foreground_;
  QRgb pixel_;  // foreground_ as an opaque pixel of the image's format
  // The image's size, kept at hand because every point is mapped through it.
  double columns_ = 0;
  double rows_ = 0;
  int width_pixels_ = 0;
  int height_pixels_ = 0;
  qsizetype stride_ = 0;
  qreal ratio_ = 1;  // device pixels per logical pixel
  float width_ = 0;
  bool scaled_ = false;
  float x1_ = 0, y1_ = 0, x2_ = 1, y2_ = 1;
  // columns_ / (x2_ - x1_) and rows_ / (y2_ - y1_), each a product of two
  // rounded figures; and how far a pixel coordinate found with them may lie
  // from the exact one anywhere on the image.
  double x_pixels_per_unit_ = 1, y_pixels_per_unit_ = 1;
  double column_margin_ = 0, row_margin_ = 0;
  float pen_x_ = 0, pen_y_ = 0;
  // Map(pen_x_, pen_y_) under the current scale and size, if known.
  PixelPoint pen_pixel_{0, 0};
  bool pen_pixel_known_ = true;
  // Whether that point is OnImage(), and then the pixel that contains it.
  bool pen_on_image_ = true;
  int pen_column_ = 0;
  int pen_row_ = 0;
};

}  // namespace zoridozo

#pragma once

#include <QtGui/qrgb.h>
#include <QImage>
#include <QSize>

#include "signal/PlotSurface.h"

namespace zoridozo {

// A PlotSurface drawn into a persistent QImage, one image pixel per device
// pixel of the drawable area, so it stays sharp at any device pixel ratio.
//
// User point (x, y) lies in image pixel
//   column = floor((x - x1) / (x2 - x1) * image width),
//   row    = floor((y - y1) / (y2 - y1) * image height),
// computed in double. Until the first SetScale the user coordinates are the
// logical pixels of the drawable area. Points and lines are one image pixel
// wide; a line includes both its end pixels and is clipped to the image, where
// it crosses an edge to within rounding however far outside its ends lie.
// Never throws; coordinates of any size, infinities and NaN included, are safe.
class ImageSurface final : public PlotSurface {
 public:
  ImageSurface(QSize drawable, qreal device_pixel_ratio, QRgb background, QRgb foreground);

  // The outer width the drawings read (border included). It does not resize
  // the image: the owner of the picture area does that with SetDrawableSize().
  void SetWidth(float width) noexcept { width_ = width; }

  // Gives the drawable area a new logical size or pixel ratio. What was drawn
  // is kept where it still fits; new parts get the background. The user
  // coordinate system is reset to the new pixel grid only if no SetScale has
  // been made yet.
  void SetDrawableSize(QSize drawable, qreal device_pixel_ratio);

  // Draws from now on in `foreground`, and repaints what was drawn in the old
  // foreground colour in the new one, so a finished drawing takes the new
  // colour as it stands. The background stays. Never throws.
  void SetForeground(QRgb foreground) noexcept;

  [[nodiscard]] const QImage& Image() const noexcept { return image_; }
  [[nodiscard]] QRgb Background() const noexcept { return background_; }
  [[nodiscard]] QRgb Foreground() const noexcept { return foreground_; }

  [[nodiscard]] float Width() const override { return width_; }
  void Clear() override;
  void SetScale(float x1, float y1, float x2, float y2) override;
  void PlotPoint(float x, float y) override;
  void LineTo(float x, float y) override;

 private:
  struct PixelPoint {
    double column;
    double row;
  };
  [[nodiscard]] PixelPoint Map(float x, float y) const noexcept;
  void MovePen(float x, float y, PixelPoint pixel) noexcept;
  void Adopt(QImage image);
  [[nodiscard]] PixelPoint OnEdge(PixelPoint from, PixelPoint to, int edge) const noexcept;
  void DrawLine(PixelPoint from, PixelPoint to) noexcept;

  QImage image_;
  QRgb background_;
  QRgb foreground_;
  QRgb pixel_;  // foreground_ as an opaque pixel of the image's format
  // The image's size, kept at hand because every point is mapped through it.
  double columns_ = 0;
  double rows_ = 0;
  float width_ = 0;
  bool scaled_ = false;
  float x1_ = 0, y1_ = 0, x2_ = 1, y2_ = 1;
  float pen_x_ = 0, pen_y_ = 0;
  PixelPoint pen_pixel_{0, 0};  // Map(pen_x_, pen_y_) under the current scale and size
};

}  // namespace zoridozo

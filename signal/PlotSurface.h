#pragma once

namespace zoridozo {

// A picture area seen as a drawing surface: a rectangle of pixels that keeps
// what was drawn on it, with a user coordinate system that maps linearly onto
// its drawable area. Implementations never throw.
class PlotSurface {
 public:
  virtual ~PlotSurface() = default;

  // The outer width of the area in the window's pixel units, border included.
  [[nodiscard]] virtual float Width() const noexcept = 0;

  // Fills the drawable area with the background colour; the pen goes to (0, 0).
  virtual void Clear() noexcept = 0;

  // (x1, y1) becomes the user point of the drawable area's top-left corner and
  // (x2, y2) that of its bottom-right corner; with y1 > y2 the y axis points up.
  // Neither redraws nor moves the pen.
  virtual void SetScale(float x1, float y1, float x2, float y2) noexcept = 0;

  // Sets the pixel that contains (x, y) to the foreground colour and moves the
  // pen there. A point outside the drawable area changes no pixel but still
  // moves the pen.
  virtual void PlotPoint(float x, float y) noexcept = 0;

  // Draws a one-pixel line from the pen to (x, y), clipped to the drawable
  // area, and moves the pen to (x, y).
  virtual void LineTo(float x, float y) noexcept = 0;

 protected:
  PlotSurface() = default;
  PlotSurface(const PlotSurface&) = default;
  PlotSurface& operator=(const PlotSurface&) = default;
};

}  // namespace zoridozo

#pragma once

#include <cstddef>

#include "signal/PlotSurface.h"

namespace zoridozo::fuzz {

// A PlotSurface that draws nothing and aborts, with a message naming the
// surface, as soon as a drawing uses it in a way no input may cause:
//  - a point or line before Clear and SetScale of the current drawing;
//  - an x outside 0 .. Width - 1 (Width - 1 taken in single, as the loop
//    does), or an x smaller than the one before it since the last Clear;
//  - a y that is not finite or lies beyond +-y_limit.
class CheckingSurface final : public PlotSurface {
 public:
  CheckingSurface(const char* name, float width, float y_limit) noexcept;

  // Calls received so far, of any kind.
  [[nodiscard]] std::size_t Calls() const noexcept { return calls_; }

  [[nodiscard]] float Width() const noexcept override { return width_; }
  void Clear() noexcept override;
  void SetScale(float x1, float y1, float x2, float y2) noexcept override;
  void PlotPoint(float x, float y) noexcept override;
  void LineTo(float x, float y) noexcept override;

 private:
  void Check(const char* operation, float x, float y);
  [[noreturn]] void Fail(const char* operation, float x, float y, const char* why) const;

  const char* name_;
  float width_;
  float y_limit_;
  std::size_t calls_ = 0;
  bool cleared_ = false;
  bool scaled_ = false;
  bool plotted_ = false;
  float last_x_ = 0;
};

}  // namespace zoridozo::fuzz

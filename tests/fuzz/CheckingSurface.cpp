/*
 * Turns the rules for drawing order and coordinates into an immediate abort. Clear and SetScale
 * move the flags that permit drawing, and both drawing calls pass through Check, which either ends
 * the process through Fail or records x for the next comparison.
 */
#include "tests/fuzz/CheckingSurface.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zoridozo::fuzz {

CheckingSurface::CheckingSurface(const char* name, float width, float y_limit) noexcept
    : name_(name), width_(width), y_limit_(y_limit) {}

void CheckingSurface::Clear() noexcept {
  ++calls_;
  cleared_ = true;
  scaled_ = false;
  plotted_ = false;
}

void CheckingSurface::SetScale(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/) noexcept {
  ++calls_;
  // A SetScale that comes before Clear unlocks nothing.
  scaled_ = cleared_;
}

void CheckingSurface::PlotPoint(float x, float y) noexcept {
  ++calls_;
  Check("PlotPoint", x, y);
}

void CheckingSurface::LineTo(float x, float y) noexcept {
  ++calls_;
  Check("LineTo", x, y);
}

void CheckingSurface::Check(const char* operation, float x, float y) {
  if (!scaled_) {
    Fail(operation, x, y, "drawn before Clear and SetScale");
  }
  const float last = width_ - 1.0F;
  // The test is negated so that a NaN x fails too. At Width 0 the last x is -1 and no point
  // passes.
  if (!(x >= 0 && x <= last)) {
    Fail(operation, x, y, "x outside 0 .. Width - 1");
  }
  if (plotted_ && x < last_x_) {
    Fail(operation, x, y, "x went back");
  }
  if (!std::isfinite(y) || std::fabs(y) > y_limit_) {
    Fail(operation, x, y, "y not finite or out of range");
  }
  plotted_ = true;
  last_x_ = x;
}

void CheckingSurface::Fail(const char* operation, float x, float y, const char* why) const {
  std::fprintf(stderr, "%s.%s(%.9g, %.9g) at Width %.9g: %s\n", name_, operation,
               static_cast<double>(x), static_cast<double>(y), static_cast<double>(width_), why);
  std::abort();
}

}  // namespace zoridozo::fuzz

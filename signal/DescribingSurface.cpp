/*
 * Forwards each drawing call to the target, then folds its coordinates into one running summary,
 * which Clear resets and TakeNewDrawing hands out once per Clear.
 */
#include "signal/DescribingSurface.h"

#include <algorithm>

namespace zoridozo {

std::optional<DrawingSummary> DescribingSurface::TakeNewDrawing() noexcept {
  if (!new_drawing_) {
    return std::nullopt;
  }
  new_drawing_ = false;
  return summary_;
}

void DescribingSurface::Clear() noexcept {
  target_->Clear();
  summary_ = DrawingSummary{};
  new_drawing_ = true;
}

void DescribingSurface::SetScale(float x1, float y1, float x2, float y2) noexcept {
  target_->SetScale(x1, y1, x2, y2);
  summary_.width = x2;
  summary_.top = y1;
}

void DescribingSurface::PlotPoint(float x, float y) noexcept {
  target_->PlotPoint(x, y);
  Note(x, y);
}

void DescribingSurface::LineTo(float x, float y) noexcept {
  target_->LineTo(x, y);
  Note(x, y);
}

void DescribingSurface::Note(float x, float y) noexcept {
  DrawingSummary& s = summary_;
  if (s.points == 0) {
    s.first_x = x;
    s.min_y = y;
    s.max_y = y;
    s.steady_from = x;
    s.steady_y = y;
  } else if (y != s.steady_y) {
    // A changed y starts a new run: y = 0, 1, 1 at x = 0, 1, 2 leaves steady_from at 1.
    s.steady_from = x;
    s.steady_y = y;
  }
  ++s.points;
  s.last_x = x;
  s.min_y = std::min(s.min_y, y);
  s.max_y = std::max(s.max_y, y);
  // Clear zeroes top, so until SetScale runs, a point with any y but 0 counts as beyond; one
  // exactly on the edge does not.
  const float top = s.top < 0 ? -s.top : s.top;
  if (y > top || y < -top) {
    ++s.beyond;
  }
}

}  // namespace zoridozo

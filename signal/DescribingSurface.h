#pragma once

#include <cstdint>
#include <optional>

#include "signal/PlotSurface.h"

namespace zoridozo {

// What one drawing did on a surface, from its Clear on: the coordinate system
// it set and the points it plotted or drew lines to.
struct DrawingSummary {
  float width = 0;          // x2 of the last SetScale: the Width the drawing read
  float top = 0;            // y1 of the last SetScale: the y of the top edge
  std::int64_t points = 0;  // PlotPoint and LineTo calls
  // Meaningful only when points > 0:
  float first_x = 0;
  float last_x = 0;
  float min_y = 0;
  float max_y = 0;
  std::int64_t beyond = 0;  // points above top or below -top: off the area
  float steady_from = 0;    // x of the first point of the last run of equal y
  float steady_y = 0;       // the y of that run
};

// A PlotSurface that passes every call on to another surface and sums up what
// the latest drawing did (see DrawingSummary), so that it can be described.
// A drawing starts at Clear. Never throws.
class DescribingSurface final : public PlotSurface {
 public:
  explicit DescribingSurface(PlotSurface& target) noexcept : target_(&target) {}

  // The summary of the drawing made since the last call, or nothing when no
  // drawing has started since (no Clear: a warning stopped it before).
  [[nodiscard]] std::optional<DrawingSummary> TakeNewDrawing() noexcept;

  [[nodiscard]] float Width() const noexcept override { return target_->Width(); }
  void Clear() noexcept override;
  void SetScale(float x1, float y1, float x2, float y2) noexcept override;
  void PlotPoint(float x, float y) noexcept override;
  void LineTo(float x, float y) noexcept override;

 private:
  void Note(float x, float y) noexcept;

  PlotSurface* target_;
  DrawingSummary summary_;
  bool new_drawing_ = false;
};

}  // namespace zoridozo

#pragma once

#include <vector>

#include "signal/PlotSurface.h"

namespace zoridozo {

// A PlotSurface that draws nothing and records every call, in order, with its
// arguments exactly as received. For tests and tools.
class RecordingSurface final : public PlotSurface {
 public:
  enum class Kind { Clear, Scale, Point, Line };
  struct Operation {
    Kind kind;
    float a = 0, b = 0, c = 0, d = 0;  // Scale: x1 y1 x2 y2; Point, Line: x y

    friend bool operator==(const Operation&, const Operation&) = default;
  };

  explicit RecordingSurface(float width = 0) noexcept : width_(width) {}

  void SetWidth(float width) noexcept { width_ = width; }
  [[nodiscard]] const std::vector<Operation>& Operations() const noexcept { return operations_; }
  void Forget() noexcept { operations_.clear(); }

  [[nodiscard]] float Width() const noexcept override { return width_; }
  void Clear() noexcept override { operations_.push_back({Kind::Clear}); }
  void SetScale(float x1, float y1, float x2, float y2) noexcept override {
    operations_.push_back({Kind::Scale, x1, y1, x2, y2});
  }
  void PlotPoint(float x, float y) noexcept override { operations_.push_back({Kind::Point, x, y}); }
  void LineTo(float x, float y) noexcept override { operations_.push_back({Kind::Line, x, y}); }

 private:
  float width_;
  std::vector<Operation> operations_;
};

}  // namespace zoridozo

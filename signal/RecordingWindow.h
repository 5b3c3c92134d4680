#pragma once

#include <string>

#include "signal/PicturePlaces.h"
#include "signal/RecordingSurface.h"
#include "signal/StandInWindow.h"

namespace zoridozo {

// The three recording surfaces a RecordingWindow draws on; a base of its own
// so that they are made before the window that refers to them.
struct RecordingAreas {
  explicit RecordingAreas(float width) noexcept : af_pic(width), rf_pic(width), am_pic(width) {}

  RecordingSurface af_pic;
  RecordingSurface rf_pic;
  RecordingSurface am_pic;
};

// A StandInWindow on three recording surfaces of its own, all of one width.
// For tests and tools; never throws beyond std::bad_alloc.
class RecordingWindow final : private RecordingAreas, public StandInWindow {
 public:
  explicit RecordingWindow(float width = PictureWidth, std::string af = "50",
                           std::string rf = "400", std::string perct = "80");

  // Gives all three surfaces this outer width.
  void SetWidth(float width) noexcept;

  [[nodiscard]] RecordingSurface& AudioArea() noexcept { return af_pic; }
  [[nodiscard]] RecordingSurface& RadioArea() noexcept { return rf_pic; }
  [[nodiscard]] RecordingSurface& ModulatedArea() noexcept { return am_pic; }
};

}  // namespace zoridozo

/*
 * Hands the three recording surfaces, built first because their base precedes StandInWindow, to
 * that window by reference; SetWidth later keeps their widths equal.
 */
#include "signal/RecordingWindow.h"

#include <utility>

namespace zoridozo {

RecordingWindow::RecordingWindow(float width, std::string af, std::string rf, std::string perct)
    : RecordingAreas(width),
      StandInWindow(af_pic, rf_pic, am_pic, std::move(af), std::move(rf), std::move(perct)) {}

void RecordingWindow::SetWidth(float width) noexcept {
  af_pic.SetWidth(width);
  rf_pic.SetWidth(width);
  am_pic.SetWidth(width);
}

}  // namespace zoridozo

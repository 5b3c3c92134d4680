#include "signal/RecordingWindow.h"

#include <utility>

#include "signal/Numeric.h"

namespace zoridozo {

RecordingWindow::RecordingWindow(float width, std::string af, std::string rf, std::string perct)
    : af(std::move(af)),
      rf(std::move(rf)),
      perct(std::move(perct)),
      af_pic_(width),
      rf_pic_(width),
      am_pic_(width) {
  Pi = PiSingle;
}

void RecordingWindow::SetWidth(float width) noexcept {
  af_pic_.SetWidth(width);
  rf_pic_.SetWidth(width);
  am_pic_.SetWidth(width);
}

}  // namespace zoridozo

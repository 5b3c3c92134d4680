#pragma once

#include <limits>
#include <string>
#include <utility>

#include "signal/Numeric.h"
#include "signal/WaveformWindow.h"
#include "tests/fuzz/CheckingSurface.h"

namespace zoridozo::fuzz {

// The drawings' window with fixed texts and three checking surfaces of one
// width. The audio and carrier areas only ever get sine values, within +-1;
// the modulated area's y only has to be finite.
class FuzzedWindow final : public WaveformWindow {
 public:
  FuzzedWindow(std::string af, std::string rf, std::string perct, float width)
      : af_(std::move(af)),
        rf_(std::move(rf)),
        perct_(std::move(perct)),
        af_pic_("AFPic", width, 1.0F),
        rf_pic_("RFPic", width, 1.0F),
        am_pic_("AMPic", width, std::numeric_limits<float>::max()) {
    Pi = PiSingle;
  }

  [[nodiscard]] int Warnings() const noexcept { return warnings_; }
  [[nodiscard]] const CheckingSurface& ModulatedArea() const noexcept { return am_pic_; }

 protected:
  [[nodiscard]] std::string AFText() const override { return af_; }
  [[nodiscard]] std::string RFText() const override { return rf_; }
  [[nodiscard]] std::string PercTText() const override { return perct_; }
  PlotSurface& AFPic() override { return af_pic_; }
  PlotSurface& RFPic() override { return rf_pic_; }
  PlotSurface& AMPic() override { return am_pic_; }
  void ShowFrequencyWarning() override { ++warnings_; }

 private:
  std::string af_, rf_, perct_;
  CheckingSurface af_pic_, rf_pic_, am_pic_;
  int warnings_ = 0;
};

}  // namespace zoridozo::fuzz

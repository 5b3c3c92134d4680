#pragma once

#include <string>

#include "signal/PlotSurface.h"
#include "signal/WaveformWindow.h"

namespace zoridozo {

// The drawings' window without a screen: three texts, the three surfaces it is
// given (any kind, the same one more than once if wanted), and a count of the
// frequency warnings shown instead of a message box. It starts as the main
// window does after its load event (Pi = PiSingle, Angle, PlotX and PlotY 0).
// The surfaces must outlive it. For tests, fuzzers, benchmarks and tools;
// never throws beyond std::bad_alloc.
class StandInWindow : public WaveformWindow {
 public:
  StandInWindow(PlotSurface& af_pic, PlotSurface& rf_pic, PlotSurface& am_pic,
                std::string af = "50", std::string rf = "400", std::string perct = "80");
  StandInWindow(const StandInWindow&) = delete;
  StandInWindow& operator=(const StandInWindow&) = delete;

  // The texts the next drawing reads from AF, RF and PercT.
  std::string af;
  std::string rf;
  std::string perct;

  [[nodiscard]] int Warnings() const noexcept { return warnings_; }

 protected:
  [[nodiscard]] std::string AFText() const noexcept override { return af; }
  [[nodiscard]] std::string RFText() const noexcept override { return rf; }
  [[nodiscard]] std::string PercTText() const noexcept override { return perct; }
  PlotSurface& AFPic() noexcept override { return af_pic_; }
  PlotSurface& RFPic() noexcept override { return rf_pic_; }
  PlotSurface& AMPic() noexcept override { return am_pic_; }
  void ShowFrequencyWarning() noexcept override { ++warnings_; }

 private:
  PlotSurface& af_pic_;
  PlotSurface& rf_pic_;
  PlotSurface& am_pic_;
  int warnings_ = 0;
};

}  // namespace zoridozo

#pragma once

#include <string>

#include "signal/RecordingSurface.h"
#include "signal/WaveformWindow.h"

namespace zoridozo {

// The drawings' window without a screen: three fixed texts, three recording
// surfaces of one width, and a count of the frequency warnings shown. It starts
// as the main window does after its load event (Pi = PiSingle, Angle, PlotX and
// PlotY 0). For tests and tools; never throws beyond std::bad_alloc.
class RecordingWindow final : public WaveformWindow {
 public:
  explicit RecordingWindow(float width = 664, std::string af = "50", std::string rf = "400",
                           std::string perct = "80");

  // The texts the next drawing reads from AF, RF and PercT.
  std::string af;
  std::string rf;
  std::string perct;

  // Gives all three surfaces this outer width.
  void SetWidth(float width) noexcept;

  [[nodiscard]] RecordingSurface& AudioArea() noexcept { return af_pic_; }
  [[nodiscard]] RecordingSurface& RadioArea() noexcept { return rf_pic_; }
  [[nodiscard]] RecordingSurface& ModulatedArea() noexcept { return am_pic_; }
  [[nodiscard]] int Warnings() const noexcept { return warnings_; }

 protected:
  [[nodiscard]] std::string AFText() const override { return af; }
  [[nodiscard]] std::string RFText() const override { return rf; }
  [[nodiscard]] std::string PercTText() const override { return perct; }
  PlotSurface& AFPic() override { return af_pic_; }
  PlotSurface& RFPic() override { return rf_pic_; }
  PlotSurface& AMPic() override { return am_pic_; }
  void ShowFrequencyWarning() override { ++warnings_; }

 private:
  RecordingSurface af_pic_;
  RecordingSurface rf_pic_;
  RecordingSurface am_pic_;
  int warnings_ = 0;
};

}  // namespace zoridozo

#pragma once

// The three drawings and the window state they work on.

#include <string>
#include <string_view>

#include "signal/PlotSurface.h"

namespace zoridozo {

inline constexpr std::string_view FrequencyWarningText =
    "Radio Frequency must be high than the Audio Frequency";
inline constexpr std::string_view FrequencyWarningTitle = "Error!";

// What the drawings read and change of the main window: the three texts, the
// three picture areas, the frequency warning, and four singles that belong to
// the window and keep their values from one drawing to the next.
//
// The drawings take no arguments and return nothing. Each runs its whole loop
// (6630 passes at width 664, about ten per unit of Width) on the calling
// thread; the texts must not change while it runs. The loop ends for any
// Width a window can have; near 10^15 and beyond, or at an infinite Width, the
// counter's 0.1 steps vanish in its rounding and it would not. They never
// throw (the window's own overrides must not either).
class WaveformWindow {
 public:
  virtual ~WaveformWindow() = default;

  float Pi = 0;     // set to PiSingle by the window's load event
  float Angle = 0;  // angle in radians of the last audio or carrier point
  float PlotX = 0;  // x of the last point of any drawing
  float PlotY = 0;  // y of the last audio or carrier point

  // The audio wave sin(wa t) on AFPic, as points. Stops at its first failed
  // operation and keeps what it has drawn.
  void DrawAudioFrequency() noexcept;
  // The carrier sin(wc t) on RFPic, as a line. A failed statement is skipped.
  void DrawRadioFrequency() noexcept;
  // The modulated signal sin(wc t) * (100/m + sin(wa t)) on AMPic, as a line,
  // after the frequency check: when the audio frequency is not below the radio
  // frequency (or either fails to convert) only the warning is shown and AMPic
  // keeps its picture. A failed statement is skipped.
  void DrawModulatedSignal() noexcept;

 protected:
  WaveformWindow() = default;
  WaveformWindow(const WaveformWindow&) = default;
  WaveformWindow& operator=(const WaveformWindow&) = default;

  // The current texts of the boxes AF, RF and PercT, in UTF-8.
  [[nodiscard]] virtual std::string AFText() const noexcept = 0;
  [[nodiscard]] virtual std::string RFText() const noexcept = 0;
  [[nodiscard]] virtual std::string PercTText() const noexcept = 0;

  virtual PlotSurface& AFPic() noexcept = 0;
  virtual PlotSurface& RFPic() noexcept = 0;
  virtual PlotSurface& AMPic() noexcept = 0;

  // Shows FrequencyWarningText titled FrequencyWarningTitle, with the warning
  // icon and one OK button, modally, and returns when it is closed; where the
  // program cannot wait inside an event (a web page), it returns at once and
  // the warning stays until it is answered.
  virtual void ShowFrequencyWarning() noexcept = 0;
};

}  // namespace zoridozo

#pragma once

// Where the main window's six buttons sit: the window lays them out from
// here, and the trace tool prints them for the end-to-end tests, which click
// them, from the same numbers.

#include <string_view>

#include "signal/Twips.h"

namespace zoridozo {

struct ButtonPlace {
  std::string_view name;         // the control's name: AFBtn, cmdExit...
  int left, top, width, height;  // in twips

  [[nodiscard]] constexpr int LeftPixels() const noexcept { return left / TwipsPerPixel; }
  [[nodiscard]] constexpr int TopPixels() const noexcept { return top / TwipsPerPixel; }
  [[nodiscard]] constexpr int WidthPixels() const noexcept { return width / TwipsPerPixel; }
  [[nodiscard]] constexpr int HeightPixels() const noexcept { return height / TwipsPerPixel; }
};

inline constexpr ButtonPlace AudioButton{"AFBtn", 3600, 1500, 3855, 495};
inline constexpr ButtonPlace RadioButton{"RFBtn", 3600, 3420, 3855, 495};
inline constexpr ButtonPlace ModulatedButton{"AMBtn", 3600, 6720, 3855, 495};
inline constexpr ButtonPlace ExitButton{"cmdExit", 7680, 6720, 2295, 495};
inline constexpr ButtonPlace AboutProductButton{"cmdAboutProduct", 7560, 1500, 2295, 495};
inline constexpr ButtonPlace AboutProgrammerButton{"Command1", 7560, 3420, 2295, 495};
inline constexpr ButtonPlace ButtonPlaces[] = {AudioButton,        RadioButton,
                                               ModulatedButton,    ExitButton,
                                               AboutProductButton, AboutProgrammerButton};

}  // namespace zoridozo

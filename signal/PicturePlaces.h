#pragma once

// Where the main window's three picture areas sit and what they look like:
// the window lays them out from here, and the trace tool draws its pictures
// (and the end-to-end test finds them on screen) from the same numbers.

#include <cstdint>
#include <string_view>

#include "signal/Twips.h"

namespace zoridozo {

struct PicturePlace {
  std::string_view name;         // the control's name: AFPic, RFPic or AMPic
  std::string_view drawing;      // the trace tool's name for the drawing that fills it
  int left, top, width, height;  // outer rectangle, border included, in twips, as loaded
  std::uint32_t background;      // 0xAARRGGBB (a QRgb)

  [[nodiscard]] constexpr int LeftPixels() const noexcept { return left / TwipsPerPixel; }
  [[nodiscard]] constexpr int TopPixels() const noexcept { return top / TwipsPerPixel; }
  [[nodiscard]] constexpr int WidthPixels() const noexcept { return width / TwipsPerPixel; }
  [[nodiscard]] constexpr int HeightPixels() const noexcept { return height / TwipsPerPixel; }
  [[nodiscard]] constexpr bool WholePixels() const noexcept {
    return left % TwipsPerPixel == 0 && top % TwipsPerPixel == 0 && width % TwipsPerPixel == 0 &&
           height % TwipsPerPixel == 0;
  }
};

inline constexpr PicturePlace AudioPicture{"AFPic", "audio", 120, 120, 9975, 1335, 0xFFFFE0C0U};
inline constexpr PicturePlace RadioPicture{"RFPic", "radio", 120, 2040, 9975, 1335, 0xFFFFE0C0U};
inline constexpr PicturePlace ModulatedPicture{"AMPic", "am", 120, 3960, 9975, 2655, 0xFFC0FFC0U};
inline constexpr PicturePlace PicturePlaces[] = {AudioPicture, RadioPicture, ModulatedPicture};
static_assert(AudioPicture.WholePixels() && RadioPicture.WholePixels() &&
              ModulatedPicture.WholePixels());

// The main window's fixed client width, and the outer width its resize event
// gives every picture area: the client width less 15 pixels (8 of margin on
// the left, 7 on the right).
inline constexpr int ClientWidthTwips = 10185;
inline constexpr int PictureMargin = 15;
inline constexpr int PictureWidth = ClientWidthTwips / TwipsPerPixel - PictureMargin;  // 664
static_assert(ClientWidthTwips % TwipsPerPixel == 0);

}  // namespace zoridozo

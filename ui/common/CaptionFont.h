#pragma once

#include <QFont>

namespace zoridozo {

// The faces the layout's fonts are drawn with: metric twins or close
// relatives from Debian's font packages (fonts-liberation, fonts-urw-base35).
enum class Face {
  Serif,      // for "Times New Roman": Liberation Serif, same metrics
  Sans,       // for "MS Sans Serif": Liberation Sans
  Condensed,  // for "Impact": Nimbus Sans Narrow Bold, heavy and condensed
};

// The font of a caption: `pixels` high at 96 dpi. Never throws.
[[nodiscard]] QFont CaptionFont(Face face, int pixels, bool bold, bool underline = false) noexcept;

}  // namespace zoridozo

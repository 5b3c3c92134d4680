#include "ui/common/CaptionFont.h"

#include <QStringList>

namespace zoridozo {

QFont CaptionFont(Face face, int pixels, bool bold, bool underline) noexcept {
  QFont font;
  switch (face) {
    case Face::Serif:
      font.setFamilies({QStringLiteral("Liberation Serif")});
      font.setStyleHint(QFont::Serif);
      break;
    case Face::Sans:
      font.setFamilies({QStringLiteral("Liberation Sans")});
      font.setStyleHint(QFont::SansSerif);
      break;
    case Face::Condensed:
      // Impact's regular weight is as heavy as most faces' bold.
      font.setFamilies({QStringLiteral("Nimbus Sans Narrow")});
      font.setStyleHint(QFont::SansSerif);
      bold = true;
      break;
  }
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

}  // namespace zoridozo

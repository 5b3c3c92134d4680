#include "ui/common/CaptionFont.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

#ifdef ZORIDOZO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace zoridozo {

namespace {

// Where a family is missing, Qt asks fontconfig for every installed face in
// the order it would stand in (FcFontSort), which takes some 9 ms with a few
// thousand faces, once for each family and again for each window's first
// use of it. The best match alone is the head of that order and costs a
// tenth of it: the same pattern (the family, upright, the generic family as
// a weak fallback), the same substitutions. Named by that family, the font
// resolves to the face Qt would have taken. Kept for each family; the
// installed family itself, or anything fontconfig cannot tell, is kept as
// asked.
QString InstalledFamily(const QString& family, const char* generic) {
  static QHash<QString, QString> resolved;
  const auto found = resolved.constFind(family);
  if (found != resolved.cend()) {
    return *found;
  }
  QString name = family;
#ifdef ZORIDOZO_HAVE_FONTCONFIG
  if (!QFontDatabase::hasFamily(family)) {
    FcPattern* pattern = FcPatternCreate();
    const QByteArray utf8 = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcValue weak{};
    weak.type = FcTypeString;
    weak.u.s = reinterpret_cast<const FcChar8*>(generic);
    FcPatternAddWeak(pattern, FC_FAMILY, weak, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* matched = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch) {
      const QString stand_in = QString::fromUtf8(reinterpret_cast<const char*>(matched));
      if (QFontDatabase::hasFamily(stand_in)) {
        name = stand_in;
      }
    }
    if (match != nullptr) {
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
#else
  (void)generic;
#endif
  resolved.insert(family, name);
  return name;
}

}  // namespace

QFont CaptionFont(Face face, int pixels, bool bold, bool underline) noexcept {
  QFont font;
  switch (face) {
    case Face::Serif:
      font.setFamilies({InstalledFamily(QStringLiteral("Liberation Serif"), "serif")});
      font.setStyleHint(QFont::Serif);
      break;
    case Face::Sans:
      font.setFamilies({InstalledFamily(QStringLiteral("Liberation Sans"), "sans-serif")});
      font.setStyleHint(QFont::SansSerif);
      break;
    case Face::Condensed:
      // Impact's regular weight is as heavy as most faces' bold.
      font.setFamilies({InstalledFamily(QStringLiteral("Nimbus Sans Narrow"), "sans-serif")});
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

// The program in a web page has no fonts of the system: Qt for the web
// brings DejaVu only. The Liberation faces the captions ask for are built
// into the program (the Linux package's, fonts-liberation) and registered as
// the application starts, before any window chooses its font.
//
// Glyphs are hinted as Debian's fontconfig has them hinted on the desktop
// (hintslight, Qt's vertical hinting); Qt's own font database in a page
// would leave them unhinted. Every caption font leaves its hinting to the
// application font, so the captions come out as on Linux. The warning, which
// shows in the application font, gets the one a Debian desktop without a
// theme of its own gives: DejaVu Sans at 9 points.
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {

void RegisterCaptionFaces() {
  const QDir fonts(QStringLiteral(":/fonts"));
  for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
    QFontDatabase::addApplicationFont(fonts.filePath(name));
  }
  QFont font(QStringLiteral("DejaVu Sans"), 9);
  font.setHintingPreference(QFont::PreferVerticalHinting);
  QGuiApplication::setFont(font);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(RegisterCaptionFaces)

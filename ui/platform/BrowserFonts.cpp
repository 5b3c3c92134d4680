// The program in a web page has no fonts of the system: Qt for the web
// brings DejaVu only. The Liberation faces the captions ask for are built
// into the program (the Linux package's, fonts-liberation) and registered as
// the application starts, before any window chooses its font.
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace {

void RegisterCaptionFaces() {
  const QDir fonts(QStringLiteral(":/fonts"));
  for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
    QFontDatabase::addApplicationFont(fonts.filePath(name));
  }
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(RegisterCaptionFaces)

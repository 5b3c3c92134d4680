// bare_window: the yardstick of the start-up benchmark. A plain Qt window with
// the main window's flags, title and fixed 679 x 486 client area that does
// nothing but fill its background, in the colour first_frame_probe watches for
// (AFPic's #FFE0C0), so both programs are timed to the same kind of pixel.
//
//   bare_window [--text]
//
// With --text it also shows one line of text in the font of the main window's
// labels: the least any window with text pays at start-up, since the first
// text loads the font configuration and a font.

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <cstring>

int main(int argc, char* argv[]) {
  bool text = false;
  for (int i = 1; i < argc; ++i) {
    text = text || std::strcmp(argv[i], "--text") == 0;
  }
  QApplication application(argc, argv);
  QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint);
  window.setWindowTitle(QStringLiteral("Zoridozo Dovu Devivived Erevavuzid"));
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, QColor(0xFF, 0xE0, 0xC0));
  window.setPalette(palette);
  window.setAutoFillBackground(true);
  window.setFixedSize(679, 486);
  if (text) {
    auto* label = new QLabel(QStringLiteral("Audio Frequency:"), &window);
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    font.setBold(true);
    label->setFont(font);
    label->setGeometry(16, 104, 209, 17);
  }
  window.show();
  return QApplication::exec();
}

#pragma once

#include <QDialog>
#include <QFont>
#include <QRect>
#include <QRgb>
#include <QString>

namespace zoridozo {

class ClickLabel;

// Layout positions are given in twips, 15 to a pixel. Every position of the
// two information windows divides exactly; one that does not is rejected at
// compile time rather than rounded silently.
consteval int Px(int twips) {
  if (twips % 15 != 0) {
    throw "not a whole pixel";
  }
  return twips / 15;
}

consteval QRect TwipRect(int left, int top, int width, int height) {
  return {Px(left), Px(top), Px(width), Px(height)};
}

// The faces the layout's fonts are drawn with: metric twins or close
// relatives from Debian's font packages (fonts-liberation, fonts-urw-base35).
enum class Face {
  Serif,      // for "Times New Roman": Liberation Serif, same metrics
  Sans,       // for "MS Sans Serif": Liberation Sans
  Condensed,  // for "Impact": Nimbus Sans Narrow Bold, heavy and condensed
};

// The font of a caption: `pixels` high at 96 dpi. Never throws.
[[nodiscard]] QFont CaptionFont(Face face, int pixels, bool bold, bool underline = false);

// What both information windows share: a fixed client size, a title bar with
// system menu and close box but no minimise or maximise box, a plain
// background colour, no control that takes the focus, and keys that do
// nothing (Escape does not close it, Enter presses nothing).
//
// A hiding click calls HideWindow(), which ends a modal exec() with
// QDialog::Accepted. The close box, the system menu's Close and Alt+F4 end it
// with QDialog::Rejected: the window's owner then discards it. Never throws.
class InformationWindow : public QDialog {
  Q_OBJECT

 protected:
  InformationWindow(const QString& caption, QSize client, QRgb background, QWidget* parent);

  void keyPressEvent(QKeyEvent* event) override;

  void HideWindow();

  // A label child of this window, word-wrapped at blanks, in front of every
  // child made before it. An opaque label fills its rectangle with the
  // window's background colour; a transparent one lets what is behind show.
  ClickLabel* createLabel(const QString& name, QRect geometry, const QString& caption, QFont font,
                          QColor text, bool opaque, Qt::Alignment alignment = Qt::AlignLeft);
};

}  // namespace zoridozo

#pragma once

#include <QDialog>
#include <QFont>
#include <QRect>
#include <QRgb>
#include <QString>

#include "ui/common/CaptionFont.h"
#include "ui/common/Twips.h"

namespace zoridozo {

class ClickLabel;

// A label of an information window as its font is fitted: its caption in
// its rectangle, in the font the layout gives it.
struct LabelText {
  QString name;
  QRect geometry;
  QString caption;
  QFont font;
};

// What both information windows share: a fixed client size, in logical pixels
// on any screen (kept on a move to a screen of another scale, see
// FixedSizeKeeper), a title bar with system menu and close box but no
// minimise or maximise box, a plain background colour, and keys that do
// nothing (Escape does not close it, Enter presses nothing, Tab leaves the
// focus where it is). The focus is held by one
// child, given to SetReadingStart, from each show on: that is where a screen
// reader starts reading, and the window's title is found around it. No click
// moves the focus.
//
// A hiding click calls HideWindow(), which ends a modal exec() with
// QDialog::Accepted. The close box, the system menu's Close and Alt+F4 end it
// with QDialog::Rejected: the window's owner then discards it; so does the
// destruction of its native window by another X client. Never throws.
class InformationWindow : public QDialog {
  Q_OBJECT

 public:
  // The font a label made for `text` takes: the layout's font, condensed
  // where the caption does not fit the rectangle in the face it resolves to
  // (see FittedCaptionFont). A later call with the same text measures
  // nothing. Never throws.
  [[nodiscard]] static QFont LabelFont(const LabelText& text) noexcept;

 protected:
  InformationWindow(const QString& caption, QSize client, QRgb background, QWidget* parent);

  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

  // The child that has the focus while the window is shown. It takes the
  // focus by Tab alone, and as nothing else does, Tab keeps it there.
  void SetReadingStart(QWidget* child);

  void HideWindow();

  // A label child of this window for `text`, in LabelFont(text),
  // word-wrapped at blanks, in front of every child made before it. An
  // opaque label fills its rectangle with the window's background colour; a
  // transparent one lets what is behind show.
  ClickLabel* CreateLabel(const LabelText& text, QColor colour, bool opaque,
                          Qt::Alignment alignment = Qt::AlignLeft);

 private:
  QWidget* reading_start_ = nullptr;
};

}  // namespace zoridozo

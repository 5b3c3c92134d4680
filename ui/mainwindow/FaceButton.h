#pragma once

#include "ui/mainwindow/CommandButton.h"

// A main-window button (see CommandButton) whose face is filled flat with the
// palette's button colour, in whatever style the application runs: a border
// one device pixel wide on every side, at any scale, in the caption colour;
// the face a shade darker and the caption one pixel down and right while it
// is pressed; and a dotted rectangle in the caption colour inside the border
// while it has the keyboard focus. The caption, access-key underline
// included, is drawn by the style in the palette's button-text colour, so it
// looks and sits as on any other button of the platform.
//
// Painting the face here rather than through a proxy style is what makes it
// hold in every style: the native styles of Windows and macOS draw their push
// buttons as themed bevels, which a proxy style cannot recolour, and every
// style lightens or shades the face on its own. Never throws.
namespace zoridozo {

class FaceButton final : public CommandButton {
  Q_OBJECT

 public:
  FaceButton(const QString& caption, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zoridozo

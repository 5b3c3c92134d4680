#pragma once

#include <QtGui/qrgb.h>
#include <QWidget>

#include "signal/DescribingSurface.h"
#include "signal/DrawingDescriber.h"
#include "signal/PlotSurface.h"
#include "ui/surface/ImageSurface.h"

namespace zoridozo {

class DrawingNotice;

// A picture area of the main window: a flat border in the palette's
// window-text colour, the outermost device pixel on every side at any scale,
// around a drawable area that shows a persistent ImageSurface. The drawings
// go into the surface; paintEvent only copies it out, so covering and
// uncovering the window keeps them.
//
// The drawable area is the outer rectangle less one logical pixel all round:
// (width - 2) x (height - 2) logical pixels, held in device pixels at the
// window's own device pixel ratio so that it stays sharp; where rounding
// leaves device pixels between it and the border they show the background.
// On a screen of another ratio the surface draws its picture again there.
// The drawing colour, of the curves and the border alike, is the palette's
// window-text colour wherever it keeps a contrast of CurveContrast with the
// background, and black (or white) where it does not, as with a dark theme's
// near-white text on the fixed light backgrounds. It follows the palette: a
// change repaints what is drawn in the new colour.
//
// The area takes the focus by Tab or click, shows no focus mark and reacts to
// no key. For assistive technology its description says what it shows (see
// Describe). Never throws.
class PicArea : public QWidget {
  Q_OBJECT

 public:
  // Places the area at `geometry` (outer rectangle, border included) of
  // `parent` with the given background colour, cleared.
  PicArea(const QRect& geometry, QRgb background, QWidget* parent);

  // The outer width, border included, as the drawings read it.
  [[nodiscard]] float Width() const noexcept { return surface_.Width(); }

  // Sets the outer width. The widget takes the nearest whole number of
  // pixels; left, top and height stay. What was drawn is kept where it still
  // fits, and nothing is redrawn. A width below 2 leaves no drawable area.
  void SetWidth(float width);

  // The surface the drawings use; its image is what the area shows.
  [[nodiscard]] PlotSurface& Surface() noexcept { return described_; }
  [[nodiscard]] const ImageSurface& Image() const noexcept { return surface_; }

  // After a drawing on Surface(): the accessible description becomes the
  // words for that drawing, read with the texts it was drawn from, and
  // assistive technology is told of the change; a notification named after
  // the area says the words at once (see DrawingNotice). When no drawing has
  // started since the last call (the frequency warning stopped it) the
  // description stays as it was. Empty until the first drawing.
  void Describe(Drawing drawing, const DrawingTexts& texts);

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Brings the surface's drawable size and pixel ratio in line with the widget.
  void FollowGeometry();
  // The drawing colour the palette gives on this area's background.
  [[nodiscard]] QRgb DrawingColour() const;

  ImageSurface surface_;
  DescribingSurface described_{surface_};
  DrawingNotice* notice_;
  QSize drawable_;
  qreal ratio_;
};

}  // namespace zoridozo

/*
 * Makes blank copies of a window's picture surfaces and draws on them with that window's own
 * texts, so that a test can hold an expected picture against what a picture area keeps or paints.
 * The base that owns the copies comes first, so they exist before the drawing base is handed them.
 * Pictures are brought to one ratio and format before they are compared.
 */
#include "tests/mainwindow/MainWindowProbes.h"

#include <string>

#include "ui/textbox/TextBox.h"

namespace zoridozo {
namespace {

// A surface made like the picture area's, blank.
ImageSurface Twin(const PicArea& pic) {
  const ImageSurface& surface = pic.Image();
  ImageSurface twin(surface.Image().deviceIndependentSize().toSize(),
                    surface.Image().devicePixelRatio(), surface.Background(), surface.Foreground());
  // Set separately, because the constructor is given the image's size but not the surface's
  // Width().
  twin.SetWidth(surface.Width());
  return twin;
}

std::string Text(const QWidget& window, const QString& box) {
  return Find<TextBox>(window, box)->Text().toStdString();
}

}  // namespace

bool Blank(const ImageSurface& surface) {
  const QImage& image = surface.Image();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != surface.Background()) {
        return false;
      }
    }
  }
  return true;
}

QImage Rgb32(QImage image) {
  image.setDevicePixelRatio(1);
  return image.convertToFormat(QImage::Format_RGB32);
}

QImage Shown(PicArea& pic) {
  // One pixel is cut from each side: a 664 by 89 area gives 662 by 87.
  return Rgb32(pic.grab(pic.rect().adjusted(1, 1, -1, -1)).toImage());
}

ReferenceAreas::ReferenceAreas(const QWidget& window)
    : af_pic(Twin(*Find<PicArea>(window, "AFPic"))),
      rf_pic(Twin(*Find<PicArea>(window, "RFPic"))),
      am_pic(Twin(*Find<PicArea>(window, "AMPic"))) {}

ReferenceWindow::ReferenceWindow(const QWidget& window)
    : ReferenceAreas(window),
      StandInWindow(af_pic, rf_pic, am_pic, Text(window, "AF"), Text(window, "RF"),
                    Text(window, "PercT")) {}

ImageSurface& ReferenceWindow::Surface(const QString& name) {
  return name == "AFPic" ? af_pic : name == "RFPic" ? rf_pic : am_pic;
}

}  // namespace zoridozo

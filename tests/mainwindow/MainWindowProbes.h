#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <utility>

#include "signal/StandInWindow.h"
#include "ui/mainwindow/PicArea.h"
#include "ui/surface/ImageSurface.h"

// What the main window's tests read of the window and do with it.
namespace zoridozo {

// The window's control of that name (a direct child), or nullptr.
template <class T = QWidget>
T* Find(const QWidget& window, const QString& name) {
  return window.findChild<T*>(name, Qt::FindDirectChildrenOnly);
}

// Whether every pixel of the surface is its background colour.
bool Blank(const ImageSurface& surface);

// The image at a device pixel ratio of 1 in RGB32, so that images of either
// origin compare pixel for pixel.
QImage Rgb32(QImage image);

// What the area shows inside its border, as painted.
QImage Shown(PicArea& pic);

// The three modal windows and the buttons that show them (the warning with
// the audio frequency above the radio frequency).
inline constexpr std::pair<const char*, const char*> ModalWindows[] = {
    {"product window", "cmdAboutProduct"},
    {"author window", "Command1"},
    {"frequency warning", "AMBtn"},
};

// Blank surfaces made like a window's picture areas.
struct ReferenceAreas {
  explicit ReferenceAreas(const QWidget& window);

  ImageSurface af_pic;
  ImageSurface rf_pic;
  ImageSurface am_pic;
};

// The drawings run on surfaces of their own, with the texts of a window:
// what the window's picture areas must show after the same drawing.
class ReferenceWindow final : private ReferenceAreas, public StandInWindow {
 public:
  explicit ReferenceWindow(const QWidget& window);

  // The surface standing in for the area of that name.
  ImageSurface& Surface(const QString& name);
};

}  // namespace zoridozo

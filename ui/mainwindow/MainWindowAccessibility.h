#pragma once

class QWidget;

namespace zoridozo {

// Makes the main window what assistive technology should see: a window (a
// frame, on AT-SPI) named by its title, whose picture areas are graphics
// described by their last drawing and whose buttons, boxes and picture areas
// are refused, like clicks, while a modal window is shown. Call it first in
// the window's constructor, before its controls exist. Never throws.
void ExposeMainWindow(QWidget* main_window) noexcept;

}  // namespace zoridozo

#pragma once

class QWidget;

namespace zoridozo {

// Turns the destruction of `window`'s native window by another X client (an
// XDestroyWindow from outside the program: `xdotool windowclose`, a window
// manager or a tool that discards windows it takes for dead) into a close
// request of `window`, as if the window manager had asked to close it. Qt
// itself ignores that destruction: the widget would go on believing it is
// shown, with nothing on the screen and no way left to end it. A destruction
// that Qt makes itself, of a native window it recreates or discards, is not
// one: only the native window the widget has when the X server reports the
// destruction counts.
//
// Only Qt's X11 plugin reports the X server's events; on any other platform
// this does nothing (a Wayland compositor and Windows cannot destroy another
// program's window). Call it once a window; it lasts as long as the window.
// Never throws.
void CloseOnOutsideDestroy(QWidget* window) noexcept;

}  // namespace zoridozo

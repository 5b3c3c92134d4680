#pragma once

class QWidget;

namespace zoridozo {

// What the window system asks of a window while a modal window blocks it,
// which Qt would otherwise drop with the blocked window's input:
//  - its close request, by any means (Qt's own title bar on Wayland, which Qt
//    draws inside the blocked window and answers with a window-system close;
//    the compositor's close; X11's WM_DELETE_WINDOW): the window's QWindow is
//    closed, so that its close event runs while the modal window is shown;
//  - a press on it or its activation (a click, Alt+Tab, a taskbar entry):
//    the modal window is brought back, since a user who minimised it, by its
//    title bar or the compositor, has nothing else to find it by. Under
//    Wayland a client can neither see nor undo a minimise, so the modal
//    window's surface is made anew (unmapped and mapped again, transient for
//    its parent as before), once a press or activation: the activation the
//    compositor gives the blocked window as the old surface goes, before the
//    new one is on the screen, brings nothing back; elsewhere it is restored
//    and activated when it is minimised, and left alone otherwise, but in a
//    web page (Qt's wasm platform), whose compositor gives the blocked window
//    the keyboard: there the modal window is activated again;
//  - a minimise of the modal window while it blocks a window taken, where the
//    window system tells of it (not Wayland): the window is restored at
//    once, since an X11 window manager that minimises it (openbox) gives the
//    blocked window neither the focus nor the clicks that would bring it
//    back.
// Every other window-system event goes on to Qt unchanged. On Windows, Qt's
// plugin disables a blocked window, and the system sends a disabled window
// neither its close request nor a press: there, as the platform's own modal
// windows do, the main window cannot be closed while a modal window is shown.
//
// Install it once a window, before the event loop starts; it lasts as long
// as the window. Never throws.
void TakeBlockedWindowRequests(QWidget* window) noexcept;

}  // namespace zoridozo

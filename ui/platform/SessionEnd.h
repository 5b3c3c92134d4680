#pragma once

class QWidget;

namespace zoridozo {

// Turns the ends of a session that do not reach the window as a close of its
// own into a close request of `window`:
//  - the session manager's request to commit data (logging off, shutting
//    down: Qt's form of the system's "session is ending" query);
//  - SIGTERM and SIGHUP, which the system and the login manager send to a
//    session's processes when it ends (Unix only). The signal handler only
//    notes the signal and writes to two pipes; the close happens on the
//    event loop. A watchdog thread ends a program whose loop cannot: when
//    the loop has not answered a signal within 1.5 s, or the same signal
//    comes again before it has, the thread makes the one web-page request
//    for the window (unless the window's close has begun, which makes it)
//    and ends the program by that signal's default action.
// A close request of the window system while a modal window is shown is
// TakeBlockedWindowRequests' (BlockedWindowRequests.h).
// Call it once, for the main window, before the event loop starts. The window
// must outlive the event loop. Never throws; if the pipes or the thread cannot
// be made the signals keep their default action.
void CloseOnSessionEnd(QWidget* window) noexcept;

}  // namespace zoridozo

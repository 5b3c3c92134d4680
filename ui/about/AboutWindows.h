#pragma once

class QWidget;

namespace zoridozo {

// Shows the program's single product window modally, centred over
// `mainWindow` the first time it is created, and returns when the user hides
// or closes it; in a web page, where the program cannot wait inside a click,
// it returns at once and the window stays modal until then. The window is
// created and loaded on first use and kept while hidden; after the user
// closes it the next call loads a fresh one.
//
// The window belongs to `mainWindow`: it is its transient parent on X11 and
// Wayland (its owner on Windows), so window managers and taskbars keep it
// above the main window and treat the two as one application window, and it
// goes when the main window does. It stays with the main window it was made
// for. Never throws; a null `mainWindow` gives a window of its own, centred
// on the screen. While any modal window is shown (the author window, a
// message box, this window) it returns at once and shows nothing.
void ShowAboutProduct(QWidget* main_window) noexcept;

// Shows the program's single author window modally, centred on the screen
// the first time it is created, and returns when the user hides or closes
// it. It belongs to `mainWindow` as the product window does. Same lifetime
// rules as ShowAboutProduct(), and likewise shows nothing while a modal
// window is shown. Never throws.
void ShowAboutProgrammer(QWidget* main_window) noexcept;

// Does ahead, one piece a call, the font work that making the two windows
// would do: the first call resolves the families their captions ask for, each
// later one fits one label's font (InformationWindow::LabelFont), which loads
// its face. A window made afterwards finds every fit kept and every face
// loaded. Returns whether work is left; once none is, it does nothing. For
// the main window's idle time, between events, so that a first click on
// About Product or About Programmer does not wait for the fonts. Never
// throws.
bool PrepareAboutWindowFonts() noexcept;

}  // namespace zoridozo

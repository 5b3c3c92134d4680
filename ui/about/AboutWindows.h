#pragma once

class QWidget;

namespace zoridozo {

// Shows the program's single product window modally, centred over
// `mainWindow` the first time it is created, and returns when the user hides
// or closes it. The window is created and loaded on first use and kept while
// hidden; after the user closes it the next call loads a fresh one. Never
// throws; a null `mainWindow` centres the window on the screen instead.
void ShowAboutProduct(QWidget* mainWindow);

// Shows the program's single author window modally, centred on the screen
// the first time it is created, and returns when the user hides or closes
// it. Same lifetime rules as ShowAboutProduct(). Never throws.
void ShowAboutProgrammer();

}  // namespace zoridozo

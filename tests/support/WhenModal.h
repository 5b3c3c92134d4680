#pragma once

#include <QWidget>
#include <functional>

namespace zoridozo {

// Runs `action` once on the first modal window other than `window` that is
// shown, from inside its modal show, then hides that window so that the show
// returns (unless the action hid, closed or destroyed it already). It looks
// every 10 ms with a timer of `window`'s, which goes with the window if no
// modal window ever shows.
void WhenModal(QWidget& window, std::function<void(QWidget*)> action);

}  // namespace zoridozo

#pragma once

namespace zoridozo {

// The end of the program in its web page: the page's zoridozoEnd function
// (site/zoridozo-page.js) takes the program's canvas away and says in words
// that the program has ended, with a way to start it again; then the program's
// runtime stops, so that no event, timer or repaint of its windows runs again.
// Never returns.
[[noreturn]] void EndInPage();

}  // namespace zoridozo

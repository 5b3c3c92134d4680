#pragma once

namespace zoridozo {

// In a web page: starts the page bridge (PageBridge) for the rest of the
// run, with the page's script (zoridozo-page-access.js) keeping its
// elements inside the program's canvas, and the page's actions coming back
// to the bridge. Call it once the application exists, before the first
// window is made. Does nothing where the page has no such script. Never
// throws.
void StartPageAccess() noexcept;

}  // namespace zoridozo

#pragma once

#include "ui/platform/OpenService.h"

namespace zoridozo {

// The open service of the program in a web page: the address opens in a new
// browser tab through window.open, called while the page still handles the
// user's click or key, so that no pop-up blocker stops it. The owner,
// operation, parameters, directory and show command have no counterpart in a
// page and are not passed on. A browser that refuses the tab (its pop-up
// settings) is ignored, as the desktop ignores what its service reports.
class BrowserOpenService final : public OpenService {
 public:
  BrowserOpenService() = default;
  // One window.open(request.file, "_blank", "noopener"). Never throws.
  void Open(const OpenRequest& request) noexcept override;
};

}  // namespace zoridozo

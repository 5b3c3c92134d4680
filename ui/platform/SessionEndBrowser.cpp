#include "ui/platform/SessionEnd.h"

namespace zoridozo {

// A page has no session of processes that ends it: a closing tab takes the
// program with it, and a browser lets no closing page open another.
void CloseOnSessionEnd(QWidget* /*window*/) noexcept {}

}  // namespace zoridozo

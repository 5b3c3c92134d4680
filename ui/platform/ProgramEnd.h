#pragma once

#include <functional>

namespace zoridozo {

// Ends the process at once: no close, hide or unload event of any window and
// no destructor runs afterwards. It never returns in the program; an end put
// in place by SetProgramEnd() may return, and the caller then simply goes on.
void EndProgram();

// Test seam: what EndProgram() does instead; an empty function restores the
// immediate end.
void SetProgramEnd(std::function<void()> end);

}  // namespace zoridozo

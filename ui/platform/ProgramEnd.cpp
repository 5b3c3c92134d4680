#include "ui/platform/ProgramEnd.h"

#include <cstdlib>
#include <utility>

namespace zoridozo {
namespace {

std::function<void()>& ReplacementEnd() {
  static std::function<void()> end;
  return end;
}

}  // namespace

void EndProgram() {
  if (const std::function<void()>& end = ReplacementEnd()) {
    end();
    return;
  }
  // No destructor, atexit handler or stdio flush runs: the program writes
  // nothing to flush, and any of them could let a window raise an event.
  std::_Exit(0);
}

void SetProgramEnd(std::function<void()> end) {
  ReplacementEnd() = std::move(end);
}

}  // namespace zoridozo

#pragma once

#include "ui/platform/OpenService.h"

namespace zoridozo {

// The open service of Windows: one call of ShellExecuteA in shell32.dll per
// request. It needs no Qt.
//
// shell32.dll is loaded and ShellExecuteA looked up at the first request, and
// the entry found serves every later request of the run. While either cannot
// be had, a request does nothing (no message) and the next one tries again.
class ShellExecuteService final : public OpenService {
 public:
  ShellExecuteService() = default;

  // Calls ShellExecuteA(owner, operation, file, parameters, directory,
  // show_command), the three texts converted from UTF-8 to the ANSI code page
  // just before the call and released right after it; null parameters are
  // passed as a null pointer. What it returns is ignored. Never throws.
  void Open(const OpenRequest& request) noexcept override;

  // Whether ShellExecuteA has been found.
  bool IsBound() const { return entry_ != nullptr; }

 private:
  // ShellExecuteA, kept as a plain function pointer so that this header
  // needs no Windows types.
  void (*entry_)() = nullptr;
};

}  // namespace zoridozo

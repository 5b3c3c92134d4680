#pragma once

#include "ui/platform/OpenService.h"

struct HWND__;
struct HINSTANCE__;

namespace zoridozo {

// ShellExecuteA's own type, spelt without the Windows headers: HINSTANCE
// (HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR
// directory, INT show_command), WINAPI.
using ShellExecuteAFunction = HINSTANCE__*(__stdcall*)(HWND__*, const char*, const char*,
                                                       const char*, const char*, int);

// The open service of Windows: one call of ShellExecuteA in shell32.dll per
// request. It needs no Qt.
//
// shell32.dll is loaded and ShellExecuteA looked up at the first request, and
// the entry found serves every later request of the run. While either cannot
// be had, a request does nothing (no message) and the next one tries again.
class ShellExecuteService final : public OpenService {
 public:
  ShellExecuteService() = default;

  // Test seam: a service whose requests call `target` in place of
  // ShellExecuteA, with the very arguments ShellExecuteA would get; shell32.dll
  // is never loaded for it.
  explicit ShellExecuteService(ShellExecuteAFunction target) : entry_(target) {}

  // Calls ShellExecuteA(owner, operation, file, parameters, directory,
  // show_command), the three texts converted from UTF-8 to the ANSI code page
  // just before the call and released right after it; null parameters are
  // passed as a null pointer. What it returns is ignored. Never throws.
  void Open(const OpenRequest& request) noexcept override;

  // Whether ShellExecuteA has been found.
  bool IsBound() const { return entry_ != nullptr; }

 private:
  ShellExecuteAFunction entry_ = nullptr;
};

}  // namespace zoridozo

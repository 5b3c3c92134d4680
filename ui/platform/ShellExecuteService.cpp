#include "ui/platform/ShellExecuteService.h"

// Without winsvc.h, whose OpenService macro would rename the project's
// OpenService class in this file alone.
#define NOSERVICE
#include <windows.h>

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace zoridozo {
namespace {

// The header spells the type without <windows.h>; it must be the very one
// the system declares.
static_assert(std::is_same_v<ShellExecuteAFunction, decltype(&ShellExecuteA)>);

// A text in the ANSI code page, terminated; characters the code page lacks
// become its default character. An unconvertible text comes out empty.
std::vector<char> ToAnsi(const std::string& utf8) {
  std::vector<char> ansi(1, '\0');
  if (utf8.empty()) return ansi;
  const int wide_length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (wide_length <= 0) return ansi;
  std::vector<wchar_t> wide(static_cast<std::size_t>(wide_length));
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                      wide_length);
  const int ansi_length =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), wide_length, nullptr, 0, nullptr, nullptr);
  if (ansi_length <= 0) return ansi;
  ansi.assign(static_cast<std::size_t>(ansi_length) + 1, '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), wide_length, ansi.data(), ansi_length, nullptr,
                      nullptr);
  return ansi;
}

ShellExecuteAFunction FindShellExecuteA() {
  // shell32.dll is one of the system's known DLLs, so the plain name always
  // loads the copy in the system folder. The module stays loaded for the run.
  const HMODULE shell = LoadLibraryW(L"shell32.dll");
  if (shell == nullptr) return nullptr;
  const FARPROC entry = GetProcAddress(shell, "ShellExecuteA");
  if (entry == nullptr) {
    FreeLibrary(shell);
    return nullptr;
  }
  return reinterpret_cast<ShellExecuteAFunction>(reinterpret_cast<void (*)()>(entry));
}

}  // namespace

void ShellExecuteService::Open(const OpenRequest& request) noexcept {
  if (entry_ == nullptr) entry_ = FindShellExecuteA();
  if (entry_ == nullptr) return;

  // Converted just before the call; the buffers go when this block ends.
  {
    const std::vector<char> operation = ToAnsi(request.operation);
    const std::vector<char> file = ToAnsi(request.file);
    std::optional<std::vector<char>> parameters;
    if (request.parameters) parameters = ToAnsi(*request.parameters);
    const std::vector<char> directory = ToAnsi(request.directory);
    entry_(reinterpret_cast<HWND>(request.owner), operation.data(), file.data(),
           parameters ? parameters->data() : nullptr, directory.data(), request.show_command);
  }
}

}  // namespace zoridozo

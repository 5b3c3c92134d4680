// shell-execute-under-wine.exe N ADDRESS
//
// Makes N requests for ADDRESS through the Windows open service, with the
// values every request carries, then one for ADDRESS followed by "/caf\u00e9"
// given in UTF-8, as the program holds its texts. It checks that the service
// binds ShellExecuteA at its first request: shell32.dll is not loaded before
// it, and the service is bound after it and stays bound. What the requests
// reach (the desktop's opener, once per request, "caf\u00e9" as typed after
// its trip through the ANSI code page) is for the caller to check. Exits 0
// when every check holds, 1 with a message on stderr otherwise, 2 on a wrong
// command line. Built without Qt.
// Without winsvc.h, whose OpenService macro would rename the project's
// OpenService class in this file alone.
#define NOSERVICE
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui/platform/ShellExecuteService.h"

namespace {

int failures = 0;

void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "FAIL: %s\n", what);
    ++failures;
  }
}

bool Shell32Loaded() {
  return GetModuleHandleW(L"shell32.dll") != nullptr;
}

zoridozo::OpenRequest Request(std::string address) {
  zoridozo::OpenRequest request;
  request.owner = 0;
  request.operation = "open";
  request.file = std::move(address);
  request.parameters = std::nullopt;
  request.directory = "C:\\";
  request.show_command = SW_SHOWNORMAL;
  return request;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc == 3 ? std::atoi(argv[1]) : 0;
  if (count < 1) {
    std::fprintf(stderr, "usage: %s N ADDRESS\n", argv[0]);
    return 2;
  }
  // The command line arrives in the ANSI code page; an ASCII address reads
  // the same in UTF-8.
  const std::string address = argv[2];
  zoridozo::ShellExecuteService service;
  Check(!service.IsBound(), "the service is bound before its first request");
  Check(!Shell32Loaded(), "shell32.dll is loaded before the first request");
  for (int made = 1; made <= count; ++made) {
    service.Open(Request(address));
    Check(service.IsBound(), "the service is not bound after a request");
    Check(Shell32Loaded(), "shell32.dll is not loaded after a request");
  }
  service.Open(Request(address + "/caf\xC3\xA9"));
  Check(service.IsBound(), "the service is not bound after the last request");
  std::printf("%d requests made, the service bound at the first\n", count + 1);
  return failures == 0 ? 0 : 1;
}

// process-exit.exe TITLE
//
// Waits for the end of the process that shows the top-level window of that
// exact title, whoever started it (a shortcut opened by the shell starts a
// process no script is the parent of): prints the window's handle in the
// form Wine's traces print pointers (16 upper-case hex digits) once the
// process is held, then "exit CODE" when it has ended. Exits 0; 1 when no
// shown window has the title or its process cannot be held; 2 on a wrong
// command line. Built without Qt.
#include "ShownWindow.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s TITLE\n", argv[0]);
    return 2;
  }
  HWND found = FindShownWindow(argv[1]);
  DWORD id = 0;
  if (found == nullptr || GetWindowThreadProcessId(found, &id) == 0) {
    std::fprintf(stderr, "no shown window \"%s\"\n", argv[1]);
    return 1;
  }
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (process == nullptr) {
    std::fprintf(stderr, "cannot hold process %lu: error %lu\n", id, GetLastError());
    return 1;
  }
  // The caller acts on the window only once this line is out.
  std::printf("%016llX\n", HandleNumber(found));
  std::fflush(stdout);
  DWORD code = 0;
  WaitForSingleObject(process, INFINITE);
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  std::printf("exit %lu\n", code);
  return 0;
}

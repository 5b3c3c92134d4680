// window-handles.exe TITLE...
//
// For each title, the shown top-level window of that exact title as the
// system knows it: "HANDLE OWNER ENABLED LEFT TOP RIGHT BOTTOM", the window's
// and its owner's handles in the form Wine's traces print pointers (16
// upper-case hex digits), 1 or 0 for whether it takes input, and its
// rectangle with the frame as the system counts it (GetWindowRect); "none"
// when no shown window has that title. Exits 0, or 2 on a wrong command line. Built without Qt.
#include "ShownWindow.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s TITLE...\n", argv[0]);
    return 2;
  }
  for (int arg = 1; arg < argc; ++arg) {
    HWND found = FindShownWindow(argv[arg]);
    if (found == nullptr) {
      std::printf("none\n");
      continue;
    }
    RECT frame = {};
    GetWindowRect(found, &frame);
    std::printf("%016llX %016llX %d %ld %ld %ld %ld\n", HandleNumber(found),
                HandleNumber(GetWindow(found, GW_OWNER)), IsWindowEnabled(found) ? 1 : 0,
                frame.left, frame.top, frame.right, frame.bottom);
  }
  return 0;
}

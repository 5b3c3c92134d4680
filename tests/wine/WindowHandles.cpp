// window-handles.exe TITLE...
//
// For each title, the shown top-level window of that exact title as the
// system knows it: "HANDLE OWNER ENABLED LEFT TOP RIGHT BOTTOM", the window's
// and its owner's handles in the form Wine's traces print pointers (16
// upper-case hex digits), 1 or 0 for whether it takes input, and its
// rectangle with the frame as the system counts it (GetWindowRect); "none"
// when no shown window has that title. Exits 0, or 2 on a wrong command line. Built without Qt.
#define NOSERVICE
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

struct Search {
  const char* title;
  HWND found;
};

BOOL CALLBACK Visit(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  char title[256] = {};
  GetWindowTextA(window, title, sizeof title);
  if (IsWindowVisible(window) && std::strcmp(title, search->title) == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

unsigned long long Number(HWND window) {
  return static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s TITLE...\n", argv[0]);
    return 2;
  }
  for (int arg = 1; arg < argc; ++arg) {
    Search search{argv[arg], nullptr};
    EnumWindows(&Visit, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) {
      std::printf("none\n");
      continue;
    }
    RECT frame = {};
    GetWindowRect(search.found, &frame);
    std::printf("%016llX %016llX %d %ld %ld %ld %ld\n", Number(search.found),
                Number(GetWindow(search.found, GW_OWNER)), IsWindowEnabled(search.found) ? 1 : 0,
                frame.left, frame.top, frame.right, frame.bottom);
  }
  return 0;
}

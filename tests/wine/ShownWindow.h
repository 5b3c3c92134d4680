// The shown top-level window of an exact title, for the helpers that tell a
// test what Windows (Wine) knows of the program's windows. Built without Qt.
#pragma once

#define NOSERVICE
#include <windows.h>

#include <cstring>

namespace shown_window {

struct Search {
  const char* title;
  HWND found;
};

inline BOOL CALLBACK Visit(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  char title[256] = {};
  GetWindowTextA(window, title, sizeof title);
  if (IsWindowVisible(window) && std::strcmp(title, search->title) == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace shown_window

// Returns the first shown top-level window titled exactly `title`, or
// nullptr when there is none.
inline HWND FindShownWindow(const char* title) {
  shown_window::Search search{title, nullptr};
  EnumWindows(&shown_window::Visit, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Returns the window's handle as Wine's traces print pointers.
inline unsigned long long HandleNumber(HWND window) {
  return static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window));
}

// Places for the real pointer (moved and pressed through
// tests/support/pointer_watch.h, which waits until each step has arrived).
#pragma once

#include <windows.h>

namespace veltkit_testing {

inline POINT ScreenPoint(HWND window, POINT client) {
  ClientToScreen(window, &client);
  return client;
}

}  // namespace veltkit_testing

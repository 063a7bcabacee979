// The mouse as a user moves it: input through SendInput, which the system
// turns into the messages of the window under the pointer (hover tracking,
// capture, clicks), rather than messages posted to one window.
#pragma once

#include <windows.h>

namespace veltkit_testing {

inline bool SendMouse(DWORD flags, POINT screen = {0, 0}) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  if ((flags & MOUSEEVENTF_ABSOLUTE) != 0) {
    // Absolute positions are in 1/65536 of the primary screen.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = MulDiv(screen.x, 65536, width) + 1;
    input.mi.dy = MulDiv(screen.y, 65536, height) + 1;
  }
  return SendInput(1, &input, sizeof(input)) == 1;
}

inline bool MoveMouseTo(POINT screen) { return SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, screen); }
inline bool PressLeft() { return SendMouse(MOUSEEVENTF_LEFTDOWN); }
inline bool ReleaseLeft() { return SendMouse(MOUSEEVENTF_LEFTUP); }

inline POINT ScreenPoint(HWND window, POINT client) {
  ClientToScreen(window, &client);
  return client;
}

// A place on the screen far from the test windows.
inline POINT FarAway() { return {GetSystemMetrics(SM_CXSCREEN) - 20, GetSystemMetrics(SM_CYSCREEN) - 20}; }

}  // namespace veltkit_testing

// DPI queries and the DIP-to-pixel rule.  Every size of the library is a
// DIP count (1/96 inch) scaled at the moment it is used; nothing caches a
// window's DPI, because a per-monitor-aware window may change it.
#pragma once

#include <windows.h>

namespace Veltkit {

// Each ends in a positive DPI: a missing function, a zero answer or a failing
// DC falls through to the next source and finally to 96.
UINT GetWindowDpi(HWND window);
UINT GetSystemDpi();
int GetDeviceDpi(HWND window);

// MulDiv rounding: halves away from zero (14 DIPs at 120 DPI are 18 px).
int ScaleForWindow(int dips, HWND window);
int ScaleForDpi(int dips, UINT dpi);  // dpi 0 counts as 96

namespace internal {
// The window-DPI cascade over its three sources (0 for a source that is
// missing or has no answer).
UINT PickWindowDpi(UINT window_dpi, UINT system_dpi, int device_dpi);
}  // namespace internal

}  // namespace Veltkit

/*
 * Holds the DPI arithmetic that needs no system call: scaling against 96 and taking the first
 * usable source.
 */
#include "controls/system/dpi.h"

namespace Veltkit {

int ScaleForDpi(int dips, UINT dpi) {
  // 10 DIPs at 144 DPI give 10 * 144 / 96 = 15 pixels.
  return MulDiv(dips, dpi == 0 ? USER_DEFAULT_SCREEN_DPI : static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

namespace internal {

UINT PickWindowDpi(UINT window_dpi, UINT system_dpi, int device_dpi) {
  if (window_dpi != 0) return window_dpi;
  if (system_dpi != 0) return system_dpi;
  return device_dpi > 0 ? static_cast<UINT>(device_dpi) : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace internal

}  // namespace Veltkit

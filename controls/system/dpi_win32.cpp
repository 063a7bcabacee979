/*
 * Finds the DPI of a window or of the system by asking the newest source first: the per-window
 * function, then the system function, then a device context. A DPI set in the fact table overrides
 * both GetWindowDpi and GetSystemDpi, but GetDeviceDpi always reads the device. The function
 * pointers are shared through one table filled on first use, while the DPI values are asked for on
 * every call.
 */
#include "controls/system/dpi.h"

#include "controls/system/system_facts.h"

namespace Veltkit {
namespace {

// user32's per-window DPI functions, looked up once: older systems lack them.
struct DpiApi {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  using GetDpiForSystemFn = UINT(WINAPI*)();
  GetDpiForWindowFn get_dpi_for_window = nullptr;
  GetDpiForSystemFn get_dpi_for_system = nullptr;
};

const DpiApi& Api() {
  static const DpiApi api = [] {
    DpiApi loaded;
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) user32 = LoadLibraryW(L"user32.dll");  // kept for the process
    if (user32 != nullptr) {
      loaded.get_dpi_for_window = reinterpret_cast<DpiApi::GetDpiForWindowFn>(
          reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
      loaded.get_dpi_for_system = reinterpret_cast<DpiApi::GetDpiForSystemFn>(
          reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForSystem")));
    }
    return loaded;
  }();
  return api;
}

UINT SystemDpiFromApi() {
  const DpiApi& api = Api();
  return api.get_dpi_for_system != nullptr ? api.get_dpi_for_system() : 0;
}

}  // namespace

int GetDeviceDpi(HWND window) {
  HDC dc = window != nullptr ? GetDC(window) : nullptr;
  // ReleaseDC needs the window that the DC was obtained for, so owner turns null together with the
  // switch to the screen DC.
  HWND owner = window;
  if (dc == nullptr) {
    dc = GetDC(nullptr);
    owner = nullptr;
  }
  if (dc == nullptr) return USER_DEFAULT_SCREEN_DPI;
  const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
  ReleaseDC(owner, dc);
  return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

UINT GetSystemDpi() {
  if (const auto& fact = internal::TestSystemFacts().dpi) return *fact;
  const UINT dpi = SystemDpiFromApi();
  return dpi != 0 ? dpi : static_cast<UINT>(GetDeviceDpi(nullptr));
}

UINT GetWindowDpi(HWND window) {
  if (const auto& fact = internal::TestSystemFacts().dpi) return *fact;
  const DpiApi& api = Api();
  const bool live = window != nullptr && IsWindow(window);
  // A null or destroyed window skips the per-window function and gets the system's DPI.
  const UINT window_dpi = live && api.get_dpi_for_window != nullptr ? api.get_dpi_for_window(window) : 0;
  if (window_dpi != 0) return window_dpi;
  const UINT system_dpi = SystemDpiFromApi();
  if (system_dpi != 0) return system_dpi;
  // Reached only when both functions gave 0, so the device context is opened just when it is
  // needed.
  return internal::PickWindowDpi(0, 0, GetDeviceDpi(live ? window : nullptr));
}

int ScaleForWindow(int dips, HWND window) { return ScaleForDpi(dips, GetWindowDpi(window)); }

}  // namespace Veltkit

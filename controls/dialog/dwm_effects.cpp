/*
 * Applies window effects through DWM functions looked up at run time, so a system without them
 * yields an error code instead of a failed load. Each setter takes the current entry points,
 * checks pointers and composition, and then sends attributes. High contrast turns away the dark
 * title bar, corner and backdrop requests, while the custom frame stays available with other
 * values. SetBackdrop and SetCustomFrame write the same frame margins, so the later call decides
 * them.
 */
#include "controls/dialog/dwm_effects.h"

#include <dwmapi.h>

#include "controls/system/system_facts.h"

namespace Veltkit {
namespace {

using internal::DwmEntryPoints;

bool IsTen(const OsVersion& version) { return version.major == 10 && version.minor == 0; }

bool HighContrastOn() { return internal::SystemHighContrast(); }

bool HasWindow(HWND window) { return window != nullptr && IsWindow(window); }

HRESULT SetAttribute(const DwmEntryPoints& dwm, HWND window, DWORD attribute, DWORD value) {
  return dwm.set_window_attribute(window, attribute, &value, sizeof(value));
}

// MARGINS lists left, right, top, bottom, so only the bottom edge is extended; 0 takes the
// extension back.
HRESULT ExtendFrame(const DwmEntryPoints& dwm, HWND window, int bottom) {
  const MARGINS margins{0, 0, 0, bottom};
  return dwm.extend_frame_into_client_area(window, &margins);
}

}  // namespace

const DwmEntryPoints& DwmApi() {
  // The static's initializer runs once, even when several threads call. GetProcAddress gives null
  // for an export it can't find, so callers test the pointers before use.
  static const DwmEntryPoints api = [] {
    DwmEntryPoints loaded;
    HMODULE dwmapi = GetModuleHandleW(L"dwmapi.dll");
    if (dwmapi == nullptr) dwmapi = LoadLibraryW(L"dwmapi.dll");  // kept for the process
    if (dwmapi != nullptr) {
      loaded.set_window_attribute = reinterpret_cast<decltype(loaded.set_window_attribute)>(
          reinterpret_cast<void*>(GetProcAddress(dwmapi, "DwmSetWindowAttribute")));
      loaded.extend_frame_into_client_area = reinterpret_cast<decltype(loaded.extend_frame_into_client_area)>(
          reinterpret_cast<void*>(GetProcAddress(dwmapi, "DwmExtendFrameIntoClientArea")));
      loaded.is_composition_enabled = reinterpret_cast<decltype(loaded.is_composition_enabled)>(
          reinterpret_cast<void*>(GetProcAddress(dwmapi, "DwmIsCompositionEnabled")));
    }
    return loaded;
  }();
  return api;
}

namespace internal {

const DwmEntryPoints& CurrentDwmEntryPoints() {
  const SystemFacts& facts = TestSystemFacts();
  return facts.dwm ? *facts.dwm : DwmApi();
}

bool CompositionEnabled(const OsVersion& version, const DwmEntryPoints& dwm) {
  if (version.major > 6 || (version.major == 6 && version.minor >= 2)) return true;
  if (dwm.is_composition_enabled == nullptr) return false;
  BOOL enabled = FALSE;
  return SUCCEEDED(dwm.is_composition_enabled(&enabled)) && enabled != FALSE;
}

// Windows 10 builds below 17763 and those between 18363 and 19041 give 0. For example, 17134 gives
// 0, 18362 gives 19 and 19045 gives 20.
DWORD DarkModeAttribute(const OsVersion& version) {
  if (IsWindows11Version(version)) return kDwmDarkMode;
  if (!IsTen(version)) return 0;
  if (version.build >= 17763 && version.build <= 18363) return kDwmDarkModeBefore20H1;
  if (version.build >= 19041) return kDwmDarkMode;
  return 0;
}

}  // namespace internal

HRESULT SetDarkTitleBar(HWND window, bool dark) {
  const DwmEntryPoints& dwm = internal::CurrentDwmEntryPoints();
  const OsVersion version = GetOsVersion();
  // Support is tested before the window, so a missing window still gets E_NOTIMPL where the effect
  // isn't available.
  if (HighContrastOn() || dwm.set_window_attribute == nullptr || !internal::CompositionEnabled(version, dwm)) {
    return E_NOTIMPL;
  }
  const DWORD attribute = internal::DarkModeAttribute(version);
  if (attribute == 0) return E_NOTIMPL;
  if (!HasWindow(window)) return E_INVALIDARG;
  const DWORD value = dark ? TRUE : FALSE;
  HRESULT result = SetAttribute(dwm, window, attribute, value);
  // Builds that shipped the attribute under its earlier number answer 20 with an error.
  if (FAILED(result) && attribute == kDwmDarkMode) result = SetAttribute(dwm, window, kDwmDarkModeBefore20H1, value);
  return result;
}

HRESULT SetCornerPreference(HWND window, std::int32_t preference) {
  const DwmEntryPoints& dwm = internal::CurrentDwmEntryPoints();
  const OsVersion version = GetOsVersion();
  if (HighContrastOn() || !IsWindows11Version(version) || dwm.set_window_attribute == nullptr ||
      !internal::CompositionEnabled(version, dwm)) {
    return E_NOTIMPL;
  }
  if (!HasWindow(window)) return E_INVALIDARG;
  // Values outside 1 to 3 become 0, which leaves the corners to the system: 3 stays 3, 7 becomes
  // 0.
  const DWORD value = preference >= 1 && preference <= 3 ? static_cast<DWORD>(preference) : 0;
  return SetAttribute(dwm, window, kDwmCornerPreference, value);
}

HRESULT SetBackdrop(HWND window, std::int32_t type) {
  const DwmEntryPoints& dwm = internal::CurrentDwmEntryPoints();
  const OsVersion version = GetOsVersion();
  if (HighContrastOn() || !IsWindows11_22H2Version(version) || dwm.set_window_attribute == nullptr ||
      dwm.extend_frame_into_client_area == nullptr || !internal::CompositionEnabled(version, dwm)) {
    return E_NOTIMPL;
  }
  if (!HasWindow(window)) return E_INVALIDARG;
  const bool material = type >= 2 && type <= 4;
  // The frame is extended before a material is asked for; if that fails, the backdrop attribute is
  // left as it was.
  if (material) {
    const HRESULT extended = ExtendFrame(dwm, window, 1);
    if (FAILED(extended)) return extended;
  }
  const DWORD value = type >= 1 && type <= 4 ? static_cast<DWORD>(type) : 0;
  const HRESULT set = SetAttribute(dwm, window, kDwmSystemBackdrop, value);
  if (FAILED(set)) return set;
  // Types 0 and 1 take the extension back only once the attribute is set. A value outside 0 to 4,
  // such as 7, is sent as 0 and leaves the margins as they are.
  if (type == 0 || type == 1) return ExtendFrame(dwm, window, 0);
  return set;
}

HRESULT SetCustomFrame(HWND window, bool enable) {
  if (!HasWindow(window)) return E_INVALIDARG;
  if (enable && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0) return E_INVALIDARG;
  const DwmEntryPoints& dwm = internal::CurrentDwmEntryPoints();
  if (dwm.set_window_attribute == nullptr || dwm.extend_frame_into_client_area == nullptr ||
      !internal::CompositionEnabled(GetOsVersion(), dwm)) {
    return E_NOTIMPL;
  }
  // In high contrast the custom frame can still be enabled, but rendering then follows the window
  // style and no margin is extended.
  const bool drawn_by_dwm = enable && !HighContrastOn();
  HRESULT result = SetAttribute(dwm, window, kDwmNonClientRenderingPolicy,
                                drawn_by_dwm ? DWMNCRP_ENABLED : DWMNCRP_USEWINDOWSTYLE);
  if (FAILED(result)) return result;
  result = SetAttribute(dwm, window, kDwmAllowNonClientPaint, enable ? TRUE : FALSE);
  if (FAILED(result)) return result;
  // The margin depends on whether the window is maximized at this moment, so it only stays right
  // if this runs again after maximizing or restoring. A failure in an earlier step returns at
  // once, and attributes already set stay set.
  return ExtendFrame(dwm, window, drawn_by_dwm && !IsZoomed(window) ? 1 : 0);
}

}  // namespace Veltkit

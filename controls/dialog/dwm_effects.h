// The Desktop Window Manager's window effects: a dark system title bar, the
// corner preference, the system backdrop and the frame of a custom-frame
// window.  Each returns E_NOTIMPL when the running system does not offer the
// effect (the caller then simply looks like a normal window) and
// E_INVALIDARG when the window is missing.
#pragma once

#include <windows.h>

#include <cstdint>

#include "controls/system/os_version.h"
#include "controls/system/system_facts.h"

namespace Veltkit {

HRESULT SetDarkTitleBar(HWND window, bool dark);
HRESULT SetCornerPreference(HWND window, std::int32_t preference);
HRESULT SetBackdrop(HWND window, std::int32_t type);
HRESULT SetCustomFrame(HWND window, bool enable);

// dwmapi.dll's entry points, looked up once per process; never unloaded.
const internal::DwmEntryPoints& DwmApi();

// The window attributes these effects set.
inline constexpr DWORD kDwmNonClientRenderingPolicy = 2;
inline constexpr DWORD kDwmAllowNonClientPaint = 4;
inline constexpr DWORD kDwmDarkModeBefore20H1 = 19;
inline constexpr DWORD kDwmDarkMode = 20;
inline constexpr DWORD kDwmCornerPreference = 33;
inline constexpr DWORD kDwmSystemBackdrop = 38;

namespace internal {
// The entry points in use: the test table's when set, else dwmapi.dll's.
const DwmEntryPoints& CurrentDwmEntryPoints();
// Composition counts as on from Windows 8 (6.2), before only when DWM says so.
bool CompositionEnabled(const OsVersion& version, const DwmEntryPoints& dwm);
// The attribute that carries the dark title bar on a version: 19 on
// Windows 10 1809 to 1909, 20 on 2004 and later and on Windows 11, 0 where
// the system has none.
DWORD DarkModeAttribute(const OsVersion& version);
}  // namespace internal

}  // namespace Veltkit

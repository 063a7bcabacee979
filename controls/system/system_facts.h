// The facts of the running system that the library reads, behind one table
// that tests can fill.  The program never sets the table, so it always reads
// the real system; a test sets a fact to reach a path that its machine cannot
// show (high contrast on, Windows 11, fonts that are not installed, 144 DPI).
//
// The table is read and written on the UI thread only.
#pragma once

#include <windows.h>
#include <uxtheme.h>

#include <optional>
#include <string>
#include <vector>

#include "controls/system/os_version.h"

namespace Veltkit::internal {

// The outcome of reading the user's app-theme value ("AppsUseLightTheme").
struct AppThemeValue {
  bool key_opened = false;
  bool query_ok = false;
  DWORD type = 0;
  DWORD size = 0;
  DWORD value = 1;
};

// The Desktop Window Manager's entry points that the window effects call; a
// null one counts as missing from the system.
struct DwmEntryPoints {
  HRESULT(WINAPI* set_window_attribute)(HWND window, DWORD attribute, LPCVOID value, DWORD size) = nullptr;
  HRESULT(WINAPI* extend_frame_into_client_area)(HWND window, const MARGINS* margins) = nullptr;
  HRESULT(WINAPI* is_composition_enabled)(BOOL* enabled) = nullptr;
};

struct SystemFacts {
  std::optional<bool> high_contrast;
  std::optional<AppThemeValue> app_theme;
  std::optional<OsVersion> os_version;
  // When set, the only installed font families (compared ignoring case).
  std::optional<std::vector<std::wstring>> installed_fonts;
  // When true, GDI+ counts as not started and the primitives draw with GDI.
  std::optional<bool> gdiplus_unavailable;
  // When set, the DWM entry points used in place of dwmapi.dll's (presence and composition included).
  std::optional<DwmEntryPoints> dwm;
  // When set, the major version of the common controls in place of the
  // query's (so a test reaches the native look of common controls 5).
  std::optional<DWORD> comctl32_major_version;
  // When set, the DPI that the system and every window report (a 144-DPI
  // look on a 96-DPI display).
  std::optional<UINT> dpi;
  // When set, the icon font's face in place of the one chosen at first use.
  std::optional<std::wstring> icon_font_face;
};

SystemFacts& TestSystemFacts();

// Sets facts for one scope and puts the previous table back at its end.
class ScopedSystemFacts {
 public:
  explicit ScopedSystemFacts(const SystemFacts& facts) : saved_(TestSystemFacts()) { TestSystemFacts() = facts; }
  ~ScopedSystemFacts() { TestSystemFacts() = saved_; }
  ScopedSystemFacts(const ScopedSystemFacts&) = delete;
  ScopedSystemFacts& operator=(const ScopedSystemFacts&) = delete;

 private:
  SystemFacts saved_;
};

// The system's answers, each asked anew unless the table holds the fact.
bool SystemHighContrast();
AppThemeValue SystemAppThemeValue();

// The real queries behind them.
bool QueryHighContrast();
AppThemeValue QueryAppThemeValue(HKEY root, const wchar_t* subkey);
OsVersion QueryOsVersion();
bool QueryFontInstalled(const wchar_t* face);

// The key under HKEY_CURRENT_USER that holds the app-theme value.
inline constexpr const wchar_t* kPersonalizeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

}  // namespace Veltkit::internal

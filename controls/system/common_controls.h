// The common controls' version and the visual-styles state, as the themed
// controls ask for them before painting themselves.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string_view>

namespace Veltkit {

// The major version that DllGetVersion of the module that registered the
// window's class reports; 0 when the call fails.  Where that module has no
// DllGetVersion (Wine names the program as the module behind the common
// controls' classes), the loaded comctl32 answers instead: its own
// DllGetVersion, or, when that says less than 6, the version of the
// common-controls assembly that the activation context binds comctl32.dll to
// (Wine's comctl32 6 calls itself 5.81 but is bound as assembly 6.0, as on
// Windows).  The system-facts table may name the version instead.
DWORD CommonControlsMajorVersion(HWND window);

// The major version in an encoded assembly identity
// (Name,attribute="value",...,version="6.0.2600.2982") when it names the
// Microsoft.Windows.Common-Controls assembly (compared without case) and has
// a version that starts with a number.
std::optional<DWORD> CommonControlsAssemblyMajorVersion(std::wstring_view identity);

// uxtheme's IsAppThemed: false when uxtheme or the function is missing.
// uxtheme.dll is loaded once per process and freed at exit.
bool IsAppThemedNow();

// GetWindowSubclass of the loaded common controls.  The import library
// lacks it (older systems export it by ordinal 411 only), so it is looked up
// once; false when it cannot be found or the window has no such subclass.
bool FindWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR* reference);

}  // namespace Veltkit

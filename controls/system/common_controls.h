// The common controls' version and the visual-styles state, as the themed
// controls ask for them before painting themselves.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace Veltkit {

// The major version that DllGetVersion of the module that registered the
// window's class reports; 0 when the module has no DllGetVersion or the
// call fails.  The system-facts table may name the version instead (Wine's
// common controls 6 report 5.x).
DWORD CommonControlsMajorVersion(HWND window);

// uxtheme's IsAppThemed: false when uxtheme or the function is missing.
// uxtheme.dll is loaded once per process and freed at exit.
bool IsAppThemedNow();

// GetWindowSubclass of the loaded common controls.  The import library
// lacks it (older systems export it by ordinal 411 only), so it is looked up
// once; false when it cannot be found or the window has no such subclass.
bool FindWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR* reference);

}  // namespace Veltkit

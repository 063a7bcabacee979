// The version of the common controls behind a window, which decides whether
// the list, the header and the other common-control wrappers attempt their
// themed drawing.
#pragma once

#include <windows.h>

namespace Veltkit {

// The major version that the module which registered the window's class
// reports through its "DllGetVersion" export; 0 when there is no window, no
// module, no export or the call fails.
int GetCommonControlsMajorVersion(HWND control);

}  // namespace Veltkit

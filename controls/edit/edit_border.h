// The EDIT's own border, which the edit surface and the framed field replace
// with the frame they paint.
#pragma once

#include <windows.h>

namespace Veltkit {

// Removes WS_BORDER, WS_EX_CLIENTEDGE and WS_EX_STATICEDGE and has the window
// compute its frame again, so that the whole window is client area.
void StripEditBorder(HWND edit);

}  // namespace Veltkit

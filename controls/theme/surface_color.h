// The surface-colour request "Veltkit.SurfaceColor.v1": a child asks its
// parent which colour lies under it, so that anti-aliased edges blend into
// the right background.
#pragma once

#include <windows.h>

namespace Veltkit {

// The registered message id; 0 when registration failed, and then no request
// is sent and none is answered.
UINT GetSurfaceColorMessage();

// The reply of a window that knows the colour: 0x01 in the top byte keeps
// black apart from "no answer" (0, what an unaware window returns).
LRESULT EncodeSurfaceColor(COLORREF color);

// True with the colour when reply is an answer (0x01000000 to 0x01FFFFFF).
bool DecodeSurfaceColorReply(LRESULT reply, COLORREF* color);

// Sends the request to the child's parent.  Never posts and never crosses
// threads; false for a top-level window or when the parent does not answer.
bool AskParentSurfaceColor(HWND child, COLORREF* color);

}  // namespace Veltkit

/*
 * Lets a child control ask its parent window for the colour behind it, through a registered window
 * message whose reply carries a tag beside the colour. The asking side sends and decodes, and the
 * encoder builds the same form for the side that answers.
 */
#include "controls/theme/surface_color.h"

namespace Veltkit {

UINT GetSurfaceColorMessage() {
  static const UINT message = RegisterWindowMessageW(L"Veltkit.SurfaceColor.v1");
  return message;
}

LRESULT EncodeSurfaceColor(COLORREF color) {
  // The tag in bit 24 tells black, sent as 0x01000000, apart from the plain 0 that default message
  // handling returns for an unknown message.
  return static_cast<LRESULT>(0x01000000u | (color & 0x00FFFFFFu));
}

bool DecodeSurfaceColorReply(LRESULT reply, COLORREF* color) {
  if (reply < 0x01000000 || reply > 0x01FFFFFF) return false;
  if (color != nullptr) *color = static_cast<COLORREF>(reply & 0x00FFFFFF);
  return true;
}

bool AskParentSurfaceColor(HWND child, COLORREF* color) {
  const UINT message = GetSurfaceColorMessage();
  if (message == 0 || child == nullptr || !IsWindow(child)) return false;
  // GetParent gives the owner for a popup, so only a true child goes on to ask.
  if ((GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD) == 0) return false;
  HWND parent = GetParent(child);
  if (parent == nullptr) return false;
  // A cross-thread SendMessage would block on the other thread's pump.
  if (GetWindowThreadProcessId(parent, nullptr) != GetCurrentThreadId()) return false;
  const LRESULT reply = SendMessageW(parent, message, reinterpret_cast<WPARAM>(child), 0);
  return DecodeSurfaceColorReply(reply, color);
}

}  // namespace Veltkit

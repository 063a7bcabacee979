// How the custom frame answers WM_NCHITTEST: resize borders, the size grip,
// the caption buttons, the icon's system menu and the draggable strip.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "controls/titlebar/title_bar_options.h"

namespace Veltkit {

// Everything the answer depends on besides the point.
struct FrameHitContext {
  SIZE client{};           // client width and height in pixels
  DWORD style = 0;         // the window style
  bool zoomed = false;
  UINT dpi = 96;
  TitleBarOptions options;
  int title_bar_height_dip = 32;
  bool follow_style = false;     // caption buttons follow WS_MINIMIZEBOX and WS_MAXIMIZEBOX
  bool has_window_icon = false;  // the window answers WM_GETICON with an icon
};

// The hit-test code for a client point, or nothing when the dialog's default
// answer applies (a point below the strip that no border or grip claims).
// In SharedWithChildren mode child_claims is asked whether a child window
// under the point takes the mouse there.
std::optional<LRESULT> ClassifyFrameHit(const FrameHitContext& context, POINT point,
                                        const std::function<bool()>& child_claims);

}  // namespace Veltkit

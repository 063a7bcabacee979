// Where the title bar's parts lie: the strip, the caption buttons, the icon,
// the title and the size grip.  Plain arithmetic over a client rectangle, a
// window style and a DPI; the title bar and the dialog's hit test use it.
#pragma once

#include <windows.h>

#include <vector>

#include "controls/titlebar/title_bar_options.h"

namespace Veltkit {

// Caption buttons are 46 DIPs wide and as high as the strip.
inline constexpr int kCaptionButtonWidthDip = 46;
// The gap between the icon and the title, and between the title and the buttons.
inline constexpr int kTitleGapDip = 8;
// The size grip's square and the width of the custom frame's resize borders.
inline constexpr int kSizeGripDip = 16;
inline constexpr int kResizeBorderDip = 4;

struct CaptionButtons {
  bool has_minimize = false;
  bool has_maximize = false;
  bool has_close = false;
  RECT minimize{};
  RECT maximize{};
  RECT close{};
};

// The strip: the client rectangle cut to the given height in pixels.
RECT StripRect(const RECT& client, int height_px);

// Right-aligned in the order minimize, maximize/restore, close; none in
// SharedWithChildren mode or when the client has no width.  With
// follow_style, minimize and maximize appear only with WS_MINIMIZEBOX and
// WS_MAXIMIZEBOX.
CaptionButtons LayoutCaptionButtons(const RECT& client, int strip_bottom, UINT dpi, DWORD style, bool follow_style,
                                    TitleBarCaptionMode mode);

// How many buttons the title leaves room for (0, 3, or 1 plus one for each
// box style when following the style).
int CaptionButtonCount(TitleBarCaptionMode mode, bool follow_style, DWORD style);

RECT IconRect(const TitleBarOptions& options, const RECT& strip, UINT dpi);
RECT TitleTextRect(const TitleBarOptions& options, const RECT& client, int strip_bottom, const RECT& icon, int button_count,
                   UINT dpi);

// The button under a client point: close first, then maximize/restore, then
// minimize; None outside the strip and in SharedWithChildren mode.
TitleBarPart HitTestCaptionButtons(const CaptionButtons& buttons, const RECT& strip, POINT point,
                                   TitleBarCaptionMode mode);

// The size grip: active only with the custom frame and the grip switched on,
// on a live, sizable, not maximized window whose client fits its square.
bool SizeGripActive(bool custom_frame, bool size_grip, bool window_exists, DWORD style, bool zoomed, const RECT& client,
                    UINT dpi);
RECT SizeGripSquare(const RECT& client, UINT dpi);
// The grip's six dots, a triangle in the bottom-right corner.
std::vector<RECT> SizeGripDots(const RECT& client, UINT dpi);

}  // namespace Veltkit

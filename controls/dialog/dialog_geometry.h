// The themed dialog's decisions as plain functions: its colours, what it asks
// of the window manager, the custom frame's client area, the minimum track
// size, fitting into the work area and rescaling a recorded layout.
#pragma once

#include <windows.h>

#include "controls/dialog/dialog_options.h"
#include "controls/theme/color_palette.h"
#include "controls/theme/theme.h"

namespace Veltkit {

// The dialog background B and the text colour T of static, check-box and
// radio children: the system colours in high contrast, else the options'.
COLORREF DialogBackgroundColor(const DialogOptions& options, Theme theme);
COLORREF DialogTextColor(const DialogOptions& options, Theme theme);
// The custom frame's own border: COLOR_WINDOWFRAME in high contrast, else
// the options' colour, where kStrokeBorder stands for the palette's Stroke.
COLORREF FrameBorderColor(const DialogOptions& options, Theme theme, const ColorPalette& palette);

// What applying the appearance asks of the window manager.
struct AppearanceRequests {
  bool dark_title_bar;
  std::int32_t corner_preference;
  std::int32_t backdrop_type;
  // Whether a success of that backdrop request means a backdrop shows (type 1 is "none").
  bool backdrop_shows;
};
AppearanceRequests AppearanceRequestsFor(const DialogOptions& options, Theme theme);

// The one-pixel frame of the dialog's own: a top-level custom-frame window
// before Windows 11 (which draws its own thin border).
bool ThinFrameApplies(bool custom_frame, DWORD style, bool windows11);

// The client area of a custom-frame window from the proposed window
// rectangle: all of it, one pixel in while the thin frame applies, and, while
// maximized, inset by the frame the system hangs outside the monitor.
RECT CustomFrameClientRect(const RECT& proposed, bool zoomed, bool thin_frame, int zoomed_inset);

// The window rectangle moved and cut to lie inside the work area.
RECT FitRectToWorkArea(const RECT& window, const RECT& work);

// The minimum track size: the options' minimum at the DPI, capped by the
// work area (no cap when the work area is unknown, an empty size); a
// minimum of 0 or less keeps the current value.
POINT MinimumTrackSize(POINT current, std::int32_t min_width_dip, std::int32_t min_height_dip, UINT dpi, SIZE work);

// A child rectangle or font recorded at one DPI, at another.
RECT ScaleRecordedRect(const RECT& recorded, UINT new_dpi, UINT recorded_dpi);
LOGFONTW ScaleRecordedFont(const LOGFONTW& recorded, UINT new_dpi, UINT recorded_dpi);

}  // namespace Veltkit

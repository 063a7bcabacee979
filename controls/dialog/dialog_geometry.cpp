/*
 * Works out colours, sizes and rectangles for the themed dialog, without keeping state or touching
 * a window. The colour functions test high contrast first and only then choose between the dark
 * and light options. Both rescaling functions go through Scale, so rectangles and fonts round
 * alike.
 */
#include "controls/dialog/dialog_geometry.h"

#include <algorithm>

#include "controls/system/dpi.h"

namespace Veltkit {
namespace {

// MulDiv rounds to the nearest integer, so 7 recorded at 96 DPI becomes 9 at 120 (8.75). It
// returns -1 for a zero divisor, so recorded_dpi must not be 0.
int Scale(int value, UINT new_dpi, UINT recorded_dpi) {
  return MulDiv(value, static_cast<int>(new_dpi), static_cast<int>(recorded_dpi));
}

}  // namespace

COLORREF DialogBackgroundColor(const DialogOptions& options, Theme theme) {
  if (theme == Theme::HighContrast) return GetHighContrastColor(ColorRole::WindowBackground);
  return theme == Theme::Dark ? options.darkBackground : options.lightBackground;
}

COLORREF DialogTextColor(const DialogOptions& options, Theme theme) {
  if (theme == Theme::HighContrast) return GetHighContrastColor(ColorRole::TextPrimary);
  return theme == Theme::Dark ? options.darkText : options.lightText;
}

COLORREF FrameBorderColor(const DialogOptions& options, Theme theme, const ColorPalette& palette) {
  if (theme == Theme::HighContrast) return GetSysColor(COLOR_WINDOWFRAME);
  const COLORREF chosen = theme == Theme::Dark ? options.darkBorder : options.lightBorder;
  return chosen == kStrokeBorder ? palette.GetColor(ColorRole::Stroke, theme) : chosen;
}

AppearanceRequests AppearanceRequestsFor(const DialogOptions& options, Theme theme) {
  AppearanceRequests requests{};
  requests.dark_title_bar = theme == Theme::Dark && options.darkTitleBar;
  requests.corner_preference = options.roundedCorners ? options.cornerPreference : 1;
  // Type 0, automatic, counts as showing. With the backdrop off, type 1 is still requested, which
  // takes away one applied earlier.
  requests.backdrop_shows = options.backdrop && options.backdropType != 1;
  requests.backdrop_type = requests.backdrop_shows ? options.backdropType : 1;
  return requests;
}

bool ThinFrameApplies(bool custom_frame, DWORD style, bool windows11) {
  return custom_frame && (style & WS_CHILD) == 0 && !windows11;
}

RECT CustomFrameClientRect(const RECT& proposed, bool zoomed, bool thin_frame, int zoomed_inset) {
  RECT client = proposed;
  // Zoomed wins over the thin frame: a maximized window gets zoomed_inset alone, without the extra
  // pixel.
  const int inset = zoomed ? zoomed_inset : (thin_frame ? 1 : 0);
  InflateRect(&client, -inset, -inset);
  return client;
}

RECT FitRectToWorkArea(const RECT& window, const RECT& work) {
  const int width = std::min(window.right - window.left, work.right - work.left);
  const int height = std::min(window.bottom - window.top, work.bottom - work.top);
  // The size is cut first, so work.right - width never lies left of work.left. A window from 1800
  // to 2200 on a work area from 0 to 1920 keeps its width of 400 and moves to 1520.
  const int x = std::max(work.left, std::min(window.left, work.right - width));
  const int y = std::max(work.top, std::min(window.top, work.bottom - height));
  return RECT{x, y, x + width, y + height};
}

POINT MinimumTrackSize(POINT current, std::int32_t min_width_dip, std::int32_t min_height_dip, UINT dpi, SIZE work) {
  const bool capped = work.cx > 0 && work.cy > 0;
  POINT result = current;
  if (min_width_dip > 0) {
    const int width = ScaleForDpi(min_width_dip, dpi);
    result.x = capped ? std::min<LONG>(work.cx, width) : width;
  }
  if (min_height_dip > 0) {
    const int height = ScaleForDpi(min_height_dip, dpi);
    result.y = capped ? std::min<LONG>(work.cy, height) : height;
  }
  return result;
}

RECT ScaleRecordedRect(const RECT& recorded, UINT new_dpi, UINT recorded_dpi) {
  // Edges are scaled, not sizes, so a coordinate shared by two children rounds the same for both.
  // Edges 1 and 2 recorded at 144 DPI both become 1 at 96; the right one is then pushed to 2.
  RECT scaled{Scale(recorded.left, new_dpi, recorded_dpi), Scale(recorded.top, new_dpi, recorded_dpi),
              Scale(recorded.right, new_dpi, recorded_dpi), Scale(recorded.bottom, new_dpi, recorded_dpi)};
  // A child never shrinks to nothing.
  scaled.right = std::max(scaled.right, scaled.left + 1);
  scaled.bottom = std::max(scaled.bottom, scaled.top + 1);
  return scaled;
}

LOGFONTW ScaleRecordedFont(const LOGFONTW& recorded, UINT new_dpi, UINT recorded_dpi) {
  LOGFONTW scaled = recorded;
  // The sign survives: -12 at 96 DPI becomes -18 at 144, still a character height. A width of 0
  // stays 0, which leaves it to the font mapper.
  scaled.lfHeight = Scale(recorded.lfHeight, new_dpi, recorded_dpi);
  scaled.lfWidth = Scale(recorded.lfWidth, new_dpi, recorded_dpi);
  return scaled;
}

}  // namespace Veltkit

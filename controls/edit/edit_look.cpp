/*
 * Works out the colours and inner layout of edit fields without drawing or keeping state. Colours
 * come from the palette by role and theme, or from the system colours when an edit surface is in
 * high contrast. The layout functions take the client rectangle and pixel measures, and return
 * false when no usable area is left.
 */
#include "controls/edit/edit_look.h"

#include <algorithm>

#include "controls/drawing/color_mix.h"
#include "controls/system/dpi.h"

namespace Veltkit {

// Colours the caller has already set are kept, and only kNoColor entries are filled in. High
// contrast is the exception: it overwrites all six, so custom colours cannot defeat the user's
// scheme.
void FillEditSurfaceColors(Theme theme, const ColorPalette& palette, COLORREF surface, EditSurfaceColors* colors) {
  if (colors == nullptr) return;
  if (theme == Theme::HighContrast) {
    colors->fill = GetSysColor(COLOR_WINDOW);
    colors->background = GetSysColor(COLOR_WINDOW);
    colors->text = GetSysColor(COLOR_WINDOWTEXT);
    colors->placeholder = GetSysColor(COLOR_GRAYTEXT);
    colors->border = GetSysColor(COLOR_WINDOWTEXT);
    colors->focus = GetSysColor(COLOR_HIGHLIGHT);
    return;
  }
  auto fill_in = [&](COLORREF* field, COLORREF value) {
    if (*field == kNoColor) *field = value;
  };
  fill_in(&colors->fill, palette.GetColor(ColorRole::ControlFill, theme));
  fill_in(&colors->background, surface);
  fill_in(&colors->text, palette.GetColor(ColorRole::TextPrimary, theme));
  fill_in(&colors->placeholder, palette.GetColor(ColorRole::TextSecondary, theme));
  fill_in(&colors->border, palette.GetColor(ColorRole::Stroke, theme));
  fill_in(&colors->focus, palette.GetColor(ColorRole::AccentStroke, theme));
}

bool ReadingFormatRect(const RECT& client, int h, int v, RECT* format) {
  // The margins must leave at least one pixel: h = 5 needs a client width above 10. On failure
  // format is not written.
  if (2 * h >= client.right - client.left || 2 * v >= client.bottom - client.top) return false;
  if (format != nullptr) *format = {client.left + h, client.top + v, client.right - h, client.bottom - v};
  return true;
}

bool NeedsVerticalScrollBar(bool has_text, int line_count, int format_height, int font_height) {
  if (!has_text || font_height <= 0) return false;
  // Partly visible lines do not count: height 50 with font height 16 shows 3, so a fourth line
  // needs the bar. The floor of 1 keeps a single line from needing one in a very low field.
  const int visible = format_height / font_height;
  return line_count > std::max(visible, 1);
}

bool InnerEditRect(const RECT& client, UINT dpi, int font_height, RECT* rect) {
  const int border = std::max(1, ScaleForDpi(1, dpi));
  const int top = client.top + border;
  const int bottom = client.bottom - border;
  const int left = client.left + ScaleForDpi(kEditTextInsetLeft, dpi) + border;
  const int right = client.right - ScaleForDpi(kEditTextInsetRight, dpi) - border;
  const int band = bottom - top;
  if (band <= 0 || right <= left) return false;
  // Without a font height the edit takes the whole band between the borders.
  const int height = font_height > 0 ? std::min(font_height + ScaleForDpi(2, dpi), band) : band;
  // Centres the edit in the band. With top 1, band 22 and height 18 it starts at 3 and ends at 21.
  const int y = top + std::max(0, (band - height) / 2);
  if (rect != nullptr) *rect = {left, y, right, y + height};
  return true;
}

EditFieldLook ResolveEditFieldLook(Theme theme, const ColorPalette& palette, bool enabled, bool focused, UINT dpi) {
  EditFieldLook look{};
  look.fill = palette.GetColor(enabled ? ColorRole::ControlFill : ColorRole::LayerBackground, theme);
  // A disabled field ignores focus and keeps the plain stroke colour.
  look.border = enabled && focused ? SoftAccent(theme, palette.overlay().get(), kNoColor)
                                   : palette.GetColor(ColorRole::Stroke, theme);
  look.text = palette.GetColor(enabled ? ColorRole::TextPrimary : ColorRole::TextDisabled, theme);
  // High contrast marks the focused field with a heavier border, as its
  // colours alone may not tell it apart.
  const int width = theme == Theme::HighContrast && focused && enabled ? ScaleForDpi(2, dpi) : ScaleForDpi(1, dpi);
  // The border never scales down to nothing.
  look.borderWidth = std::max(1, width);
  return look;
}

}  // namespace Veltkit

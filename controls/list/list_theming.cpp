/*
 * Turns styles, versions, item states and options into theming decisions, colours and sizes for
 * the list and its header. The functions keep nothing between calls and work from their arguments,
 * taking colours from the palette by role and theme. The two condition checks answer whether to
 * theme at all; the style makers then describe header items and the empty end with the same line
 * options, so both parts match.
 */
#include "controls/list/list_theming.h"

#include <algorithm>

#include <commctrl.h>

#include "controls/drawing/color_mix.h"
#include "controls/system/dpi.h"

namespace Veltkit {

bool IsListThemed(const ListThemeConditions& conditions) {
  // The view is a two-bit value, not a set of flags: LVS_LIST (3) contains the bit of LVS_REPORT
  // (1), so the whole field has to be compared.
  const bool report = (conditions.style & LVS_TYPEMASK) == LVS_REPORT;
  return report && (conditions.style & LVS_OWNERDRAWFIXED) == 0 && conditions.os_major >= 10 &&
         conditions.theme != Theme::HighContrast && conditions.comctl32_major >= 6;
}

// Options can lift the version test and the high contrast test, each on its own. A filter bar, a
// mirrored layout, older common controls or a lacking DC refuse theming whatever the options say.
bool IsHeaderThemed(const HeaderOptions& options, const HeaderThemeConditions& conditions) {
  if (!options.theme_on_any_version && conditions.os_major < 10) return false;
  if (!options.theme_in_high_contrast && conditions.theme == Theme::HighContrast) return false;
  if ((conditions.style & HDS_FILTERBAR) != 0 || (conditions.ex_style & WS_EX_LAYOUTRTL) != 0) return false;
  return conditions.comctl32_major >= 6 && conditions.has_dc;
}

bool IsPaintableHeaderFormat(int format) {
  constexpr int kPainted = HDF_JUSTIFYMASK | HDF_RTLREADING | HDF_STRING | HDF_SORTUP | HDF_SORTDOWN;
  // A right-aligned string with a sort arrow leaves no bits over and passes; adding HDF_IMAGE
  // leaves one and fails.
  return (format & ~kPainted) == 0;
}

HeaderItemStyle MakeHeaderItemStyle(const HeaderOptions& options, const HeaderItemInputs& item,
                                    const ColorPalette& palette) {
  HeaderItemStyle style;
  style.text = item.text;
  style.format = item.format;
  style.font = item.font;
  style.hot = item.hot;
  style.pressed = item.pressed;
  style.enabled = item.enabled;
  style.theme = item.theme;
  ColorRole background = ColorRole::LayerBackground;
  // Pressed is tested before hot, so an item that is both takes the pressed colour. Without hot
  // tracking the resting background stays, though both states are still copied into the style.
  if (options.hot_tracking && item.pressed) {
    background = ColorRole::Stroke;
  } else if (options.hot_tracking && item.hot) {
    background = ColorRole::ControlFill;
  }
  style.background = palette.GetColor(background, item.theme);
  style.text_color = palette.GetColor(item.enabled ? ColorRole::TextPrimary : ColorRole::TextDisabled, item.theme);
  // At least one pixel, so that dividers and the sort glyph's pen don't vanish at a low DPI. The
  // top and bottom lines stay one pixel thick at any DPI.
  const int line = std::max(1, ScaleForDpi(1, item.dpi));
  style.divider_color = options.show_dividers ? palette.GetColor(ColorRole::Stroke, item.theme) : kNoColor;
  style.divider_width = line;
  const COLORREF stroke = palette.GetColor(ColorRole::Stroke, item.theme);
  style.top_line_color = options.top_line ? stroke : kNoColor;
  style.bottom_line_color = options.bottom_line ? stroke : kNoColor;
  style.line_thickness = 1;
  style.left_inset = ScaleForDpi(options.text_inset, item.dpi);
  style.right_inset = style.left_inset;
  // The text's ink may run past its measured end into the right inset.
  style.text_flags = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_NOCLIP;
  style.sort_glyph_kind = options.sort_glyph_kind;
  style.sort_glyph_size = ScaleForDpi(options.sort_glyph_kind == 1 ? 18 : 5, item.dpi);
  style.sort_glyph_pen_width = line;
  // Follows the text, so the glyph dims together with a disabled item.
  style.sort_glyph_color = style.text_color;
  return style;
}

// Sets just the background and lines and leaves the other fields at their defaults. The background
// is that of a resting item, so the strip looks continuous.
HeaderItemStyle MakeHeaderEndStyle(const HeaderOptions& options, Theme theme, const ColorPalette& palette) {
  HeaderItemStyle style;
  style.theme = theme;
  style.background = palette.GetColor(ColorRole::LayerBackground, theme);
  const COLORREF stroke = palette.GetColor(ColorRole::Stroke, theme);
  style.top_line_color = options.top_line ? stroke : kNoColor;
  style.bottom_line_color = options.bottom_line ? stroke : kNoColor;
  style.line_thickness = 1;
  return style;
}

void ApplyHeaderHeight(int height, RECT* layout_rect, WINDOWPOS* position) {
  if (height <= 0 || layout_rect == nullptr || position == nullptr) return;
  // Uses the old cy, so it must come before the assignment below. With top and cy at 24 and a
  // height of 32, both become 32; a second call then moves nothing.
  layout_rect->top += height - position->cy;
  position->cy = height;
}

ListRowColors ChooseListRowColors(const ListRowState& row, Theme theme, COLORREF list_text,
                                  COLORREF list_text_background, const ColorPalette& palette) {
  ListRowColors colors{row.list_enabled ? list_text : palette.GetColor(ColorRole::TextDisabled, theme),
                       list_text_background};
  // A drop target is coloured like a selected row.
  const bool marked = row.item_selected || row.item_drop_highlighted;
  // Tested before the marked case, so focus colours win on a selected row. A disabled list skips
  // them, but its marked rows still get a background, with disabled text.
  if (row.list_enabled && row.list_focused && row.item_focused) {
    const FocusColors focus = GetFocusColors(theme, false, marked, palette.overlay().get());
    colors.text = focus.text;
    colors.background = focus.fill;
  } else if (marked) {
    colors.background =
        palette.GetColor(row.list_focused ? ColorRole::SelectionBackground : ColorRole::LayerBackground, theme);
  }
  return colors;
}

int RowHeightImageHeight(int row_height_dips, int extra_pixels, UINT dpi) {
  // 24 DIPs plus 2 extra pixels at 144 DPI give 36 + 2 - 1 = 37, and the list view's added pixel
  // makes the row 38. The floor of 1 keeps the image height valid when the sum is zero or
  // negative.
  return std::max(1, ScaleForDpi(row_height_dips, dpi) + extra_pixels - 1);
}

}  // namespace Veltkit

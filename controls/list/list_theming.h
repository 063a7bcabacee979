// The decisions of the themed list and header that need no window: when
// theming is attempted, which colours a row takes, how a header item looks
// and how tall the row-height image list is.
#pragma once

#include <windows.h>

#include "controls/drawing/item_painters.h"
#include "controls/theme/color_palette.h"
#include "controls/theme/theme.h"

namespace Veltkit {

// What decides whether the list is themed.
struct ListThemeConditions {
  DWORD style = 0;  // the list's window style
  int os_major = 0;
  Theme theme = Theme::Light;  // the list's resolved theme
  int comctl32_major = 0;
};
// Report view without LVS_OWNERDRAWFIXED, Windows 10 or later, common
// controls 6 or later, and not high contrast.
bool IsListThemed(const ListThemeConditions& conditions);

// The header's fixed options.
struct HeaderOptions {
  bool show_dividers = true;
  bool hot_tracking = true;  // hover and press change an item's background
  bool theme_on_any_version = false;
  bool theme_in_high_contrast = false;
  bool top_line = false;
  bool bottom_line = false;
  int text_inset = 8;       // DIPs
  int sort_glyph_kind = 0;  // 0 outlined triangle, 1 small filled one
  int height = 0;           // DIPs; 0 or less keeps the header's own height
};

struct HeaderThemeConditions {
  int os_major = 0;
  Theme theme = Theme::Light;  // the header's resolved theme
  DWORD style = 0;
  DWORD ex_style = 0;
  int comctl32_major = 0;
  bool has_dc = false;
};
bool IsHeaderThemed(const HeaderOptions& options, const HeaderThemeConditions& conditions);

// The HDF_ format bits the library paints; an item with any other bit (a
// bitmap, an image, owner drawing) is left to the system.
bool IsPaintableHeaderFormat(int format);

// One header item as the notification and the header describe it.
struct HeaderItemInputs {
  const wchar_t* text = nullptr;
  int format = 0;
  HFONT font = nullptr;
  bool hot = false;
  bool pressed = false;
  bool enabled = true;
  Theme theme = Theme::Light;
  UINT dpi = 96;
};
HeaderItemStyle MakeHeaderItemStyle(const HeaderOptions& options, const HeaderItemInputs& item,
                                    const ColorPalette& palette);
// The area right of the last item: the header's background and its lines.
HeaderItemStyle MakeHeaderEndStyle(const HeaderOptions& options, Theme theme, const ColorPalette& palette);

// A proposed header layout moved so that the header is `height` pixels high
// and the rows start below it.
void ApplyHeaderHeight(int height, RECT* layout_rect, WINDOWPOS* position);

// The state of one row as the list view reports it.
struct ListRowState {
  bool list_enabled = true;
  bool list_focused = false;
  bool item_focused = false;
  bool item_selected = false;
  bool item_drop_highlighted = false;
};
struct ListRowColors {
  COLORREF text;
  COLORREF background;
};
// The focused row of a focused list takes the focus colours (the accent ones
// when it is selected); a selected row otherwise SelectionBackground while
// the list has the focus and LayerBackground while it has not.
ListRowColors ChooseListRowColors(const ListRowState& row, Theme theme, COLORREF list_text,
                                  COLORREF list_text_background, const ColorPalette& palette);

// The height of the 1-pixel-wide image list that forces a row height: the
// list view adds one pixel to the tallest of its icon and its text.
int RowHeightImageHeight(int row_height_dips, int extra_pixels, UINT dpi);

}  // namespace Veltkit

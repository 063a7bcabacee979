// The decisions of the navigation bar that need no window: where its items
// lie, how the keyboard cursor moves, and which colours an item takes.
#pragma once

#include <windows.h>

#include <vector>

#include "controls/navbar/nav_item.h"
#include "controls/theme/color_palette.h"

namespace Veltkit {

// Sizes in DIPs.
struct NavBarMetrics {
  int item_height = 40;
  int item_gap = 4;
  int top_margin = 8;
  int side_margin = 6;
  int icon_size = 18;
  int icon_left = 16;
  int icon_text_gap = 12;
  int corner_radius = 6;
  int text_right_margin = 10;
  int focus_inset_x = 2;
  int focus_inset_y = 2;
};

// Item `index`'s rectangle in a client rectangle at a DPI.  Items are laid
// out from the top and never scroll.
RECT NavItemRect(const RECT& client, int index, UINT dpi, const NavBarMetrics& metrics);

// The icon square and the text rectangle inside an item's rectangle.
RECT NavIconRect(const RECT& item, UINT dpi, const NavBarMetrics& metrics);
RECT NavTextRect(const RECT& item, const RECT& icon, UINT dpi, const NavBarMetrics& metrics);
// The width in DIP of a bar whose items leave text_width DIP for their text
// beside the icon (the text's overhang goes into the item's right margin).
int NavBarWidthForText(int text_width, const NavBarMetrics& metrics);
// The selection indicator at the item's left edge.
RECT NavIndicatorRect(const RECT& item, UINT dpi);

// The first enabled item met when stepping from `cursor` by `step` (+1 or
// -1), wrapping at both ends; a cursor outside the list starts just outside
// the end it moves from.  -1 when no item is enabled.
int FindNextEnabledItem(const std::vector<NavItem>& items, int cursor, int step);
int FirstEnabledItem(const std::vector<NavItem>& items);
int LastEnabledItem(const std::vector<NavItem>& items);

// n/255 of the way from a to b, per channel (integer division).
COLORREF MixColor(COLORREF a, COLORREF b, int n);

// The bar's background: the overlay's NavBackground, else LayerBackground.
COLORREF NavBackgroundColor(const ColorPalette& palette, Theme theme);
// An item's fill before the focus tint.  Only an overlay supplies the Nav
// roles; without one the looks are mixed from the background and the accent
// or text colour.  In high contrast only the selection shows.
COLORREF NavItemFill(const ColorPalette& palette, Theme theme, COLORREF background, bool pressed, bool selected,
                     bool hot);
COLORREF NavItemTextColor(const ColorPalette& palette, Theme theme, bool item_enabled, bool selected);
COLORREF NavItemIconColor(const ColorPalette& palette, Theme theme, bool selected, COLORREF text_color);

}  // namespace Veltkit

/*
 * Works out item geometry, keyboard steps and colours for the navigation bar from its arguments
 * alone. Results feed one another: the item rectangle leads to the icon rectangle and that to the
 * text rectangle, while the background goes into the item fill and the text colour into the icon
 * colour. Rectangles are in pixels, metrics in DIPs. The colour functions prefer an overlay's Nav
 * role and fall back to general roles, except where high contrast calls for system colours.
 */
#include "controls/navbar/nav_bar_model.h"

#include "controls/system/dpi.h"

namespace Veltkit {

RECT NavItemRect(const RECT& client, int index, UINT dpi, const NavBarMetrics& metrics) {
  // Height and gap are scaled separately, so the pitch is a whole number of pixels and the gaps
  // are all equal. At 96 DPI it is 44 by default, which puts item 2 at 8 + 88 = 96. The index is
  // not checked here.
  const int pitch = ScaleForDpi(metrics.item_height, dpi) + ScaleForDpi(metrics.item_gap, dpi);
  RECT item;
  item.left = client.left + ScaleForDpi(metrics.side_margin, dpi);
  item.right = client.right - ScaleForDpi(metrics.side_margin, dpi);
  item.top = client.top + ScaleForDpi(metrics.top_margin, dpi) + index * pitch;
  item.bottom = item.top + ScaleForDpi(metrics.item_height, dpi);
  return item;
}

RECT NavIconRect(const RECT& item, UINT dpi, const NavBarMetrics& metrics) {
  const int side = ScaleForDpi(metrics.icon_size, dpi);
  const int height = item.bottom - item.top;
  RECT icon;
  icon.left = item.left + ScaleForDpi(metrics.icon_left, dpi);
  icon.right = icon.left + side;
  // Both halves round down alike, so the icon keeps its exact side while it is no taller than the
  // item: height 41 and side 18 give offsets 11 and 29.
  icon.top = item.top + (height - side) / 2;
  icon.bottom = item.top + (height + side) / 2;
  return icon;
}

RECT NavTextRect(const RECT& item, const RECT& icon, UINT dpi, const NavBarMetrics& metrics) {
  return RECT{icon.right + ScaleForDpi(metrics.icon_text_gap, dpi), item.top,
              item.right - ScaleForDpi(metrics.text_right_margin, dpi), item.bottom};
}

// Adds up the same parts that the item, icon and text rectangles take away, so a change to their
// layout has to be made here too. By default 100 DIPs of text need 69 + 100 = 169.
int NavBarWidthForText(int text_width, const NavBarMetrics& metrics) {
  // One DIP more: each of the item's parts is scaled to the DPI on its own,
  // and at 120 DPI their roundings take a pixel from the text.
  return 2 * metrics.side_margin + metrics.icon_left + metrics.icon_size + metrics.icon_text_gap + text_width +
         metrics.text_right_margin + 1;
}

// These insets are fixed and don't come from the metrics. At 96 DPI an item 40 high gets an
// indicator 20 high; one of 20 or less would leave it no height.
RECT NavIndicatorRect(const RECT& item, UINT dpi) {
  const int left = item.left + ScaleForDpi(4, dpi);
  return RECT{left, item.top + ScaleForDpi(10, dpi), left + ScaleForDpi(3, dpi), item.bottom - ScaleForDpi(10, dpi)};
}

int FindNextEnabledItem(const std::vector<NavItem>& items, int cursor, int step) {
  const int count = static_cast<int>(items.size());
  if (count == 0 || step == 0) return -1;
  // Only the sign of step counts; a step of 5 still moves one item at a time.
  step = step > 0 ? 1 : -1;
  int index = cursor;
  if (index < 0 || index >= count) index = step > 0 ? -1 : count;
  // Tries each item once, ending with the cursor's own when it lies in the list, so a lone enabled
  // item is found again from itself. With item 1 of three disabled, stepping down from 0 gives 2,
  // and from 2 it wraps to 0.
  for (int taken = 0; taken < count; ++taken) {
    index += step;
    if (index >= count) index = 0;
    if (index < 0) index = count - 1;
    if (items[static_cast<size_t>(index)].enabled) return index;
  }
  return -1;
}

int FirstEnabledItem(const std::vector<NavItem>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].enabled) return static_cast<int>(i);
  }
  return -1;
}

int LastEnabledItem(const std::vector<NavItem>& items) {
  // Counts one above the index, because an unsigned index could not drop below zero to end the
  // loop.
  for (size_t i = items.size(); i > 0; --i) {
    if (items[i - 1].enabled) return static_cast<int>(i - 1);
  }
  return -1;
}

COLORREF MixColor(COLORREF a, COLORREF b, int n) {
  // n must lie in 0 to 255, or a channel may leave its range. From 200 to 100 with n = 60: (200 *
  // 195 + 100 * 60) / 255 = 176.
  auto mix = [n](int from, int to) { return (from * (255 - n) + to * n) / 255; };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

COLORREF NavBackgroundColor(const ColorPalette& palette, Theme theme) {
  COLORREF color = 0;
  if (palette.TryGetOverlayColor(ColorRole::NavBackground, theme, &color)) return color;
  return palette.GetColor(ColorRole::LayerBackground, theme);
}

COLORREF NavItemFill(const ColorPalette& palette, Theme theme, COLORREF background, bool pressed, bool selected,
                     bool hot) {
  // Comes before the overlay lookups, so an overlay cannot replace the system colours here.
  if (theme == Theme::HighContrast) return selected ? GetSysColor(COLOR_HIGHLIGHT) : background;
  const bool dark = theme == Theme::Dark;
  COLORREF color = 0;
  // Pressed beats selected and selected beats hot. Each state looks up its own overlay role, so an
  // overlay may supply just some of them; the rest are mixed from the given background.
  if (pressed) {
    if (palette.TryGetOverlayColor(ColorRole::NavPressed, theme, &color)) return color;
    return MixColor(background, palette.GetColor(ColorRole::AccentFill, theme), 60);
  }
  if (selected) {
    if (palette.TryGetOverlayColor(ColorRole::NavSelected, theme, &color)) return color;
    return MixColor(background, palette.GetColor(ColorRole::AccentFill, theme), dark ? 70 : 34);
  }
  if (hot) {
    if (palette.TryGetOverlayColor(ColorRole::NavHover, theme, &color)) return color;
    return MixColor(background, palette.GetColor(ColorRole::TextPrimary, theme), dark ? 28 : 18);
  }
  return background;
}

COLORREF NavItemTextColor(const ColorPalette& palette, Theme theme, bool item_enabled, bool selected) {
  COLORREF color = 0;
  // Tested first, so a disabled item keeps its disabled colour even when selected.
  if (!item_enabled) {
    if (palette.TryGetOverlayColor(ColorRole::NavDisabledText, theme, &color)) return color;
    return palette.GetColor(ColorRole::TextDisabled, theme);
  }
  // Pairs with the COLOR_HIGHLIGHT fill that NavItemFill gives a selected item.
  if (theme == Theme::HighContrast && selected) return GetSysColor(COLOR_HIGHLIGHTTEXT);
  // An overlay without NavSelectedText falls through to its NavText for the selected item as well.
  if (selected && palette.TryGetOverlayColor(ColorRole::NavSelectedText, theme, &color)) return color;
  if (palette.TryGetOverlayColor(ColorRole::NavText, theme, &color)) return color;
  return palette.GetColor(ColorRole::TextPrimary, theme);
}

COLORREF NavItemIconColor(const ColorPalette& palette, Theme theme, bool selected, COLORREF text_color) {
  COLORREF color = 0;
  if (palette.TryGetOverlayColor(selected ? ColorRole::NavSelectedIcon : ColorRole::NavIcon, theme, &color)) {
    return color;
  }
  // Given the result of NavItemTextColor, the icon follows the text, dimming included.
  return text_color;
}

}  // namespace Veltkit

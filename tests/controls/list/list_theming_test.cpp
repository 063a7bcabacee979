/*
 * Checks the rules behind the list and header theming as plain functions, without making a list
 * window. Each function gets its conditions as values, from the Windows version and control styles
 * to the DPI and row state, and answers with a decision, a colour set or a size. Tables and small
 * variations of an accepted case show which single condition changes the result. Where colours are
 * expected, a light theme scope is set first and the palette is asked for the theme passed in.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "controls/drawing/color_mix.h"
#include "controls/list/list_theming.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/theme_scope.h"

namespace Veltkit {
namespace {

using veltkit_testing::Hex;

TEST(ListTheming, OnlyAReportListOnWindows10WithCommonControls6OutsideHighContrast) {
  struct Case {
    DWORD style;
    int os;
    Theme theme;
    int comctl32;
    bool themed;
  };
  // The first two rows are accepted; each later one departs from the first in a single value, so a
  // failure names the condition at fault. Extra style bits such as LVS_SINGLESEL do no harm, but
  // owner drawing does.
  const Case cases[] = {
      {LVS_REPORT, 10, Theme::Light, 6, true},
      {LVS_REPORT | LVS_SINGLESEL, 10, Theme::Dark, 6, true},
      {LVS_REPORT, 6, Theme::Light, 6, false},  // Windows 8.1
      {LVS_REPORT, 10, Theme::Light, 5, false},
      {LVS_REPORT, 10, Theme::HighContrast, 6, false},
      {LVS_ICON, 10, Theme::Light, 6, false},
      {LVS_LIST, 10, Theme::Light, 6, false},
      {LVS_REPORT | LVS_OWNERDRAWFIXED, 10, Theme::Light, 6, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsListThemed({c.style, c.os, c.theme, c.comctl32}), c.themed)
        << std::hex << c.style << " os " << c.os << " cc " << c.comctl32;
  }
}

TEST(HeaderTheming, FilterBarsMirroredHeadersAndOldSystemsStayNative) {
  const HeaderOptions options;
  HeaderThemeConditions themed{10, Theme::Light, 0, 0, 6, true};
  EXPECT_TRUE(IsHeaderThemed(options, themed));
  // Copies the accepted conditions, changes one value and asks again, so that no change carries
  // over to the next check.
  auto with = [&](auto change) {
    HeaderThemeConditions conditions = themed;
    change(conditions);
    return IsHeaderThemed(options, conditions);
  };
  EXPECT_FALSE(with([](auto& c) { c.os_major = 6; }));
  EXPECT_FALSE(with([](auto& c) { c.theme = Theme::HighContrast; }));
  EXPECT_FALSE(with([](auto& c) { c.style = HDS_FILTERBAR; }));
  EXPECT_FALSE(with([](auto& c) { c.ex_style = WS_EX_LAYOUTRTL; }));
  EXPECT_FALSE(with([](auto& c) { c.comctl32_major = 5; }));
  EXPECT_FALSE(with([](auto& c) { c.has_dc = false; }));
  // These two options lift the version and high contrast conditions, and both hold at once here.
  HeaderOptions anywhere;
  anywhere.theme_on_any_version = true;
  anywhere.theme_in_high_contrast = true;
  HeaderThemeConditions old = themed;
  old.os_major = 6;
  old.theme = Theme::HighContrast;
  EXPECT_TRUE(IsHeaderThemed(anywhere, old));
}

TEST(HeaderTheming, ItemsWithBitmapsImagesOrOwnerDrawingAreLeftToTheSystem) {
  EXPECT_TRUE(IsPaintableHeaderFormat(HDF_STRING | HDF_LEFT));
  EXPECT_TRUE(IsPaintableHeaderFormat(HDF_STRING | HDF_RIGHT | HDF_SORTUP | HDF_RTLREADING));
  // A format without HDF_STRING still counts as paintable; what rules an item out is content the
  // header code does not draw itself.
  EXPECT_TRUE(IsPaintableHeaderFormat(HDF_CENTER | HDF_SORTDOWN));
  EXPECT_FALSE(IsPaintableHeaderFormat(HDF_STRING | HDF_BITMAP));
  EXPECT_FALSE(IsPaintableHeaderFormat(HDF_STRING | HDF_IMAGE));
  EXPECT_FALSE(IsPaintableHeaderFormat(HDF_OWNERDRAW));
  EXPECT_FALSE(IsPaintableHeaderFormat(HDF_STRING | HDF_CHECKBOX));
}

TEST(HeaderTheming, ItemStyleFollowsStateAndDpi) {
  veltkit_testing::ThemeScope scope(ThemeMode::Light);
  const ColorPalette palette;
  const HeaderOptions options;
  HeaderItemInputs item;
  item.text = L"Name";
  item.format = HDF_STRING | HDF_SORTUP;
  HeaderItemStyle style = MakeHeaderItemStyle(options, item, palette);
  EXPECT_EQ(style.background, Hex(0xF9F9F9));
  EXPECT_EQ(style.text_color, Hex(0x202020));
  EXPECT_EQ(style.divider_color, Hex(0xE1E1E1));
  EXPECT_EQ(style.divider_width, 1);
  EXPECT_EQ(style.top_line_color, kNoColor);
  EXPECT_EQ(style.bottom_line_color, kNoColor);
  EXPECT_EQ(style.left_inset, 8);
  EXPECT_EQ(style.right_inset, 8);
  EXPECT_EQ(style.sort_glyph_size, 5);
  EXPECT_EQ(style.sort_glyph_color, style.text_color);
  EXPECT_EQ(style.text_flags, static_cast<UINT>(DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_NOCLIP));

  item.hot = true;
  // A hot item becomes lighter than the resting 0xF9F9F9.
  EXPECT_EQ(MakeHeaderItemStyle(options, item, palette).background, Hex(0xFFFFFF)) << "hot: ControlFill";
  item.pressed = true;
  // The item is still marked hot here, so pressed must win over hot.
  EXPECT_EQ(MakeHeaderItemStyle(options, item, palette).background, Hex(0xE1E1E1)) << "pressed: Stroke";
  HeaderOptions still = options;
  still.hot_tracking = false;
  // Without hot tracking neither state shows: the item is hot and pressed, yet has the resting
  // background.
  EXPECT_EQ(MakeHeaderItemStyle(still, item, palette).background, Hex(0xF9F9F9));

  item.enabled = false;
  item.theme = Theme::Dark;
  // At 144 DPI sizes grow by 1.5 and halves are rounded up: an inset of 8 becomes 12, a divider of
  // 1 becomes 2, and a glyph of 5 gives 7.5 and so 8.
  item.dpi = 144;
  style = MakeHeaderItemStyle(options, item, palette);
  EXPECT_EQ(style.text_color, Hex(0x757575));
  EXPECT_EQ(style.divider_width, 2);
  EXPECT_EQ(style.sort_glyph_pen_width, 2);
  EXPECT_EQ(style.left_inset, 12);
  EXPECT_EQ(style.sort_glyph_size, 8);
  HeaderOptions filled = options;
  filled.sort_glyph_kind = 1;
  filled.top_line = true;
  filled.show_dividers = false;
  style = MakeHeaderItemStyle(filled, item, palette);
  // The other kind of glyph has its own base size: 27 pixels at 144 DPI are 18 units.
  EXPECT_EQ(style.sort_glyph_size, 27);
  EXPECT_EQ(style.top_line_color, Hex(0x3A3A3A));
  EXPECT_EQ(style.divider_color, kNoColor);

  // The style for the space after the last item: no text and the resting background, while the top
  // line runs on so that the header looks unbroken.
  const HeaderItemStyle end = MakeHeaderEndStyle(filled, Theme::Light, palette);
  EXPECT_EQ(end.text, nullptr);
  EXPECT_EQ(end.background, Hex(0xF9F9F9));
  EXPECT_EQ(end.divider_color, kNoColor);
  EXPECT_EQ(end.top_line_color, Hex(0xE1E1E1));
}

TEST(HeaderTheming, AHeightMovesTheRowsBelowTheHeader) {
  RECT layout{0, 0, 300, 200};
  WINDOWPOS position{};
  position.cy = 20;
  ApplyHeaderHeight(30, &layout, &position);
  EXPECT_EQ(position.cy, 30);
  // Only the difference is added to the top: the header grows from 20 to 30, so the rows move by
  // 10. Adding the full 30 would leave a gap.
  EXPECT_EQ(layout.top, 10) << "the proposal had moved the rows 20 down already";
  // Zero means that no height was set, so the proposal stays as it is.
  ApplyHeaderHeight(0, &layout, &position);
  EXPECT_EQ(position.cy, 30);
}

TEST(ListRowColors, FocusSelectionAndDisabledLooks) {
  veltkit_testing::ThemeScope scope(ThemeMode::Light);
  const ColorPalette palette;
  // Text and background colours unlike those expected from the palette, so a row that should keep
  // the list's own colours is told from one that was recoloured.
  const COLORREF text = RGB(1, 1, 1);
  const COLORREF back = RGB(2, 2, 2);
  // The five flags of a row are, in order: list enabled, list focused, item focused, item
  // selected, item a drop target.
  struct Case {
    ListRowState row;
    Theme theme;
    ListRowColors expected;
  };
  // The cases also fix the order of precedence. A disabled list ignores the focus: its selected
  // row has the selection background even with the cursor on it. A drop target looks like a
  // selected row, and a cursor in an unfocused list does not show the accent fill.
  const Case cases[] = {
      // focused list, focused selected row: the accent focus colours
      {{true, true, true, true, false}, Theme::Light, {Hex(0xFFFFFF), Hex(0x0E428B)}},
      {{true, true, true, true, false}, Theme::Dark, {Hex(0x122846), Hex(0xA5CCFF)}},
      // focused unselected row
      {{true, true, true, false, false}, Theme::Light, {Hex(0x143560), Hex(0xCCE0FB)}},
      // selected row, the focus cursor elsewhere
      {{true, true, false, true, false}, Theme::Light, {text, Hex(0xD7E7F4)}},
      {{true, true, false, false, true}, Theme::Light, {text, Hex(0xD7E7F4)}},
      // a list without the focus
      {{true, false, true, true, false}, Theme::Light, {text, Hex(0xF9F9F9)}},
      {{true, false, false, false, false}, Theme::Light, {text, back}},
      // disabled
      {{false, true, true, true, false}, Theme::Light, {Hex(0xA0A0A0), Hex(0xD7E7F4)}},
      {{false, false, false, false, false}, Theme::Dark, {Hex(0x757575), back}},
  };
  for (const Case& c : cases) {
    const ListRowColors colors = ChooseListRowColors(c.row, c.theme, text, back, palette);
    EXPECT_EQ(colors.text, c.expected.text) << c.row.list_enabled << c.row.list_focused << c.row.item_focused
                                            << c.row.item_selected << c.row.item_drop_highlighted;
    EXPECT_EQ(colors.background, c.expected.background)
        << c.row.list_enabled << c.row.list_focused << c.row.item_focused << c.row.item_selected;
  }
}

TEST(ListRowHeight, TheImageListIsOnePixelShorterThanTheRow) {
  EXPECT_EQ(RowHeightImageHeight(42, 0, 96), 41);
  // The height is scaled before the pixel is taken off: 42 units are 63 pixels, so 62 remain.
  EXPECT_EQ(RowHeightImageHeight(42, 0, 144), 62);
  // The extra is added to the row: 42 + 3 - 1 = 44.
  EXPECT_EQ(RowHeightImageHeight(42, 3, 96), 44);
  EXPECT_EQ(RowHeightImageHeight(1, 0, 96), 1) << "at least one pixel";
  // 1 - 5 - 1 would be negative, and an image list needs a height, so the result is raised to 1.
  EXPECT_EQ(RowHeightImageHeight(1, -5, 96), 1);
}

}  // namespace
}  // namespace Veltkit

/*
 * Checks the functions behind the navigation bar without creating a window: where items lie at a
 * given DPI, which item the keyboard cursor moves to, and which colours a theme and item state
 * give. Results feed one another as they would in painting: an item's rectangle yields the icon's,
 * and both yield the text's. The colour tests call the same functions with a plain palette, with
 * an overlay installed and in high contrast, which together pins down which source of colour wins.
 */
#include <gtest/gtest.h>

#include "controls/navbar/nav_bar_model.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/theme_scope.h"

namespace Veltkit {
namespace {

using veltkit_testing::Hex;

// Builds items that differ only in id and enabled flag. Ids start at 100, far from any index used
// here, so a search that returned an id instead of an index would fail.
std::vector<NavItem> Items(std::initializer_list<bool> enabled) {
  std::vector<NavItem> items;
  int id = 100;
  for (bool on : enabled) {
    NavItem item;
    item.id = id++;
    item.enabled = on;
    items.push_back(item);
  }
  return items;
}

TEST(NavBarGeometry, ItemsStackFromTheTopAtTheWindowDpi) {
  const NavBarMetrics metrics;
  const RECT client{0, 0, 200, 300};
  struct Case {
    int index;
    UINT dpi;
    RECT expected;
  };
  // At 96 DPI an item is 40 high with a gap of 4, so item 2 starts at 8 + 2 * 44 = 96. At 144 DPI
  // the margins, height and gap are all half as large again, so item 1 starts at 12 + 66 = 78.
  const Case cases[] = {
      {0, 96, {6, 8, 194, 48}},   {1, 96, {6, 52, 194, 92}},   {2, 96, {6, 96, 194, 136}},
      {0, 144, {9, 12, 191, 72}}, {1, 144, {9, 78, 191, 138}},  // 60 + 6 per item
  };
  for (const Case& c : cases) {
    const RECT rect = NavItemRect(client, c.index, c.dpi, metrics);
    EXPECT_TRUE(EqualRect(&rect, &c.expected)) << "item " << c.index << " at " << c.dpi << ": " << rect.left << ","
                                               << rect.top << "," << rect.right << "," << rect.bottom;
  }
}

TEST(NavBarGeometry, IconTextAndIndicatorInsideTheItem) {
  const NavBarMetrics metrics;
  const RECT item{6, 8, 194, 48};
  const RECT icon = NavIconRect(item, 96, metrics);
  EXPECT_EQ(icon.left, 22);
  EXPECT_EQ(icon.right, 40);
  EXPECT_EQ(icon.top, 19);  // (40 - 18) / 2 below the top
  EXPECT_EQ(icon.bottom, 37);
  // The text depends on the icon as well as the item: it starts 12 past the icon's right edge (40
  // + 12 = 52) and stops 10 short of the item's (194 - 10 = 184).
  const RECT text = NavTextRect(item, icon, 96, metrics);
  EXPECT_EQ(text.left, 52);
  EXPECT_EQ(text.right, 184);
  EXPECT_EQ(text.top, 8);
  EXPECT_EQ(text.bottom, 48);
  // The indicator is 3 wide, 4 in from the item's left edge, and 20 high, centred: 8 + (40 - 20) /
  // 2 = 18.
  const RECT indicator = NavIndicatorRect(item, 96);
  EXPECT_EQ(indicator.left, 10);
  EXPECT_EQ(indicator.right, 13);
  EXPECT_EQ(indicator.top, 18);
  EXPECT_EQ(indicator.bottom, 38);
}

TEST(NavBarKeyboard, CursorWrapsAndSkipsDisabledItems) {
  const auto items = Items({true, false, true});
  struct Case {
    int cursor;
    int step;
    int expected;
  };
  // Cursors -1 and 7 lie outside the three items, the state before anything has the cursor or
  // after the list has shrunk. Both must act as "no cursor" and never be used as an index.
  const Case cases[] = {
      {2, +1, 0},                // wraps to the first
      {0, -1, 2},                // wraps to the last, skipping item 1
      {0, +1, 2},                // skips item 1
      {2, -1, 0},  {-1, +1, 0},  // outside: starts just above the top going down
      {-1, -1, 2},               // and just below the bottom going up
      {7, +1, 0},  {7, -1, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindNextEnabledItem(items, c.cursor, c.step), c.expected) << c.cursor << " by " << c.step;
  }
  // With nothing enabled the search has to end after one round and answer -1 instead of circling
  // for ever; an empty list gives the same answer.
  EXPECT_EQ(FindNextEnabledItem(Items({false, false}), 0, +1), -1);
  EXPECT_EQ(FindNextEnabledItem({}, -1, +1), -1);
  // The round includes the starting item itself, so a lone enabled item is found again from its
  // own position.
  EXPECT_EQ(FindNextEnabledItem(Items({false, true, false}), 1, +1), 1) << "the only enabled item stays";
  EXPECT_EQ(FirstEnabledItem(Items({false, true, true})), 1);
  EXPECT_EQ(LastEnabledItem(Items({true, true, false})), 1);
  EXPECT_EQ(LastEnabledItem(Items({false})), -1);
}

TEST(NavBarColors, MixIsIntegerWeightedPerChannel) {
  EXPECT_EQ(MixColor(RGB(0, 0, 0), RGB(255, 255, 255), 0), RGB(0, 0, 0));
  EXPECT_EQ(MixColor(RGB(0, 0, 0), RGB(255, 255, 255), 255), RGB(255, 255, 255));
  // Weight 51 is a fifth of 255. Red gives (10 * 204 + 200 * 51) / 255 = 48, green 100 * 204 / 255
  // = 80 and blue (200 * 204 + 100 * 51) / 255 = 180, all without a remainder.
  EXPECT_EQ(MixColor(RGB(10, 100, 200), RGB(200, 0, 100), 51), RGB(48, 80, 180));
}

// Gives every navigation role it knows its own unmistakable colour, the same in each theme, so a
// test can tell from the result which role was asked for.
class FixedOverlay : public ColorPalette::IThemeOverlay {
 public:
  bool TryGetColor(ColorRole role, Theme, COLORREF* color) override {
    switch (role) {
      case ColorRole::NavBackground:
        *color = RGB(1, 2, 3);
        return true;
      case ColorRole::NavHover:
        *color = RGB(4, 5, 6);
        return true;
      case ColorRole::NavSelected:
        *color = RGB(7, 8, 9);
        return true;
      case ColorRole::NavPressed:
        *color = RGB(10, 11, 12);
        return true;
      case ColorRole::NavText:
        *color = RGB(13, 14, 15);
        return true;
      case ColorRole::NavSelectedText:
        *color = RGB(16, 17, 18);
        return true;
      case ColorRole::NavSelectedIcon:
        *color = RGB(19, 20, 21);
        return true;
      // False means "no colour from here", and the caller falls back. NavDisabledText and NavIcon
      // take this way on purpose, which the overlay test relies on.
      default:
        return false;
    }
  }
};

TEST(NavBarColors, WithoutAnOverlayTheLooksAreMixed) {
  veltkit_testing::ThemeScope scope(ThemeMode::Light);
  const ColorPalette plain;
  const COLORREF light_background = Hex(0xF9F9F9);  // LayerBackground
  const COLORREF dark_background = Hex(0x272727);
  EXPECT_EQ(NavBackgroundColor(plain, Theme::Light), light_background);
  EXPECT_EQ(NavBackgroundColor(plain, Theme::Dark), dark_background);
  struct Case {
    Theme theme;
    bool pressed, selected, hot;
    COLORREF expected;
  };
  // The rows with several flags set fix the precedence: pressed beats selected, and selected beats
  // hot. The weights differ by theme, such as 34 for a selected item in light and 70 in dark.
  const Case cases[] = {
      // 18/255 of the way from LayerBackground to TextPrimary (#202020).
      {Theme::Light, false, false, true, MixColor(light_background, Hex(0x202020), 18)},
      {Theme::Light, false, true, false, MixColor(light_background, Hex(0x0078D4), 34)},
      {Theme::Light, true, true, true, MixColor(light_background, Hex(0x0078D4), 60)},
      {Theme::Light, false, false, false, light_background},
      // 70/255 of the way from LayerBackground to AccentFill (#60CDFF).
      {Theme::Dark, false, true, true, MixColor(dark_background, Hex(0x60CDFF), 70)},
      {Theme::Dark, false, false, true, MixColor(dark_background, Hex(0xF2F2F2), 28)},
  };
  for (const Case& c : cases) {
    const COLORREF background = c.theme == Theme::Dark ? dark_background : light_background;
    EXPECT_EQ(NavItemFill(plain, c.theme, background, c.pressed, c.selected, c.hot), c.expected)
        << static_cast<int>(c.theme) << c.pressed << c.selected << c.hot;
  }
  // Pins the rounding for the hover colour: (249 * 237 + 32 * 18) / 255 is 233.68, which is cut to
  // 233, not rounded to 234.
  EXPECT_EQ(MixColor(light_background, Hex(0x202020), 18), RGB(233, 233, 233));
  EXPECT_EQ(NavItemTextColor(plain, Theme::Light, true, true), Hex(0x202020));
  EXPECT_EQ(NavItemTextColor(plain, Theme::Dark, false, false), Hex(0x757575));
  EXPECT_EQ(NavItemIconColor(plain, Theme::Light, true, RGB(9, 9, 9)), RGB(9, 9, 9));
}

TEST(NavBarColors, AnOverlaySuppliesTheNavRoles) {
  veltkit_testing::ThemeScope scope(ThemeMode::Light);
  ColorPalette palette;
  palette.SetOverlay(std::make_shared<FixedOverlay>());
  const COLORREF background = NavBackgroundColor(palette, Theme::Light);
  EXPECT_EQ(background, RGB(1, 2, 3));
  EXPECT_EQ(NavItemFill(palette, Theme::Light, background, false, false, true), RGB(4, 5, 6));
  EXPECT_EQ(NavItemFill(palette, Theme::Light, background, false, true, true), RGB(7, 8, 9));
  // The overlay ignores the theme, so dark gives the same pressed colour as light would, and
  // pressed again wins over selected and hot.
  EXPECT_EQ(NavItemFill(palette, Theme::Dark, background, true, true, true), RGB(10, 11, 12));
  EXPECT_EQ(NavItemTextColor(palette, Theme::Light, true, false), RGB(13, 14, 15));
  EXPECT_EQ(NavItemTextColor(palette, Theme::Light, true, true), RGB(16, 17, 18));
  EXPECT_EQ(NavItemTextColor(palette, Theme::Light, false, true), Hex(0xA0A0A0)) << "no NavDisabledText: TextDisabled";
  EXPECT_EQ(NavItemIconColor(palette, Theme::Light, true, RGB(9, 9, 9)), RGB(19, 20, 21));
  EXPECT_EQ(NavItemIconColor(palette, Theme::Light, false, RGB(9, 9, 9)), RGB(9, 9, 9))
      << "no NavIcon: the text colour";
}

TEST(NavBarColors, HighContrastShowsOnlyTheSelection) {
  veltkit_testing::ThemeScope scope(ThemeMode::Light);
  ColorPalette palette;
  // The overlay is installed so that the checks mean something: it has colours for hover and
  // press, and the expected background can only come out if high contrast bypasses it.
  palette.SetOverlay(std::make_shared<FixedOverlay>());
  const COLORREF background = NavBackgroundColor(palette, Theme::HighContrast);
  EXPECT_EQ(background, GetSysColor(COLOR_WINDOW)) << "overlays are not asked";
  EXPECT_EQ(NavItemFill(palette, Theme::HighContrast, background, false, false, true), background) << "no hover";
  EXPECT_EQ(NavItemFill(palette, Theme::HighContrast, background, true, false, false), background) << "no press";
  EXPECT_EQ(NavItemFill(palette, Theme::HighContrast, background, false, true, false), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(NavItemTextColor(palette, Theme::HighContrast, true, true), GetSysColor(COLOR_HIGHLIGHTTEXT));
  EXPECT_EQ(NavItemTextColor(palette, Theme::HighContrast, true, false), GetSysColor(COLOR_WINDOWTEXT));
}

}  // namespace
}  // namespace Veltkit

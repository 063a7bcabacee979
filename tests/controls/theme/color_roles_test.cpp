/*
 * Checks the default colour of each role in light, dark and high contrast against one hand-written
 * table, then how role values outside that table and the byte order of the results are handled.
 * The table is walked by index, so its rows must stand in the numeric order of ColorRole.
 * High-contrast expectations are read from GetSysColor while the test runs, so they follow
 * whatever system colours the machine uses.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "controls/system/system_facts.h"
#include "controls/theme/color_palette.h"
#include "controls/theme/theme_manager.h"
#include "tests/controls/support/colors.h"

namespace Veltkit {
namespace {

using veltkit_testing::Hex;

// The light and dark columns are RGB literals that become COLORREFs through Hex. The high-contrast
// column holds an index instead of a colour, because system colours differ from machine to
// machine.
struct RoleCase {
  ColorRole role;
  unsigned light;
  unsigned dark;
  int high_contrast;  // GetSysColor index, or -1 for plain white
};

// GetSysColor indices start at 0, so -1 cannot clash with a real one.
constexpr int kWhite = -1;

// Every role of the palette in every theme.
constexpr std::array<RoleCase, kColorRoleCount> kRoleCases = {{
    {ColorRole::WindowBackground, 0xF3F3F3, 0x202020, COLOR_WINDOW},
    {ColorRole::LayerBackground, 0xF9F9F9, 0x272727, COLOR_WINDOW},
    {ColorRole::ControlFill, 0xFFFFFF, 0x2B2B2B, COLOR_WINDOW},
    {ColorRole::TextPrimary, 0x202020, 0xF2F2F2, COLOR_WINDOWTEXT},
    {ColorRole::TextSecondary, 0x606060, 0xB0B0B0, COLOR_WINDOWTEXT},
    {ColorRole::TextDisabled, 0xA0A0A0, 0x757575, COLOR_GRAYTEXT},
    {ColorRole::Stroke, 0xE1E1E1, 0x3A3A3A, COLOR_WINDOWFRAME},
    {ColorRole::AccentStroke, 0x0078D4, 0x60CDFF, COLOR_HIGHLIGHT},
    {ColorRole::AccentFill, 0x0078D4, 0x60CDFF, COLOR_HIGHLIGHT},
    {ColorRole::AccentFillHover, 0x0066B4, 0x76DAFF, COLOR_HIGHLIGHT},
    {ColorRole::AccentFillPressed, 0x004E8C, 0x4CC2FF, COLOR_HIGHLIGHT},
    {ColorRole::CriticalFill, 0xC42B1C, 0xFF99A4, kWhite},
    {ColorRole::CriticalText, 0xC42B1C, 0xFF99A4, kWhite},
    {ColorRole::SelectionBackground, 0xD7E7F4, 0x365462, COLOR_HIGHLIGHT},
    {ColorRole::TextOnAccent, 0xFFFFFF, 0x000000, COLOR_HIGHLIGHTTEXT},
    {ColorRole::DangerFill, 0xC42B1C, 0xFF99A4, COLOR_HIGHLIGHT},
    {ColorRole::DangerFillHover, 0xA72518, 0xFFADB6, COLOR_HIGHLIGHT},
    {ColorRole::DangerFillPressed, 0x811C12, 0xEB808C, COLOR_HIGHLIGHT},
    {ColorRole::TextOnDanger, 0xFFFFFF, 0x000000, COLOR_HIGHLIGHTTEXT},
    {ColorRole::InfoBackground, 0xF6F6F6, 0x2E2E2E, COLOR_WINDOW},
    {ColorRole::WarningBackground, 0xFFF4CE, 0x433519, COLOR_WINDOW},
    {ColorRole::WarningText, 0x9D5D00, 0xFCE100, COLOR_WINDOWTEXT},
    {ColorRole::ErrorBackground, 0xFDE7E9, 0x442726, COLOR_WINDOW},
    {ColorRole::CaptionButtonHover, 0xE9E9E9, 0x3A3A3A, COLOR_HIGHLIGHT},
    {ColorRole::CaptionButtonPressed, 0xDDDDDD, 0x4E4E4E, COLOR_HIGHLIGHT},
    {ColorRole::TitleBarSeparator, 0xE5E5E5, 0x383838, COLOR_WINDOWFRAME},
    {ColorRole::NavBackground, 0xF9F9F9, 0x272727, COLOR_WINDOW},
    {ColorRole::NavText, 0x202020, 0xF2F2F2, COLOR_WINDOWTEXT},
    {ColorRole::NavHover, 0xE9E9E9, 0x3D3D3D, COLOR_WINDOW},
    {ColorRole::NavSelected, 0xD7E7F4, 0x365462, COLOR_HIGHLIGHT},
    {ColorRole::NavSelectedText, 0x202020, 0xF2F2F2, COLOR_HIGHLIGHTTEXT},
    {ColorRole::NavDisabledText, 0xA0A0A0, 0x757575, COLOR_GRAYTEXT},
    {ColorRole::NavIcon, 0x202020, 0xF2F2F2, COLOR_WINDOWTEXT},
    {ColorRole::NavSelectedIcon, 0x202020, 0xF2F2F2, COLOR_HIGHLIGHTTEXT},
    {ColorRole::NavPressed, 0xD7E7F4, 0x365462, COLOR_HIGHLIGHT},
    {ColorRole::SuccessBackground, 0xDFF6DD, 0x393D1B, COLOR_WINDOW},
    {ColorRole::SuccessText, 0x0F7B0F, 0x6CCB5F, COLOR_WINDOWTEXT},
    {ColorRole::FocusFill, 0xCCE0FB, 0x355176, COLOR_HIGHLIGHT},
    {ColorRole::FocusFillHover, 0xACCAF4, 0x436694, COLOR_HIGHLIGHT},
    {ColorRole::FocusText, 0x143560, 0xF5F9FF, COLOR_HIGHLIGHTTEXT},
    {ColorRole::FocusAccentFill, 0x0E428B, 0xA5CCFF, COLOR_HIGHLIGHT},
    {ColorRole::FocusAccentText, 0xFFFFFF, 0x122846, COLOR_HIGHLIGHTTEXT},
}};

// GetSysColor already returns a COLORREF, so its result must not go through Hex, which would swap
// red and blue.
COLORREF ExpectedHighContrast(int index) { return index == kWhite ? Hex(0xFFFFFF) : GetSysColor(index); }

TEST(ColorRoles, EveryRoleInEveryTheme) {
  for (size_t i = 0; i < kRoleCases.size(); ++i) {
    const RoleCase& c = kRoleCases[i];
    SCOPED_TRACE(static_cast<int>(c.role));
    // Ties row order to enum order. It also catches a missing row: std::array zero-fills the tail,
    // so a table one row short would show role 0 at index 41 and fail here.
    EXPECT_EQ(static_cast<int>(c.role), static_cast<int>(i));
    EXPECT_EQ(GetThemeColor(c.role, Theme::Light, nullptr), Hex(c.light));
    EXPECT_EQ(GetThemeColor(c.role, Theme::Dark, nullptr), Hex(c.dark));
    EXPECT_EQ(GetThemeColor(c.role, Theme::HighContrast, nullptr), ExpectedHighContrast(c.high_contrast));
    // The direct lookup and the one through Theme::HighContrast must agree for each role.
    EXPECT_EQ(GetHighContrastColor(c.role), ExpectedHighContrast(c.high_contrast));
  }
}

TEST(ColorRoles, RolesOutsideTheTableTakeWindowBackground) {
  // The table's last row has index 41, so 42 is the first value past it; -1 would slip by a check
  // of the upper bound alone.
  for (int value : {42, 100, -1}) {
    const auto role = static_cast<ColorRole>(value);
    EXPECT_EQ(GetThemeColor(role, Theme::Light, nullptr), Hex(0xF3F3F3)) << value;
    EXPECT_EQ(GetThemeColor(role, Theme::Dark, nullptr), Hex(0x202020)) << value;
    EXPECT_EQ(GetHighContrastColor(role), GetSysColor(COLOR_WINDOW)) << value;
  }
}

TEST(ColorRoles, ColorrefsAreRedInTheLowByte) {
  // The table above is written as 0xRRGGBB; the COLORREFs themselves hold
  // red in the low byte and blue in the third.
  struct Case {
    ColorRole role;
    Theme theme;
    // Written out by hand and not passed through Hex, so a mistake shared by Hex and the palette
    // would still show.
    COLORREF raw;
  };
  // For example 0x0078D4 has red 00, green 78 and blue D4, which reversed gives 0x00D47800. Black
  // reads the same in either order, so only the other two rows test the order.
  const Case cases[] = {
      {ColorRole::AccentFill, Theme::Light, 0x00D47800},
      {ColorRole::TextOnAccent, Theme::Dark, 0x00000000},  // the dark accent carries black text
      {ColorRole::CriticalFill, Theme::Light, 0x001C2BC4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetThemeColor(c.role, c.theme, nullptr), c.raw) << static_cast<int>(c.role);
  }
}

}  // namespace
}  // namespace Veltkit

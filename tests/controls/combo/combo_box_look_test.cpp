/*
 * Tests the combo box's style rules, layout, colours and field height as plain calculations,
 * without a window. The style decides whether the class draws the control at all; a draw state
 * then feeds both the layout and the colours. System colours are read at run time, so the high
 * contrast rows hold under whatever scheme is active.
 */
#include <gtest/gtest.h>

#include "controls/combo/combo_box_look.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/theme_scope.h"

namespace Veltkit {
namespace {

using veltkit_testing::Hex;

TEST(ComboBoxStyle, OnlyAnOwnerDrawnDropDownListWithStringsIsDrawnByTheClass) {
  constexpr DWORD kOwned = CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
  EXPECT_TRUE(IsOwnedDropDownList(CBS_DROPDOWNLIST | kOwned));
  EXPECT_TRUE(IsOwnedDropDownList(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | kOwned));
  // CBS_SIMPLE is 1, CBS_DROPDOWN 2 and CBS_DROPDOWNLIST 3, so both type bits must be compared
  // together; testing for either bit alone would let the other types in.
  EXPECT_FALSE(IsOwnedDropDownList(CBS_DROPDOWN | kOwned)) << "CBS_DROPDOWN shares a bit with CBS_DROPDOWNLIST";
  EXPECT_FALSE(IsOwnedDropDownList(CBS_SIMPLE | kOwned));
  EXPECT_FALSE(IsOwnedDropDownList(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED));
  EXPECT_FALSE(IsOwnedDropDownList(CBS_DROPDOWNLIST | CBS_HASSTRINGS));
  // Variable-height drawing is replaced by fixed, since the two flags are alternatives, and
  // CBS_HASSTRINGS is added. The type is kept: the CBS_DROPDOWN on the next line gets the flags
  // but still fails IsOwnedDropDownList.
  EXPECT_EQ(OwnedComboStyle(CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE), static_cast<DWORD>(CBS_DROPDOWNLIST | kOwned));
  EXPECT_EQ(OwnedComboStyle(WS_TABSTOP | CBS_DROPDOWN), static_cast<DWORD>(WS_TABSTOP | CBS_DROPDOWN | kOwned));
}

TEST(ComboBoxLayoutTest, TextArrowAndFocusRectangle) {
  const ComboBoxMetrics metrics;
  ComboBoxDrawState state;
  state.isField = true;
  ComboBoxLayout layout;
  // The arrow's area takes the last 30 pixels: the text ends at 200 - 30 = 170 and the arrow is
  // centred at 185, halfway to the right edge.
  ComputeComboBoxLayout(RECT{0, 0, 200, 36}, state, metrics, &layout);
  EXPECT_EQ(layout.textRect.left, 8);
  EXPECT_EQ(layout.textRect.right, 170);
  EXPECT_EQ(layout.textRect.top, 1);
  EXPECT_EQ(layout.textRect.bottom, 35);
  EXPECT_EQ(layout.arrowCenter.x, 185);
  EXPECT_EQ(layout.arrowCenter.y, 18);
  EXPECT_EQ(layout.arrowHalfSize, 4);
  EXPECT_EQ(layout.arrowStrokeWidth, 1);
  EXPECT_EQ(layout.cornerRadius, 4);
  EXPECT_TRUE(IsRectEmpty(&layout.focusRect));

  state.focusCues = true;
  ComputeComboBoxLayout(RECT{0, 0, 200, 36}, state, metrics, &layout);
  EXPECT_TRUE(IsRectEmpty(&layout.focusRect)) << "a focus rectangle only in high contrast";

  state.theme = Theme::HighContrast;
  state.dpi = 144;
  // At 144 DPI the padding of 8 becomes 12 and the arrow's area 45, so the text ends at 255. Half
  // of that area is 22.5, rounded up to 23, just as the 1.5-pixel stroke becomes 2. focusCues is
  // still set from the step before, and the focus rectangle appears now that the theme is high
  // contrast.
  ComputeComboBoxLayout(RECT{0, 0, 300, 54}, state, metrics, &layout);
  EXPECT_EQ(layout.textRect.left, 12);
  EXPECT_EQ(layout.textRect.right, 255);
  EXPECT_EQ(layout.arrowCenter.x, 300 - 23);
  EXPECT_EQ(layout.arrowHalfSize, 6);
  EXPECT_EQ(layout.arrowStrokeWidth, 2);
  EXPECT_EQ(layout.cornerRadius, 6);
  EXPECT_EQ(layout.focusRect.left, 13);
  EXPECT_EQ(layout.focusRect.right, 254);
  EXPECT_EQ(layout.focusRect.top, 1 + 3);
  EXPECT_EQ(layout.focusRect.bottom, 53 - 3);
}

TEST(ComboBoxColorsTest, FieldAndItemsInEveryTheme) {
  veltkit_testing::ThemeScope scope(ThemeMode::Light);
  const ColorPalette palette;
  // Unlike any expected theme colour, so it shows up only where the caller's surface is passed
  // through. High contrast ignores it and uses the window colour.
  const COLORREF surface = RGB(1, 2, 3);
  struct Case {
    bool field, enabled, focused, selected;
    Theme theme;
    ComboBoxColors expected;
  };
  // Marks a part that is not drawn: items have no border or arrow, and outside high contrast they
  // have no separate background either.
  const COLORREF unset = kNoColor;
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  const COLORREF window_text = GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF gray = GetSysColor(COLOR_GRAYTEXT);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const COLORREF highlight_text = GetSysColor(COLOR_HIGHLIGHTTEXT);
  // The state's own theme picks the colours, not the light scope above. In high contrast a focused
  // field shows it by its border alone, and a disabled item that is selected keeps the highlight
  // fill but takes grey text.
  const Case cases[] = {
      {true, true, false, false, Theme::Light, {surface, Hex(0xFFFFFF), Hex(0xE1E1E1), Hex(0x202020), Hex(0x606060)}},
      {true, false, false, false, Theme::Dark, {surface, Hex(0x2B2B2B), Hex(0x3A3A3A), Hex(0x757575), Hex(0x757575)}},
      {false, true, false, true, Theme::Light, {unset, Hex(0xD7E7F4), unset, Hex(0x202020), unset}},
      {false, true, false, false, Theme::Dark, {unset, Hex(0x2B2B2B), unset, Hex(0xF2F2F2), unset}},
      {false, false, false, false, Theme::Light, {unset, Hex(0xFFFFFF), unset, Hex(0xA0A0A0), unset}},
      {true, true, true, false, Theme::HighContrast, {window, window, highlight, window_text, window_text}},
      {true, false, false, false, Theme::HighContrast, {window, window, window_text, gray, gray}},
      {false, true, false, true, Theme::HighContrast, {window, highlight, unset, highlight_text, unset}},
      {false, false, false, true, Theme::HighContrast, {window, highlight, unset, gray, unset}},
      {false, true, false, false, Theme::HighContrast, {window, window, unset, window_text, unset}},
  };
  for (const Case& c : cases) {
    ComboBoxDrawState state;
    state.isField = c.field;
    state.enabled = c.enabled;
    state.focused = c.focused;
    state.selected = c.selected;
    state.theme = c.theme;
    ComboBoxColors colors;
    ComputeComboBoxColors(state, palette, surface, &colors);
    const std::string where = std::to_string(c.field) + std::to_string(c.enabled) + std::to_string(c.selected) +
                              " theme " + std::to_string(static_cast<int>(c.theme));
    EXPECT_EQ(colors.background, c.expected.background) << where;
    EXPECT_EQ(colors.fill, c.expected.fill) << where;
    EXPECT_EQ(colors.border, c.expected.border) << where;
    EXPECT_EQ(colors.text, c.expected.text) << where;
    EXPECT_EQ(colors.arrow, c.expected.arrow) << where;
  }
}

TEST(ComboBoxHeights, TheFieldIsThirtySixDipsUnlessTheFontNeedsMore) {
  const ComboBoxMetrics metrics;
  // A 16-pixel item in a 22-pixel combo: 6 pixels of frame.
  EXPECT_EQ(DesiredFieldItemHeight(13, 16, 22, 96, metrics), 30);
  // The frame is measured as 22 - 16 = 6 and is not scaled again: 36 DIPs are 54 pixels here, less
  // 6 gives 48.
  EXPECT_EQ(DesiredFieldItemHeight(13, 16, 22, 144, metrics), 48);
  // 40 + 2 = 42 exceeds the 30 that the standard height would give, so the larger value wins.
  EXPECT_EQ(DesiredFieldItemHeight(40, 16, 22, 96, metrics), 42) << "the font plus 2 DIPs";
  // Feeding the result back in gives the same 30, so repeated calls do not make the field grow.
  EXPECT_EQ(DesiredFieldItemHeight(13, 30, 36, 96, metrics), 30) << "already right";
}

}  // namespace
}  // namespace Veltkit

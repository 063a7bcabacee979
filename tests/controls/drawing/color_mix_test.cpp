/*
 * Pins the exact colours that the drawing helpers mix or pick for a theme. The tint tests cover
 * blends worked out per channel, so an expected value can be recomputed from its inputs by hand.
 * The check glyph tests fill in a state, have a style written from it and read the colours back.
 */
#include <gtest/gtest.h>

#include "controls/drawing/check_glyph.h"
#include "controls/drawing/color_mix.h"
#include "tests/controls/support/colors.h"

namespace Veltkit {
namespace {

using veltkit_testing::Hex;

TEST(ColorMix, SoftAccent) {
  // A fifth of white is mixed into the accent: green 0x78 is 120, and 120 * 0.8 + 51 = 147, which
  // is 0x93.
  EXPECT_EQ(SoftAccent(Theme::Light, nullptr, Hex(0x0078D4)), Hex(0x3393DC));
  EXPECT_EQ(SoftAccent(Theme::Light, nullptr, kNoColor), Hex(0x3393DC));  // the light AccentStroke
  EXPECT_EQ(SoftAccent(Theme::Dark, nullptr, kNoColor), Hex(0x7FD7FF));   // from #60CDFF
  // Black counts as a given accent and does not fall back to the theme's own as kNoColor does: 0 *
  // 0.8 + 51 = 51, which is 0x33.
  EXPECT_EQ(SoftAccent(Theme::Dark, nullptr, Hex(0x000000)), Hex(0x333333));
  EXPECT_EQ(SoftAccent(Theme::HighContrast, nullptr, Hex(0x0078D4)), Hex(0x0078D4));
  EXPECT_EQ(SoftAccent(Theme::HighContrast, nullptr, kNoColor), GetSysColor(COLOR_HIGHLIGHT));
}

TEST(ColorMix, FocusTint) {
  // The light FocusFill is 0xCCE0FB, so red is 65 % of 255 plus 35 % of 204, or 237.15, which is
  // 0xED.
  EXPECT_EQ(FocusTint(Theme::Light, Hex(0xFFFFFF), false, nullptr), Hex(0xEDF4FD));
  EXPECT_EQ(FocusTint(Theme::Light, Hex(0xFFFFFF), true, nullptr), Hex(0xE2EDFC));
  // Dark FocusFill #355176: 65 % of black plus 35 % of it.
  EXPECT_EQ(FocusTint(Theme::Dark, Hex(0x000000), false, nullptr), Hex(0x121C29));
  // High contrast gives the background back unmixed.
  EXPECT_EQ(FocusTint(Theme::HighContrast, Hex(0x123456), true, nullptr), Hex(0x123456));
}

TEST(ColorMix, FocusColors) {
  struct Case {
    Theme theme;
    bool pressed;
    bool accent;
    unsigned fill;
    unsigned text;
  };
  // Pressing changes the fill but not the text; the accent flag changes both.
  const Case cases[] = {
      {Theme::Light, false, false, 0xCCE0FB, 0x143560}, {Theme::Light, true, false, 0xACCAF4, 0x143560},
      {Theme::Light, false, true, 0x0E428B, 0xFFFFFF},  {Theme::Light, true, true, 0x092A59, 0xFFFFFF},
      {Theme::Dark, false, false, 0x355176, 0xF5F9FF},  {Theme::Dark, true, false, 0x436694, 0xF5F9FF},
      {Theme::Dark, false, true, 0xA5CCFF, 0x122846},   {Theme::Dark, true, true, 0xC4DEFF, 0x122846},
  };
  for (const Case& c : cases) {
    const FocusColors colors = GetFocusColors(c.theme, c.pressed, c.accent, nullptr);
    EXPECT_EQ(colors.fill, Hex(c.fill)) << static_cast<int>(c.theme) << c.pressed << c.accent;
    EXPECT_EQ(colors.text, Hex(c.text)) << static_cast<int>(c.theme) << c.pressed << c.accent;
  }
  const FocusColors high = GetFocusColors(Theme::HighContrast, true, true, nullptr);
  EXPECT_EQ(high.fill, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(high.text, GetSysColor(COLOR_HIGHLIGHTTEXT));
}

TEST(ColorMix, DangerFocusTint) {
  struct Case {
    unsigned color;
    Theme theme;
    bool pressed;
    unsigned expected;
  };
  // The light theme darkens and the dark theme lightens by the same share: white drops to 0xC8,
  // 200 of 255, and black rises to 0x37, which is 55. Red 0xC4 in the light theme is 196 * 200 /
  // 255 = 153.7, kept as 153 or 0x99. Pressed goes further, and high contrast darkens like the
  // light theme.
  const Case cases[] = {
      {0xC42B1C, Theme::Light, false, 0x992115}, {0xC42B1C, Theme::Light, true, 0x7E1B12},
      {0xFF99A4, Theme::Dark, false, 0xFFAFB7},  {0xFF99A4, Theme::Dark, true, 0xFFBDC4},
      {0xFFFFFF, Theme::HighContrast, false, 0xC8C8C8}, {0x000000, Theme::Dark, false, 0x373737},
  };
  for (const Case& c : cases) EXPECT_EQ(DangerFocusTint(Hex(c.color), c.theme, c.pressed), Hex(c.expected)) << c.color;
}

TEST(CheckGlyphColors, EveryStateInTheLightTheme) {
  const COLORREF accent = Hex(0x0078D4);
  const COLORREF hover = Hex(0x0066B4);
  const COLORREF pressed = Hex(0x004E8C);
  const COLORREF disabled = Hex(0xA0A0A0);
  const COLORREF control = Hex(0xFFFFFF);
  const COLORREF secondary = Hex(0x606060);
  const COLORREF on_accent = Hex(0xFFFFFF);
  struct Case {
    int kind;
    int state;
    bool enabled;
    bool hot;
    bool is_pressed;
    COLORREF fill;
    COLORREF border;
    COLORREF glyph;
  };
  // Kind 0 fills the whole box once its state is not 0, and states 1 and 2 look alike. The other
  // kinds keep the control fill and show their state in the border, with a glyph in the accent's
  // colours. Disabled wins over pressed, and pressed wins over hot.
  const Case cases[] = {
      {0, 0, true, false, false, control, secondary, on_accent},
      {0, 0, false, false, false, control, disabled, on_accent},
      {0, 1, true, false, false, accent, accent, on_accent},
      {0, 1, true, true, false, hover, hover, on_accent},
      {0, 1, true, true, true, pressed, pressed, on_accent},
      {0, 2, true, false, false, accent, accent, on_accent},
      {0, 1, false, true, true, disabled, disabled, on_accent},  // disabled checked box
      {1, 0, true, false, false, control, secondary, accent},
      {1, 1, true, false, false, control, accent, accent},
      {1, 1, true, true, false, control, hover, hover},
      {1, 1, false, false, false, control, disabled, disabled},
      {7, 1, true, false, true, control, pressed, pressed},  // any other kind is coloured like a radio
  };
  for (const Case& c : cases) {
    CheckGlyphState input;
    input.kind = c.kind;
    input.state = c.state;
    input.enabled = c.enabled;
    input.hot = c.hot;
    input.pressed = c.is_pressed;
    input.theme = Theme::Light;
    CheckGlyphStyle out;
    out.border_width = 9;  // fields beyond the colours stay as they were
    GetCheckGlyphColors(input, &out, nullptr);
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.state << " " << c.enabled << c.hot << c.is_pressed);
    EXPECT_EQ(out.kind, c.kind);
    EXPECT_EQ(out.state, c.state);
    EXPECT_EQ(out.fill, c.fill);
    EXPECT_EQ(out.border, c.border);
    EXPECT_EQ(out.glyph, c.glyph);
    EXPECT_EQ(out.border_width, 9);
  }
}

TEST(CheckGlyphColors, DarkThemeCheckedBox) {
  CheckGlyphState input;
  // The kind keeps its default here, and the result is a filled box. The glyph on the light blue
  // accent is black, where the light theme uses white.
  input.state = 1;
  input.theme = Theme::Dark;
  CheckGlyphStyle out;
  GetCheckGlyphColors(input, &out, nullptr);
  EXPECT_EQ(out.fill, Hex(0x60CDFF));
  EXPECT_EQ(out.glyph, Hex(0x000000));
}

}  // namespace
}  // namespace Veltkit

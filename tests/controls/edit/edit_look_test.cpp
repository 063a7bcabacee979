/*
 * Checks the calculations behind the look of edit controls without creating a window: the colours
 * taken from a theme, the room left for text, the need for a scroll bar and the frame around an
 * inner edit. Light and dark results are literal numbers, while high contrast is compared with
 * GetSysColor because those colours depend on the user's settings. The rectangle helpers write
 * through their last argument and return false when no area remains.
 */
#include <gtest/gtest.h>

#include "controls/edit/edit_look.h"
#include "tests/controls/support/colors.h"

namespace Veltkit {
namespace {

using veltkit_testing::Hex;

TEST(EditSurfaceLook, ColoursFillOnlyWhatIsUnset) {
  EditSurfaceColors colors;
  // One field is set beforehand, so a fill that overwrote it with the light default would show.
  colors.text = Hex(0x123456);
  FillEditSurfaceColors(Theme::Light, ColorPalette(), Hex(0xABCDEF), &colors);
  EXPECT_EQ(colors.fill, Hex(0xFFFFFF));
  EXPECT_EQ(colors.background, Hex(0xABCDEF));
  EXPECT_EQ(colors.text, Hex(0x123456)) << "a colour already set stays";
  EXPECT_EQ(colors.placeholder, Hex(0x606060));
  EXPECT_EQ(colors.border, Hex(0xE1E1E1));
  EXPECT_EQ(colors.focus, Hex(0x0078D4));

  EditSurfaceColors dark;
  FillEditSurfaceColors(Theme::Dark, ColorPalette(), Hex(0x202020), &dark);
  EXPECT_EQ(dark.fill, Hex(0x2B2B2B));
  EXPECT_EQ(dark.text, Hex(0xF2F2F2));

  // High contrast turns the rule around: the text colour set here and the background passed in are
  // both replaced by system colours.
  EditSurfaceColors high_contrast;
  high_contrast.text = Hex(0x123456);
  FillEditSurfaceColors(Theme::HighContrast, ColorPalette(), Hex(0xABCDEF), &high_contrast);
  EXPECT_EQ(high_contrast.fill, GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(high_contrast.background, GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(high_contrast.text, GetSysColor(COLOR_WINDOWTEXT)) << "high contrast sets every field";
  EXPECT_EQ(high_contrast.placeholder, GetSysColor(COLOR_GRAYTEXT));
  EXPECT_EQ(high_contrast.border, GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(high_contrast.focus, GetSysColor(COLOR_HIGHLIGHT));
}

TEST(EditSurfaceLook, ReadingInsets) {
  RECT format{};
  // The insets come off both sides: 300 - 18 = 282 on the right and 200 - 15 = 185 at the bottom.
  ASSERT_TRUE(ReadingFormatRect({0, 0, 300, 200}, 18, 15, &format));
  EXPECT_EQ(format.left, 18);
  EXPECT_EQ(format.top, 15);
  EXPECT_EQ(format.right, 282);
  EXPECT_EQ(format.bottom, 185);
  // Two insets of 18 use up the 36 pixels exactly, and an area of zero width counts as a failure.
  // The last case below leaves 1 by 1 pixel, which is enough.
  EXPECT_FALSE(ReadingFormatRect({0, 0, 36, 200}, 18, 15, &format)) << "no width left";
  EXPECT_FALSE(ReadingFormatRect({0, 0, 300, 30}, 18, 15, &format)) << "no height left";
  EXPECT_TRUE(ReadingFormatRect({0, 0, 37, 31}, 18, 15, &format));
}

// The number of lines with room is the format height divided by the font height, but at least one.
// A scroll bar is due when the line count exceeds it: 160 / 16 gives 10, so 10 lines fit and 11 do
// not.
TEST(EditSurfaceLook, ScrollBarWhenTheLinesDoNotFit) {
  struct Case {
    bool has_text;
    int lines;
    int format_height;
    int font_height;
    bool needed;
  };
  const Case cases[] = {
      {true, 3, 160, 16, false},   // room for 10
      {true, 10, 160, 16, false},
      {true, 11, 160, 16, true},
      {false, 11, 160, 16, false},  // an empty text has one line, whatever the count says
      {true, 1, 10, 16, false},     // room for less than one line: one line still fits
      {true, 2, 10, 16, true},
      {true, 50, 160, 0, false},    // no font height: nothing is decided
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NeedsVerticalScrollBar(c.has_text, c.lines, c.format_height, c.font_height), c.needed)
        << c.lines << " lines in " << c.format_height << " / " << c.font_height;
  }
}

TEST(EditFieldLook, InnerEditIsCentredInsideTheBorder) {
  RECT inner{};
  // At 96 DPI the left edge is a 1-pixel border plus 8 of inset, and the right edge stays 3 pixels
  // inside. The band between the borders runs from 1 to 23; a height of 13 + 2 = 15 leaves 7 spare
  // pixels, 3 of them above, hence top 4 and bottom 19.
  ASSERT_TRUE(InnerEditRect({0, 0, 120, 24}, 96, 13, &inner));
  EXPECT_EQ(inner.left, 9);
  EXPECT_EQ(inner.right, 117);
  EXPECT_EQ(inner.top, 4);
  EXPECT_EQ(inner.bottom, 19) << "the font height and 2 DIPs";
  ASSERT_TRUE(InnerEditRect({0, 0, 120, 24}, 96, 0, &inner));
  EXPECT_EQ(inner.top, 1) << "an unknown font height takes the whole band";
  EXPECT_EQ(inner.bottom, 23);
  ASSERT_TRUE(InnerEditRect({0, 0, 120, 12}, 96, 13, &inner));
  EXPECT_EQ(inner.top, 1) << "a text taller than the band takes the band";
  EXPECT_EQ(inner.bottom, 11);
  ASSERT_TRUE(InnerEditRect({0, 0, 120, 36}, 144, 20, &inner));
  EXPECT_EQ(inner.left, 14) << "12 pixels of inset and a 2-pixel border at 144 DPI";
  EXPECT_EQ(inner.bottom - inner.top, 23);
  // Two 1-pixel borders use up a height of 2, and the insets of 9 and 3 use up a width of 12, so
  // neither rectangle has room for an edit.
  EXPECT_FALSE(InnerEditRect({0, 0, 120, 2}, 96, 13, &inner));
  EXPECT_FALSE(InnerEditRect({0, 0, 12, 24}, 96, 13, &inner));
}

TEST(EditFieldLook, ColoursByState) {
  struct Case {
    Theme theme;
    bool enabled;
    bool focused;
    UINT dpi;
    COLORREF fill;
    COLORREF border;
    COLORREF text;
    int width;
  };
  // Disabled wins over focused: the third row keeps the resting border although it has the focus.
  // The 1-pixel border grows to 2 at 144 DPI, where 1.5 is rounded up, and also in high contrast
  // while focused, so there the focus shows by width as well as by colour.
  const Case cases[] = {
      {Theme::Light, true, false, 96, Hex(0xFFFFFF), Hex(0xE1E1E1), Hex(0x202020), 1},
      {Theme::Light, true, true, 96, Hex(0xFFFFFF), Hex(0x3393DC), Hex(0x202020), 1},
      {Theme::Light, false, true, 96, Hex(0xF9F9F9), Hex(0xE1E1E1), Hex(0xA0A0A0), 1},
      {Theme::Dark, true, true, 96, Hex(0x2B2B2B), Hex(0x7FD7FF), Hex(0xF2F2F2), 1},
      {Theme::Light, true, false, 144, Hex(0xFFFFFF), Hex(0xE1E1E1), Hex(0x202020), 2},
      {Theme::HighContrast, true, true, 96, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_HIGHLIGHT),
       GetSysColor(COLOR_WINDOWTEXT), 2},
      {Theme::HighContrast, true, false, 96, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWFRAME),
       GetSysColor(COLOR_WINDOWTEXT), 1},
  };
  for (const Case& c : cases) {
    const EditFieldLook look = ResolveEditFieldLook(c.theme, ColorPalette(), c.enabled, c.focused, c.dpi);
    EXPECT_EQ(look.fill, c.fill) << static_cast<int>(c.theme) << c.enabled << c.focused;
    EXPECT_EQ(look.border, c.border) << static_cast<int>(c.theme) << c.enabled << c.focused;
    EXPECT_EQ(look.text, c.text) << static_cast<int>(c.theme) << c.enabled << c.focused;
    EXPECT_EQ(look.borderWidth, c.width) << static_cast<int>(c.theme) << c.enabled << c.focused;
  }
}

}  // namespace
}  // namespace Veltkit

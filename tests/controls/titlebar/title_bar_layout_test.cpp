/*
 * Checks the rectangles worked out for a title bar: caption buttons, icon, title text and the size
 * grip. Buttons are laid out from the right edge inwards, and the title's right edge depends on
 * how many there are. Sizes given in DIPs are scaled by DPI / 96, while the strip height passed
 * for buttons is already in pixels. The functions take plain rectangles and flags, so no window is
 * created.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/titlebar/title_bar_layout.h"

namespace Veltkit {
namespace {

constexpr DWORD kBoth = WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// RECT has no equality operator, and gtest can print a vector when a check fails.
std::vector<LONG> Row(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

TEST(CaptionButtons, RightAlignedMinimizeMaximizeClose) {
  struct Case {
    const char* name;
    UINT dpi;
    DWORD style;
    bool follow_style;
    bool minimize, maximize;
    // An empty list marks a button that is not shown; its rectangle is not compared.
    std::vector<LONG> minimize_rect, maximize_rect, close_rect;
  };
  // Each button is 46 DIPs wide. At 96 DPI close starts at 500 - 46 = 454, maximize at 408 and
  // minimize at 362; at 144 DPI the width is 69, giving 431, 362 and 293. The height stays 32 in
  // both, as it is passed in pixels.
  const Case cases[] = {
      {"all three, style ignored", 96, 0, false, true, true, {362, 0, 408, 32}, {408, 0, 454, 32}, {454, 0, 500, 32}},
      {"following both boxes", 96, kBoth, true, true, true, {362, 0, 408, 32}, {408, 0, 454, 32}, {454, 0, 500, 32}},
      {"minimize box only: next to close", 96, WS_MINIMIZEBOX, true, true, false, {408, 0, 454, 32}, {}, {454, 0, 500, 32}},
      {"maximize box only", 96, WS_MAXIMIZEBOX, true, false, true, {}, {408, 0, 454, 32}, {454, 0, 500, 32}},
      {"no boxes: close alone", 96, 0, true, false, false, {}, {}, {454, 0, 500, 32}},
      {"144 DPI: 69 pixels each", 144, kBoth, true, true, true, {293, 0, 362, 32}, {362, 0, 431, 32}, {431, 0, 500, 32}},
  };
  const RECT client{0, 0, 500, 300};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CaptionButtons buttons =
        LayoutCaptionButtons(client, 32, c.dpi, c.style, c.follow_style, TitleBarCaptionMode::Standard);
    EXPECT_TRUE(buttons.has_close);
    EXPECT_EQ(buttons.has_minimize, c.minimize);
    EXPECT_EQ(buttons.has_maximize, c.maximize);
    EXPECT_EQ(Row(buttons.close), c.close_rect);
    if (c.minimize) {
      EXPECT_EQ(Row(buttons.minimize), c.minimize_rect);
    }
    if (c.maximize) {
      EXPECT_EQ(Row(buttons.maximize), c.maximize_rect);
    }
  }
}

TEST(CaptionButtons, NoneWithoutWidthOrWhenSharedWithChildren) {
  const CaptionButtons zero_width =
      LayoutCaptionButtons({0, 0, 0, 300}, 32, 96, kBoth, false, TitleBarCaptionMode::Standard);
  EXPECT_FALSE(zero_width.has_close || zero_width.has_minimize || zero_width.has_maximize);
  const CaptionButtons shared =
      LayoutCaptionButtons({0, 0, 500, 300}, 32, 96, kBoth, false, TitleBarCaptionMode::SharedWithChildren);
  EXPECT_FALSE(shared.has_close || shared.has_minimize || shared.has_maximize);
  // Any other mode value draws them.
  const CaptionButtons other =
      LayoutCaptionButtons({0, 0, 500, 300}, 32, 96, kBoth, false, static_cast<TitleBarCaptionMode>(7));
  EXPECT_TRUE(other.has_close && other.has_minimize && other.has_maximize);
  EXPECT_EQ(HitTestCaptionButtons(zero_width, {0, 0, 0, 32}, {0, 5}, TitleBarCaptionMode::Standard),
            TitleBarPart::None);
}

// The count must match what LayoutCaptionButtons shows for the same mode, flag and style, because
// the title text ends before the buttons begin. Close is counted even with no style bits, hence 1.
TEST(CaptionButtons, CountForTheTitlesRightEdge) {
  EXPECT_EQ(CaptionButtonCount(TitleBarCaptionMode::SharedWithChildren, false, kBoth), 0);
  EXPECT_EQ(CaptionButtonCount(TitleBarCaptionMode::Standard, false, 0), 3);
  EXPECT_EQ(CaptionButtonCount(TitleBarCaptionMode::Standard, true, 0), 1);
  EXPECT_EQ(CaptionButtonCount(TitleBarCaptionMode::Standard, true, WS_MINIMIZEBOX), 2);
  EXPECT_EQ(CaptionButtonCount(TitleBarCaptionMode::Standard, true, kBoth), 3);
}

TEST(CaptionButtons, HitTestFindsTheButtonUnderThePoint) {
  const RECT client{0, 0, 500, 300};
  const RECT strip = StripRect(client, 32);
  const CaptionButtons buttons = LayoutCaptionButtons(client, 32, 96, kBoth, false, TitleBarCaptionMode::Standard);
  struct Case {
    POINT point;
    TitleBarPart part;
  };
  // Left and top edges belong to a rectangle, right and bottom edges do not: 454 is close and 453
  // is maximize, while 500 is outside.
  const Case cases[] = {
      {{499, 0}, TitleBarPart::Close},          {{454, 31}, TitleBarPart::Close},
      {{453, 10}, TitleBarPart::MaximizeRestore}, {{408, 10}, TitleBarPart::MaximizeRestore},
      {{407, 10}, TitleBarPart::Minimize},      {{362, 10}, TitleBarPart::Minimize},
      {{361, 10}, TitleBarPart::None},          {{470, 32}, TitleBarPart::None},  // below the strip
      {{470, -1}, TitleBarPart::None},          {{500, 10}, TitleBarPart::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitTestCaptionButtons(buttons, strip, c.point, TitleBarCaptionMode::Standard), c.part)
        << c.point.x << "," << c.point.y;
  }
  // The same filled-in rectangles are passed, so the mode alone turns the buttons off.
  EXPECT_EQ(HitTestCaptionButtons(buttons, strip, {470, 10}, TitleBarCaptionMode::SharedWithChildren),
            TitleBarPart::None);
}

TEST(TitleBarIcon, DefaultsAndSizesInDips) {
  struct Case {
    int icon_left, icon_size;
    UINT dpi;
    std::vector<LONG> rect;
  };
  // The last row shows the rounding at 120 DPI: left 6.25 becomes 6, the right edge comes from
  // scaling 5 + 10 = 15 to 18.75 and so 19, and the height 12.5 becomes 13. In a strip of 40 the
  // top is (40 - 13) / 2 = 13, rounded down.
  const Case cases[] = {
      {0, 0, 96, {8, 8, 24, 24}},     // 8 to 8 + 16, centred in 32
      {0, 24, 96, {8, 4, 32, 28}},    // a size alone keeps the left edge of 8
      {20, 0, 96, {20, 8, 36, 24}},
      {-3, -3, 96, {8, 8, 24, 24}},   // negative counts as unset
      {0, 0, 144, {12, 12, 36, 36}},  // strip of 48 at 144 DPI
      {5, 10, 120, {6, 13, 19, 26}},  // scale(5) = 6, scale(15) = 19, height scale(10) = 13
  };
  for (const Case& c : cases) {
    TitleBarOptions options;
    options.iconLeft = c.icon_left;
    options.iconSize = c.icon_size;
    const int strip_height = MulDiv(32, static_cast<int>(c.dpi), 96);
    EXPECT_EQ(Row(IconRect(options, {0, 0, 500, strip_height}, c.dpi)), c.rect)
        << c.icon_left << " " << c.icon_size << " @" << c.dpi;
  }
}

// Without options the text runs from 24 + 8 = 32 to 500 - 3 * 46 - 8 = 354; with two buttons it
// ends at 400. A textRightReserve replaces the button sum and is scaled: 100 at 144 DPI is 150, so
// the edge is 350. In the same way textLeft replaces the icon's edge, 60 becoming 90.
TEST(TitleBarText, EdgesFollowIconButtonsAndReserve) {
  const RECT client{0, 0, 500, 300};
  const RECT icon{8, 8, 24, 24};
  TitleBarOptions options;
  // Default: 8 past the icon, 8 before three buttons.
  EXPECT_EQ(Row(TitleTextRect(options, client, 32, icon, 3, 96)), (std::vector<LONG>{32, 0, 354, 32}));
  // Two buttons (the minimize box only, following the style).
  EXPECT_EQ(Row(TitleTextRect(options, client, 32, icon, 2, 96)), (std::vector<LONG>{32, 0, 400, 32}));
  options.textRightReserve = 100;  // whatever the number of buttons
  EXPECT_EQ(TitleTextRect(options, client, 32, icon, 3, 96).right, 400);
  EXPECT_EQ(TitleTextRect(options, client, 32, icon, 1, 144).right, 350);
  options.textLeft = 60;
  EXPECT_EQ(TitleTextRect(options, client, 32, icon, 3, 144).left, 90);
}

// The first call meets all conditions and each of the next five breaks one of them, so none may be
// dropped.
TEST(SizeGrip, ActiveOnlyOnASizableRestoredCustomFrame) {
  const RECT client{0, 0, 300, 200};
  EXPECT_TRUE(SizeGripActive(true, true, true, WS_THICKFRAME, false, client, 96));
  EXPECT_FALSE(SizeGripActive(false, true, true, WS_THICKFRAME, false, client, 96));
  EXPECT_FALSE(SizeGripActive(true, false, true, WS_THICKFRAME, false, client, 96));
  EXPECT_FALSE(SizeGripActive(true, true, false, WS_THICKFRAME, false, client, 96));
  EXPECT_FALSE(SizeGripActive(true, true, true, 0, false, client, 96));
  EXPECT_FALSE(SizeGripActive(true, true, true, WS_THICKFRAME, true, client, 96));
  // The grip square must fit in the client: 16 pixels at 96 DPI, just enough here, and 24 at 144.
  EXPECT_TRUE(SizeGripActive(true, true, true, WS_THICKFRAME, false, {0, 0, 16, 16}, 96));
  EXPECT_FALSE(SizeGripActive(true, true, true, WS_THICKFRAME, false, {0, 0, 16, 15}, 96));
  EXPECT_FALSE(SizeGripActive(true, true, true, WS_THICKFRAME, false, {0, 0, 20, 20}, 144));  // needs 24
  EXPECT_EQ(Row(SizeGripSquare(client, 96)), (std::vector<LONG>{284, 184, 300, 200}));
  EXPECT_EQ(Row(SizeGripSquare(client, 144)), (std::vector<LONG>{276, 176, 300, 200}));
}

TEST(SizeGrip, SixDotsInATriangle) {
  const RECT client{0, 0, 300, 200};
  // 96 DPI: dot 2, pitch 4, margin 2.
  const std::vector<RECT> dots = SizeGripDots(client, 96);
  ASSERT_EQ(dots.size(), 6u);
  // Dots run leftwards from the corner, then upwards by row. The first ends a margin before the
  // edge, 300 - 2 = 298, and starts at 296; the next is a pitch further left, at 292.
  const std::vector<std::vector<LONG>> expected = {
      {296, 196, 298, 198}, {292, 196, 294, 198}, {288, 196, 290, 198},  // bottom row, from the right
      {296, 192, 298, 194}, {292, 192, 294, 194},                        // middle row
      {296, 188, 298, 190},                                              // top
  };
  for (size_t i = 0; i < dots.size(); ++i) EXPECT_EQ(Row(dots[i]), expected[i]) << i;
  // 144 DPI: dot 3, pitch 6, margin 3.
  const std::vector<RECT> large = SizeGripDots(client, 144);
  EXPECT_EQ(Row(large[0]), (std::vector<LONG>{294, 194, 297, 197}));
  // The top dot is two pitches above the bottom row: 194 - 2 * 6 = 182.
  EXPECT_EQ(Row(large[5]), (std::vector<LONG>{294, 182, 297, 185}));
  // 48 DPI: the dot stays one pixel and the pitch one more than the dot.
  const std::vector<RECT> small = SizeGripDots(client, 48);
  EXPECT_EQ(Row(small[0]), (std::vector<LONG>{298, 198, 299, 199}));
  EXPECT_EQ(Row(small[1]), (std::vector<LONG>{296, 198, 297, 199}));
}

}  // namespace
}  // namespace Veltkit

/*
 * Draws text items, header items and drop-down faces on a small Canvas and checks the resulting
 * pixels. A test fills a style struct with just the parts it is about and leaves the others at
 * their defaults. Expected positions follow from the insets, sizes and widths in the style, while
 * text is checked by pixel counts because letter shapes depend on the font. Where a part must be
 * absent, the count of its color has to be exactly zero.
 */
#include <gtest/gtest.h>

#include <windows.h>
// after windows.h
#include <commctrl.h>

#include "controls/drawing/item_painters.h"
#include "tests/controls/support/canvas.h"
#include "tests/controls/support/colors.h"

namespace Veltkit {
namespace {

using veltkit_testing::Canvas;
using veltkit_testing::ExpectPixels;
using veltkit_testing::Hex;

// The color of untouched canvas pixels, so a full count of it means that nothing was drawn.
const COLORREF kWhite = Hex(0xFFFFFF);
const COLORREF kText = Hex(0x000080);

TEST(TextItem, FillTextAndFocus) {
  Canvas canvas(120, 30);
  TextItemStyle style;
  style.fill = Hex(0xEEEEEE);
  style.text = L"WWWW";
  style.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  style.text_color = kText;
  style.text_rect = {10, 0, 110, 30};
  style.text_format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  DrawTextItem(canvas.dc(), canvas.rect(), style);
  // Smoothed letter edges can have blended colors, so only a modest number of pixels in the exact
  // text color is required.
  EXPECT_GT(canvas.Count({10, 0, 110, 30}, kText), 10);
  EXPECT_EQ(canvas.Count({0, 0, 10, 30}, kText), 0);
  // x = 115 is right of the text rectangle but still inside the item, so the fill must reach it.
  EXPECT_EQ(canvas.Pixel(115, 15), Hex(0xEEEEEE));
  // The DC's own colours and modes are put back.
  EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);
  EXPECT_NE(GetTextColor(canvas.dc()), kText);
}

TEST(TextItem, MinusOneParts) {
  Canvas canvas(120, 30);
  TextItemStyle style;
  style.text = L"WWWW";
  // Without a text color the string is not drawn, and as no fill is set either, all 3600 pixels
  // stay white.
  style.text_color = kNoColor;
  style.text_rect = {10, 0, 110, 30};
  DrawTextItem(canvas.dc(), canvas.rect(), style);
  EXPECT_EQ(canvas.CountAll(kWhite), 120 * 30);
  style.text_color = kText;
  // The opposite case: the color is usable but there is no string, and a null pointer has to be
  // accepted.
  style.text = nullptr;
  DrawTextItem(canvas.dc(), canvas.rect(), style);
  EXPECT_EQ(canvas.CountAll(kWhite), 120 * 30);
}

TEST(HeaderItem, LinesAndDivider) {
  Canvas canvas(100, 30);
  HeaderItemStyle style;
  style.background = Hex(0xF9F9F9);
  style.top_line_color = Hex(0xFF0000);
  style.bottom_line_color = Hex(0x00FF00);
  style.line_thickness = 2;
  style.divider_color = Hex(0x0000FF);
  style.divider_width = 3;
  DrawHeaderItem(canvas.dc(), canvas.rect(), style);
  EXPECT_EQ(canvas.Count({0, 0, 97, 2}, Hex(0xFF0000)), 97 * 2);
  EXPECT_EQ(canvas.Count({0, 28, 97, 30}, Hex(0x00FF00)), 97 * 2);
  // The divider owns the columns 97 to 99 over the full height, so the top and bottom lines show
  // only in the 97 columns before it.
  EXPECT_EQ(canvas.Count({97, 0, 100, 30}, Hex(0x0000FF)), 3 * 30);
  EXPECT_EQ(canvas.Pixel(50, 15), Hex(0xF9F9F9));
}

TEST(HeaderItem, SortGlyphShortensTheText) {
  Canvas canvas(100, 30);
  HeaderItemStyle style;
  // Twenty wide letters do not fit the item, so the text would run into the glyph's space if its
  // rectangle were not shortened.
  style.text = L"WWWWWWWWWWWWWWWWWWWW";
  style.format = HDF_RIGHT | HDF_SORTDOWN | HDF_STRING;
  style.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  style.text_color = kText;
  // Puts the right edge of the text rectangle at 100 - 10 = 90. The glyph's 18 pixels come off
  // that, which leaves 72 for the text.
  style.right_inset = 10;
  style.text_flags = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  style.sort_glyph_kind = 1;
  style.sort_glyph_size = 18;
  style.sort_glyph_color = Hex(0xFF0000);
  DrawHeaderItem(canvas.dc(), canvas.rect(), style);
  // The text ends 18 px before the text rectangle's right edge (90).
  EXPECT_GT(canvas.Count({0, 0, 72, 30}, kText), 10);
  EXPECT_EQ(canvas.Count({72, 0, 100, 30}, kText), 0);
  // A small downward triangle of half-width 3 around x = 81.
  EXPECT_EQ(canvas.Pixel(81, 15), Hex(0xFF0000));
  // The glyph's strip runs from 72 to 90 with its middle at 81. The half-width is 18 / 5 = 3 in
  // whole numbers, so the triangle spans 78 to 84 and both sides beyond it must be free of red.
  EXPECT_EQ(canvas.Count({0, 0, 77, 30}, Hex(0xFF0000)), 0);
  EXPECT_EQ(canvas.Count({86, 0, 100, 30}, Hex(0xFF0000)), 0);
}

TEST(HeaderItem, OutlinedGlyphPointsUp) {
  Canvas canvas(100, 40);
  HeaderItemStyle style;
  // An empty string is enough to get the glyph drawn, whereas leaving the text unset, as in
  // NoTextNoGlyph, gives none.
  style.text = L"";
  style.format = HDF_SORTUP;
  style.text_color = kNoColor;
  style.sort_glyph_kind = 0;
  // For this kind the size is half the width. The base runs from 100 - 16 = 84 to 100, and the
  // height of 8 is centred on the item's middle, y = 20, giving 16 to 24.
  style.sort_glyph_size = 8;
  style.sort_glyph_pen_width = 1;
  style.sort_glyph_color = Hex(0x00FF00);
  style.right_inset = 0;
  DrawHeaderItem(canvas.dc(), canvas.rect(), style);
  // Corners (84, 24) and (100, 24), apex (92, 16): wide at the bottom.
  ExpectPixels(canvas, {
      {92, 22, Hex(0x00FF00)},
      {92, 14, kWhite},
      {92, 26, kWhite},
  });
}

TEST(HeaderItem, NoTextNoGlyph) {
  Canvas canvas(100, 30);
  HeaderItemStyle style;
  // The sort flag, kind, size and color would all allow a glyph, so the unset text is what
  // suppresses it.
  style.format = HDF_SORTDOWN;
  style.sort_glyph_kind = 1;
  style.sort_glyph_size = 18;
  style.sort_glyph_color = Hex(0xFF0000);
  DrawHeaderItem(canvas.dc(), canvas.rect(), style);
  EXPECT_EQ(canvas.CountAll(Hex(0xFF0000)), 0);
}

TEST(HeaderItem, AlignmentFromTheFormat) {
  // DT_LEFT is zero, so left alignment adds no bit and the result is just the flags passed in. The
  // casts avoid comparing signed with unsigned values.
  EXPECT_EQ(HeaderTextFormat(HDF_LEFT, DT_SINGLELINE), static_cast<UINT>(DT_LEFT | DT_SINGLELINE));
  EXPECT_EQ(HeaderTextFormat(HDF_RIGHT, 0), static_cast<UINT>(DT_RIGHT));
  // The sort flag shares the format word with the alignment but must not affect the result.
  EXPECT_EQ(HeaderTextFormat(HDF_CENTER | HDF_SORTUP, 0), static_cast<UINT>(DT_CENTER));
  // Right-to-left reading adds its own flag and does not swap the alignment.
  EXPECT_EQ(HeaderTextFormat(HDF_RIGHT | HDF_RTLREADING, DT_VCENTER),
            static_cast<UINT>(DT_RIGHT | DT_VCENTER | DT_RTLREADING));
}

TEST(DropDownFace, BackgroundSurfaceArrowAndFocus) {
  Canvas canvas(120, 40);
  DropDownFaceStyle style;
  style.background = Hex(0xF3F3F3);
  style.surface.fill = Hex(0xFFFFFF);
  style.surface.border = Hex(0x808080);
  style.surface.border_width = 1;
  style.arrow_kind = 1;
  style.arrow_center_x = 100;
  style.arrow_center_y = 20;
  // The triangle reaches 6 to each side of the centre, 6 / 2 = 3 above it and 6 below it.
  style.arrow_half_size = 6;
  style.arrow_color = Hex(0x202020);
  style.focus_rect = {4, 4, 80, 36};
  DrawDropDownFace(canvas.dc(), canvas.rect(), style);
  ExpectPixels(canvas, {
      {0, 20, Hex(0x808080)},
      {119, 20, Hex(0x808080)},
      {100, 20, Hex(0x202020)},  // inside (94,17) (106,17) (100,26)
      {100, 12, Hex(0xFFFFFF)},
  });
  // The dotted focus rectangle's left edge.
  EXPECT_LT(canvas.Count({4, 4, 5, 36}, Hex(0xFFFFFF)), 32);
  // The column just outside is white in all 32 rows, which places the dotted edge at x = 4
  // exactly.
  EXPECT_EQ(canvas.Count({3, 4, 4, 36}, Hex(0xFFFFFF)), 32);
  // The focus rectangle is an outline, so its interior keeps the surface's fill.
  EXPECT_EQ(canvas.Pixel(40, 20), Hex(0xFFFFFF));
}

TEST(DropDownFace, StrokedChevron) {
  Canvas canvas(120, 40);
  DropDownFaceStyle style;
  style.arrow_kind = 0;
  style.arrow_center_x = 60;
  style.arrow_center_y = 20;
  // A half-size of 8 around (60, 20) spans a 16-pixel square, in which the chevron's apex sits 4
  // below the centre.
  style.arrow_half_size = 8;
  style.arrow_stroke_width = 3;
  style.arrow_color = Hex(0x0000FF);
  DrawDropDownFace(canvas.dc(), canvas.rect(), style);
  // Square (52, 12)-(68, 28): chevron (52, 16) (60, 24) (68, 16).
  ExpectPixels(canvas, {
      {60, 23, Hex(0x0000FF)},
      {56, 20, Hex(0x0000FF)},
      {60, 16, Hex(0xFFFFFF)},
  });
  style.arrow_half_size = 0;
  // The first canvas already holds blue from the chevron, so the zero-size arrow needs a clean
  // one.
  Canvas none(120, 40);
  DrawDropDownFace(none.dc(), none.rect(), style);
  EXPECT_EQ(none.CountAll(Hex(0x0000FF)), 0);
}

}  // namespace
}  // namespace Veltkit

#include <gtest/gtest.h>

#include <vector>

#include "controls/drawing/check_glyph.h"
#include "controls/drawing/gdiplus_session.h"
#include "controls/drawing/shapes.h"
#include "tests/controls/support/canvas.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/gdi_paths.h"

namespace Veltkit {
namespace {

using veltkit_testing::Canvas;
using veltkit_testing::ExpectPixels;
using veltkit_testing::Hex;

const COLORREF kWhite = Hex(0xFFFFFF);
const COLORREF kRed = Hex(0xFF0000);
const COLORREF kGreen = Hex(0x00FF00);
const COLORREF kBlue = Hex(0x0000FF);

TEST(GdiplusSession, StartsOnce) {
  const GdiplusSessionState& first = GdiplusSession();
  EXPECT_TRUE(first.started);
  EXPECT_NE(first.token, 0u);
  // The same address shows that the second call returns the existing session instead of starting
  // another.
  EXPECT_EQ(&GdiplusSession(), &first);
  EXPECT_TRUE(IsGdiplusAvailable());
  // A COLORREF keeps red in its lowest byte while GDI+ keeps it above green and blue, so the
  // channels are reordered and a full alpha of 0xFF is added.
  EXPECT_EQ(ToOpaqueColor(Hex(0x123456)).GetValue(), 0xFF123456u);
}

class Shapes : public veltkit_testing::BothDrawingPaths {};

// Guards the rest of the suite: if the fixture failed to switch paths, both runs would quietly
// test the same one.
TEST_P(Shapes, PathInUse) { EXPECT_EQ(IsGdiplusAvailable(), gdiplus()); }

TEST_P(Shapes, NothingWithoutFillOrDrawableBorder) {
  Canvas canvas(60, 50);
  const RECT rect = {10, 10, 50, 40};
  // The braces start with fill, border color, border width and radius. A border needs both a color
  // and a width above zero, so this call and the next each lack one half.
  DrawRoundRectShape(canvas.dc(), rect, {kNoColor, kBlue, 0, 4, 1});
  DrawEllipseShape(canvas.dc(), rect, {kNoColor, kNoColor, 3, 0, 1});
  DrawRoundRectShape(canvas.dc(), {10, 10, 10, 40}, {kRed, kBlue, 2, 0, 1});  // empty
  EXPECT_EQ(canvas.CountAll(kWhite), 60 * 50);
}

TEST_P(Shapes, FillCoversTheRectangle) {
  Canvas canvas(60, 50);
  DrawRoundRectShape(canvas.dc(), {10, 10, 50, 40}, {kRed, kNoColor, 0, 0, 1});
  // These points stay a few pixels off the edges, because only the GDI path is held to exact edges
  // below.
  ExpectPixels(canvas, {
      {12, 12, kRed},
      {47, 37, kRed},
      {30, 25, kRed},
      {7, 25, kWhite},
      {53, 25, kWhite},
      {30, 43, kWhite},
  });
  if (!gdiplus()) {
    // The null pen's missing right and bottom edge is made up for.
    ExpectPixels(canvas, {
        {49, 39, kRed},
        {50, 25, kWhite},
        {25, 40, kWhite},
    });
  }
}

TEST_P(Shapes, BorderStaysInsideTheRectangle) {
  Canvas canvas(60, 50);
  DrawRoundRectShape(canvas.dc(), {10, 10, 50, 40}, {kGreen, kBlue, 6, 0, 1});
  // The border covers 10 to 15 on the left and 44 to 49 on the right. A pen centred on the edge
  // would cover 7 to 12 instead, which is why x = 7 and y = 7 are probed for white.
  ExpectPixels(canvas, {
      {13, 25, kBlue},  // middle of the left border
      {46, 25, kBlue},  // right
      {30, 13, kBlue},  // top
      {30, 36, kBlue},  // bottom
      {30, 25, kGreen},
      {7, 25, kWhite},
      {30, 7, kWhite},
  });
}

// A one-pixel outline lies on the shape's own edge pixels, all four sides
// (GDI+ offsets by half a pixel for it; where GDI+ ignored that mode, the
// right and bottom lines fell outside and were clipped away).
TEST_P(Shapes, OnePixelOutlineOnAllFourEdges) {
  Canvas canvas(60, 50);
  DrawRoundRectShape(canvas.dc(), {10, 10, 50, 40}, {kGreen, kBlue, 1, 4, 1});
  // The outermost pixels are 10 and 49 across and 10 and 39 down, and their neighbours inside must
  // already be the fill.
  ExpectPixels(canvas, {
      {10, 25, kBlue},
      {49, 25, kBlue},
      {30, 10, kBlue},
      {30, 39, kBlue},
      {11, 25, kGreen},
      {48, 25, kGreen},
      {30, 38, kGreen},
  });
}

TEST_P(Shapes, RoundedCornersAndEllipses) {
  Canvas canvas(100, 50);
  DrawRoundRectShape(canvas.dc(), {0, 0, 40, 40}, {kRed, kNoColor, 0, 12, 1});
  // The corner's centre is (12, 12). The middle of pixel (2, 2) is 9.5 away on both axes, about
  // 13.4 in all, which is beyond the radius of 12.
  ExpectPixels(canvas, {
      {2, 2, kWhite},  // cut off by the corner
      {20, 2, kRed},
      {2, 20, kRed},
      {20, 20, kRed},
  });

  DrawEllipseShape(canvas.dc(), {50, 0, 90, 40}, {kGreen, kNoColor, 0, 0, 1});
  // The centre is (70, 20) and the radius 20. (54, 4) is 16 away on both axes, about 22.6, so it
  // is outside, while (70, 3) is 17 away and inside.
  ExpectPixels(canvas, {
      {70, 20, kGreen},
      {54, 4, kWhite},
      {86, 36, kWhite},
      {70, 3, kGreen},
  });
}

TEST_P(Shapes, ShapesAreClippedToTheirRectangle) {
  Canvas canvas(60, 50);
  DrawRoundRectShape(canvas.dc(), {10, 10, 30, 30}, {kRed, kBlue, 4, 3, 1});
  // The four strips together cover everything outside the rectangle, so a single stray pixel fails
  // the test.
  EXPECT_EQ(canvas.Count({0, 0, 60, 10}, kWhite), 60 * 10);
  EXPECT_EQ(canvas.Count({30, 0, 60, 50}, kWhite), 30 * 50);
  EXPECT_EQ(canvas.Count({0, 30, 60, 50}, kWhite), 60 * 20);
  EXPECT_EQ(canvas.Count({0, 0, 10, 50}, kWhite), 10 * 50);
}

TEST_P(Shapes, FillRoundRect) {
  Canvas canvas(60, 50);
  FillRoundRect(canvas.dc(), {10, 10, 50, 40}, 8, kGreen, kBlue, 6);
  ExpectPixels(canvas, {
      {30, 25, kGreen},
      {30, 12, kBlue},
      {5, 5, kWhite},
  });
  // GDI centres its pen on the outline; GDI+ keeps it inside.
  if (gdiplus()) {
    // Kept inside, the pen leaves the rounded corner bare here. A pen centred on the outline may
    // cover this pixel, so only the GDI+ path is asked.
    EXPECT_EQ(canvas.Pixel(11, 11), kWhite);
  }
  FillRoundRect(canvas.dc(), {10, 10, 10, 40}, 8, kRed, kRed, 2);  // empty: nothing
  EXPECT_EQ(canvas.Count(canvas.rect(), kRed), 0);
}

// The framed field strokes its whole client rectangle: each side's stroke
// lies on the rectangle's outermost pixels, the right and bottom ones too,
// whatever the width (GDI, centring its pen, is asked only for width 1).
TEST_P(Shapes, FillRoundRectStrokesEverySideInsideTheRectangle) {
  for (const int width : {1, 2, 3}) {
    if (width > 1 && !gdiplus()) continue;
    SCOPED_TRACE(width);
    Canvas canvas(60, 50);
    FillRoundRect(canvas.dc(), {10, 10, 50, 40}, 4, kGreen, kBlue, width);
    ExpectPixels(canvas, {
        {10, 25, kBlue},  {49, 25, kBlue},  {30, 10, kBlue},  {30, 39, kBlue},
        {9, 25, kWhite},  {50, 25, kWhite}, {30, 9, kWhite},  {30, 40, kWhite},
        {30, 25, kGreen},
    });
  }
}

TEST_P(Shapes, GridStrokes) {
  Canvas canvas(32, 32);
  const RECT rect = canvas.rect();
  // On a 32-pixel canvas a grid cell is 2 pixels, so this line runs at y = 16 from edge to edge
  // and is 4 pixels thick.
  DrawGridLine(canvas.dc(), rect, {0, 8}, {16, 8}, kRed, 4);
  ExpectPixels(canvas, {
      {16, 16, kRed},
      {16, 15, kRed},
      {16, 8, kWhite},
      {16, 24, kWhite},
  });

  Canvas chevron(32, 32);
  // The points map to (8, 8), (16, 24) and (24, 8), so (12, 16) is the middle of the left arm and
  // (16, 10) lies in the open space between the arms.
  DrawGridPolyline(chevron.dc(), rect, {4, 4}, {8, 12}, {12, 4}, kBlue, 4);
  ExpectPixels(chevron, {
      {16, 23, kBlue},  // near the apex (16, 24)
      {12, 16, kBlue},  // on the left arm
      {16, 10, kWhite},
  });

  Canvas none(32, 32);
  DrawGridLine(none.dc(), rect, {0, 8}, {16, 8}, kNoColor, 4);
  DrawGridLine(none.dc(), {0, 0, 0, 32}, {0, 8}, {16, 8}, kRed, 4);
  EXPECT_EQ(none.CountAll(kWhite), 32 * 32);
}

TEST_P(Shapes, SquareSurfaceDrawsNestedFrames) {
  Canvas canvas(60, 50);
  SurfaceStyle style;
  style.fill = kGreen;
  style.border = kBlue;
  style.border_width = 3;
  DrawSurface(canvas.dc(), {10, 10, 50, 40}, style);
  // A width of 3 takes exactly the columns 10 to 12 and 47 to 49, and the fill starts right after
  // them, on either path.
  for (int x : {10, 11, 12, 47, 48, 49}) EXPECT_EQ(canvas.Pixel(x, 25), kBlue) << x;
  for (int y : {10, 11, 12, 37, 38, 39}) EXPECT_EQ(canvas.Pixel(30, y), kBlue) << y;
  ExpectPixels(canvas, {
      {13, 25, kGreen},
      {46, 25, kGreen},
      {9, 25, kWhite},
      {50, 25, kWhite},
  });
}

TEST_P(Shapes, FramesStopWhenTheRectangleIsUsedUp) {
  Canvas canvas(20, 20);
  SurfaceStyle style;
  style.border = kBlue;
  // The 6 by 6 rectangle has room for three frames of 20, 12 and 4 pixels, 36 in all. The
  // remaining width must not produce inside-out frames beyond it.
  style.border_width = 50;
  DrawSurface(canvas.dc(), {5, 5, 11, 11}, style);
  EXPECT_EQ(canvas.Count({5, 5, 11, 11}, kBlue), 36);
  EXPECT_EQ(canvas.CountAll(kBlue), 36);
}

TEST(SurfaceBorder, StateChoosesTheBorder) {
  struct Case {
    bool hot;
    bool focused;
    COLORREF hot_border;
    COLORREF focused_border;
    COLORREF expected;
  };
  const COLORREF normal = Hex(0x010101);
  const COLORREF hot = Hex(0x020202);
  const COLORREF focus = Hex(0x030303);
  // Focus wins over hot. A state whose border is kNoColor is passed over, so focused and hot falls
  // back to the hot border, and focused alone to the normal one.
  const Case cases[] = {
      {false, false, hot, focus, normal},  {true, false, hot, focus, hot},
      {false, true, hot, focus, focus},    {true, true, hot, focus, focus},
      {true, true, hot, kNoColor, hot},    {false, true, hot, kNoColor, normal},
      {true, false, kNoColor, focus, normal},
  };
  for (const Case& c : cases) {
    SurfaceStyle style;
    style.border = normal;
    style.hot_border = c.hot_border;
    style.focused_border = c.focused_border;
    style.hot = c.hot;
    style.focused = c.focused;
    EXPECT_EQ(SurfaceBorderColor(style), c.expected) << c.hot << c.focused;
  }
}

TEST_P(Shapes, RoundedSurfaceUsesTheShape) {
  Canvas canvas(60, 50);
  SurfaceStyle style;
  style.fill = kGreen;
  style.border = kBlue;
  style.focused_border = kRed;
  style.focused = true;
  style.border_width = 6;
  style.radius = 10;
  DrawSurface(canvas.dc(), {10, 10, 50, 40}, style);
  // The focused border replaces the blue one, and the white corner shows that a radius leads to
  // the rounded shape instead of square frames.
  ExpectPixels(canvas, {
      {30, 25, kGreen},
      {30, 13, kRed},
      {10, 10, kWhite},
  });
}

TEST_P(Shapes, CheckAndRadioGlyphsByState) {
  // Check boxes: a tick, a dash, nothing; radio buttons: a dot, and no
  // indeterminate look at all.
  struct Case {
    const char* name;
    int kind;  // 0 check box, 1 radio
    int state;
    std::vector<veltkit_testing::Probe> probes;
    // Probes could miss a stray mark, so the clear check box is checked over its whole interior of
    // 26 * 26 pixels.
    RECT all_fill;       // when not empty: every pixel of it is the fill
    bool glyph_anywhere;
  };
  // The glyph area is 32 pixels wide, so grid coordinates double: the tick runs (6, 16), (14, 24),
  // (26, 8). The red probes (10, 20) and (20, 16) are the middles of its two strokes.
  const std::vector<Case> cases = {
      {"checked",
       0,
       1,
       {{10, 20, kRed}, {20, 16, kRed}, {16, 10, kGreen}, {8, 8, kGreen}},  // on (3, 8)-(7, 12) and (7, 12)-(13, 4)
       {},
       true},
      {"indeterminate check box", 0, 2, {{16, 16, kRed}, {12, 16, kRed}, {10, 20, kGreen}, {4, 16, kGreen}}, {},
       true},  // (4, 8)-(12, 8)
      {"clear check box", 0, 0, {}, {3, 3, 29, 29}, false},
      {"selected radio", 1, 1, {{16, 16, kRed}, {16, 7, kGreen}, {2, 2, kWhite}}, {}, true},
      {"indeterminate radio", 1, 2, {{16, 16, kGreen}}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckGlyphStyle style;
    style.kind = c.kind;
    style.state = c.state;
    style.fill = kGreen;
    style.border = kBlue;
    style.glyph = kRed;
    // The kinds use different fields: a check box has a stroke width for its mark, a radio button
    // an inset for its dot. An inset of 10 leaves a dot from 10 to 22, so (16, 7) is still fill.
    if (c.kind == 0) {
      style.border_width = 1;
      style.radius = 2;
      style.mark_width = 4;
    } else {
      style.border_width = 2;
      style.dot_inset = 10;
    }
    Canvas canvas(32, 32);
    DrawCheckGlyph(canvas.dc(), {0, 0, 32, 32}, style);
    for (const veltkit_testing::Probe& probe : c.probes) {
      EXPECT_EQ(canvas.Pixel(probe.x, probe.y), probe.color) << "at (" << probe.x << ", " << probe.y << ")";
    }
    if (!IsRectEmpty(&c.all_fill)) {
      EXPECT_EQ(canvas.Count(c.all_fill, kGreen), (c.all_fill.right - c.all_fill.left) * (c.all_fill.bottom - c.all_fill.top));
    }
    // Counts over the whole canvas, which is new for each case, so a glyph drawn in the wrong
    // place is noticed too.
    EXPECT_EQ(canvas.CountAll(kRed) > 0, c.glyph_anywhere);
  }
}

// Runs each TEST_P of the suite with false and true; without this line none of them would run.
INSTANTIATE_TEST_SUITE_P(Paths, Shapes, ::testing::Bool(), veltkit_testing::PathName);

}  // namespace
}  // namespace Veltkit

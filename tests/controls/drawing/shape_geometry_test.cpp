/*
 * Checks the arithmetic behind the drawn shapes with plain numbers and no DC. It covers the arcs
 * of rounded rectangles, the 16-cell grid that strokes are given in, the box left once a border is
 * moved inside, and the triangles used as sort and drop-down arrows. Most tests are tables of
 * inputs and expected results, chosen to hit the clamping and rounding cases.
 */
#include <gtest/gtest.h>

#include "controls/drawing/shape_geometry.h"

namespace Veltkit {
namespace {

TEST(RoundedRectArcs, RadiusIsClampedToHalfTheShorterSide) {
  // The arguments are x, y, width, height and radius. Half the shorter side is 16 / 2 = 8, so the
  // requested 20 is cut to 8 and each arc has a diameter of 16.
  const RoundedRectOutline outline = RoundedRectArcs(0, 0, 30, 16, 20);
  EXPECT_FLOAT_EQ(outline.radius, 8);
  struct Arc {
    float x, y, d, start;
  };
  // The arcs go clockwise from the top left, each starting 90 degrees after the last. The
  // right-hand ones sit at 30 - 16 = 14, and y is 0 for all because the diameter uses up the full
  // height.
  const Arc expected[] = {{0, 0, 16, 180}, {14, 0, 16, 270}, {14, 0, 16, 0}, {0, 0, 16, 90}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(outline.arcs[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(outline.arcs[i].y, expected[i].y) << i;
    EXPECT_FLOAT_EQ(outline.arcs[i].diameter, expected[i].d) << i;
    EXPECT_FLOAT_EQ(outline.arcs[i].start_angle, expected[i].start) << i;
  }
}

TEST(RoundedRectArcs, PlainRectangleForNoRadius) {
  EXPECT_FLOAT_EQ(RoundedRectArcs(1, 2, 30, 16, 0).radius, 0);
  // A negative radius counts as none rather than turning the arcs inside out.
  EXPECT_FLOAT_EQ(RoundedRectArcs(1, 2, 30, 16, -4).radius, 0);
  const RoundedRectOutline small = RoundedRectArcs(10, 20, 40, 30, 4);
  EXPECT_FLOAT_EQ(small.radius, 4);
  // Index 2 is the bottom right corner: 10 + 40 - 8 = 42 across and 20 + 30 - 8 = 42 down.
  EXPECT_FLOAT_EQ(small.arcs[2].x, 42);
  EXPECT_FLOAT_EQ(small.arcs[2].y, 42);
}

TEST(GridMapping, SixteenCellsOverTheRectangle) {
  // The sides are 32 long, so a grid cell is 2 pixels. Grid point (3, 12) maps to 10 + 6 = 16 and
  // 20 + 24 = 44, and fractions of a cell are allowed.
  const RECT rect = {10, 20, 42, 52};
  struct Case {
    GridPoint grid;
    float x, y;
  };
  const Case cases[] = {{{0, 0}, 10, 20}, {{16, 16}, 42, 52}, {{8, 8}, 26, 36}, {{3, 12}, 16, 44}, {{0.5f, 1}, 11, 22}};
  for (const Case& c : cases) {
    const PointF2 p = MapGridPoint(rect, c.grid);
    EXPECT_FLOAT_EQ(p.x, c.x);
    EXPECT_FLOAT_EQ(p.y, c.y);
  }
  // A non-square rectangle stretches the grid.
  const PointF2 wide = MapGridPoint({0, 0, 64, 16}, {8, 8});
  // Each axis has its own scale: 64 / 16 = 4 pixels per cell across, 16 / 16 = 1 down.
  EXPECT_FLOAT_EQ(wide.x, 32);
  EXPECT_FLOAT_EQ(wide.y, 8);
  // Adds a half and cuts off the fraction: 2.5 becomes 3.0 and gives 3, while 2.49 becomes 2.99
  // and gives 2.
  EXPECT_EQ(TruncateHalfUp(2.5f), 3);
  EXPECT_EQ(TruncateHalfUp(2.49f), 2);
  // A stroke is at least one pixel wide, so zero is raised to 1.
  EXPECT_EQ(StrokeWidth(0), 1);
  EXPECT_EQ(StrokeWidth(1), 1);
  EXPECT_EQ(StrokeWidth(3), 3);
}

TEST(ShapeBox, InsideFrameBorderInsetsByHalfItsWidth) {
  struct Case {
    RECT rect;
    bool border;
    int width;
    bool inside;
    int radius;
    float x, y, w, h, r;
  };
  // In the first row the inset is 3 / 2 = 1.5, so the size shrinks by 3 each way and the radius by
  // 1.5. In the second the width of 40 is cut to 10, the inset is 5, the height becomes 0 and the
  // radius stops at 0 instead of going negative. Without a border, or with one not kept inside,
  // the rectangle is returned as it is.
  const Case cases[] = {
      {{0, 0, 20, 10}, true, 3, true, 4, 1.5f, 1.5f, 17, 7, 2.5f},
      {{0, 0, 20, 10}, true, 40, true, 4, 5, 5, 10, 0, 0},  // clamped to the shorter side
      {{5, 5, 25, 15}, false, 3, true, 4, 5, 5, 20, 10, 4},
      {{0, 0, 20, 10}, true, 3, false, 4, 0, 0, 20, 10, 4},
      {{0, 0, 20, 10}, true, 2, true, 0, 1, 1, 18, 8, 0},
  };
  for (const Case& c : cases) {
    const ShapeBox box = ComputeShapeBox(c.rect, c.border, c.width, c.inside, c.radius);
    EXPECT_FLOAT_EQ(box.x, c.x);
    EXPECT_FLOAT_EQ(box.y, c.y);
    EXPECT_FLOAT_EQ(box.width, c.w);
    EXPECT_FLOAT_EQ(box.height, c.h);
    EXPECT_FLOAT_EQ(box.radius, c.r);
  }
}

TEST(ShapeBox, GdiCornerEllipse) {
  // The result is twice the radius, capped at the shorter side: 40 is cut to 16 here, while a
  // radius of 4 gives 8 unchanged.
  EXPECT_EQ(CornerEllipse({0, 0, 30, 16}, 20), 16);
  EXPECT_EQ(CornerEllipse({0, 0, 30, 16}, 4), 8);
  EXPECT_EQ(CornerEllipse({0, 0, 10, 16}, 20), 10);
  EXPECT_EQ(CornerEllipse({0, 0, 30, 16}, 0), 0);
  EXPECT_EQ(CornerEllipse({0, 0, 30, 16}, -3), 0);
}

TEST(SortGlyph, TriangleAndTextShortening) {
  struct Case {
    // For kind 1 the size is the whole strip taken from the text: 90 - 18 = 72, with the triangle
    // centred at 81. For kind 0 it is half the glyph's width, and the same amount again is left as
    // a gap: 90 - 10 - 5 = 75.
    int kind;
    int size;
    bool up;
    POINT a, b, apex;
    int text_right;
  };
  // Item (0, 0, 100, 30): middle 15; the text rectangle ends at 90.
  const Case cases[] = {
      {1, 18, false, {78, 14}, {84, 14}, {81, 18}, 72},  // half-width 3, pointing down
      {1, 18, true, {78, 16}, {84, 16}, {81, 12}, 72},
      {1, 10, false, {83, 14}, {87, 14}, {85, 17}, 80},  // 10 / 5 = 2 is below 3: 2
      {1, 14, false, {81, 14}, {85, 14}, {83, 17}, 76},
      {0, 5, false, {80, 13}, {90, 13}, {85, 17}, 75},  // twice as wide as high
      {0, 5, true, {80, 17}, {90, 17}, {85, 13}, 75},
  };
  for (const Case& c : cases) {
    const SortGlyphGeometry glyph = ComputeSortGlyph({0, 0, 100, 30}, 90, c.kind, c.size, c.up);
    // Kind 1 with size 18 shows as 118. The up and down rows share a number, so the failing y
    // values tell them apart.
    SCOPED_TRACE(c.kind * 100 + c.size);
    EXPECT_EQ(glyph.triangle[0].x, c.a.x);
    EXPECT_EQ(glyph.triangle[0].y, c.a.y);
    EXPECT_EQ(glyph.triangle[1].x, c.b.x);
    EXPECT_EQ(glyph.triangle[1].y, c.b.y);
    EXPECT_EQ(glyph.triangle[2].x, c.apex.x);
    EXPECT_EQ(glyph.triangle[2].y, c.apex.y);
    EXPECT_EQ(glyph.text_right, c.text_right);
  }
}

TEST(DropDownArrow, TriangleAroundTheCentre) {
  // x is 50 - 6 and 50 + 6, the top is 20 - 6 / 2 = 17 and the apex is 20 + 6 = 26.
  const auto triangle = DropDownTriangle(50, 20, 6);
  EXPECT_EQ(triangle[0].x, 44);
  EXPECT_EQ(triangle[0].y, 17);
  EXPECT_EQ(triangle[1].x, 56);
  EXPECT_EQ(triangle[1].y, 17);
  EXPECT_EQ(triangle[2].x, 50);
  EXPECT_EQ(triangle[2].y, 26);
}

}  // namespace
}  // namespace Veltkit

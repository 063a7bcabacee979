/*
 * Tests the vector icons in three stages: the arithmetic that fits a 16-unit grid into a
 * rectangle, the table of shapes behind an icon id, and the pixels that DrawVectorIcon leaves. The
 * first two need no device context. The pixel tests paint in kInk on a canvas that starts out
 * white and then count exact matches of a colour in small rectangles. They are parameterised, so
 * the same expectations run once for each of the two drawing paths and have to hold for both.
 */
#include <gtest/gtest.h>

#include <map>

#include "controls/icons/icons.h"
#include "tests/controls/support/canvas.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/gdi_paths.h"

namespace Veltkit {
namespace {

using veltkit_testing::Canvas;
using veltkit_testing::ExpectPixels;
using veltkit_testing::Hex;
using Kind = VectorShape::Kind;

const COLORREF kWhite = Hex(0xFFFFFF);
const COLORREF kInk = Hex(0x1040C0);

// The unit is the shorter side divided by 16, and the longer side's surplus is split evenly. For
// {10, 5, 30, 21} the sides are 20 and 16, so the unit is 1, x0 is 10 + (20 - 16) / 2 = 12 and y0
// stays 5. The pen is a whole number of pixels and at least 1: unit 0.5 still gives 1, and unit
// 1.5 gives 1 where RoundHalfAway would give 2.
TEST(VectorIconFrame, CentredGridOfTheShorterSide) {
  struct Case {
    RECT rect;
    float unit, x0, y0;
    int pen;
  };
  const Case cases[] = {
      {{0, 0, 20, 16}, 1, 2, 0, 1},     {{10, 5, 30, 21}, 1, 12, 5, 1},  {{0, 0, 32, 32}, 2, 0, 0, 2},
      {{0, 0, 24, 24}, 1.5f, 0, 0, 1},  {{0, 0, 16, 40}, 1, 0, 12, 1},   {{0, 0, 48, 48}, 3, 0, 0, 3},
      {{0, 0, 8, 8}, 0.5f, 0, 0, 1},
  };
  for (const Case& c : cases) {
    const VectorIconFrame frame = ComputeVectorIconFrame(c.rect);
    EXPECT_FLOAT_EQ(frame.unit, c.unit);
    EXPECT_FLOAT_EQ(frame.x0, c.x0);
    EXPECT_FLOAT_EQ(frame.y0, c.y0);
    EXPECT_EQ(VectorIconGdiPenWidth(c.rect), c.pen);
  }
  const VectorIconFrame frame = ComputeVectorIconFrame({0, 0, 20, 16});
  // Map scales by the unit and then adds the origin: x = 2 + 3 * 1 = 5, y = 0 + 8 * 1 = 8.
  const PointF2 p = frame.Map(GridPoint{3, 8});
  EXPECT_FLOAT_EQ(p.x, 5);
  EXPECT_FLOAT_EQ(p.y, 8);
  // The radius is 0.85 of a unit but stops shrinking at 0.75, so unit 0.5 gives 0.75 and not
  // 0.425.
  EXPECT_FLOAT_EQ(VectorIconDotRadius(1), 0.85f);
  EXPECT_FLOAT_EQ(VectorIconDotRadius(0.5f), 0.75f);
  EXPECT_FLOAT_EQ(VectorIconDotRadius(2), 1.7f);
  EXPECT_EQ(RoundHalfAway(2.5f), 3);
  // The negative half tells this rounding from floor(x + 0.5), which would give -2.
  EXPECT_EQ(RoundHalfAway(-2.5f), -3);
  EXPECT_EQ(RoundHalfAway(2.49f), 2);
}

// Guards the table against entries that the drawing code could not use. A new icon is covered as
// soon as Count includes it.
TEST(VectorIconShapes, EveryIconIsWellFormed) {
  for (std::int32_t id = 0; id < VectorIcon::Count; ++id) {
    const auto& shapes = VectorIconShapes(id);
    EXPECT_FALSE(shapes.empty()) << id;
    for (const VectorShape& shape : shapes) {
      for (const GridPoint& point : shape.points) {
        // The limits also apply to Bézier control points, which may lie off the visible curve.
        // Half a unit of overshoot is allowed at the left and top, none at the right and bottom.
        EXPECT_GE(point.x, -0.5f) << id;
        EXPECT_LE(point.x, 16.0f) << id;
        EXPECT_GE(point.y, -0.5f) << id;
        EXPECT_LE(point.y, 16.0f) << id;
      }
      switch (shape.kind) {
        case Kind::Lines:
          EXPECT_GE(shape.points.size(), 2u) << id;
          EXPECT_LE(shape.points.size(), 16u) << id;  // GDI's Polyline takes 16
          break;
        case Kind::ClosedLines: EXPECT_GE(shape.points.size(), 3u) << id; break;
        case Kind::Beziers:
          // A Bézier chain is a start point followed by three points per segment, so n segments
          // take 3n + 1 points. The size check below excludes a lone start point, which would pass
          // the remainder test.
          EXPECT_EQ(shape.points.size() % 3, 1u) << id;
          EXPECT_GE(shape.points.size(), 4u) << id;
          break;
        case Kind::Dot: EXPECT_EQ(shape.points.size(), 1u) << id; break;
        // Kinds described by a box instead of points, such as Rectangle, RoundedRect and Ellipse.
        // A kind added without its own case is checked as a box too.
        default:
          EXPECT_GT(shape.width, 0) << id;
          EXPECT_GT(shape.height, 0) << id;
          EXPECT_LE(shape.x + shape.width, 16.0f) << id;
          EXPECT_LE(shape.y + shape.height, 16.0f) << id;
          break;
      }
    }
  }
  // An id outside the table yields an empty list, not an out-of-range read. Ids below Count must
  // have shapes, so an icon that took id 36 would require a higher number here and in the pixel
  // test below.
  EXPECT_TRUE(VectorIconShapes(36).empty());
  EXPECT_TRUE(VectorIconShapes(-1).empty());
}

// A kind that the icon doesn't use gets no key at all. Comparing whole maps therefore also fails
// on a shape of an unexpected kind.
std::map<Kind, int> KindCounts(std::int32_t id) {
  std::map<Kind, int> counts;
  for (const VectorShape& shape : VectorIconShapes(id)) ++counts[shape.kind];
  return counts;
}

// Pins how many shapes of a kind an icon has, but neither their order nor their coordinates.
TEST(VectorIconShapes, Composition) {
  struct Case {
    std::int32_t id;
    std::map<Kind, int> counts;
  };
  const Case cases[] = {
      {VectorIcon::ChevronLeft, {{Kind::Lines, 1}}},
      {VectorIcon::Tiles, {{Kind::Rectangle, 4}}},
      {VectorIcon::Sliders, {{Kind::Lines, 6}}},
      {VectorIcon::SidePaneStroke, {{Kind::Rectangle, 1}, {Kind::Lines, 2}}},
      {VectorIcon::HardDrive, {{Kind::Beziers, 1}, {Kind::Lines, 2}}},
      {VectorIcon::Info, {{Kind::Ellipse, 1}, {Kind::Lines, 1}, {Kind::Dot, 1}}},
      {VectorIcon::Help, {{Kind::Ellipse, 1}, {Kind::Beziers, 2}, {Kind::Dot, 1}}},
      {VectorIcon::Settings, {{Kind::Ellipse, 2}, {Kind::Lines, 8}}},
      {VectorIcon::FolderAdd, {{Kind::ClosedLines, 1}, {Kind::Lines, 2}}},
      {VectorIcon::DocumentAdd, {{Kind::ClosedLines, 1}, {Kind::Lines, 3}}},
      {VectorIcon::Lock, {{Kind::RoundedRect, 1}, {Kind::Lines, 3}, {Kind::Beziers, 1}}},
      {VectorIcon::Keyboard, {{Kind::RoundedRect, 1}, {Kind::Dot, 8}, {Kind::Lines, 1}}},
      {VectorIcon::Palette, {{Kind::Beziers, 1}, {Kind::Dot, 4}}},
      {VectorIcon::EyeHidden, {{Kind::Beziers, 2}, {Kind::Ellipse, 1}, {Kind::Lines, 1}}},
      {VectorIcon::Warning, {{Kind::ClosedLines, 1}, {Kind::Lines, 1}, {Kind::Dot, 1}}},
      {VectorIcon::Success, {{Kind::Ellipse, 1}, {Kind::Lines, 1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(KindCounts(c.id), c.counts) << c.id;
}

TEST(VectorIconShapes, SharedOutlines) {
  // The circle most status icons sit in.
  for (std::int32_t id : {VectorIcon::Info, VectorIcon::Help, VectorIcon::Clock, VectorIcon::Error,
                          VectorIcon::Success}) {
    // The circle has to be the icon's first shape. This is a reference into the returned list,
    // which must therefore outlive the statement.
    const VectorShape& circle = VectorIconShapes(id)[0];
    EXPECT_EQ(circle.kind, Kind::Ellipse) << id;
    EXPECT_FLOAT_EQ(circle.x, 1.5f);
    EXPECT_FLOAT_EQ(circle.width, 13);
  }
  // The hard drive's rounded box: four sides and four corners in one figure,
  // from (1, 3) to (15, 14).
  const VectorShape& box = VectorIconShapes(VectorIcon::HardDrive)[0];
  // Eight segments make 1 + 8 * 3 = 25 points. The assertion also keeps front() and back() below
  // from being called on an empty list.
  ASSERT_EQ(box.points.size(), 25u);
  // Each limit starts at the opposite end of the grid so that the points pull it outwards. A
  // Bézier curve stays within the hull of its control points, so the outline can't pass these
  // limits either.
  float left = 16, top = 16, right = 0, bottom = 0;
  for (const GridPoint& p : box.points) {
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x);
    bottom = std::max(bottom, p.y);
  }
  EXPECT_FLOAT_EQ(left, 1);
  EXPECT_FLOAT_EQ(top, 3);
  EXPECT_FLOAT_EQ(right, 15);
  EXPECT_FLOAT_EQ(bottom, 14);
  // A Bézier chain does not close itself, so the last point has to repeat the first.
  EXPECT_FLOAT_EQ(box.points.front().x, box.points.back().x);
  EXPECT_FLOAT_EQ(box.points.front().y, box.points.back().y);
  // The Book is one polyline of twelve points.
  ASSERT_EQ(VectorIconShapes(VectorIcon::Book).size(), 1u);
  EXPECT_EQ(VectorIconShapes(VectorIcon::Book)[0].points.size(), 12u);
}

class VectorIconPixels : public veltkit_testing::BothDrawingPaths {};

TEST_P(VectorIconPixels, MinusIsCentredInAWideRectangle) {
  Canvas canvas(40, 32);
  const RECT rect = canvas.rect();
  DrawVectorIcon(canvas.dc(), &rect, VectorIcon::Minus, kInk);
  // Unit 2, origin x 4: the line runs from x 10 to 30 at y 16.
  EXPECT_GT(canvas.Count({28, 13, 29, 19}, kInk), 0);
  EXPECT_GT(canvas.Count({12, 13, 13, 19}, kInk), 0);
  EXPECT_EQ(canvas.Count({0, 0, 8, 32}, kInk), 0);
  EXPECT_EQ(canvas.Count({32, 0, 40, 32}, kInk), 0);
  EXPECT_EQ(canvas.Count({0, 0, 40, 12}, kInk), 0);
}

TEST_P(VectorIconPixels, OutlinesAreNotFilled) {
  Canvas canvas(32, 32);
  const RECT rect = canvas.rect();
  DrawVectorIcon(canvas.dc(), &rect, VectorIcon::Stop, kInk);  // box (6, 6)-(26, 26), pen 2
  // The strips straddle the box's left and right edges, at x 6 and 26. White at (16, 16) then
  // shows that the interior was left alone.
  EXPECT_GT(canvas.Count({5, 14, 8, 18}, kInk), 0);
  EXPECT_GT(canvas.Count({24, 14, 27, 18}, kInk), 0);
  ExpectPixels(canvas, {
      {16, 16, kWhite},
      {2, 2, kWhite},
  });
}

TEST_P(VectorIconPixels, DotsAreFilled) {
  Canvas canvas(48, 48);
  const RECT rect = canvas.rect();
  DrawVectorIcon(canvas.dc(), &rect, VectorIcon::Info, kInk);  // unit 3
  // Grid positions times 3: the dot's centre falls at (24, 14.25), the stem runs from y 21 to
  // 34.5, and the circle's left edge is at x 4.5. (24, 39) lies between the stem's end and the
  // circle's bottom at 43.5, and (14, 24) between the circle and the stem, so both stay white.
  ExpectPixels(canvas, {
      {24, 14, kInk},  // the dot at (8, 4.75)
      {24, 28, kInk},  // the stem (8, 7)-(8, 11.5)
      {4, 24, kInk},   // circle c's left side
      {24, 39, kWhite},
      {14, 24, kWhite},
  });
}

TEST_P(VectorIconPixels, NothingOutsideTheTableOrTheRectangle) {
  Canvas canvas(32, 32);
  const RECT rect = canvas.rect();
  DrawVectorIcon(canvas.dc(), &rect, 36, kInk);
  DrawVectorIcon(canvas.dc(), &rect, -1, kInk);
  // Left equals right, so the width is zero although the height is 15. The three calls share a
  // canvas, and one count covers them all.
  const RECT empty = {5, 5, 5, 20};
  DrawVectorIcon(canvas.dc(), &empty, VectorIcon::Stop, kInk);
  EXPECT_EQ(canvas.CountAll(kInk), 0);

  // Clipped to its rectangle, even where a Bézier's control points reach out.
  Canvas clipped(40, 40);
  const RECT inner = {10, 10, 26, 26};
  DrawVectorIcon(clipped.dc(), &inner, VectorIcon::Refresh, kInk);
  EXPECT_GT(clipped.Count(inner, kInk), 0);
  // Equal counts mean that no ink fell in the margin around inner, which is at least 10 pixels
  // wide.
  EXPECT_EQ(clipped.CountAll(kInk), clipped.Count(inner, kInk));
}

TEST_P(VectorIconPixels, EveryIconDrawsSomething) {
  for (std::int32_t id = 0; id < VectorIcon::Count; ++id) {
    // A fresh canvas for each id, so that neither ink nor a selected object carries over from the
    // icon before.
    Canvas canvas(32, 32);
    const RECT rect = canvas.rect();
    DrawVectorIcon(canvas.dc(), &rect, id, kInk);
    EXPECT_GT(canvas.CountAll(kInk), 20) << id;
    // The DC is left as it was.
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), GetStockObject(BLACK_PEN)) << id;
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH)) << id;
  }
}

// Bool() supplies false and true, one for each drawing path, and PathName turns the value into the
// test's suffix.
INSTANTIATE_TEST_SUITE_P(Paths, VectorIconPixels, ::testing::Bool(), veltkit_testing::PathName);

}  // namespace
}  // namespace Veltkit

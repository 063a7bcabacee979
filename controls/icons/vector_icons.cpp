/*
 * Holds the built-in icons as lists of primitives on a 16 by 16 grid, and the arithmetic that
 * carries the grid into pixels. Small helpers at the top build single shapes, a few functions
 * compose outlines and reusable bases, and BuildIcons fills a table indexed by icon id.
 * VectorIconShapes builds that table on first use and hands out references into it. A painter
 * combines the shapes with the frame from ComputeVectorIconFrame, so the same data serves small
 * and large rectangles.
 */
#include "controls/icons/vector_icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Veltkit {
namespace {

using Kind = VectorShape::Kind;

VectorShape Lines(std::vector<GridPoint> points) { return {Kind::Lines, std::move(points)}; }
VectorShape Line(float x1, float y1, float x2, float y2) { return Lines({{x1, y1}, {x2, y2}}); }
VectorShape Closed(std::vector<GridPoint> points) { return {Kind::ClosedLines, std::move(points)}; }
VectorShape Beziers(std::vector<GridPoint> points) { return {Kind::Beziers, std::move(points)}; }
VectorShape Box(Kind kind, float x, float y, float width, float height, float radius = 0) {
  return {kind, {}, x, y, width, height, radius};
}
VectorShape Rect(float x, float y, float width, float height) { return Box(Kind::Rectangle, x, y, width, height); }
VectorShape Ellipse(float x, float y, float width, float height) { return Box(Kind::Ellipse, x, y, width, height); }
VectorShape Rounded(float x, float y, float width, float height, float radius) {
  return Box(Kind::RoundedRect, x, y, width, height, radius);
}
VectorShape Dot(float x, float y) { return {Kind::Dot, {{x, y}}}; }
// The circle most status icons sit in.
VectorShape CircleC() { return Ellipse(1.5f, 1.5f, 13, 13); }

// A straight side as a Bézier segment (control points on the ends), so that
// an outline of sides and curves is one PolyBezier figure.
void AppendStraight(std::vector<GridPoint>* chain, GridPoint to) {
  // Copied rather than referenced, because the insertion may reallocate the chain. The chain must
  // already hold a start point.
  const GridPoint from = chain->back();
  chain->insert(chain->end(), {from, to, to});
}
void AppendCurve(std::vector<GridPoint>* chain, GridPoint c1, GridPoint c2, GridPoint to) {
  chain->insert(chain->end(), {c1, c2, to});
}

// Eight segments, four sides and four corners, make 25 points, and the last repeats the first,
// because a Bézier chain is not closed automatically.
VectorShape HardDriveBox() {
  // From (1, 3) to (15, 14) with one-unit corners, both control points of a
  // corner at the box's corner.
  std::vector<GridPoint> chain = {{2, 3}};
  AppendStraight(&chain, {14, 3});
  AppendCurve(&chain, {15, 3}, {15, 3}, {15, 4});
  AppendStraight(&chain, {15, 13});
  AppendCurve(&chain, {15, 14}, {15, 14}, {14, 14});
  AppendStraight(&chain, {2, 14});
  AppendCurve(&chain, {1, 14}, {1, 14}, {1, 13});
  AppendStraight(&chain, {1, 4});
  AppendCurve(&chain, {1, 3}, {1, 3}, {2, 3});
  return Beziers(std::move(chain));
}

// Follows a circle of radius 6.5 about (8, 8) anticlockwise from the top, with a notch at the
// lower right. The quarter arcs use the usual factor of 0.5523: 6.5 times that is 3.59, hence the
// control values 4.41 and 11.59.
VectorShape PaletteOutline() {
  std::vector<GridPoint> chain = {{8, 1.5f}};
  AppendCurve(&chain, {4.41f, 1.5f}, {1.5f, 4.41f}, {1.5f, 8});
  AppendCurve(&chain, {1.5f, 11.59f}, {4.41f, 14.5f}, {8, 14.5f});
  AppendCurve(&chain, {9.25f, 14.5f}, {9.75f, 13.5f}, {9.25f, 12.5f});
  AppendCurve(&chain, {8.75f, 11.5f}, {9.5f, 10.5f}, {10.75f, 10.5f});
  AppendStraight(&chain, {12.25f, 10.5f});
  AppendCurve(&chain, {13.6f, 10.5f}, {14.5f, 9.5f}, {14.5f, 8});
  AppendCurve(&chain, {14.5f, 4.41f}, {11.59f, 1.5f}, {8, 1.5f});
  return Beziers(std::move(chain));
}

std::vector<VectorShape> FolderShapes() {
  return {Closed({{1.5f, 3}, {6, 3}, {7.5f, 4.5f}, {14.5f, 4.5f}, {14.5f, 13}, {1.5f, 13}})};
}

std::vector<VectorShape> DocumentShapes() {
  return {Closed({{3.5f, 1.5f}, {9.5f, 1.5f}, {12.5f, 4.5f}, {12.5f, 14.5f}, {3.5f, 14.5f}}),
          Lines({{9.5f, 1.5f}, {9.5f, 4.5f}, {12.5f, 4.5f}})};
}

std::vector<VectorShape> SidePaneShapes() { return {Rect(1, 2, 14, 12), Line(6, 2, 6, 14)}; }

// Returns the base list with the extra shapes after it, in argument order, so they are drawn on
// top.
template <typename... More>
std::vector<VectorShape> With(std::vector<VectorShape> base, More... more) {
  (base.push_back(std::move(more)), ...);
  return base;
}

// An entry left unassigned stays empty and its icon draws nothing, so a new id needs both a higher
// Count and an entry here.
std::array<std::vector<VectorShape>, VectorIcon::Count> BuildIcons() {
  std::array<std::vector<VectorShape>, VectorIcon::Count> icons;
  icons[VectorIcon::ChevronLeft] = {Lines({{10, 3}, {5, 8}, {10, 13}})};
  icons[VectorIcon::ChevronRight] = {Lines({{6, 3}, {11, 8}, {6, 13}})};
  icons[VectorIcon::ArrowUp] = {Lines({{3, 7}, {8, 2}, {13, 7}}), Line(8, 2, 8, 14)};
  // Seven points: a start and two segments of three. The control point at y -0.5 lies off the
  // grid, but the curve itself turns near y 1.7.
  icons[VectorIcon::Refresh] = {Beziers({{13, 5}, {11, -0.5f}, {2, 1}, {2, 8}, {2, 14}, {9, 16}, {12, 11}}),
                                Lines({{13, 1}, {13, 6}, {8, 6}})};
  icons[VectorIcon::Search] = {Ellipse(1, 1, 10, 10), Line(10, 10, 15, 15)};
  icons[VectorIcon::Stop] = {Rect(3, 3, 10, 10)};
  icons[VectorIcon::Tiles] = {Rect(1, 1, 5, 5), Rect(9, 1, 5, 5), Rect(1, 9, 5, 5), Rect(9, 9, 5, 5)};
  icons[VectorIcon::Eye] = {Ellipse(1, 4, 14, 8), Ellipse(6, 6, 4, 4)};
  for (float y : {3.0f, 8.0f, 13.0f}) {
    // The middle knob sits at 10 and the outer two at 5. Exact float comparison holds because y is
    // one of the literals listed.
    const float knob = y == 8.0f ? 10.0f : 5.0f;
    icons[VectorIcon::Sliders].push_back(Line(1, y, 15, y));
    icons[VectorIcon::Sliders].push_back(Line(knob, y - 2, knob, y + 2));
  }
  icons[VectorIcon::SidePane] = SidePaneShapes();
  icons[VectorIcon::SidePaneStroke] = With(SidePaneShapes(), Line(9, 6, 12, 10));
  icons[VectorIcon::HardDrive] = {HardDriveBox(), Line(1, 8, 15, 8), Line(11, 12, 13, 12)};
  icons[VectorIcon::Info] = {CircleC(), Line(8, 7, 8, 11.5f), Dot(8, 4.75f)};
  icons[VectorIcon::Help] = {
      CircleC(),
      Beziers({{6, 6.25f}, {6, 5}, {6.9f, 4.25f}, {8, 4.25f}, {9.1f, 4.25f}, {10, 5}, {10, 6.25f}}),
      Beziers({{10, 6.25f}, {10, 7.5f}, {8, 7.75f}, {8, 9.25f}}),
      Dot(8, 11.5f),
  };
  // The spokes run from radius 5 to radius 7 about (8, 8). On the diagonals that is 8 - 5 × 0.707
  // = 4.46 and 8 - 7 × 0.707 = 3.05.
  icons[VectorIcon::Settings] = {
      Ellipse(3, 3, 10, 10),           Ellipse(6, 6, 4, 4),
      Line(8, 1, 8, 3),                Line(8, 13, 8, 15),
      Line(1, 8, 3, 8),                Line(13, 8, 15, 8),
      Line(3.05f, 3.05f, 4.46f, 4.46f), Line(12.95f, 3.05f, 11.54f, 4.46f),
      Line(3.05f, 12.95f, 4.46f, 11.54f), Line(12.95f, 12.95f, 11.54f, 11.54f),
  };
  icons[VectorIcon::Folder] = FolderShapes();
  icons[VectorIcon::FolderAdd] = With(FolderShapes(), Line(6, 8.75f, 10, 8.75f), Line(8, 6.75f, 8, 10.75f));
  icons[VectorIcon::Document] = DocumentShapes();
  icons[VectorIcon::DocumentAdd] = With(DocumentShapes(), Line(6, 10, 10, 10), Line(8, 8, 8, 12));
  // The shackle's curve is two quarter arcs of radius 3 about (8, 5); the short lines carry its
  // ends down to the body at y 7.
  icons[VectorIcon::Lock] = {
      Rounded(3, 7, 10, 7.5f, 1.5f),
      Line(5, 7, 5, 5),
      Beziers({{5, 5}, {5, 3.34f}, {6.34f, 2}, {8, 2}, {9.66f, 2}, {11, 3.34f}, {11, 5}}),
      Line(11, 5, 11, 7),
      Line(8, 10, 8, 11.5f),
  };
  // The shaft starts on the ring: centre 4.75 plus 3.25 × 0.707 is 7.05.
  icons[VectorIcon::Key] = {Ellipse(1.5f, 1.5f, 6.5f, 6.5f), Line(7.05f, 7.05f, 14.5f, 14.5f),
                            Line(12.5f, 12.5f, 14, 11), Line(10.5f, 10.5f, 12, 9)};
  icons[VectorIcon::Shield] = {
      Lines({{2.5f, 8}, {2.5f, 3.5f}, {8, 1.5f}, {13.5f, 3.5f}, {13.5f, 8}}),
      Beziers({{13.5f, 8}, {13.5f, 11.5f}, {10.5f, 13.5f}, {8, 14.75f}}),
      Beziers({{8, 14.75f}, {5.5f, 13.5f}, {2.5f, 11.5f}, {2.5f, 8}}),
  };
  icons[VectorIcon::Delete] = {
      Line(2, 4, 14, 4),
      Lines({{6, 4}, {6, 2}, {10, 2}, {10, 4}}),
      Lines({{3.5f, 4}, {4.5f, 14.5f}, {11.5f, 14.5f}, {12.5f, 4}}),
      Line(6.5f, 7, 6.5f, 12),
      Line(9.5f, 7, 9.5f, 12),
  };
  // The sheet behind is an open line that stops at 3.5, two units short of the front sheet's edge
  // at 5.5, so the two do not touch.
  icons[VectorIcon::Copy] = {Rounded(5.5f, 5.5f, 9, 9, 1.5f),
                             Lines({{10.5f, 3.5f}, {10.5f, 1.5f}, {1.5f, 1.5f}, {1.5f, 10.5f}, {3.5f, 10.5f}})};
  icons[VectorIcon::OpenExternal] = {
      Lines({{7, 2.5f}, {2.5f, 2.5f}, {2.5f, 13.5f}, {13.5f, 13.5f}, {13.5f, 9}}),
      Lines({{9.5f, 2.5f}, {13.5f, 2.5f}, {13.5f, 6.5f}}),
      Line(7.5f, 8.5f, 13.5f, 2.5f),
  };
  icons[VectorIcon::ChevronRightSmall] = {Lines({{6.5f, 4}, {10.5f, 8}, {6.5f, 12}})};
  icons[VectorIcon::Clock] = {CircleC(), Lines({{8, 4.5f}, {8, 8}, {10.5f, 9.5f}})};
  // The body is assigned first, since assignment replaces the list; the loops then append two rows
  // of four keys.
  icons[VectorIcon::Keyboard] = {Rounded(1, 3.5f, 14, 9, 1.5f)};
  for (float y : {6.25f, 8.5f}) {
    for (float x : {4.0f, 6.67f, 9.33f, 12.0f}) icons[VectorIcon::Keyboard].push_back(Dot(x, y));
  }
  icons[VectorIcon::Keyboard].push_back(Line(5, 10.5f, 11, 10.5f));
  // One stroke goes round both pages back to (8, 4) and then down the spine to (8, 14).
  icons[VectorIcon::Book] = {Lines({{8, 4},
                                    {5.5f, 2.75f},
                                    {1.5f, 2.75f},
                                    {1.5f, 12.75f},
                                    {5.5f, 12.75f},
                                    {8, 14},
                                    {10.5f, 12.75f},
                                    {14.5f, 12.75f},
                                    {14.5f, 2.75f},
                                    {10.5f, 2.75f},
                                    {8, 4},
                                    {8, 14}})};
  icons[VectorIcon::Palette] = {PaletteOutline(), Dot(5, 7.5f), Dot(6.75f, 4.75f), Dot(9.75f, 4.75f),
                                Dot(11.75f, 7)};
  icons[VectorIcon::Minus] = {Line(3, 8, 13, 8)};
  icons[VectorIcon::EyeHidden] = {
      Beziers({{1.5f, 8}, {3.2f, 5.2f}, {5.5f, 3.75f}, {8, 3.75f}, {10.5f, 3.75f}, {12.8f, 5.2f}, {14.5f, 8}}),
      Beziers({{14.5f, 8}, {12.8f, 10.8f}, {10.5f, 12.25f}, {8, 12.25f}, {5.5f, 12.25f}, {3.2f, 10.8f}, {1.5f, 8}}),
      Ellipse(6, 6, 4, 4),
      Line(2.5f, 2.5f, 13.5f, 13.5f),
  };
  icons[VectorIcon::Monitor] = {Rounded(1.5f, 2.5f, 13, 9, 1), Line(8, 11.5f, 8, 14), Line(5, 14, 11, 14)};
  icons[VectorIcon::Warning] = {Closed({{8, 1.75f}, {14.75f, 13.75f}, {1.25f, 13.75f}}), Line(8, 6, 8, 9.75f),
                                Dot(8, 11.75f)};
  icons[VectorIcon::Error] = {CircleC(), Line(8, 4.5f, 8, 8.75f), Dot(8, 11.25f)};
  icons[VectorIcon::Success] = {CircleC(), Lines({{5, 8.25f}, {7.25f, 10.5f}, {11, 6}})};
  return icons;
}

}  // namespace

const std::vector<VectorShape>& VectorIconShapes(std::int32_t id) {
  // Built once, on the first call, and kept, so returned references stay valid between calls.
  static const std::array<std::vector<VectorShape>, VectorIcon::Count> icons = BuildIcons();
  static const std::vector<VectorShape> none;
  // Negative ids must be turned away before the cast to size_t, which would make them huge
  // indexes.
  if (id < 0 || id >= VectorIcon::Count) return none;
  return icons[static_cast<size_t>(id)];
}

VectorIconFrame ComputeVectorIconFrame(const RECT& rect) {
  const int width = RectWidth(rect);
  const int height = RectHeight(rect);
  const float unit = static_cast<float>(std::min(width, height)) / 16.0f;
  // For a 32 by 20 rectangle at the origin the unit is 1.25 and the grid spans 20 pixels, so x0 is
  // 6 and y0 is 0.
  return {unit, static_cast<float>(rect.left) + (static_cast<float>(width) - 16.0f * unit) / 2.0f,
          static_cast<float>(rect.top) + (static_cast<float>(height) - 16.0f * unit) / 2.0f};
}

int RoundHalfAway(float value) { return static_cast<int>(std::lround(value)); }

// Integer division drops the fraction: a 40-pixel side gives 2, where the GDI+ pen is 2.5 wide.
int VectorIconGdiPenWidth(const RECT& rect) { return std::max(1, std::min(RectWidth(rect), RectHeight(rect)) / 16); }

// The lower limit applies to small icons: at 12 pixels 0.85 × 0.75 is 0.64, so 0.75 is used.
float VectorIconDotRadius(float unit) { return std::max(0.75f, 0.85f * unit); }

}  // namespace Veltkit

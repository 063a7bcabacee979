// The arithmetic of the drawing primitives, apart from any device context:
// the 16-unit grid, rounded-rectangle arcs, shape insets, the header's sort
// glyph and the check-box marks.
#pragma once

#include <windows.h>

#include <array>
#include <vector>

namespace Veltkit {

// A point on the 16 by 16 grid that strokes and icons are drawn on.
struct GridPoint {
  float x;
  float y;
};

struct PointF2 {
  float x;
  float y;
};

inline int RectWidth(const RECT& rect) { return rect.right - rect.left; }
inline int RectHeight(const RECT& rect) { return rect.bottom - rect.top; }
inline bool RectEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// A grid point mapped into a rectangle divided into 16 by 16 cells.
PointF2 MapGridPoint(const RECT& rect, GridPoint point);
// GDI's rounding of a stroke point: add 0.5 and truncate.
int TruncateHalfUp(float value);
// A stroke width as drawn: widths below 2 count as 1.
int StrokeWidth(int width);

// One 90-degree arc of a rounded rectangle: its d-by-d box and start angle.
struct CornerArc {
  float x;
  float y;
  float diameter;
  float start_angle;
};

// The outline of a rounded rectangle.  The radius is clamped to half the
// shorter side (0 when negative); radius 0 is a plain rectangle (no arcs).
struct RoundedRectOutline {
  float radius;
  std::array<CornerArc, 4> arcs;  // meaningful when radius > 0
};
RoundedRectOutline RoundedRectArcs(float x, float y, float width, float height, float radius);
// The same arcs without clamping (the vector icons' rounded rectangles).
std::array<CornerArc, 4> CornerArcs(float x, float y, float width, float height, float radius);

// The box a shape is filled and stroked in on the anti-aliased path: a
// border kept inside the rectangle insets the box by half its width.
struct ShapeBox {
  float x;
  float y;
  float width;
  float height;
  float radius;  // corner radius after the inset, never negative
};
ShapeBox ComputeShapeBox(const RECT& rect, bool drawable_border, int border_width, bool inside_frame,
                         int radius);
// GDI's corner ellipse of a rounded rectangle: min(height, width, 2 radius),
// 0 for square corners.
int CornerEllipse(const RECT& rect, int radius);

// The header's sort glyph: a triangle and how far the text must give way.
struct SortGlyphGeometry {
  std::array<POINT, 3> triangle;
  int text_right;  // the text rectangle's new right edge
};
SortGlyphGeometry ComputeSortGlyph(const RECT& item, int text_right, int kind, int size, bool sort_up);

// The check box's mark and dash on the 16-unit grid.
inline constexpr std::array<GridPoint, 3> kCheckMark = {{{3, 8}, {7, 12}, {13, 4}}};
inline constexpr std::array<GridPoint, 2> kIndeterminateDash = {{{4, 8}, {12, 8}}};
// The stroked chevron of a drop-down field, on the 16-unit grid.
inline constexpr std::array<GridPoint, 3> kDropDownChevron = {{{0, 4}, {8, 12}, {16, 4}}};

// The filled triangle of a drop-down field around its centre.
std::array<POINT, 3> DropDownTriangle(int center_x, int center_y, int half_size);

}  // namespace Veltkit

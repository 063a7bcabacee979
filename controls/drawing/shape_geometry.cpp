/*
 * Turns rectangles, sizes and radii into the points, arcs and boxes that the painters hand to GDI
 * or GDI+. The functions keep no state and touch no DC, so a result depends on the arguments
 * alone. Rounded outlines are clamped first and then split into four corner arcs.
 */
#include "controls/drawing/shape_geometry.h"

#include <algorithm>

namespace Veltkit {

// Grid value 16 lands on the right or bottom edge itself: in a rectangle from 10 to 42, x = 4 maps
// to 18 and x = 16 to 42.
PointF2 MapGridPoint(const RECT& rect, GridPoint point) {
  return {static_cast<float>(rect.left) + point.x * static_cast<float>(RectWidth(rect)) / 16.0f,
          static_cast<float>(rect.top) + point.y * static_cast<float>(RectHeight(rect)) / 16.0f};
}

int TruncateHalfUp(float value) { return static_cast<int>(value + 0.5f); }

int StrokeWidth(int width) { return width < 2 ? 1 : width; }

// The arcs run clockwise from the top-left corner. A path that adds them in this order joins them
// with the straight sides.
std::array<CornerArc, 4> CornerArcs(float x, float y, float width, float height, float radius) {
  const float d = 2.0f * radius;
  return {{
      {x, y, d, 180.0f},
      {x + width - d, y, d, 270.0f},
      {x + width - d, y + height - d, d, 0.0f},
      {x, y + height - d, d, 90.0f},
  }};
}

RoundedRectOutline RoundedRectArcs(float x, float y, float width, float height, float radius) {
  float r = std::min(radius, std::min(width, height) / 2.0f);
  if (r < 0.0f) r = 0.0f;
  RoundedRectOutline outline{r, {}};
  if (r > 0.0f) outline.arcs = CornerArcs(x, y, width, height, r);
  return outline;
}

ShapeBox ComputeShapeBox(const RECT& rect, bool drawable_border, int border_width, bool inside_frame, int radius) {
  const int shorter = std::min(RectWidth(rect), RectHeight(rect));
  // Capping the border at the shorter side keeps the box from going negative. A 100 by 20
  // rectangle with border 2 and radius 4 gives inset 1, a 98 by 18 box and radius 3.
  const float inset =
      drawable_border && inside_frame ? static_cast<float>(std::min(border_width, shorter)) / 2.0f : 0.0f;
  return {static_cast<float>(rect.left) + inset, static_cast<float>(rect.top) + inset,
          static_cast<float>(RectWidth(rect)) - 2.0f * inset, static_cast<float>(RectHeight(rect)) - 2.0f * inset,
          std::max(static_cast<float>(radius) - inset, 0.0f)};
}

int CornerEllipse(const RECT& rect, int radius) {
  if (radius <= 0) return 0;
  return std::min({RectHeight(rect), RectWidth(rect), 2 * radius});
}

SortGlyphGeometry ComputeSortGlyph(const RECT& item, int text_right, int kind, int size, bool sort_up) {
  const int middle = (item.top + item.bottom) / 2;
  const int r = text_right;
  SortGlyphGeometry glyph{};
  if (kind == 1) {
    int k = size / 5;
    // Sizes below 15 all give a half-width of 2; size 15 gives 3, size 20 gives 4.
    if (k < 3) k = 2;
    const int cx = (r + (r - size)) / 2;
    if (sort_up) {
      glyph.triangle = {{{cx - k, middle + k / 2}, {cx + k, middle + k / 2}, {cx, middle - k}}};
    } else {
      glyph.triangle = {{{cx - k, middle - k / 2}, {cx + k, middle - k / 2}, {cx, middle + k}}};
    }
    glyph.text_right = r - size;
  } else {
    int t = size / 2;
    // Negating t flips the triangle. With size 8 and sort up, the base lies at middle + 4 and the
    // tip at middle - 4; the text then ends 24 left of r, 8 clear of the glyph.
    if (sort_up) t = -t;
    glyph.triangle = {{{r - 2 * size, middle - t}, {r, middle - t}, {r - size, middle + t}}};
    glyph.text_right = r - 3 * size;
  }
  return glyph;
}

std::array<POINT, 3> DropDownTriangle(int center_x, int center_y, int half_size) {
  const int s = half_size;
  return {{{center_x - s, center_y - s / 2}, {center_x + s, center_y - s / 2}, {center_x, center_y + s}}};
}

}  // namespace Veltkit

// The built-in vector icons, as data on a 16 by 16 grid, and the mapping of
// that grid into a rectangle.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "controls/drawing/shape_geometry.h"

namespace Veltkit {

namespace VectorIcon {
inline constexpr std::int32_t ChevronLeft = 0;
inline constexpr std::int32_t ChevronRight = 1;
inline constexpr std::int32_t ArrowUp = 2;
inline constexpr std::int32_t Refresh = 3;
inline constexpr std::int32_t Search = 4;
inline constexpr std::int32_t Stop = 5;
inline constexpr std::int32_t Tiles = 6;
inline constexpr std::int32_t Eye = 7;
inline constexpr std::int32_t Sliders = 8;
inline constexpr std::int32_t SidePane = 9;
inline constexpr std::int32_t SidePaneStroke = 10;
inline constexpr std::int32_t HardDrive = 11;
inline constexpr std::int32_t Info = 12;
inline constexpr std::int32_t Help = 13;
inline constexpr std::int32_t Settings = 14;
inline constexpr std::int32_t Folder = 15;
inline constexpr std::int32_t FolderAdd = 16;
inline constexpr std::int32_t Document = 17;
inline constexpr std::int32_t DocumentAdd = 18;
inline constexpr std::int32_t Lock = 19;
inline constexpr std::int32_t Key = 20;
inline constexpr std::int32_t Shield = 21;
inline constexpr std::int32_t Delete = 22;
inline constexpr std::int32_t Copy = 23;
inline constexpr std::int32_t OpenExternal = 24;
inline constexpr std::int32_t ChevronRightSmall = 25;
inline constexpr std::int32_t Clock = 26;
inline constexpr std::int32_t Keyboard = 27;
inline constexpr std::int32_t Book = 28;
inline constexpr std::int32_t Palette = 29;
inline constexpr std::int32_t Minus = 30;
inline constexpr std::int32_t EyeHidden = 31;
inline constexpr std::int32_t Monitor = 32;
inline constexpr std::int32_t Warning = 33;
inline constexpr std::int32_t Error = 34;
inline constexpr std::int32_t Success = 35;
inline constexpr std::int32_t Count = 36;
}  // namespace VectorIcon

// One drawing primitive of a vector icon, in grid units.
struct VectorShape {
  enum class Kind {
    Lines,        // open polyline through points
    ClosedLines,  // polyline joined back to its first point (an outline)
    Beziers,      // PolyBezier: start point, then three points per segment
    Rectangle,    // box (x, y, width, height), outlined
    Ellipse,      // ellipse in the box, outlined
    RoundedRect,  // box with corner radius, outlined
    Dot,          // filled circle at points[0]
  };
  Kind kind;
  std::vector<GridPoint> points;
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  float radius = 0;
};

// The primitives of an icon, in drawing order; empty for an id outside 0 to 35.
const std::vector<VectorShape>& VectorIconShapes(std::int32_t id);

// Where the 16-unit grid lies in a rectangle: one unit is the shorter side
// over 16, and the grid square is centred.
struct VectorIconFrame {
  float unit;
  float x0;
  float y0;
  PointF2 Map(GridPoint point) const { return {x0 + point.x * unit, y0 + point.y * unit}; }
  PointF2 Map(float gx, float gy) const { return {x0 + gx * unit, y0 + gy * unit}; }
};
VectorIconFrame ComputeVectorIconFrame(const RECT& rect);

// GDI's rounding of icon coordinates: nearest, halves away from zero.
int RoundHalfAway(float value);

// The GDI pen width of an icon: the shorter side over 16, at least 1.
int VectorIconGdiPenWidth(const RECT& rect);
// The radius of a dot: max(0.75, 0.85 units).
float VectorIconDotRadius(float unit);

}  // namespace Veltkit

// Anti-aliased strokes on the 16-unit grid, rounded rectangles, ellipses and
// framed surfaces, with GDI+ and a GDI fallback.  Rectangles are in the DC's
// logical coordinates; widths and radii are pixels (callers scale DIPs
// first); kNoColor in a colour field leaves that part undrawn.
#pragma once

#include <windows.h>

#include "controls/drawing/cdc_bridge.h"
#include "controls/drawing/gdiplus_session.h"
#include "controls/drawing/shape_geometry.h"
#include "controls/theme/color_role.h"

namespace Veltkit {

struct ShapeStyle {
  COLORREF fill = kNoColor;
  COLORREF border = kNoColor;
  int border_width = 0;  // a border needs a colour and a width above 0
  int radius = 0;        // corner radius; ignored for an ellipse
  int inside_frame = 1;  // 1 keeps the border inside the rectangle
};

struct SurfaceStyle {
  COLORREF fill = kNoColor;
  COLORREF border = kNoColor;
  COLORREF hot_border = kNoColor;      // kNoColor: the border
  COLORREF focused_border = kNoColor;  // kNoColor: the hot or normal border
  bool hot = false;
  bool focused = false;
  int border_width = 1;  // below 2 counts as 1
  int radius = 0;        // 0 or less: square
};

void AddRoundedRectPath(Gdiplus::GraphicsPath* path, float x, float y, float width, float height, float radius);

void DrawGridLine(HDC dc, const RECT& rect, GridPoint from, GridPoint to, COLORREF color, int width);
void DrawGridPolyline(HDC dc, const RECT& rect, GridPoint first, GridPoint second, GridPoint third, COLORREF color,
                      int width);

void DrawShape(HDC dc, const RECT& rect, const ShapeStyle& style, bool ellipse);
inline void DrawRoundRectShape(HDC dc, const RECT& rect, const ShapeStyle& style) {
  DrawShape(dc, rect, style, false);
}
inline void DrawEllipseShape(HDC dc, const RECT& rect, const ShapeStyle& style) { DrawShape(dc, rect, style, true); }

void FillRoundRect(HDC dc, const RECT& rect, int radius, COLORREF fill, COLORREF border, int border_width);

void DrawSurface(HDC dc, const RECT& rect, const SurfaceStyle& style);

// The border colour a surface draws in its state.
COLORREF SurfaceBorderColor(const SurfaceStyle& style);

// FillSolidRect and Draw3dRect of a DC wrapper, on a plain HDC; the
// background colour is put back afterwards.
// The same primitives on a framework DC.
inline void DrawGridLine(CDC* dc, const RECT& rect, GridPoint from, GridPoint to, COLORREF color, int width) {
  DrawGridLine(HdcOf(dc), rect, from, to, color, width);
}
inline void DrawGridPolyline(CDC* dc, const RECT& rect, GridPoint first, GridPoint second, GridPoint third,
                             COLORREF color, int width) {
  DrawGridPolyline(HdcOf(dc), rect, first, second, third, color, width);
}
inline void DrawShape(CDC* dc, const RECT& rect, const ShapeStyle& style, bool ellipse) {
  DrawShape(HdcOf(dc), rect, style, ellipse);
}
inline void DrawRoundRectShape(CDC* dc, const RECT& rect, const ShapeStyle& style) {
  DrawShape(HdcOf(dc), rect, style, false);
}
inline void DrawEllipseShape(CDC* dc, const RECT& rect, const ShapeStyle& style) {
  DrawShape(HdcOf(dc), rect, style, true);
}
inline void FillRoundRect(CDC* dc, const RECT& rect, int radius, COLORREF fill, COLORREF border, int border_width) {
  FillRoundRect(HdcOf(dc), rect, radius, fill, border, border_width);
}
inline void DrawSurface(CDC* dc, const RECT& rect, const SurfaceStyle& style) { DrawSurface(HdcOf(dc), rect, style); }

void FillSolidRect(HDC dc, int x, int y, int width, int height, COLORREF color);
inline void FillSolidRect(HDC dc, const RECT& rect, COLORREF color) {
  FillSolidRect(dc, rect.left, rect.top, RectWidth(rect), RectHeight(rect), color);
}
void DrawFrameRect(HDC dc, const RECT& rect, COLORREF color);

}  // namespace Veltkit

/*
 * Draws the library's rounded rectangles, ellipses, grid strokes, solid rectangles and one-pixel
 * frames on a plain HDC. Shapes, strokes and rounded rectangles try anti-aliased GDI+ first and
 * are drawn with GDI when no graphics object can be made or a drawing call fails. Flat fills and
 * frames use GDI alone, and a surface picks between the two by its corner radius. A colour of
 * kNoColor leaves that part out, and the shape, stroke and surface routines draw nothing on a null
 * DC or an empty rectangle.
 */
#include "controls/drawing/shapes.h"

#include <algorithm>
#include <array>
#include <memory>

#include "controls/drawing/dc_guards.h"

namespace Veltkit {
namespace {

// A GDI+ graphics object on dc, or null when GDI+ cannot draw there.
std::unique_ptr<Gdiplus::Graphics> MakeGraphics(HDC dc) {
  if (!IsGdiplusAvailable()) return nullptr;
  auto graphics = std::make_unique<Gdiplus::Graphics>(dc);
  if (graphics->GetLastStatus() != Gdiplus::Ok) return nullptr;
  return graphics;
}

// Round caps and joins match what GDI gives wide CreatePen lines, so a stroke keeps its form when
// the GDI fallback draws it.
void SetRoundPen(Gdiplus::Pen* pen) {
  pen->SetStartCap(Gdiplus::LineCapRound);
  pen->SetEndCap(Gdiplus::LineCapRound);
  pen->SetLineJoin(Gdiplus::LineJoinRound);
}

// Strokes an open line through N points of the 16-unit grid. GDI+ takes the mapped points as
// fractions, while the fallback needs whole pixels: in a rectangle 20 pixels wide starting at 0,
// grid x 3 maps to 3.75 and is rounded to 4.
template <size_t N>
void DrawGridStrokes(HDC dc, const RECT& rect, const std::array<GridPoint, N>& points, COLORREF color, int width) {
  if (dc == nullptr || RectEmpty(rect) || color == kNoColor) return;
  const int pen_width = StrokeWidth(width);
  std::array<Gdiplus::PointF, N> mapped;
  for (size_t i = 0; i < N; ++i) {
    const PointF2 p = MapGridPoint(rect, points[i]);
    mapped[i] = Gdiplus::PointF(p.x, p.y);
  }
  if (auto graphics = MakeGraphics(dc)) {
    graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::Pen pen(ToOpaqueColor(color), static_cast<Gdiplus::REAL>(pen_width));
    SetRoundPen(&pen);
    if (graphics->DrawLines(&pen, mapped.data(), static_cast<INT>(N)) == Gdiplus::Ok) return;
  }
  std::array<POINT, N> rounded;
  for (size_t i = 0; i < N; ++i) rounded[i] = {TruncateHalfUp(mapped[i].X), TruncateHalfUp(mapped[i].Y)};
  GdiObject<HPEN> pen(CreatePen(PS_SOLID, pen_width, color));
  if (!pen) return;
  SelectGuard select(dc, pen.get());
  Polyline(dc, rounded.data(), static_cast<int>(N));
}

// Returns false as soon as a step fails, even if the fill is already on the DC; DrawShape then
// draws the whole shape again with GDI.
bool DrawShapeGdiplus(HDC dc, const RECT& rect, const ShapeStyle& style, bool ellipse, bool has_fill,
                      bool has_border) {
  auto graphics = MakeGraphics(dc);
  if (!graphics) return false;
  graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  UseHalfPixelOffset(*graphics);
  // The pen is centred on the path, so an inside border needs the smaller box: with width 2 on a
  // rectangle from 0 to 20 the path runs from 1 to 19 and the stroke covers 0 to 2 on the left.
  const ShapeBox box = ComputeShapeBox(rect, has_border, style.border_width, style.inside_frame == 1, style.radius);
  Gdiplus::GraphicsPath path;
  if (ellipse) {
    path.AddEllipse(box.x, box.y, box.width, box.height);
  } else {
    AddRoundedRectPath(&path, box.x, box.y, box.width, box.height, box.radius);
  }
  if (has_fill) {
    Gdiplus::SolidBrush brush(ToOpaqueColor(style.fill));
    if (graphics->FillPath(&brush, &path) != Gdiplus::Ok) return false;
  }
  // Stroked after the fill, because both use the same path and the inner half of the pen must
  // cover the fill's edge.
  if (has_border) {
    Gdiplus::Pen pen(ToOpaqueColor(style.border), static_cast<Gdiplus::REAL>(style.border_width));
    if (graphics->DrawPath(&pen, &path) != Gdiplus::Ok) return false;
  }
  return true;
}

void DrawShapeGdi(HDC dc, const RECT& rect, const ShapeStyle& style, bool ellipse, bool has_fill, bool has_border) {
  GdiObject<HBRUSH> brush(has_fill ? CreateSolidBrush(style.fill) : nullptr);
  GdiObject<HPEN> pen(has_border ? CreatePen(style.inside_frame == 1 ? PS_INSIDEFRAME : PS_SOLID, style.border_width,
                                             style.border)
                                 : nullptr);
  // The stock null objects keep the DC's current brush or pen from drawing a part that was not
  // asked for. The guards are declared after the objects they select, so they deselect them before
  // the objects are deleted.
  SelectGuard select_brush(dc, brush ? static_cast<HGDIOBJ>(brush.get()) : GetStockObject(NULL_BRUSH));
  SelectGuard select_pen(dc, pen ? static_cast<HGDIOBJ>(pen.get()) : GetStockObject(NULL_PEN));
  RECT area = rect;
  if (!pen) {
    // With the null pen GDI leaves the right and bottom edge unfilled.
    area.right += 1;
    area.bottom += 1;
  }
  if (ellipse) {
    Ellipse(dc, area.left, area.top, area.right, area.bottom);
  } else {
    // Taken from rect rather than the enlarged area, so the extra pixel does not change the
    // corners.
    const int corner = CornerEllipse(rect, style.radius);
    RoundRect(dc, area.left, area.top, area.right, area.bottom, corner, corner);
  }
}

}  // namespace

// Appends one closed figure and keeps what the path already holds, which lets FillRoundRect
// combine two outlines. The radius tested is the clamped one: 8 on a 20 by 10 box becomes 5.
void AddRoundedRectPath(Gdiplus::GraphicsPath* path, float x, float y, float width, float height, float radius) {
  if (path == nullptr) return;
  const RoundedRectOutline outline = RoundedRectArcs(x, y, width, height, radius);
  if (outline.radius <= 0.0f) {
    path->AddRectangle(Gdiplus::RectF(x, y, width, height));
    return;
  }
  for (const CornerArc& arc : outline.arcs) path->AddArc(arc.x, arc.y, arc.diameter, arc.diameter, arc.start_angle, 90.0f);
  // AddArc links each arc to the one before with a straight side; closing the figure adds the last
  // side.
  path->CloseFigure();
}

void DrawGridLine(HDC dc, const RECT& rect, GridPoint from, GridPoint to, COLORREF color, int width) {
  DrawGridStrokes<2>(dc, rect, {{from, to}}, color, width);
}

void DrawGridPolyline(HDC dc, const RECT& rect, GridPoint first, GridPoint second, GridPoint third, COLORREF color,
                      int width) {
  DrawGridStrokes<3>(dc, rect, {{first, second, third}}, color, width);
}

void DrawShape(HDC dc, const RECT& rect, const ShapeStyle& style, bool ellipse) {
  if (dc == nullptr || RectEmpty(rect)) return;
  const bool has_fill = style.fill != kNoColor;
  const bool has_border = style.border != kNoColor && style.border_width > 0;
  if (!has_fill && !has_border) return;
  // The clip set next lasts only until this scope ends. It holds both drawing paths inside rect,
  // including the pixel DrawShapeGdi adds when there is no pen.
  SavedDc saved(dc);
  if (!saved.ok() || !ClipTo(dc, rect)) return;
  if (DrawShapeGdiplus(dc, rect, style, ellipse, has_fill, has_border)) return;
  DrawShapeGdi(dc, rect, style, ellipse, has_fill, has_border);
}

void FillRoundRect(HDC dc, const RECT& rect, int radius, COLORREF fill, COLORREF border, int border_width) {
  if (dc == nullptr || RectEmpty(rect)) return;
  if (auto graphics = MakeGraphics(dc)) {
    graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    UseHalfPixelOffset(*graphics);
    // The border is filled as the ring between the rectangle's outline and
    // one inset by its width rather than stroked along a line: a pen of odd
    // width centred on whole pixels would put the right and bottom sides
    // half outside the rectangle, where a window's client area clips them.
    const bool has_border = border_width > 0 && border != kNoColor;
    RECT inner = rect;
    // The inner corner radius shrinks along with the box so that the ring keeps an even width:
    // radius 6 with border 2 gives an inner radius of 4.
    if (has_border) InflateRect(&inner, -border_width, -border_width);
    // False when the border uses up the rectangle, such as a width of 2 on a height of 4; the ring
    // is then filled solid.
    const bool has_inside = !RectEmpty(inner);
    auto add_outline = [](Gdiplus::GraphicsPath* path, const RECT& box, int corner) {
      AddRoundedRectPath(path, static_cast<float>(box.left), static_cast<float>(box.top),
                         static_cast<float>(RectWidth(box)), static_cast<float>(RectHeight(box)),
                         static_cast<float>(std::max(corner, 0)));
    };
    bool ok = true;
    if (fill != kNoColor && has_inside) {
      Gdiplus::GraphicsPath body;
      add_outline(&body, inner, has_border ? radius - border_width : radius);
      Gdiplus::SolidBrush brush(ToOpaqueColor(fill));
      ok = graphics->FillPath(&brush, &body) == Gdiplus::Ok;
    }
    if (ok && has_border) {
      // With alternate filling, the area enclosed by both outlines counts as outside, which leaves
      // only the ring between them.
      Gdiplus::GraphicsPath ring(Gdiplus::FillModeAlternate);
      add_outline(&ring, rect, radius);
      if (has_inside) add_outline(&ring, inner, radius - border_width);
      Gdiplus::SolidBrush brush(ToOpaqueColor(border));
      ok = graphics->FillPath(&brush, &ring) == Gdiplus::Ok;
    }
    if (ok) return;
  }
  GdiObject<HBRUSH> brush(fill != kNoColor ? CreateSolidBrush(fill) : nullptr);
  // GDI draws a pen of width 0 one pixel wide.
  GdiObject<HPEN> pen(border != kNoColor ? CreatePen(PS_SOLID, std::max(border_width, 0), border) : nullptr);
  SelectGuard select_brush(dc, brush ? static_cast<HGDIOBJ>(brush.get()) : GetStockObject(NULL_BRUSH));
  SelectGuard select_pen(dc, pen ? static_cast<HGDIOBJ>(pen.get()) : GetStockObject(NULL_PEN));
  // RoundRect expects the full width and height of the corner ellipse, hence twice the radius.
  RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, 2 * radius, 2 * radius);
}

void FillSolidRect(HDC dc, int x, int y, int width, int height, COLORREF color) {
  if (dc == nullptr) return;
  const COLORREF previous = SetBkColor(dc, color);
  const RECT area = {x, y, x + width, y + height};
  // An opaque text call with no characters fills the rectangle with the background colour, so no
  // brush has to be created.
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
  if (previous != CLR_INVALID) SetBkColor(dc, previous);
}

void DrawFrameRect(HDC dc, const RECT& rect, COLORREF color) {
  const int x = rect.left;
  const int y = rect.top;
  const int cx = RectWidth(rect);
  const int cy = RectHeight(rect);
  FillSolidRect(dc, x, y, cx - 1, 1, color);       // top
  FillSolidRect(dc, x, y, 1, cy - 1, color);       // left
  FillSolidRect(dc, x + cx - 1, y, 1, cy, color);  // right
  FillSolidRect(dc, x, y + cy - 1, cx, 1, color);  // bottom
}

// Focus wins over hot, and hot over the normal border. A state without a colour of its own falls
// through to the next, so the result can still be kNoColor.
COLORREF SurfaceBorderColor(const SurfaceStyle& style) {
  if (style.focused && style.focused_border != kNoColor) return style.focused_border;
  if (style.hot && style.hot_border != kNoColor) return style.hot_border;
  return style.border;
}

void DrawSurface(HDC dc, const RECT& rect, const SurfaceStyle& style) {
  if (dc == nullptr || RectEmpty(rect)) return;
  const COLORREF border = SurfaceBorderColor(style);
  // A width of 0 or less still draws a one-pixel border; only a border colour of kNoColor turns it
  // off.
  const int width = std::max(1, style.border_width);
  if (style.radius > 0) {
    DrawRoundRectShape(dc, rect, {style.fill, border, width, style.radius, 1});
    return;
  }
  if (style.fill != kNoColor) FillSolidRect(dc, rect, style.fill);
  if (border == kNoColor) return;
  RECT frame = rect;
  // Builds the border from nested one-pixel frames, going inward. A width of 3 on a rectangle 4
  // pixels high stops after two frames, when nothing is left inside.
  for (int i = 0; i < width && !RectEmpty(frame); ++i) {
    DrawFrameRect(dc, frame, border);
    InflateRect(&frame, -1, -1);
  }
}

}  // namespace Veltkit

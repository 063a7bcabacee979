/*
 * Paints a built-in vector icon on a device context, with GDI+ when a Graphics can be made and
 * with plain GDI otherwise. DrawVectorIcon fetches the icon's shapes, saves and clips the DC,
 * selects the pen and the null brush, computes the frame and hands the shapes in order to one of
 * two painters. Both painters map grid units through the same frame, but the GDI+ one keeps
 * fractional coordinates, while the GDI one rounds to whole pixels and relies on the pen and brush
 * already selected.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "controls/drawing/dc_guards.h"
#include "controls/drawing/gdiplus_session.h"
#include "controls/drawing/shapes.h"
#include "controls/icons/icons.h"

namespace Veltkit {
namespace {

// GDI's Polyline of an icon takes at most this many points.
constexpr size_t kMaxGdiPolylinePoints = 16;

// Strokes shapes through GDI+. The Graphics is borrowed and must outlive the painter; the pen and
// brush are its own.
class GdiplusIconPainter {
 public:
  // The pen is one grid unit wide but at least a pixel: 1.5 for a 24-pixel square, and 1 rather
  // than 0.75 for a 12-pixel one.
  GdiplusIconPainter(Gdiplus::Graphics* graphics, const VectorIconFrame& frame, COLORREF color)
      : graphics_(graphics),
        frame_(frame),
        pen_(ToOpaqueColor(color), std::max(frame.unit, 1.0f)),
        brush_(ToOpaqueColor(color)) {
    pen_.SetLineJoin(Gdiplus::LineJoinRound);
    pen_.SetStartCap(Gdiplus::LineCapRound);
    pen_.SetEndCap(Gdiplus::LineCapRound);
  }

  void Draw(const VectorShape& shape) {
    using Kind = VectorShape::Kind;
    switch (shape.kind) {
      case Kind::Lines: {
        auto points = Map(shape.points);
        graphics_->DrawLines(&pen_, points.data(), static_cast<INT>(points.size()));
        break;
      }
      case Kind::ClosedLines: {
        auto points = Map(shape.points);
        graphics_->DrawPolygon(&pen_, points.data(), static_cast<INT>(points.size()));
        break;
      }
      case Kind::Beziers: {
        auto points = Map(shape.points);
        graphics_->DrawBeziers(&pen_, points.data(), static_cast<INT>(points.size()));
        break;
      }
      case Kind::Rectangle: {
        const Gdiplus::RectF box = Box(shape);
        graphics_->DrawRectangle(&pen_, box);
        break;
      }
      case Kind::Ellipse: {
        const Gdiplus::RectF box = Box(shape);
        graphics_->DrawEllipse(&pen_, box);
        break;
      }
      case Kind::RoundedRect: {
        const Gdiplus::RectF box = Box(shape);
        Gdiplus::GraphicsPath path;
        // AddArc joins each arc to the one before with a straight line, which draws the sides;
        // CloseFigure adds the last. The radius is in grid units and needs scaling like the box.
        for (const CornerArc& arc : CornerArcs(box.X, box.Y, box.Width, box.Height, shape.radius * frame_.unit))
          path.AddArc(arc.x, arc.y, arc.diameter, arc.diameter, arc.start_angle, 90.0f);
        path.CloseFigure();
        graphics_->DrawPath(&pen_, &path);
        break;
      }
      case Kind::Dot: {
        const PointF2 center = frame_.Map(shape.points[0]);
        const float r = VectorIconDotRadius(frame_.unit);
        graphics_->FillEllipse(&brush_, center.x - r, center.y - r, 2 * r, 2 * r);
        break;
      }
    }
  }

 private:
  std::vector<Gdiplus::PointF> Map(const std::vector<GridPoint>& points) const {
    std::vector<Gdiplus::PointF> mapped;
    mapped.reserve(points.size());
    for (const GridPoint& point : points) {
      const PointF2 p = frame_.Map(point);
      mapped.emplace_back(p.x, p.y);
    }
    return mapped;
  }
  Gdiplus::RectF Box(const VectorShape& shape) const {
    const PointF2 origin = frame_.Map(shape.x, shape.y);
    return Gdiplus::RectF(origin.x, origin.y, shape.width * frame_.unit, shape.height * frame_.unit);
  }

  Gdiplus::Graphics* graphics_;
  VectorIconFrame frame_;
  Gdiplus::Pen pen_;
  Gdiplus::SolidBrush brush_;
};

// The GDI rendition, with the icon's pen and the null brush selected.
class GdiIconPainter {
 public:
  GdiIconPainter(HDC dc, const VectorIconFrame& frame, COLORREF color) : dc_(dc), frame_(frame), color_(color) {}

  void Draw(const VectorShape& shape) {
    using Kind = VectorShape::Kind;
    switch (shape.kind) {
      case Kind::Lines: {
        auto points = Map(shape.points);
        // The longest open polyline in the icon table has 12 points, so the limit cuts nothing
        // there; a longer one would lose its tail in this rendition only.
        Polyline(dc_, points.data(), static_cast<int>(std::min(points.size(), kMaxGdiPolylinePoints)));
        break;
      }
      case Kind::ClosedLines: {
        auto points = Map(shape.points);
        Polygon(dc_, points.data(), static_cast<int>(points.size()));
        break;
      }
      case Kind::Beziers: {
        auto points = Map(shape.points);
        PolyBezier(dc_, points.data(), static_cast<DWORD>(points.size()));
        break;
      }
      case Kind::Rectangle: {
        const RECT box = Box(shape);
        Rectangle(dc_, box.left, box.top, box.right, box.bottom);
        break;
      }
      case Kind::Ellipse: {
        const RECT box = Box(shape);
        Ellipse(dc_, box.left, box.top, box.right, box.bottom);
        break;
      }
      case Kind::RoundedRect: {
        const RECT box = Box(shape);
        // RoundRect takes the full width and height of the corner ellipse, hence twice the radius:
        // 1.5 units at 16 pixels give 3.
        const int corner = RoundHalfAway(2.0f * shape.radius * frame_.unit);
        RoundRect(dc_, box.left, box.top, box.right, box.bottom, corner, corner);
        break;
      }
      case Kind::Dot: {
        const PointF2 center = frame_.Map(shape.points[0]);
        const int cx = RoundHalfAway(center.x);
        const int cy = RoundHalfAway(center.y);
        const int h = std::max(1, RoundHalfAway(VectorIconDotRadius(frame_.unit)));
        GdiObject<HBRUSH> brush(CreateSolidBrush(color_));
        SelectGuard select(dc_, brush.get());
        // Ellipse leaves out the right and bottom edges, so the extra 1 keeps the dot centred: at
        // 16 pixels h is 1 and the box is 3 pixels wide.
        Ellipse(dc_, cx - h, cy - h, cx + h + 1, cy + h + 1);
        break;
      }
    }
  }

 private:
  std::vector<POINT> Map(const std::vector<GridPoint>& points) const {
    std::vector<POINT> mapped;
    mapped.reserve(points.size());
    for (const GridPoint& point : points) {
      const PointF2 p = frame_.Map(point);
      mapped.push_back({RoundHalfAway(p.x), RoundHalfAway(p.y)});
    }
    return mapped;
  }
  RECT Box(const VectorShape& shape) const {
    const float u = frame_.unit;
    // Each edge is rounded from its own grid position, so it agrees with points mapped to the same
    // coordinate. At 20 pixels a unit is 1.25, and a box from 9 to 14 runs from 11 to 18, where a
    // rounded width of 6 would end it at 17.
    return {RoundHalfAway(shape.x * u + frame_.x0), RoundHalfAway(shape.y * u + frame_.y0),
            RoundHalfAway((shape.x + shape.width) * u + frame_.x0),
            RoundHalfAway((shape.y + shape.height) * u + frame_.y0)};
  }

  HDC dc_;
  VectorIconFrame frame_;
  COLORREF color_;
};

// Null sends the caller to GDI. A Graphics constructor reports failure through its status, so that
// is checked here.
std::unique_ptr<Gdiplus::Graphics> IconGraphics(HDC dc) {
  if (!IsGdiplusAvailable()) return nullptr;
  auto graphics = std::make_unique<Gdiplus::Graphics>(dc);
  if (graphics->GetLastStatus() != Gdiplus::Ok) return nullptr;
  return graphics;
}

}  // namespace

void DrawVectorIcon(HDC dc, const RECT* rect, std::int32_t id, COLORREF color) {
  if (dc == nullptr || rect == nullptr || RectEmpty(*rect)) return;
  const std::vector<VectorShape>& shapes = VectorIconShapes(id);
  if (shapes.empty()) return;
  GdiObject<HPEN> pen(CreatePen(PS_SOLID, VectorIconGdiPenWidth(*rect), color));
  SavedDc saved(dc);
  // Without a saved state the clip and the selections below could not be undone, so nothing is
  // drawn.
  if (!saved.ok() || !ClipTo(dc, *rect)) return;
  SelectObject(dc, pen ? static_cast<HGDIOBJ>(pen.get()) : GetStockObject(BLACK_PEN));
  // The null brush keeps GDI's Rectangle, Ellipse and Polygon from filling what should be
  // outlines.
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  const VectorIconFrame frame = ComputeVectorIconFrame(*rect);
  if (auto graphics = IconGraphics(dc)) {
    graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // Half offset puts whole coordinates on pixel edges instead of pixel centres.
    graphics->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    GdiplusIconPainter painter(graphics.get(), frame, color);
    for (const VectorShape& shape : shapes) painter.Draw(shape);
  } else {
    GdiIconPainter painter(dc, frame, color);
    for (const VectorShape& shape : shapes) painter.Draw(shape);
  }
  // Leaving the scope restores the DC (deselecting the pen) before the pen
  // is deleted.
}

}  // namespace Veltkit

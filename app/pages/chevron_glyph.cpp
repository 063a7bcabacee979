/*
 * Works out a downward chevron as three points and a pen width, then draws it as one open line,
 * with the measuring kept free of any device context.
 */
#include "app/pages/chevron_glyph.h"

#include <algorithm>

#include "controls/drawing/cdc_bridge.h"
#include "controls/drawing/dc_guards.h"
#include "controls/system/dpi.h"

ChevronGlyphShape MeasureChevronGlyph(const RECT& rect, std::int32_t dpi) {
  const UINT scale_dpi = dpi > 0 ? static_cast<UINT>(dpi) : 0;
  const int c = Veltkit::ScaleForDpi(4, scale_dpi);
  const int cx = (rect.left + rect.right) / 2;
  const int cy = (rect.top + rect.bottom) / 2;
  // With c = 4 in a 20 by 20 rectangle at the origin, the points are (6,8), (10,12) and (14,8).
  return {{POINT{cx - c, cy - c / 2}, POINT{cx, cy + c / 2}, POINT{cx + c, cy - c / 2}},
          std::max(Veltkit::ScaleForDpi(1, scale_dpi), 1)};
}

bool DrawChevronGlyph(CDC* cdc, const RECT* rect, std::int32_t, COLORREF color, std::int32_t dpi, bool) {
  HDC dc = Veltkit::HdcOf(cdc);
  if (dc == nullptr || rect == nullptr) return false;
  const ChevronGlyphShape shape = MeasureChevronGlyph(*rect, dpi);
  Veltkit::GdiObject<HPEN> pen(CreatePen(PS_SOLID, shape.pen_width, color));
  if (!pen) return false;
  // Declared after the pen, so the old pen is selected back before this one is deleted.
  Veltkit::SelectGuard guard(dc, pen.get());
  Polyline(dc, shape.points.data(), static_cast<int>(shape.points.size()));
  return true;
}

/*
 * Turns a caption button's code point into line segments centred in the button and strokes them,
 * as a drawing that needs no icon font. The lines and the stroke width are worked out once per
 * draw and handed to one of two painters: GDI+ is tried first, and plain GDI takes over when that
 * reports it can't draw.
 */
#include "controls/titlebar/caption_glyph.h"

#include <algorithm>

#include "controls/drawing/dc_guards.h"
#include "controls/drawing/gdiplus_session.h"
#include "controls/system/dpi.h"

namespace Veltkit {
namespace {

// The edges run in a ring, each starting where the last one ended. GDI's LineTo leaves out its end
// pixel, so with a thin pen the next edge's start fills that corner.
void AddSquare(std::vector<GlyphLine>& lines, int x, int y, int side) {
  lines.push_back({{x, y}, {x + side, y}});
  lines.push_back({{x + side, y}, {x + side, y + side}});
  lines.push_back({{x + side, y + side}, {x, y + side}});
  lines.push_back({{x, y + side}, {x, y}});
}

// False comes back only before the first line is drawn, so the GDI fallback never paints over part
// of a glyph.
bool DrawWithGdiplus(HDC dc, const std::vector<GlyphLine>& lines, int width, COLORREF color) {
  if (!IsGdiplusAvailable()) return false;
  Gdiplus::Graphics graphics(dc);
  if (graphics.GetLastStatus() != Gdiplus::Ok) return false;
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  Gdiplus::Pen pen(ToOpaqueColor(color), static_cast<Gdiplus::REAL>(width));
  for (const GlyphLine& line : lines) {
    graphics.DrawLine(&pen, static_cast<INT>(line.from.x), static_cast<INT>(line.from.y), static_cast<INT>(line.to.x),
                      static_cast<INT>(line.to.y));
  }
  return true;
}

void DrawWithGdi(HDC dc, const std::vector<GlyphLine>& lines, int width, COLORREF color) {
  SavedDc saved(dc);
  if (!saved.ok()) return;
  GdiObject<HPEN> pen(CreatePen(PS_SOLID, width, color));
  if (!pen) return;
  SelectObject(dc, pen.get());
  for (const GlyphLine& line : lines) {
    MoveToEx(dc, line.from.x, line.from.y, nullptr);
    LineTo(dc, line.to.x, line.to.y);
  }
}

}  // namespace

int CaptionGlyphStrokeWidth(UINT dpi) { return std::max(1, ScaleForDpi(1, dpi)); }

std::vector<GlyphLine> CaptionGlyphLines(const RECT& button, std::uint16_t code_point, UINT dpi) {
  const int side = std::max(1, ScaleForDpi(10, dpi));
  // Half of the spare width goes on the left: a button from 100 to 146 with a side of 10 gives 100
  // + 36 / 2 = 118.
  const int x0 = button.left + (button.right - button.left - side) / 2;
  const int y0 = button.top + (button.bottom - button.top - side) / 2;
  std::vector<GlyphLine> lines;
  switch (code_point) {
    case kGlyphMinimize:
      lines.push_back({{x0, y0 + side / 2}, {x0 + side, y0 + side / 2}});
      break;
    case kGlyphMaximize:
      AddSquare(lines, x0, y0, side);
      break;
    case kGlyphRestore: {
      const int offset = std::max(1, ScaleForDpi(2, dpi));
      // Shrinking both squares by the offset keeps the pair inside the box of the maximize glyph.
      // With side 10 and offset 2, each is 8 wide: one spans x0 + 2 to x0 + 10, the other x0 to x0
      // + 8.
      const int smaller = side - offset;
      AddSquare(lines, x0 + offset, y0, smaller);
      AddSquare(lines, x0, y0 + offset, smaller);
      break;
    }
    default:
      lines.push_back({{x0, y0}, {x0 + side, y0 + side}});
      lines.push_back({{x0 + side, y0}, {x0, y0 + side}});
      break;
  }
  return lines;
}

void DrawCaptionGlyph(HDC dc, const RECT& button, std::uint16_t code_point, UINT dpi, COLORREF color) {
  if (dc == nullptr) return;
  const std::vector<GlyphLine> lines = CaptionGlyphLines(button, code_point, dpi);
  const int width = CaptionGlyphStrokeWidth(dpi);
  if (!DrawWithGdiplus(dc, lines, width, color)) DrawWithGdi(dc, lines, width, color);
}

}  // namespace Veltkit

/*
 * Paints the closed drop-down field, the list item and the header item, each from a rectangle and
 * a style struct. A painter gives up on a null DC, then puts a SavedDc on the stack and draws from
 * back to front: background first, then lines or surface, then glyph and text, with any focus
 * rectangle last. The helpers leave fonts, colours and modes changed in the DC, so they may only
 * run under such a SavedDc. A part whose colour is kNoColor is skipped.
 */
#include "controls/drawing/item_painters.h"

#include <commctrl.h>

#include "controls/drawing/dc_guards.h"

namespace Veltkit {
namespace {

// Changes the DC's font, text colour and background mode without putting them back; the calling
// painter's SavedDc does that.
void DrawItemText(HDC dc, const wchar_t* text, HFONT font, COLORREF color, const RECT& text_rect, UINT format) {
  if (color == kNoColor) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  if (font != nullptr) SelectObject(dc, font);
  if (text != nullptr && !RectEmpty(text_rect)) {
    // DrawTextW takes a writable rectangle, so it gets a copy and the caller's style stays
    // untouched.
    RECT area = text_rect;
    DrawTextW(dc, text, -1, &area, format);
  }
}

// A null pen means no outline: the stock null pen is selected, so just the interior is filled.
void FillPolygon(HDC dc, const std::array<POINT, 3>& points, COLORREF fill, HPEN pen) {
  GdiObject<HBRUSH> brush(CreateSolidBrush(fill));
  if (!brush) return;
  SelectObject(dc, brush.get());
  SelectObject(dc, pen != nullptr ? static_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN));
  Polygon(dc, points.data(), 3);
  // Deselect before the brush is deleted; the caller's SaveDC restores the rest.
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  // The caller deletes its pen after this returns, and GDI does not delete a pen that is still
  // selected.
  SelectObject(dc, GetStockObject(NULL_PEN));
}

void DrawFocus(HDC dc, const RECT& focus) {
  // DrawFocusRect works by XOR: a second call on the same rectangle erases the first.
  if (RectEmpty(focus)) return;
  DrawFocusRect(dc, &focus);
}

}  // namespace

void DrawDropDownFace(HDC dc, const RECT& rect, const DropDownFaceStyle& style) {
  if (dc == nullptr) return;
  SavedDc saved(dc);
  if (style.background != kNoColor) FillSolidRect(dc, rect, style.background);
  DrawSurface(dc, rect, style.surface);
  DrawItemText(dc, style.text, style.font, style.text_color, style.text_rect, style.text_format);
  const int s = style.arrow_half_size;
  if (style.arrow_color != kNoColor && s > 0) {
    const int cx = style.arrow_center_x;
    const int cy = style.arrow_center_y;
    if (style.arrow_kind == 1) {
      FillPolygon(dc, DropDownTriangle(cx, cy, s), style.arrow_color, nullptr);
    } else {
      // The chevron's grid is a square of side 2s around the centre. With centre (10, 10) and s =
      // 4 it spans 6 to 14, and the stroke runs (6, 8), (10, 12), (14, 8).
      const RECT square = {cx - s, cy - s, cx + s, cy + s};
      DrawGridPolyline(dc, square, kDropDownChevron[0], kDropDownChevron[1], kDropDownChevron[2], style.arrow_color,
                       style.arrow_stroke_width);
    }
  }
  DrawFocus(dc, style.focus_rect);
}

void DrawTextItem(HDC dc, const RECT& rect, const TextItemStyle& style) {
  if (dc == nullptr) return;
  SavedDc saved(dc);
  if (style.fill != kNoColor) FillSolidRect(dc, rect, style.fill);
  DrawItemText(dc, style.text, style.font, style.text_color, style.text_rect, style.text_format);
  DrawFocus(dc, style.focus_rect);
}

UINT HeaderTextFormat(int format, UINT text_flags) {
  UINT align = DT_LEFT;
  switch (format & HDF_JUSTIFYMASK) {
    case HDF_RIGHT: align = DT_RIGHT; break;
    case HDF_CENTER: align = DT_CENTER; break;
    default: break;
  }
  UINT result = align | text_flags;
  if ((format & HDF_RTLREADING) != 0) result |= DT_RTLREADING;
  return result;
}

void DrawHeaderItem(HDC dc, const RECT& rect, const HeaderItemStyle& style) {
  if (dc == nullptr) return;
  SavedDc saved(dc);
  const int width = RectWidth(rect);
  const int height = RectHeight(rect);
  if (style.background != kNoColor) FillSolidRect(dc, rect, style.background);
  if (style.top_line_color != kNoColor)
    FillSolidRect(dc, rect.left, rect.top, width, style.line_thickness, style.top_line_color);
  if (style.bottom_line_color != kNoColor)
    FillSolidRect(dc, rect.left, rect.bottom - style.line_thickness, width, style.line_thickness,
                  style.bottom_line_color);
  // Drawn after the top and bottom lines at full item height, so the divider covers their right
  // ends.
  if (style.divider_color != kNoColor)
    FillSolidRect(dc, rect.right - style.divider_width, rect.top, style.divider_width, height, style.divider_color);
  if (style.text == nullptr) return;

  RECT text_rect = rect;
  text_rect.left += style.left_inset;
  text_rect.right -= style.right_inset;
  const bool sorted = (style.format & (HDF_SORTUP | HDF_SORTDOWN)) != 0;
  if (sorted && style.sort_glyph_color != kNoColor) {
    // If both sort bits are set, HDF_SORTUP wins.
    const bool up = (style.format & HDF_SORTUP) != 0;
    const SortGlyphGeometry glyph =
        ComputeSortGlyph(rect, text_rect.right, style.sort_glyph_kind, style.sort_glyph_size, up);
    if (style.sort_glyph_kind == 1) {
      FillPolygon(dc, glyph.triangle, style.sort_glyph_color, nullptr);
    } else {
      // If the pen cannot be created, get() is null and the triangle is still filled, without its
      // outline.
      GdiObject<HPEN> pen(CreatePen(PS_SOLID, style.sort_glyph_pen_width, style.sort_glyph_color));
      FillPolygon(dc, glyph.triangle, style.sort_glyph_color, pen.get());
    }
    // The glyph comes before the text because it decides where the text ends. If no width is left,
    // DrawItemText finds an empty rectangle and draws nothing.
    text_rect.right = glyph.text_right;
  }
  DrawItemText(dc, style.text, style.font, style.text_color, text_rect,
               HeaderTextFormat(style.format, style.text_flags));
}

}  // namespace Veltkit

// The faces of a closed drop-down field, a list item and a header item.
#pragma once

#include <windows.h>

#include "controls/drawing/shapes.h"
#include "controls/theme/theme.h"

namespace Veltkit {

struct DropDownFaceStyle {
  COLORREF background = kNoColor;  // filled over the whole rectangle first
  SurfaceStyle surface;
  const wchar_t* text = nullptr;
  HFONT font = nullptr;  // null keeps the DC's font
  COLORREF text_color = kNoColor;
  RECT text_rect{};
  UINT text_format = 0;
  int arrow_kind = 0;  // 1 filled triangle, other values a stroked chevron
  int arrow_center_x = 0;
  int arrow_center_y = 0;
  int arrow_half_size = 0;  // 0 or less: no arrow
  int arrow_stroke_width = 1;
  COLORREF arrow_color = kNoColor;
  RECT focus_rect{};  // empty: no focus rectangle
};

struct TextItemStyle {
  COLORREF fill = kNoColor;
  const wchar_t* text = nullptr;
  HFONT font = nullptr;
  COLORREF text_color = kNoColor;
  RECT text_rect{};
  UINT text_format = 0;
  RECT focus_rect{};
};

struct HeaderItemStyle {
  const wchar_t* text = nullptr;  // null: neither text nor sort glyph
  int format = 0;                 // HDF_ bits of the item
  HFONT font = nullptr;
  // Inform a caller's customisation step; the painter does not read them.
  bool hot = false;
  bool pressed = false;
  bool enabled = true;
  Theme theme = Theme::Light;
  COLORREF background = kNoColor;
  COLORREF text_color = kNoColor;
  COLORREF divider_color = kNoColor;
  int divider_width = 1;
  COLORREF top_line_color = kNoColor;
  COLORREF bottom_line_color = kNoColor;
  int line_thickness = 1;
  int left_inset = 0;
  int right_inset = 0;
  UINT text_flags = 0;
  int sort_glyph_kind = 0;  // 1 small filled triangle, other values an outlined one
  int sort_glyph_size = 0;
  int sort_glyph_pen_width = 1;
  COLORREF sort_glyph_color = kNoColor;
};

void DrawDropDownFace(HDC dc, const RECT& rect, const DropDownFaceStyle& style);
void DrawTextItem(HDC dc, const RECT& rect, const TextItemStyle& style);
void DrawHeaderItem(HDC dc, const RECT& rect, const HeaderItemStyle& style);
inline void DrawDropDownFace(CDC* dc, const RECT& rect, const DropDownFaceStyle& style) {
  DrawDropDownFace(HdcOf(dc), rect, style);
}
inline void DrawTextItem(CDC* dc, const RECT& rect, const TextItemStyle& style) {
  DrawTextItem(HdcOf(dc), rect, style);
}
inline void DrawHeaderItem(CDC* dc, const RECT& rect, const HeaderItemStyle& style) {
  DrawHeaderItem(HdcOf(dc), rect, style);
}

// The DrawText alignment a header item's HDF_ format asks for.
UINT HeaderTextFormat(int format, UINT text_flags);

}  // namespace Veltkit

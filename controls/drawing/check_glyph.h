// The check-box and radio glyph and its colours.
#pragma once

#include <windows.h>

#include "controls/drawing/cdc_bridge.h"
#include "controls/theme/color_palette.h"

namespace Veltkit {

struct CheckGlyphStyle {
  int kind = 0;   // 1 radio, any other value check box
  int state = 0;  // 0 clear, 1 checked (radio: selected), 2 indeterminate (check box only)
  COLORREF fill = kNoColor;
  COLORREF border = kNoColor;
  COLORREF glyph = kNoColor;  // check mark, dash or radio dot
  int border_width = 1;
  int radius = 0;     // check-box corners
  int dot_inset = 0;  // how far the radio dot lies inside the ring
  int mark_width = 1;
};

struct CheckGlyphState {
  int kind = 0;  // 0 check box; every other kind is coloured like a radio
  int state = 0;
  bool enabled = true;
  bool hot = false;
  bool pressed = false;
  bool focused = false;
  Theme theme = Theme::Light;
};

void DrawCheckGlyph(HDC dc, const RECT& rect, const CheckGlyphStyle& style);
inline void DrawCheckGlyph(CDC* dc, const RECT& rect, const CheckGlyphStyle& style) {
  DrawCheckGlyph(HdcOf(dc), rect, style);
}

// Fills kind, state, fill, border and glyph colour of out.
void GetCheckGlyphColors(const CheckGlyphState& input, CheckGlyphStyle* out, ColorPalette::IThemeOverlay* overlay);

}  // namespace Veltkit

/*
 * Draws check boxes and radio buttons from a plain style record and works out the colours for that
 * record. GetCheckGlyphColors turns a control's state and theme into colours, and DrawCheckGlyph
 * paints them without looking at the theme. The sizes in the style are not touched by the colour
 * step, so the caller sets them separately.
 */
#include "controls/drawing/check_glyph.h"

#include "controls/drawing/shapes.h"

namespace Veltkit {

void DrawCheckGlyph(HDC dc, const RECT& rect, const CheckGlyphStyle& style) {
  if (RectEmpty(rect)) return;
  if (style.kind == 1) {
    DrawEllipseShape(dc, rect, {style.fill, style.border, style.border_width, 0, 1});
    if (style.state == 1) {
      RECT dot = rect;
      // Negative amounts shrink the rectangle on all sides: a 16 pixel ring with an inset of 5
      // leaves a 6 pixel dot.
      InflateRect(&dot, -style.dot_inset, -style.dot_inset);
      DrawEllipseShape(dc, dot, {style.glyph, kNoColor, 1, 0, 1});
    }
    return;
  }
  DrawRoundRectShape(dc, rect, {style.fill, style.border, style.border_width, style.radius, 1});
  if (style.state == 1) {
    DrawGridPolyline(dc, rect, kCheckMark[0], kCheckMark[1], kCheckMark[2], style.glyph, style.mark_width);
  } else if (style.state == 2) {
    DrawGridLine(dc, rect, kIndeterminateDash[0], kIndeterminateDash[1], style.glyph, style.mark_width);
  }
}

void GetCheckGlyphColors(const CheckGlyphState& input, CheckGlyphStyle* out, ColorPalette::IThemeOverlay* overlay) {
  if (out == nullptr) return;
  auto color = [&](ColorRole role) { return GetThemeColor(role, input.theme, overlay); };
  // A disabled control keeps this role, so hover and press have no effect on it.
  ColorRole accent_role = ColorRole::TextDisabled;
  if (input.enabled) {
    accent_role = input.pressed ? ColorRole::AccentFillPressed
                  : input.hot   ? ColorRole::AccentFillHover
                                : ColorRole::AccentFill;
  }
  const COLORREF accent = color(accent_role);
  out->kind = input.kind;
  out->state = input.state;
  // Only a marked check box is filled with the accent; a selected radio keeps the plain fill and
  // shows the accent in its ring and dot.
  if (input.kind == 0 && input.state != 0) {
    out->fill = accent;
    out->border = accent;
  } else {
    out->fill = color(ColorRole::ControlFill);
    if (input.state != 0) {
      out->border = accent;
    } else {
      out->border = color(input.enabled ? ColorRole::TextSecondary : ColorRole::TextDisabled);
    }
  }
  out->glyph = input.kind == 0 ? color(ColorRole::TextOnAccent) : accent;
}

}  // namespace Veltkit

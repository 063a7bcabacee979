/*
 * Works out the combo's style, geometry, colours and field height as functions of their arguments
 * and the system colours, holding no state of their own. The window class turns its live state
 * into a ComboBoxDrawState, and passes in the metrics, palette and DPI.
 */
#include "controls/combo/combo_box_look.h"

#include <algorithm>

#include "controls/system/dpi.h"

namespace Veltkit {

bool IsOwnedDropDownList(DWORD style) {
  // The low two bits form one value, not separate flags: CBS_DROPDOWN gives 2 and fails against 3.
  return (style & 3) == CBS_DROPDOWNLIST && (style & CBS_OWNERDRAWFIXED) != 0 && (style & CBS_HASSTRINGS) != 0;
}

DWORD OwnedComboStyle(DWORD style) {
  // The variable-height style is cleared because it conflicts with the fixed one.
  return (style & ~static_cast<DWORD>(CBS_OWNERDRAWVARIABLE)) | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
}

void ComputeComboBoxLayout(const RECT& field, const ComboBoxDrawState& state, const ComboBoxMetrics& metrics,
                           ComboBoxLayout* layout) {
  const UINT dpi = static_cast<UINT>(state.dpi);
  auto s = [dpi](int dips) { return ScaleForDpi(dips, dpi); };
  // At 96 DPI a field of 200 by 36 at the origin gets text from 8 to 170 across and 1 to 35 down,
  // with the arrow centred at 185, 18.
  layout->textRect =
      RECT{field.left + s(metrics.textInset), field.top + 1, field.right - s(metrics.arrowAreaWidth), field.bottom - 1};
  layout->arrowCenter = POINT{field.right - s(metrics.arrowAreaWidth / 2), (field.top + field.bottom) / 2};
  layout->arrowHalfSize = s(4);
  layout->arrowStrokeWidth = std::max(1, s(1));
  layout->cornerRadius = s(metrics.cornerRadius);
  layout->focusRect = RECT{};
  if (state.focusCues && state.theme == Theme::HighContrast) {
    layout->focusRect = layout->textRect;
    // Negative amounts shrink the rectangle: in that example it becomes 9 to 169 across and 3 to
    // 33 down.
    InflateRect(&layout->focusRect, -1, -s(2));
  }
}

void ComputeComboBoxColors(const ComboBoxDrawState& state, const ColorPalette& palette, COLORREF surface,
                           ComboBoxColors* colors) {
  if (state.theme == Theme::HighContrast) {
    const COLORREF text = GetSysColor(state.enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    colors->background = GetSysColor(COLOR_WINDOW);
    if (state.isField) {
      colors->fill = GetSysColor(COLOR_WINDOW);
      colors->border = GetSysColor(state.focused ? COLOR_HIGHLIGHT : COLOR_WINDOWTEXT);
      colors->text = text;
      colors->arrow = text;
    } else {
      colors->fill = GetSysColor(state.selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
      // A disabled row keeps grey text even when selected, though its fill is still the highlight
      // colour.
      colors->text = state.enabled && state.selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text;
    }
    return;
  }
  const Theme theme = state.theme;
  const COLORREF text = palette.GetColor(state.enabled ? ColorRole::TextPrimary : ColorRole::TextDisabled, theme);
  if (state.isField) {
    colors->background = surface;
    colors->fill = palette.GetColor(ColorRole::ControlFill, theme);
    colors->border = palette.GetColor(ColorRole::Stroke, theme);
    colors->text = text;
    colors->arrow = palette.GetColor(state.enabled ? ColorRole::TextSecondary : ColorRole::TextDisabled, theme);
  } else {
    colors->fill = palette.GetColor(state.selected ? ColorRole::SelectionBackground : ColorRole::ControlFill, theme);
    colors->text = text;
  }
}

int DesiredFieldItemHeight(int font_height, int current_item_height, int combo_height, UINT dpi,
                           const ComboBoxMetrics& metrics) {
  // Combo height less item height is the frame's share. With a 36-pixel target, a 26-pixel combo
  // and a 20-pixel item, the result is 30; a 40-pixel font would raise it to 42 at 96 DPI.
  return std::max(font_height + ScaleForDpi(2, dpi),
                  ScaleForDpi(metrics.fieldHeight, dpi) - combo_height + current_item_height);
}

}  // namespace Veltkit

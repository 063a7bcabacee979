// How the themed combo box looks, as plain records and functions: the state
// of one paint, the layout of the closed field and the colours of a state.
#pragma once

#include <windows.h>

#include "controls/theme/color_palette.h"
#include "controls/theme/theme.h"

namespace Veltkit {

struct ComboBoxDrawState {
  bool isField = false;  // the closed field, not a list item
  bool enabled = true;
  bool focused = false;
  bool focusCues = false;  // a focus cue may be drawn
  bool selected = false;   // a selected list item
  Theme theme = Theme::Light;
  int dpi = 96;
};

struct ComboBoxLayout {
  RECT textRect{};
  POINT arrowCenter{};
  int arrowHalfSize = 0;     // pixels
  int arrowStrokeWidth = 1;  // pixels
  int cornerRadius = 0;      // pixels
  RECT focusRect{};          // empty: no focus rectangle
};

// kNoColor (-1) leaves a colour unset.
struct ComboBoxColors {
  COLORREF background = kNoColor;  // under the field
  COLORREF fill = kNoColor;
  COLORREF border = kNoColor;
  COLORREF text = kNoColor;
  COLORREF arrow = kNoColor;
};

// Sizes in DIPs.
struct ComboBoxMetrics {
  int fieldHeight = 36;
  int itemHeight = 32;
  int textInset = 8;
  int arrowAreaWidth = 30;
  int cornerRadius = 4;
};

// The themed painting, the erase suppression and the height adjustment need
// a drop-down list (CBS_DROPDOWN shares a bit with it) that is owner-drawn
// with strings.
bool IsOwnedDropDownList(DWORD style);

// The style Create gives the window: fixed owner-drawn items with strings.
DWORD OwnedComboStyle(DWORD style);

// The field: text left of the arrow area, the chevron centred in it, and in
// high contrast a focus rectangle inside the text area.
void ComputeComboBoxLayout(const RECT& field, const ComboBoxDrawState& state, const ComboBoxMetrics& metrics,
                           ComboBoxLayout* layout);

// The colours of a state; `surface` is the colour under the field (used only
// outside high contrast).  Fields that a state does not decide stay as given.
void ComputeComboBoxColors(const ComboBoxDrawState& state, const ColorPalette& palette, COLORREF surface,
                           ComboBoxColors* colors);

// The item height that makes the field `field_dips` high, given the current
// field item height and the combo's height (the button rectangle's top plus
// bottom), but never less than the font needs.
int DesiredFieldItemHeight(int font_height, int current_item_height, int combo_height, UINT dpi,
                           const ComboBoxMetrics& metrics);

}  // namespace Veltkit

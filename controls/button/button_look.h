// What an owner-drawn button paints, apart from any window: its state, its
// colours by kind, state and focus style, the radius of its body, where its
// icon and text go, and its focus cue.
#pragma once

#include <windows.h>

#include <functional>

#include "controls/button/button_style.h"
#include "controls/theme/color_palette.h"

namespace Veltkit {

// Each of red, green and blue moved from a toward b by t (clamped to 0..1),
// rounded to the nearest integer.
COLORREF LerpColor(COLORREF a, COLORREF b, double t);

// The state of one paint from the item state of WM_DRAWITEM: disabled wins,
// then pressed (ODS_SELECTED), then hot.
ButtonDrawState ButtonStateOf(UINT item_state, bool window_enabled, bool hot);
// Focus cues show for ODS_FOCUS unless the keyboard cues are hidden.
bool ButtonFocusCuesVisible(UINT item_state);

// The kind a paint uses: Accent for a checked button that asks for it.
ButtonKind PaintedKind(const ButtonStyle& style, bool checked);

struct ButtonColorInput {
  Theme theme = Theme::Light;
  ButtonKind kind = ButtonKind::Standard;  // the painted kind
  ButtonDrawState state = ButtonDrawState::Normal;
  bool focused = false;  // the button is the focus window
  ButtonFocusStyle focusStyle = ButtonFocusStyle::FocusFill;
  bool markDefault = false;
  bool accentBorderOnHover = false;
};

struct ButtonColors {
  bool body = false;       // the rounded body is drawn
  bool border = false;     // its outline is drawn
  bool focusFill = false;  // keyboard focus shows as the body's colours
  COLORREF fill = kNoColor;
  COLORREF borderColor = kNoColor;
  COLORREF text = kNoColor;
};

// The colours of one paint.  is_default tells whether the parent names the
// button as its default; it is asked only when the default mark can apply
// (a Standard button with markDefault, enabled, with a border).
ButtonColors ResolveButtonColors(const ButtonColorInput& input, const ColorPalette& palette,
                                 const std::function<bool()>& is_default);

// Whether DM_GETDEFID's answer names this control id as the default.
bool NamesDefaultButton(LRESULT def_id_answer, int control_id);

// The body's corner radius before the path clamps it to half the shorter
// side: the height for a pill, else the scaled corner radius.
float ButtonBodyRadius(const ButtonStyle& style, int height, UINT dpi);
// The radius the body shows (after that clamp).
float ClampedBodyRadius(float radius, int width, int height);

// The plain case: a centred text without icon and with the standard padding
// is drawn in one DrawText over the narrowed rectangle.
bool UsesPlainTextContent(const ButtonStyle& style);
// The rectangle of the plain text; false when nothing of it is left.
bool PlainTextRect(const RECT& rect, UINT dpi, RECT* text);

struct ButtonContentLayout {
  bool hasIcon = false;
  RECT icon{};  // a square
  bool hasText = false;
  RECT text{};  // full height of the rectangle
};

// Where icon and text go.  text_extent is the text's width (0 for no text);
// the text is shortened to the room left beside the icon and the gap.
ButtonContentLayout LayoutButtonContent(const ButtonStyle& style, const RECT& rect, UINT dpi, bool has_text,
                                        int text_extent);

// The width in DIP of a button that shows a text of text_width DIP whole:
// the text, the icon and its gap when the look has an icon, and the padding
// at both ends (which takes the text's overhang).
int ButtonWidthForText(const ButtonStyle& style, int text_width);

// The dotted focus rectangle: the button inset by the scaled focus inset.
RECT ButtonFocusRect(const RECT& rect, const ButtonStyle& style, UINT dpi);

// The accent focus ring, stroked around a box half a pixel in.
struct FocusRingGeometry {
  bool draw = false;  // false when the inset leaves nothing
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  float radius = 0;
  float penWidth = 1;
};
// radius < 0 takes the default of max(3, 3 DIPs).
FocusRingGeometry ComputeFocusRing(const RECT& rect, const ButtonStyle& style, UINT dpi, float radius);

// The alpha of the focus ring's AccentStroke.
inline constexpr BYTE kFocusRingAlpha = 230;

}  // namespace Veltkit

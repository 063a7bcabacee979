// The check box's geometry, colours and the choice of its painter, apart
// from any window.  Sizes are pixels at a DPI.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

#include "controls/drawing/check_glyph.h"
#include "controls/drawing/color_mix.h"
#include "controls/theme/color_palette.h"

namespace Veltkit {

// The state of one paint.  Its first seven fields are a CheckGlyphState's.
struct CheckBoxState {
  std::int32_t kind = 0;        // 0 check box
  std::int32_t checkState = 0;  // 0 clear, 1 checked, 2 indeterminate
  bool enabled = true;
  bool hot = false;       // enabled and BST_HOT
  bool pressed = false;   // enabled and BST_PUSHED
  bool focusCue = false;  // focused, and the focus cue is not hidden
  Theme theme = Theme::Light;
  std::int32_t dpi = USER_DEFAULT_SCREEN_DPI;
  bool hasFocus = false;
};
CheckGlyphState GlyphStateOf(const CheckBoxState& state);

struct CheckBoxLayout {
  RECT box{};
  std::int32_t borderWidth = 1;
  std::int32_t radius = 0;
  std::int32_t dotInset = 0;
  std::int32_t markWidth = 1;
  RECT text{};
  std::int32_t format = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
  RECT focus{};
  HFONT font = nullptr;
};

// kNoColor: not drawn.
struct CheckBoxColors {
  COLORREF background = kNoColor;
  COLORREF boxFill = kNoColor;
  COLORREF boxBorder = kNoColor;
  COLORREF glyph = kNoColor;
  COLORREF text = kNoColor;
};

// Permissions for the class's own window paint; the program leaves them all
// off, so that the class paints only a focused box the custom-draw path
// cannot serve.
struct CheckBoxPaintOptions {
  bool ownPaint = false;
  bool ownPaintMultiLine = false;
  bool ownPaintBeforeWindows10 = false;
  bool ownPaintHighContrast = false;
};

// BS_CHECKBOX, BS_AUTOCHECKBOX, BS_3STATE or BS_AUTO3STATE.
bool IsCheckBoxType(DWORD style);

// The box (at most 18 DIPs, centred vertically, at the right end with
// BS_LEFTTEXT) and the text beside it, 6 DIPs away.  The text ends the
// overhang room short of the client's right edge (with BS_LEFTTEXT the gap
// before the box is that room); the painters draw it without clipping.
struct CheckBoxGeometry {
  int side = 0;
  RECT box{};
  RECT text{};
};
CheckBoxGeometry ComputeCheckBoxGeometry(const RECT& client, DWORD style, UINT dpi);
// The width in DIP of a box (text at its right) that shows a text of
// text_width DIP whole.
int CheckBoxWidthForText(int text_width);

// DT_RIGHT for BS_RIGHT, DT_CENTER for BS_CENTER, else DT_LEFT; DT_TOP for
// BS_TOP, DT_BOTTOM for BS_BOTTOM, else DT_VCENTER.
UINT CheckBoxHorizontalFormat(DWORD style);
UINT CheckBoxVerticalFormat(DWORD style);
// The single-line text format of the custom-draw painter.
UINT CheckBoxCustomDrawFormat(DWORD style, bool hide_accelerators);

// The facts that decide whether the reflected custom draw paints the box.
struct CheckBoxDrawFacts {
  Theme theme = Theme::Light;
  std::uint32_t osMajor = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  bool clientEmpty = false;
  bool hasFocus = false;
  bool enabled = true;
};
// Styles the custom-draw painter cannot draw: multi-line, push-like, bitmap
// and icon boxes.
inline constexpr DWORD kCustomDrawExcludedStyles = BS_MULTILINE | BS_PUSHLIKE | BS_BITMAP | BS_ICON;
bool CustomDrawPaints(const CheckBoxDrawFacts& facts);
// Whether the class paints the box in WM_PAINT itself: with the default
// options a focused box before Windows 10 or a focused multi-line box.
bool WindowPaintApplies(const CheckBoxDrawFacts& facts, const CheckBoxPaintOptions& options);
// The window-paint path draws the system's classic glyph unless its options
// allow the library's glyph.
bool UsesClassicGlyph(const CheckBoxPaintOptions& options, std::uint32_t os_major, DWORD style);

// The custom-draw painter's colours.
struct CustomDrawColors {
  COLORREF background;
  COLORREF text;
  COLORREF accent;
  COLORREF boxPen;
  COLORREF boxBrush;
  COLORREF mark;
};
CustomDrawColors ResolveCustomDrawColors(Theme theme, const ColorPalette& palette, bool enabled, bool focused,
                                         bool selected, bool hot, int check_state, COLORREF surface);

// The custom-draw painter's mark inside the box: two points for the
// indeterminate bar, three for the check mark, none for a clear box.
struct CheckMarkPoints {
  int count = 0;
  std::array<POINT, 3> points{};
};
CheckMarkPoints ComputeCheckMark(const RECT& box, int side, int check_state);

// The layout of the window-paint path before a multi-line text is measured.
CheckBoxLayout BaseCheckBoxLayout(const RECT& client, DWORD style, UINT dpi, bool hide_accelerators, HFONT font);
// A multi-line text of measured_height placed by the vertical alignment.
void PlaceMultiLineText(CheckBoxLayout* layout, DWORD style, int measured_height);

// The window-paint path's state colours from the colour under the box.
CheckBoxColors ResolveCheckBoxColors(const CheckBoxState& state, const ColorPalette& palette, COLORREF background);

}  // namespace Veltkit

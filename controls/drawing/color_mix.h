// The colour mixes of hover, pressed and keyboard-focus looks.  All channel
// arithmetic is integer division, as the looks were tuned with it.
#pragma once

#include <windows.h>

#include "controls/theme/color_palette.h"

namespace Veltkit {

struct FocusColors {
  COLORREF fill;
  COLORREF text;
};

// The keyboard-focus fill and text; a pressed accent focus fill is
// lightened in Dark and darkened in Light.
FocusColors GetFocusColors(Theme theme, bool pressed, bool accent, ColorPalette::IThemeOverlay* overlay);

// A colour mixed toward the theme's FocusFill (unchanged in high contrast).
COLORREF FocusTint(Theme theme, COLORREF color, bool pressed, ColorPalette::IThemeOverlay* overlay);

// A colour a fifth of the way to white (kNoColor: the theme's AccentStroke);
// unchanged in high contrast.  The edit fields' focused border.
COLORREF SoftAccent(Theme theme, ColorPalette::IThemeOverlay* overlay, COLORREF color);

// A focused Danger body: darkened in Light, lifted toward white in Dark.
COLORREF DangerFocusTint(COLORREF color, Theme theme, bool pressed);

// Applies a per-channel function to the red, green and blue of a colour.
template <typename Mix>
COLORREF MixChannels(COLORREF color, Mix mix) {
  return RGB(mix(GetRValue(color)), mix(GetGValue(color)), mix(GetBValue(color)));
}

}  // namespace Veltkit

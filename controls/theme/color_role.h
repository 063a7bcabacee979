// The named colour roles of the palette and their built-in colours.
#pragma once

#include <windows.h>

#include "controls/theme/theme.h"

namespace Veltkit {

enum class ColorRole : int {
  WindowBackground = 0,
  LayerBackground = 1,
  ControlFill = 2,
  TextPrimary = 3,
  TextSecondary = 4,
  TextDisabled = 5,
  Stroke = 6,
  AccentStroke = 7,
  AccentFill = 8,
  AccentFillHover = 9,
  AccentFillPressed = 10,
  CriticalFill = 11,
  CriticalText = 12,
  SelectionBackground = 13,
  TextOnAccent = 14,
  DangerFill = 15,
  DangerFillHover = 16,
  DangerFillPressed = 17,
  TextOnDanger = 18,
  InfoBackground = 19,
  WarningBackground = 20,
  WarningText = 21,
  ErrorBackground = 22,
  CaptionButtonHover = 23,
  CaptionButtonPressed = 24,
  TitleBarSeparator = 25,
  NavBackground = 26,
  NavText = 27,
  NavHover = 28,
  NavSelected = 29,
  NavSelectedText = 30,
  NavDisabledText = 31,
  NavIcon = 32,
  NavSelectedIcon = 33,
  NavPressed = 34,
  SuccessBackground = 35,
  SuccessText = 36,
  FocusFill = 37,
  FocusFillHover = 38,
  FocusText = 39,
  FocusAccentFill = 40,
  FocusAccentText = 41,
};

inline constexpr int kColorRoleCount = 42;

// "No colour": a style field holding it is not drawn.
inline constexpr COLORREF kNoColor = CLR_INVALID;

// The high-contrast column of a role: the GetSysColor index it takes, or
// kHighContrastWhite for the roles that stay plain white whatever the
// system colours are.
inline constexpr int kHighContrastWhite = -1;

struct ColorRoleEntry {
  COLORREF light;
  COLORREF dark;
  int high_contrast;  // GetSysColor index, or kHighContrastWhite
};

// The built-in colours of a role.  A role outside the table takes those of
// WindowBackground.
const ColorRoleEntry& GetColorRoleEntry(ColorRole role);

// The table colour of a role in the light or dark theme (Dark gives the dark
// column, every other theme the light one); no overlay, no accent.
COLORREF GetTableColor(ColorRole role, Theme theme);

}  // namespace Veltkit

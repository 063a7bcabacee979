// The look of an owner-drawn push button, held in one record that callers
// fill and hand over whole.  Sizes are DIPs at 96 DPI.
#pragma once

#include <cstdint>

#include "controls/icons/icons.h"

namespace Veltkit {

enum class ButtonKind : std::int32_t {
  Standard = 0,
  Accent = 1,
  Danger = 2,
  Link = 3,    // accent-coloured text, no body
  Subtle = 4,  // body only while hot or pressed
};

enum class ButtonFocusStyle : std::int32_t {
  AccentRing = 0,
  FocusRect = 1,
  FocusFill = 2,
};

struct ButtonStyle {
  ButtonKind kind = ButtonKind::Standard;
  IconDescriptor icon;               // drawn beside the text
  std::int32_t iconPlacement = 0;    // 0 before the text, 1 after it
  std::int32_t alignment = 0;        // 0 centre, 1 left, 2 right (other values centre)
  std::int32_t iconSize = 16;        // side of the icon square
  std::int32_t iconGap = 8;          // between icon and text, when both are there
  std::int32_t cornerRadius = 4;
  std::int32_t horizontalPadding = 6;  // kept free at the left and right ends
  bool pill = false;                 // radius = height: half-circle ends
  bool accentWhenChecked = false;    // checked paints as Accent, whatever the kind
  bool markDefault = false;          // a Standard default button gets an AccentStroke border
  bool enterClicks = false;          // Enter on the focused button clicks it
  bool accentBorderOnHover = false;  // Standard: hot/pressed LayerBackground with AccentStroke; disabled Accent keeps a border
  ButtonFocusStyle focusStyle = ButtonFocusStyle::FocusFill;
  std::int32_t focusInset = 3;       // inset of the focus ring or rectangle
  bool handCursor = false;           // hand cursor over the enabled button
};

// The state one paint shows.
enum class ButtonDrawState : std::int32_t {
  Normal = 0,
  Hot = 1,
  Pressed = 2,
  Disabled = 3,
};

}  // namespace Veltkit

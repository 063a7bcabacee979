/*
 * Fills a button style from four arguments and fixed values for the rest. The style is returned by
 * value, so a caller can change its own copy without affecting the other buttons.
 */
#include "app/common/flat_button_look.h"

Veltkit::ButtonStyle FlatButtonLook(Veltkit::ButtonKind kind, std::int32_t alignment, std::int32_t padding,
                                    bool hand_cursor) {
  Veltkit::ButtonStyle style;
  style.kind = kind;
  style.iconPlacement = 0;
  style.alignment = alignment;
  style.iconSize = 16;
  style.iconGap = 8;
  style.cornerRadius = 4;
  style.horizontalPadding = padding;
  style.pill = false;
  style.accentWhenChecked = false;
  style.markDefault = false;
  style.enterClicks = true;
  style.accentBorderOnHover = false;
  style.focusStyle = Veltkit::ButtonFocusStyle::FocusFill;
  style.focusInset = 3;
  style.handCursor = hand_cursor;
  return style;
}

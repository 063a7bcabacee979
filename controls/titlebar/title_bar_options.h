// What a dialog tells its title bar: the icon, the title, the caption
// buttons and how the custom frame answers hit tests.  Sizes are DIPs.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "controls/icons/icons.h"
#include "controls/theme/color_role.h"

namespace Veltkit {

// Standard: caption buttons drawn, the rest of the strip drags the window.
// SharedWithChildren: no caption buttons; visible child windows reaching into
// the strip get the mouse there, the rest of it drags.  Every value other
// than 1 behaves as Standard.
enum class TitleBarCaptionMode : std::int32_t {
  Standard = 0,
  SharedWithChildren = 1,
};

// A caption button, identified by its kind alone.
enum class TitleBarPart : int {
  None = 0,
  Minimize = 1,
  MaximizeRestore = 2,
  Close = 3,
};

// Zero or less in a size field means that field's default, so a caller sets
// only what it wants to change.
struct TitleBarOptions {
  IconDescriptor icon;                       // kind None: the window's own icon
  ColorRole iconRole = ColorRole::TextPrimary;  // colour of a glyph, vector or callback icon
  std::int32_t iconLeft = 0;                 // 8
  std::int32_t iconSize = 0;                 // 16
  HFONT titleFont = nullptr;                 // not owned; null: the window's WM_GETFONT font
  std::wstring titleText;                    // empty: the window text
  std::int32_t textLeft = 0;                 // icon's right edge + 8
  std::int32_t textRightReserve = 0;         // caption buttons' width + 8
  bool noPrefix = false;                     // draw '&' as it is
  bool bottomSeparator = true;               // a 1-pixel line along the strip's bottom
  TitleBarCaptionMode captionMode = TitleBarCaptionMode::Standard;
  bool iconOpensSystemMenu = false;          // the icon answers HTSYSMENU
  bool honourFrameStyle = false;             // borders and double-click follow WS_THICKFRAME, WS_MAXIMIZEBOX
  bool sizeGrip = false;                     // dots in the client's bottom-right corner
};

inline bool SharesStripWithChildren(TitleBarCaptionMode mode) { return mode == TitleBarCaptionMode::SharedWithChildren; }

}  // namespace Veltkit

// The appearance settings of a themed dialog, filled by the derived dialog's
// constructor and handed over with CVeltDialogEx::ApplyOptions.  Sizes are
// DIPs.
#pragma once

#include <windows.h>

#include <cstdint>

#include "controls/theme/theme.h"
#include "controls/titlebar/title_bar_options.h"

namespace Veltkit {

// A border colour field holding this means the palette's Stroke colour.
inline constexpr COLORREF kStrokeBorder = 0xFF000000;

struct DialogOptions {
  bool roundedCorners = true;       // ask DWM for cornerPreference; false asks for square corners
  bool backdrop = true;             // ask DWM for the system backdrop backdropType
  bool darkTitleBar = true;         // a dark system title bar while the dialog's theme is Dark
  std::int32_t cornerPreference = 2;  // 1 square, 2 round, 3 small round, other: the system's
  std::int32_t backdropType = 2;    // 0 automatic, 1 none, 2 main window, 3 transient, 4 tabbed
  ThemeMode themeMode = ThemeMode::System;
  bool transparentBackground = false;  // while a backdrop is applied, paint no background
  bool customFrame = false;         // no system caption; the title bar is drawn in the client area
  std::int32_t titleBarHeight = 32;
  COLORREF lightBackground = RGB(0xF3, 0xF3, 0xF3);
  COLORREF darkBackground = RGB(0x20, 0x20, 0x20);
  COLORREF lightText = RGB(0x20, 0x20, 0x20);  // static, check-box and radio children
  COLORREF darkText = RGB(0xF2, 0xF2, 0xF2);
  bool captionButtonsFollowStyle = false;  // minimize and maximize only with WS_MINIMIZEBOX, WS_MAXIMIZEBOX
  bool rescaleOnDpiChange = true;          // rescale font and recorded child positions on WM_DPICHANGED
  bool notifyDpiChangedAfterParent = false;  // a child dialog calls its DPI hook on WM_DPICHANGED_AFTERPARENT
  COLORREF lightBorder = kStrokeBorder;    // the custom frame's own 1-pixel border before Windows 11
  COLORREF darkBorder = kStrokeBorder;
  bool answerSurfaceColor = false;  // answer "Veltkit.SurfaceColor.v1" for child windows
  TitleBarOptions titleBar;
  std::int32_t minTrackWidth = 0;   // 0 or less: no minimum
  std::int32_t minTrackHeight = 0;
};

}  // namespace Veltkit

// The colour of a role in the theme the window shows now, for painters of
// the main window's own controls.
#pragma once

#include <windows.h>

#include "controls/theme/color_palette.h"
#include "controls/theme/theme_manager.h"

inline COLORREF CurrentThemeColor(Veltkit::ColorRole role) {
  return Veltkit::GetThemeColor(role, Veltkit::CThemeManager::Instance().GetEffectiveTheme(), nullptr);
}

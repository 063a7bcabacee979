// The themes the library draws in and the preferences that choose them.
#pragma once

namespace Veltkit {

// The theme a window is drawn in.  HighContrast means the system's
// high-contrast mode is on; it overrides every preference.
enum class Theme : int {
  Light = 0,
  Dark = 1,
  HighContrast = 2,
};

// A stored theme preference.  Inherit defers to the application-wide
// preference held by CThemeManager.
enum class ThemeMode : int {
  System = 0,
  Light = 1,
  Dark = 2,
  Inherit = 3,
};

}  // namespace Veltkit

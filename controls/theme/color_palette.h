// Resolving colour roles to colours: overlays, the process-wide colour
// state, the built-in table and the system colours of high contrast.
#pragma once

#include <windows.h>

#include <memory>

#include "controls/theme/color_role.h"
#include "controls/theme/theme.h"

namespace Veltkit {

// The colour resolver each control holds.  It caches nothing: colours are
// resolved afresh at every paint.
class ColorPalette {
 public:
  // Overrides chosen roles for a control or a group of controls.  Asked only
  // in the light and dark themes.
  class IThemeOverlay {
   public:
    virtual ~IThemeOverlay() = default;
    // True with a colour when this overlay overrides the role in the theme.
    virtual bool TryGetColor(ColorRole role, Theme theme, COLORREF* color) = 0;
  };

  COLORREF GetColor(ColorRole role, Theme theme) const;
  // Overlays only, never the table; false at once under high contrast.
  bool TryGetOverlayColor(ColorRole role, Theme theme, COLORREF* color) const;
  // The colour under the control: the surface role when one is set, else the
  // parent's answer to the surface-colour request, else the fallback.
  COLORREF ResolveSurface(HWND control, Theme theme, COLORREF fallback) const;
  bool TryGetSurface(HWND control, Theme theme, COLORREF* color) const;
  // Once set, the surface role stays set.
  void SetSurfaceRole(ColorRole role);
  void SetOverlay(std::shared_ptr<IThemeOverlay> overlay);

  const std::shared_ptr<IThemeOverlay>& overlay() const { return overlay_; }
  bool has_surface_role() const { return has_surface_role_; }
  ColorRole surface_role() const { return surface_role_; }

 private:
  std::shared_ptr<IThemeOverlay> overlay_;
  ColorRole surface_role_ = ColorRole::WindowBackground;
  bool has_surface_role_ = false;
};

// The role's system colour in high contrast (#FFFFFF for the white roles,
// COLOR_WINDOW for a role outside the table).
COLORREF GetHighContrastColor(ColorRole role);

// The colour of a role: in high contrast the system colour; otherwise the
// given overlay, then the process-wide overlay, then the table colour (with
// the process-wide accent for the accent roles).  The overlay may be null.
COLORREF GetThemeColor(ColorRole role, Theme theme, ColorPalette::IThemeOverlay* overlay);

// The overlay steps of GetThemeColor alone: false when neither the given
// overlay nor the process-wide one answers.
bool TryGetOverlayColor(ColorRole role, Theme theme, ColorPalette::IThemeOverlay* overlay,
                        COLORREF* color);

// The process-wide colour state.  Nothing in the program installs either
// part; the lookup honours them when something does.
struct AccentTriple {
  COLORREF fill;
  COLORREF hover;
  COLORREF pressed;
};
void SetProcessThemeOverlay(std::shared_ptr<ColorPalette::IThemeOverlay> overlay);
void ClearProcessThemeOverlay();
void SetProcessAccent(const AccentTriple& light, const AccentTriple& dark);
void ClearProcessAccent();

}  // namespace Veltkit

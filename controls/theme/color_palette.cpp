/*
 * Turns a colour role and a theme into a COLORREF at the moment of painting. High contrast goes
 * straight to the system colours; otherwise the palette's own overlay is asked, then the
 * process-wide one, and last the table colour, which the process accent may replace. The
 * process-wide state is guarded by one mutex, whereas a ColorPalette's own members have no lock.
 * Surfaces take a further path: a set role is resolved like any other, and without one the parent
 * window is asked.
 */
#include "controls/theme/color_palette.h"

#include <mutex>
#include <utility>

#include "controls/theme/surface_color.h"

namespace Veltkit {
namespace {

// The process-wide overlay and accent, built at program start and released
// at exit.  The overlay is called outside the lock, through a reference
// taken under it, so that an overlay may itself resolve colours.
struct ProcessColorState {
  std::mutex lock;
  bool overlay_installed = false;
  std::shared_ptr<ColorPalette::IThemeOverlay> overlay;
  bool accent_installed = false;
  AccentTriple light_accent{};
  AccentTriple dark_accent{};
};

ProcessColorState g_process_colors;

bool AskProcessOverlay(ColorRole role, Theme theme, COLORREF* color) {
  std::shared_ptr<ColorPalette::IThemeOverlay> overlay;
  {
    std::lock_guard<std::mutex> guard(g_process_colors.lock);
    if (g_process_colors.overlay_installed) overlay = g_process_colors.overlay;
  }
  return overlay && overlay->TryGetColor(role, theme, color);
}

COLORREF ApplyProcessAccent(ColorRole role, Theme theme, COLORREF table_color) {
  const int index = static_cast<int>(role);
  // Relies on the accent roles being consecutive, 7 to 10 in the enum; a role inserted between
  // them would be recoloured too.
  if (index < static_cast<int>(ColorRole::AccentStroke) || index > static_cast<int>(ColorRole::AccentFillPressed))
    return table_color;
  std::lock_guard<std::mutex> guard(g_process_colors.lock);
  if (!g_process_colors.accent_installed) return table_color;
  const AccentTriple& triple = theme == Theme::Dark ? g_process_colors.dark_accent : g_process_colors.light_accent;
  switch (role) {
    case ColorRole::AccentFillHover: return triple.hover;
    case ColorRole::AccentFillPressed: return triple.pressed;
    // AccentStroke and AccentFill share the fill colour.
    default: return triple.fill;
  }
}

}  // namespace

COLORREF GetHighContrastColor(ColorRole role) {
  const int index = GetColorRoleEntry(role).high_contrast;
  // The marker is -1, which is no GetSysColor index, so it must be caught before the call.
  if (index == kHighContrastWhite) return RGB(0xFF, 0xFF, 0xFF);
  return GetSysColor(index);
}

// Does not look for high contrast itself: callers rule it out first, as GetThemeColor and the
// member function do.
bool TryGetOverlayColor(ColorRole role, Theme theme, ColorPalette::IThemeOverlay* overlay, COLORREF* color) {
  // Overlays write to a local, so *color changes only when one of them answers true.
  COLORREF answer = 0;
  if (overlay != nullptr && overlay->TryGetColor(role, theme, &answer)) {
    if (color != nullptr) *color = answer;
    return true;
  }
  if (AskProcessOverlay(role, theme, &answer)) {
    if (color != nullptr) *color = answer;
    return true;
  }
  return false;
}

COLORREF GetThemeColor(ColorRole role, Theme theme, ColorPalette::IThemeOverlay* overlay) {
  if (theme == Theme::HighContrast) return GetHighContrastColor(role);
  COLORREF color = 0;
  if (TryGetOverlayColor(role, theme, overlay, &color)) return color;
  return ApplyProcessAccent(role, theme, GetTableColor(role, theme));
}

void SetProcessThemeOverlay(std::shared_ptr<ColorPalette::IThemeOverlay> overlay) {
  // Declared before the guard and so destroyed after it: the last reference to the old overlay may
  // go here, and its destructor then runs with the mutex free. Swapping the two lines could
  // deadlock an overlay that resolves colours while being destroyed.
  std::shared_ptr<ColorPalette::IThemeOverlay> old;
  std::lock_guard<std::mutex> guard(g_process_colors.lock);
  old = std::exchange(g_process_colors.overlay, std::move(overlay));
  g_process_colors.overlay_installed = g_process_colors.overlay != nullptr;
}

void ClearProcessThemeOverlay() { SetProcessThemeOverlay(nullptr); }

void SetProcessAccent(const AccentTriple& light, const AccentTriple& dark) {
  std::lock_guard<std::mutex> guard(g_process_colors.lock);
  g_process_colors.light_accent = light;
  g_process_colors.dark_accent = dark;
  g_process_colors.accent_installed = true;
}

void ClearProcessAccent() {
  std::lock_guard<std::mutex> guard(g_process_colors.lock);
  // The triples keep their old values, which are not read while the flag is false.
  g_process_colors.accent_installed = false;
}

COLORREF ColorPalette::GetColor(ColorRole role, Theme theme) const {
  return GetThemeColor(role, theme, overlay_.get());
}

bool ColorPalette::TryGetOverlayColor(ColorRole role, Theme theme, COLORREF* color) const {
  if (theme == Theme::HighContrast) return false;
  // The qualification is needed, because the member of the same name hides the free function.
  return Veltkit::TryGetOverlayColor(role, theme, overlay_.get(), color);
}

bool ColorPalette::TryGetSurface(HWND control, Theme theme, COLORREF* color) const {
  // A set role settles the matter without a message to the parent, and its colour still passes
  // through the overlays and high contrast.
  if (has_surface_role_) {
    if (color != nullptr) *color = GetColor(surface_role_, theme);
    return true;
  }
  COLORREF answer = 0;
  if (AskParentSurfaceColor(control, &answer)) {
    if (color != nullptr) *color = answer;
    return true;
  }
  return false;
}

COLORREF ColorPalette::ResolveSurface(HWND control, Theme theme, COLORREF fallback) const {
  COLORREF color = 0;
  return TryGetSurface(control, theme, &color) ? color : fallback;
}

void ColorPalette::SetSurfaceRole(ColorRole role) {
  surface_role_ = role;
  has_surface_role_ = true;
}

// Null removes only this palette's overlay; the process-wide one still applies.
void ColorPalette::SetOverlay(std::shared_ptr<IThemeOverlay> overlay) { overlay_ = std::move(overlay); }

}  // namespace Veltkit

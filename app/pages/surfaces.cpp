/*
 * Answers colour queries from fixed light and dark values. Each TryGetColor returns true with a
 * colour for the roles it restyles and false for the rest, which it leaves alone. The result text
 * takes its fill from GetBadgeColors, so it matches the badge background of the same tone.
 */
#include "app/pages/surfaces.h"

#include "controls/theme/theme_manager.h"

namespace {

using Veltkit::ColorRole;
using Veltkit::Theme;

// Takes 0xRRGGBB, while a COLORREF holds red in the low byte: 0xC42B1C becomes 0x001C2BC4.
constexpr COLORREF Rgb(unsigned hex) { return RGB((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF); }

// Returns true even for a null color, so a caller may ask just whether a role is restyled.
bool Answer(COLORREF value, COLORREF* color) {
  if (color != nullptr) *color = value;
  return true;
}

COLORREF Pick(Theme theme, unsigned light, unsigned dark) { return Rgb(theme == Theme::Dark ? dark : light); }

}  // namespace

BadgeColorPair BadgeColorsForTheme(int tone, Theme theme) {
  const bool dark = theme == Theme::Dark;
  switch (tone) {
    case static_cast<int>(BadgeTone::Error):
      return dark ? BadgeColorPair{Rgb(0x442726), Rgb(0xFF99A4)} : BadgeColorPair{Rgb(0xFDE7E9), Rgb(0xC42B1C)};
    case static_cast<int>(BadgeTone::Warning):
      return dark ? BadgeColorPair{Rgb(0x433519), Rgb(0xFCE100)} : BadgeColorPair{Rgb(0xFFF4CE), Rgb(0x9D5D00)};
    default:
      return dark ? BadgeColorPair{Rgb(0x263B45), Rgb(0x60CDFF)} : BadgeColorPair{Rgb(0xEAF3FB), Rgb(0x0078D4)};
  }
}

std::uint64_t GetBadgeColors(int tone) {
  BadgeColorPair pair{};
  if (Veltkit::CThemeManager::IsHighContrast()) {
    pair = {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)};
  } else {
    pair = BadgeColorsForTheme(tone, Veltkit::CThemeManager::Instance().GetEffectiveTheme());
  }
  // The cast must come before the shift, because shifting a 32-bit value by 32 is undefined. Light
  // Info packs to 0x00D4780000FBF3EA.
  return (static_cast<std::uint64_t>(pair.text) << 32) | pair.background;
}

bool NavigationSurface::TryGetColor(ColorRole role, Theme theme, COLORREF* color) {
  if (role != ColorRole::NavBackground) return false;
  return Answer(Pick(theme, 0xF3F3F3, 0x202020), color);
}

bool SegmentSurface::TryGetColor(ColorRole role, Theme theme, COLORREF* color) {
  if (Veltkit::CThemeManager::IsHighContrast()) return false;
  switch (role) {
    // Hover and press share the resting fill, so a checked segment keeps its colour under the
    // pointer.
    case ColorRole::AccentFill:
    case ColorRole::AccentFillHover:
    case ColorRole::AccentFillPressed: return Answer(Pick(theme, 0xFFFFFF, 0x2B2B2B), color);
    case ColorRole::TextOnAccent: return Answer(Pick(theme, 0x202020, 0xF2F2F2), color);
    case ColorRole::AccentStroke: return Answer(Pick(theme, 0xE1E1E1, 0x3A3A3A), color);
    default: return false;
  }
}

bool PickerButtonSurface::TryGetColor(ColorRole role, Theme theme, COLORREF* color) {
  if (theme == Theme::HighContrast || Veltkit::CThemeManager::IsHighContrast()) return false;
  switch (role) {
    case ColorRole::LayerBackground: return Answer(Pick(theme, 0xCDD8E3, 0x4E5A66), color);
    case ColorRole::ControlFill: return Answer(Pick(theme, 0xE0E6EC, 0x404850), color);
    case ColorRole::Stroke: return Answer(Pick(theme, 0x708090, 0x8090A0), color);
    default: return false;
  }
}

bool BrandActionSurface::TryGetColor(ColorRole role, Theme theme, COLORREF* color) {
  if (Veltkit::CThemeManager::IsHighContrast()) return false;
  switch (role) {
    case ColorRole::ControlFill:
      // Asks the palette rather than repeating a value, so the button keeps matching the window
      // behind it.
      return Answer(Veltkit::GetThemeColor(ColorRole::WindowBackground, theme, nullptr), color);
    case ColorRole::TextPrimary:
    case ColorRole::AccentFill: return Answer(Pick(theme, 0x487E2E, 0xA2D17F), color);
    default: return false;
  }
}

// The theme argument goes unused: GetBadgeColors looks up the effective theme, or high contrast,
// itself.
bool FeedbackSurface::TryGetColor(ColorRole role, Theme, COLORREF* color) {
  if (role != ColorRole::ControlFill) return false;
  return Answer(BadgeBackground(GetBadgeColors(static_cast<int>(tone_))), color);
}

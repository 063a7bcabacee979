// The main window's own colours for a few library controls: the badge
// colour pairs of the result panel, and the five colour overlays (surfaces)
// that restyle the navigation bars, the mode segments, the picker button,
// the brand button and the result text without subclassing them.  Under the
// system's high contrast the palette never asks an overlay, so all of them
// are inert there; three also refuse on their own.
#pragma once

#include <windows.h>

#include <cstdint>

#include "controls/theme/color_palette.h"

// The tone of a shown result; the same scale as qorvex::Severity.
enum class BadgeTone : int {
  Info = 0,
  Warning = 1,
  Error = 2,
};

struct BadgeColorPair {
  COLORREF background;
  COLORREF text;
};

// The badge pair of a tone in the light or dark theme (Dark gives the dark
// column, any other theme the light one); any tone outside 0..2 is Info.
BadgeColorPair BadgeColorsForTheme(int tone, Veltkit::Theme theme);

// The badge pair for the theme in force, packed: the background in the low
// 32 bits, the text in the high 32 bits.  Under high contrast the system's
// window and window-text colours.
std::uint64_t GetBadgeColors(int tone);
inline COLORREF BadgeBackground(std::uint64_t packed) { return static_cast<COLORREF>(packed & 0xFFFFFFFFu); }
inline COLORREF BadgeText(std::uint64_t packed) { return static_cast<COLORREF>(packed >> 32); }

// Navigation bars 1100 and 1101: their own background.
class NavigationSurface : public Veltkit::ColorPalette::IThemeOverlay {
 public:
  ~NavigationSurface() override = default;
  bool TryGetColor(Veltkit::ColorRole role, Veltkit::Theme theme, COLORREF* color) override;
};

// The mode segments 1102, 1103 and 1006: the checked segment reads as a
// neutral raised tab instead of an accent-filled button.
class SegmentSurface : public Veltkit::ColorPalette::IThemeOverlay {
 public:
  ~SegmentSurface() override = default;
  bool TryGetColor(Veltkit::ColorRole role, Veltkit::Theme theme, COLORREF* color) override;
};

// The picker button 1116: a grey-blue square.
class PickerButtonSurface : public Veltkit::ColorPalette::IThemeOverlay {
 public:
  ~PickerButtonSurface() override = default;
  bool TryGetColor(Veltkit::ColorRole role, Veltkit::Theme theme, COLORREF* color) override;
};

// The brand button 1115: green text on the window background.
class BrandActionSurface : public Veltkit::ColorPalette::IThemeOverlay {
 public:
  ~BrandActionSurface() override = default;
  bool TryGetColor(Veltkit::ColorRole role, Veltkit::Theme theme, COLORREF* color) override;
};

// The result text 1211: it sits on the tinted banner of its tone.
class FeedbackSurface : public Veltkit::ColorPalette::IThemeOverlay {
 public:
  explicit FeedbackSurface(BadgeTone tone) : tone_(tone) {}
  ~FeedbackSurface() override = default;
  bool TryGetColor(Veltkit::ColorRole role, Veltkit::Theme theme, COLORREF* color) override;
  BadgeTone tone() const { return tone_; }

 private:
  BadgeTone tone_;
};

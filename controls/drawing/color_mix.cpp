/*
 * Derives focus, pressed and soft accent colours from the theme's palette by integer mixing of
 * each channel. High contrast colours pass through unmixed, except in DangerFocusTint, which
 * darkens in every theme but Dark.
 */
#include "controls/drawing/color_mix.h"

namespace Veltkit {

FocusColors GetFocusColors(Theme theme, bool pressed, bool accent, ColorPalette::IThemeOverlay* overlay) {
  const ColorRole fill_role = accent ? ColorRole::FocusAccentFill
                              : pressed ? ColorRole::FocusFillHover
                                        : ColorRole::FocusFill;
  FocusColors colors{GetThemeColor(fill_role, theme, overlay),
                     GetThemeColor(accent ? ColorRole::FocusAccentText : ColorRole::FocusText, theme, overlay)};
  if (accent && pressed && theme != Theme::HighContrast) {
    const bool dark = theme == Theme::Dark;
    // For a channel of 100, Dark gives (1530 + 1100) / 17 = 154 and Light gives 1100 / 17 = 64.
    colors.fill = MixChannels(colors.fill, [dark](int c) { return dark ? (6 * 255 + 11 * c) / 17 : 11 * c / 17; });
  }
  return colors;
}

COLORREF FocusTint(Theme theme, COLORREF color, bool pressed, ColorPalette::IThemeOverlay* overlay) {
  if (theme == Theme::HighContrast) return color;
  const COLORREF focus = GetThemeColor(ColorRole::FocusFill, theme, overlay);
  // The percentage kept of the given colour. Channels of 200 and 100 mix to 165 normally and to
  // 145 when pressed.
  const int own = pressed ? 45 : 65;
  const int tint = 100 - own;
  return RGB((own * GetRValue(color) + tint * GetRValue(focus)) / 100,
             (own * GetGValue(color) + tint * GetGValue(focus)) / 100,
             (own * GetBValue(color) + tint * GetBValue(focus)) / 100);
}

COLORREF SoftAccent(Theme theme, ColorPalette::IThemeOverlay* overlay, COLORREF color) {
  if (color == kNoColor) color = GetThemeColor(ColorRole::AccentStroke, theme, overlay);
  if (theme == Theme::HighContrast) return color;
  // A channel of 100 becomes (400 + 255) / 5 = 131, and 255 stays 255.
  return MixChannels(color, [](int c) { return (4 * c + 255) / 5; });
}

COLORREF DangerFocusTint(COLORREF color, Theme theme, bool pressed) {
  const int keep = pressed ? 165 : 200;
  if (theme == Theme::Dark) {
    // keep and lift add up to 255 in both states, so a channel cannot pass 255.
    const int lift = pressed ? 90 : 55;
    return MixChannels(color, [keep, lift](int c) { return (keep * c + lift * 255) / 255; });
  }
  return MixChannels(color, [keep](int c) { return keep * c / 255; });
}

}  // namespace Veltkit

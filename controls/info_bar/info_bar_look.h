// The information bar's fixed look: the colours and glyph of each severity
// and the card's geometry, apart from any window.  Sizes are pixels at a DPI.
#pragma once

#include <windows.h>

#include <cstdint>

#include "controls/theme/color_palette.h"

namespace Veltkit {

enum class InfoBarSeverity : std::int32_t {
  Informational = 0,
  Warning = 1,
  Error = 2,
  Neutral = 3,
  Success = 4,
};

struct InfoBarSeverityLook {
  ColorRole background;
  ColorRole foreground;     // the glyph
  std::uint16_t codePoint;  // icon-font glyph
};

// An unknown severity looks Informational.
const InfoBarSeverityLook& GetInfoBarSeverityLook(InfoBarSeverity severity);

struct InfoBarColors {
  COLORREF background;
  COLORREF glyph;
  COLORREF text;
};
// In high contrast the system's window colours, with a highlighted glyph for
// an informational bar; otherwise the severity's roles and TextPrimary.
InfoBarColors ResolveInfoBarColors(InfoBarSeverity severity, Theme theme, ColorPalette::IThemeOverlay* overlay);

// The card in DIPs: corner radius, glyph column and glyph, text insets.
inline constexpr int kInfoBarCornerRadius = 8;
inline constexpr int kInfoBarGlyphLeft = 14;
inline constexpr int kInfoBarGlyphColumn = 28;
inline constexpr int kInfoBarGlyphSize = 17;
inline constexpr int kInfoBarTextInsetX = 14;
inline constexpr int kInfoBarTextInsetY = 10;

// The text's rectangle inside a bar rectangle.
RECT InfoBarTextRect(const RECT& bar, UINT dpi);
// The glyph's square: at the glyph column's left, centred vertically.
RECT InfoBarGlyphSquare(const RECT& bar, UINT dpi);
// The box the glyph is drawn in: at least 16 DIPs, centred on the square.
RECT InfoBarGlyphBox(const RECT& square, UINT dpi);
// The top of a text that measures measured_height: a shorter text is
// centred in the text rectangle, a taller one starts at its top.
int InfoBarTextTop(const RECT& text_rect, int measured_height);

// The rectangle a text is measured in for a bar of that width; it keeps at
// least one pixel of width, so that a narrow bar still measures by words.
RECT InfoBarMeasureRect(int width, UINT dpi);
// The height that shows a text of that measured height (0: no text).
int InfoBarPreferredHeight(int measured_text_height, UINT dpi);

}  // namespace Veltkit

/*
 * Turns a severity and a DPI into the colours, glyph and rectangles of an information bar.
 * Severity indexes one table, and the theme then decides whether its roles or the system colours
 * are used. The geometry functions share the same insets, so a height from InfoBarPreferredHeight
 * leaves exactly the measured text's height inside InfoBarTextRect. Nothing here keeps state.
 */
#include "controls/info_bar/info_bar_look.h"

#include <algorithm>

#include "controls/icons/icons.h"
#include "controls/system/dpi.h"

namespace Veltkit {
namespace {

// Indexed by the numeric value of InfoBarSeverity, so the rows must stay in the enum's order: row
// 4 is Success.
constexpr InfoBarSeverityLook kLooks[] = {
    {ColorRole::InfoBackground, ColorRole::AccentFill, 0xE946},
    {ColorRole::WarningBackground, ColorRole::WarningText, 0xE7BA},
    {ColorRole::ErrorBackground, ColorRole::CriticalText, 0xE783},
    {ColorRole::LayerBackground, ColorRole::TextSecondary, 0xE946},
    {ColorRole::SuccessBackground, ColorRole::SuccessText, 0xE930},
};

// The bounds come from the table's size, so a severity added to the enum counts as unknown until
// it has a row.
bool IsKnown(InfoBarSeverity severity) {
  const auto value = static_cast<std::int32_t>(severity);
  return value >= 0 && value < static_cast<std::int32_t>(std::size(kLooks));
}

}  // namespace

const InfoBarSeverityLook& GetInfoBarSeverityLook(InfoBarSeverity severity) {
  return kLooks[IsKnown(severity) ? static_cast<std::int32_t>(severity) : 0];
}

InfoBarColors ResolveInfoBarColors(InfoBarSeverity severity, Theme theme, ColorPalette::IThemeOverlay* overlay) {
  if (theme == Theme::HighContrast) {
    // The test for an unknown value is repeated here because this branch does not go through the
    // table's fallback to row 0.
    const bool informational = !IsKnown(severity) || severity == InfoBarSeverity::Informational;
    return {GetSysColor(COLOR_WINDOW), GetSysColor(informational ? COLOR_HIGHLIGHT : COLOR_WINDOWTEXT),
            GetSysColor(COLOR_WINDOWTEXT)};
  }
  const InfoBarSeverityLook& look = GetInfoBarSeverityLook(severity);
  return {GetThemeColor(look.background, theme, overlay), GetThemeColor(look.foreground, theme, overlay),
          GetThemeColor(ColorRole::TextPrimary, theme, overlay)};
}

RECT InfoBarTextRect(const RECT& bar, UINT dpi) {
  return {bar.left + ScaleForDpi(kInfoBarTextInsetX, dpi) + ScaleForDpi(kInfoBarGlyphColumn, dpi),
          bar.top + ScaleForDpi(kInfoBarTextInsetY, dpi), bar.right - ScaleForDpi(kInfoBarTextInsetX, dpi),
          bar.bottom - ScaleForDpi(kInfoBarTextInsetY, dpi)};
}

RECT InfoBarGlyphSquare(const RECT& bar, UINT dpi) {
  const int side = ScaleForDpi(kInfoBarGlyphSize, dpi);
  const int left = bar.left + ScaleForDpi(kInfoBarGlyphLeft, dpi);
  // At 96 DPI a bar 50 high leaves 50 - 17 = 33 spare pixels, so the square starts 16 down and
  // ends at 33.
  const int top = bar.top + (bar.bottom - bar.top - side) / 2;
  return {left, top, left + side, top + side};
}

RECT InfoBarGlyphBox(const RECT& square, UINT dpi) {
  const int side = std::max(ScaleForDpi(16, dpi), static_cast<int>(square.right - square.left));
  return CenteredSquare(square, side);
}

int InfoBarTextTop(const RECT& text_rect, int measured_height) {
  const int available = text_rect.bottom - text_rect.top;
  if (measured_height > 0 && measured_height < available) return text_rect.top + (available - measured_height) / 2;
  return text_rect.top;
}

RECT InfoBarMeasureRect(int width, UINT dpi) {
  // The 20 DIPs are the top and bottom insets together, which leaves the rectangle no height of
  // its own; DT_CALCRECT supplies the bottom.
  RECT text = InfoBarTextRect({0, 0, width, ScaleForDpi(20, dpi)}, dpi);
  // At 96 DPI a width of 30 gives left 42 and right 16; the right edge is then moved to 43.
  text.right = std::max(text.right, text.left + 1);
  return text;
}

int InfoBarPreferredHeight(int measured_text_height, UINT dpi) {
  // At 96 DPI a text 40 high needs 60, while no text gives 20 + 17 = 37, room for the glyph.
  return ScaleForDpi(20, dpi) + std::max(measured_text_height, ScaleForDpi(kInfoBarGlyphSize, dpi));
}

}  // namespace Veltkit

/*
 * Stores the built-in light, dark and high-contrast colour of each role in one constant table, and
 * reads it by the role's number. Lookups cannot fail: a number outside the table lands on the
 * first row, so callers need no check of their own. The high-contrast column holds a system colour
 * index or the white marker, not a colour, and must be resolved before it is painted with.
 */
#include "controls/theme/color_role.h"

#include <array>

namespace Veltkit {
namespace {

// Colours are written as #RRGGBB; a COLORREF holds them as 0x00BBGGRR.
constexpr COLORREF Hex(unsigned rgb) {
  // Hex(0x0078D4) splits into red 0x00, green 0x78 and blue 0xD4, which RGB packs as 0x00D47800.
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Rows must stand in the order of the ColorRole values, since the position is the only link
// between them; the names at the row ends are not checked. A new role needs its enum value, a
// larger kColorRoleCount and a row here. Too many rows do not compile, but a missing one does: the
// last entry is then filled with zeros, which means black in both themes.
constexpr std::array<ColorRoleEntry, kColorRoleCount> kRoles = {{
    {Hex(0xF3F3F3), Hex(0x202020), COLOR_WINDOW},         // WindowBackground
    {Hex(0xF9F9F9), Hex(0x272727), COLOR_WINDOW},         // LayerBackground
    {Hex(0xFFFFFF), Hex(0x2B2B2B), COLOR_WINDOW},         // ControlFill
    {Hex(0x202020), Hex(0xF2F2F2), COLOR_WINDOWTEXT},     // TextPrimary
    {Hex(0x606060), Hex(0xB0B0B0), COLOR_WINDOWTEXT},     // TextSecondary
    {Hex(0xA0A0A0), Hex(0x757575), COLOR_GRAYTEXT},       // TextDisabled
    {Hex(0xE1E1E1), Hex(0x3A3A3A), COLOR_WINDOWFRAME},    // Stroke
    {Hex(0x0078D4), Hex(0x60CDFF), COLOR_HIGHLIGHT},      // AccentStroke
    {Hex(0x0078D4), Hex(0x60CDFF), COLOR_HIGHLIGHT},      // AccentFill
    {Hex(0x0066B4), Hex(0x76DAFF), COLOR_HIGHLIGHT},      // AccentFillHover
    {Hex(0x004E8C), Hex(0x4CC2FF), COLOR_HIGHLIGHT},      // AccentFillPressed
    {Hex(0xC42B1C), Hex(0xFF99A4), kHighContrastWhite},   // CriticalFill
    {Hex(0xC42B1C), Hex(0xFF99A4), kHighContrastWhite},   // CriticalText
    {Hex(0xD7E7F4), Hex(0x365462), COLOR_HIGHLIGHT},      // SelectionBackground
    {Hex(0xFFFFFF), Hex(0x000000), COLOR_HIGHLIGHTTEXT},  // TextOnAccent
    {Hex(0xC42B1C), Hex(0xFF99A4), COLOR_HIGHLIGHT},      // DangerFill
    {Hex(0xA72518), Hex(0xFFADB6), COLOR_HIGHLIGHT},      // DangerFillHover
    {Hex(0x811C12), Hex(0xEB808C), COLOR_HIGHLIGHT},      // DangerFillPressed
    {Hex(0xFFFFFF), Hex(0x000000), COLOR_HIGHLIGHTTEXT},  // TextOnDanger
    {Hex(0xF6F6F6), Hex(0x2E2E2E), COLOR_WINDOW},         // InfoBackground
    {Hex(0xFFF4CE), Hex(0x433519), COLOR_WINDOW},         // WarningBackground
    {Hex(0x9D5D00), Hex(0xFCE100), COLOR_WINDOWTEXT},     // WarningText
    {Hex(0xFDE7E9), Hex(0x442726), COLOR_WINDOW},         // ErrorBackground
    {Hex(0xE9E9E9), Hex(0x3A3A3A), COLOR_HIGHLIGHT},      // CaptionButtonHover
    {Hex(0xDDDDDD), Hex(0x4E4E4E), COLOR_HIGHLIGHT},      // CaptionButtonPressed
    {Hex(0xE5E5E5), Hex(0x383838), COLOR_WINDOWFRAME},    // TitleBarSeparator
    {Hex(0xF9F9F9), Hex(0x272727), COLOR_WINDOW},         // NavBackground
    {Hex(0x202020), Hex(0xF2F2F2), COLOR_WINDOWTEXT},     // NavText
    {Hex(0xE9E9E9), Hex(0x3D3D3D), COLOR_WINDOW},         // NavHover
    {Hex(0xD7E7F4), Hex(0x365462), COLOR_HIGHLIGHT},      // NavSelected
    {Hex(0x202020), Hex(0xF2F2F2), COLOR_HIGHLIGHTTEXT},  // NavSelectedText
    {Hex(0xA0A0A0), Hex(0x757575), COLOR_GRAYTEXT},       // NavDisabledText
    {Hex(0x202020), Hex(0xF2F2F2), COLOR_WINDOWTEXT},     // NavIcon
    {Hex(0x202020), Hex(0xF2F2F2), COLOR_HIGHLIGHTTEXT},  // NavSelectedIcon
    {Hex(0xD7E7F4), Hex(0x365462), COLOR_HIGHLIGHT},      // NavPressed
    {Hex(0xDFF6DD), Hex(0x393D1B), COLOR_WINDOW},         // SuccessBackground
    {Hex(0x0F7B0F), Hex(0x6CCB5F), COLOR_WINDOWTEXT},     // SuccessText
    {Hex(0xCCE0FB), Hex(0x355176), COLOR_HIGHLIGHT},      // FocusFill
    {Hex(0xACCAF4), Hex(0x436694), COLOR_HIGHLIGHT},      // FocusFillHover
    {Hex(0x143560), Hex(0xF5F9FF), COLOR_HIGHLIGHTTEXT},  // FocusText
    {Hex(0x0E428B), Hex(0xA5CCFF), COLOR_HIGHLIGHT},      // FocusAccentFill
    {Hex(0xFFFFFF), Hex(0x122846), COLOR_HIGHLIGHTTEXT},  // FocusAccentText
}};

}  // namespace

const ColorRoleEntry& GetColorRoleEntry(ColorRole role) {
  const int index = static_cast<int>(role);
  // Catches values cast from arbitrary integers: -1 and 42 both give row 0, while 41 is the last
  // valid index.
  if (index < 0 || index >= kColorRoleCount) return kRoles[0];
  return kRoles[static_cast<size_t>(index)];
}

COLORREF GetTableColor(ColorRole role, Theme theme) {
  const ColorRoleEntry& entry = GetColorRoleEntry(role);
  // High contrast would get the light column here, so GetThemeColor handles that theme before it
  // comes to the table. AccentFill, for example, is row 8 and gives #60CDFF for Dark and #0078D4
  // otherwise.
  return theme == Theme::Dark ? entry.dark : entry.light;
}

}  // namespace Veltkit

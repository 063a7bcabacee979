// Icons as controls describe them: an icon-font glyph, an icon handle, a
// built-in vector icon or a drawing callback, and DrawIcon, which draws any
// of them in a rectangle with a colour at a DPI.
#pragma once

#include <windows.h>

#include <cstdint>

#include "controls/drawing/cdc_bridge.h"
#include "controls/icons/code_points.h"
#include "controls/icons/icon_font.h"
#include "controls/icons/vector_icons.h"

namespace Veltkit {

enum class IconKind : std::int32_t {
  None = 0,
  Glyph = 1,
  Handle = 2,
  Vector = 3,
  Callback = 4,
};

// Draws an icon of the caller's; the result is not used.
using IconCallback = bool (*)(CDC* dc, const RECT* rect, std::int32_t parameter, COLORREF color, std::int32_t dpi,
                              bool enabled);

// A plain value; it does not own its HICON.  All zero is kind None.
struct IconDescriptor {
  IconKind kind = IconKind::None;
  std::int32_t stock_glyph = 0;   // used when code_point is 0
  std::uint16_t code_point = 0;   // icon-font character
  HICON icon = nullptr;
  std::int32_t vector_icon = 0;
  IconCallback callback = nullptr;
  std::int32_t parameter = 0;

  static IconDescriptor FromCodePoint(std::uint16_t code_point);
  static IconDescriptor FromStockGlyph(std::int32_t number);
  static IconDescriptor FromVectorIcon(std::int32_t id);
  // Kind None for a null callback.
  static IconDescriptor FromCallback(IconCallback callback, std::int32_t parameter);
  static IconDescriptor FromHandle(HICON icon);
};

// Disabled glyph and vector icons are drawn in COLOR_GRAYTEXT; a disabled
// HICON is drawn unchanged and a callback decides for itself.  A glyph is 16
// DIPs high whatever the rectangle's size.
void DrawIcon(CDC* dc, const RECT* rect, const IconDescriptor& icon, COLORREF color, std::int32_t dpi, bool enabled);
// The same on a plain HDC; a callback receives a CDC over it.
void DrawIcon(HDC dc, const RECT* rect, const IconDescriptor& icon, COLORREF color, std::int32_t dpi, bool enabled);

// Draws a vector icon centred in the rectangle on a grid of the shorter
// side; an id outside 0 to 35 draws nothing.
void DrawVectorIcon(HDC dc, const RECT* rect, std::int32_t id, COLORREF color);
inline void DrawVectorIcon(CDC* dc, const RECT* rect, std::int32_t id, COLORREF color) {
  DrawVectorIcon(HdcOf(dc), rect, id, color);
}

// Draws the vector twin of an icon-font character in a centred square of 16
// DIPs (at most the rectangle); false when the character has no twin.
bool DrawVectorIconForCodePoint(HDC dc, const RECT* rect, std::uint16_t code_point, COLORREF color,
                                std::int32_t dpi, bool enabled);
inline bool DrawVectorIconForCodePoint(CDC* dc, const RECT* rect, std::uint16_t code_point, COLORREF color,
                                       std::int32_t dpi, bool enabled) {
  return DrawVectorIconForCodePoint(HdcOf(dc), rect, code_point, color, dpi, enabled);
}

// The code point a glyph descriptor draws (its own, else its stock glyph's).
std::uint16_t DescriptorCodePoint(const IconDescriptor& icon);
// The font a glyph is drawn with: 16 DIPs high at dpi (0 counts as 96).
LOGFONTW IconGlyphFont(const wchar_t* face, std::int32_t dpi);
// The centred square of side min(width, height), or of a given side.
RECT CenteredSquare(const RECT& rect, int side);

namespace internal {
// DrawIcon's glyph step with a given face.
void DrawGlyphIcon(HDC dc, const RECT& rect, const wchar_t* face, std::uint16_t code_point, COLORREF color,
                   std::int32_t dpi, bool enabled);
}  // namespace internal

}  // namespace Veltkit

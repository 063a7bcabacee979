// The caption buttons' glyphs: the icon-font characters and the line
// drawing used when no installed face has them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace Veltkit {

inline constexpr std::uint16_t kGlyphMinimize = 0xE921;
inline constexpr std::uint16_t kGlyphMaximize = 0xE922;
inline constexpr std::uint16_t kGlyphRestore = 0xE923;
inline constexpr std::uint16_t kGlyphClose = 0xE8BB;

struct GlyphLine {
  POINT from;
  POINT to;
};

// The lines of a glyph centred in a button at a DPI: a bar for minimize, a
// square for maximize, two offset squares for restore and a cross for any
// other code point.
std::vector<GlyphLine> CaptionGlyphLines(const RECT& button, std::uint16_t code_point, UINT dpi);
// Their stroke width in pixels.
int CaptionGlyphStrokeWidth(UINT dpi);

// Draws those lines, anti-aliased through GDI+ when it is available.
void DrawCaptionGlyph(HDC dc, const RECT& button, std::uint16_t code_point, UINT dpi, COLORREF color);

}  // namespace Veltkit

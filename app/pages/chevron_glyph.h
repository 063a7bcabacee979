// The downward chevron drawn on the target picker button: the drawing
// callback of an icon of kind Callback (IconDescriptor::FromCallback with a
// null parameter).
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

#include "framework/gdi/dc.h"

struct ChevronGlyphShape {
  std::array<POINT, 3> points;
  int pen_width;
};

// A chevron 8 DIP wide and 4 DIP high centred in the rectangle (integer
// halves) at the DPI.
ChevronGlyphShape MeasureChevronGlyph(const RECT& rect, std::int32_t dpi);

// Draws it in the colour; the parameter and the enabled flag are not used.
// False only when there is no DC or rectangle to draw in.
bool DrawChevronGlyph(CDC* dc, const RECT* rect, std::int32_t parameter, COLORREF color, std::int32_t dpi,
                      bool enabled);

// Room for the ink of a drawn text beyond the width it measures.
//
// A glyph may ink past its advance: a pixel or two for ClearType and italic
// overhangs on Windows, and under Wine the hinted 14-pixel Tahoma draws some
// 4 % wider than GetTextExtentPoint32W says ("Screen capacity" measures 103
// pixels and inks 108).  DrawText clips to its rectangle, so a text that
// measures exactly to its rectangle loses the end of its last letter.  The
// controls therefore lay a text out in a rectangle that ends this room short
// of the area it may paint (the control's client area or its body) and draw
// it with DT_NOCLIP; a text that measures to fit that rectangle is then drawn
// whole.
#pragma once

#include <windows.h>

namespace Veltkit {

// The room in DIP; callers that size a control to its text add it.
inline constexpr int kTextOverhangDip = 6;

// The room in pixels at a DPI.
int TextOverhangRoom(UINT dpi);

// A measured text width in pixels as the DIP that a control sized to its
// text is given: rounded up, and one DIP more, so that the control's edges,
// each scaled to the DPI on its own, never leave a pixel less than the text
// measures.
int TextWidthInDip(int pixels, UINT dpi);

// The rectangle a single-line or wrapped text is laid out in inside the area
// it may paint: the area with the room taken off its right end, whatever the
// alignment (a right-aligned or centred text ends at the right edge too).
// Never narrower than nothing.
RECT TextRectLeavingOverhang(const RECT& area, UINT dpi);

}  // namespace Veltkit

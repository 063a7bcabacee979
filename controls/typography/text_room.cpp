/*
 * Converts text measurements between pixels and DIPs and trims layout rectangles.
 */
#include "controls/typography/text_room.h"

#include <algorithm>

#include "controls/system/dpi.h"

namespace Veltkit {

int TextOverhangRoom(UINT dpi) { return ScaleForDpi(kTextOverhangDip, dpi); }

int TextWidthInDip(int pixels, UINT dpi) {
  if (pixels <= 0) return 0;
  // Division rounding up, plus one: 103 pixels at 144 DPI give (9888 + 143) / 144 = 69, then 70.
  const int scale = static_cast<int>(dpi == 0 ? 96 : dpi);
  return (pixels * 96 + scale - 1) / scale + 1;
}

RECT TextRectLeavingOverhang(const RECT& area, UINT dpi) {
  RECT text = area;
  text.right = std::max(area.left, area.right - TextOverhangRoom(dpi));
  return text;
}

}  // namespace Veltkit

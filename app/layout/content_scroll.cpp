/*
 * Works out scroll offsets from plain numbers. The two target functions may return a value outside
 * the range, which ClampContentOffset then has to bring back.
 */
#include "app/layout/content_scroll.h"

#include <algorithm>

int ClampContentOffset(int offset, int content_height, int view_height) {
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
  return std::clamp(offset, 0, std::max(content_height - view_height, 0));
}

std::optional<int> ContentWheelTarget(bool over_host, int view_height, int content_height, int scroll_offset,
                                      int delta) {
  if (!over_host || view_height >= content_height) return std::nullopt;
  // A positive delta scrolls up, hence the minus: half a notch, 60, gives 32 DIP.
  return scroll_offset - MulDiv(delta, 64, WHEEL_DELTA);
}

std::optional<int> ContentScrollTarget(UINT code, int scroll_offset, int view_height, int content_height,
                                       int track_position) {
  switch (code) {
    case SB_LINEUP: return scroll_offset - 32;
    case SB_LINEDOWN: return scroll_offset + 32;
    case SB_PAGEUP: return scroll_offset - (view_height - 40);
    case SB_PAGEDOWN: return scroll_offset + (view_height - 40);
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return track_position;
    case SB_TOP: return 0;
    case SB_BOTTOM: return content_height;
    default: return std::nullopt;
  }
}

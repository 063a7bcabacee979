/*
 * Converts between scroll positions and pixels, and input into scroll codes.
 * ComputeScrollBarGeometry comes first: hit-testing, dragging and painting all work from its
 * result, and DragPositionAt reverses its placement of the thumb. No state is kept here; the wheel
 * remainder belongs to the caller. Products and range differences are taken in 64 bits, since a
 * range may span all of int.
 */
#include "app/pages/scroll_bar_geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

int ClampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

ScrollBarGeometry ComputeScrollBarGeometry(const ScrollBarInput& input) {
  ScrollBarGeometry geometry;
  geometry.client = input.client;
  if (!input.info_read) return geometry;

  // The last position that still shows a whole page.
  const std::int64_t page = input.page == 0 ? 1 : input.page;
  geometry.minimum = input.range_min;
  // Range 0..99 with page 10 ends at 90. A page longer than the range, say 0..5 with page 10,
  // would give -4; the max lifts it to range_min, which makes the bar unusable.
  geometry.maximum = ClampToInt(std::max<std::int64_t>(input.range_min, std::int64_t{input.range_max} - (page - 1)));
  const int wanted = input.dragging ? input.drag_position : input.scroll_pos;
  geometry.position = std::clamp(wanted, geometry.minimum, geometry.maximum);

  const int width = input.client.right - input.client.left;
  const int height = input.client.bottom - input.client.top;
  // The arrows are square until the bar gets too short, then share its height: 17 wide and 20 high
  // gives two of 10 and no track.
  geometry.arrow_size = std::max(std::min(height / 2, width), 0);
  const int track = std::max(height - 2 * geometry.arrow_size, 0);

  std::int64_t thumb = track;
  if (input.range_max >= input.range_min) {
    const std::int64_t span = std::int64_t{input.range_max} - input.range_min + 1;
    // Track 166, page 10 and span 100 give 16. The test above keeps an inverted range from
    // dividing by zero or a negative span.
    thumb = std::int64_t{track} * static_cast<std::int64_t>(input.page) / span;
  }
  thumb = std::max<std::int64_t>(thumb, input.min_thumb_length);
  // Comes after the minimum so that the track wins: with a track of 15 and a minimum of 24 the
  // thumb is 15 and cannot travel.
  thumb = std::min<std::int64_t>(thumb, track);
  const int thumb_length = static_cast<int>(thumb);

  geometry.travel = track - thumb_length;
  int offset = 0;
  if (geometry.minimum < geometry.maximum) {
    // Position 45 of 0..90 with a travel of 142 puts the thumb 71 pixels below the up arrow.
    offset = static_cast<int>((std::int64_t{geometry.position} - geometry.minimum) * geometry.travel /
                              (std::int64_t{geometry.maximum} - geometry.minimum));
  }
  const int top = input.client.top + geometry.arrow_size + offset;
  geometry.thumb = {input.client.left, top, input.client.right, top + thumb_length};
  geometry.usable = input.enabled && geometry.minimum < geometry.maximum && geometry.travel > 0;
  return geometry;
}

ScrollBarPart HitTestScrollBar(const ScrollBarGeometry& geometry, POINT point) {
  if (!geometry.usable || !PtInRect(&geometry.client, point)) return ScrollBarPart::None;
  // The arrows are tested first; what is left is track, split by the thumb.
  if (point.y < geometry.client.top + geometry.arrow_size) return ScrollBarPart::UpArrow;
  if (point.y >= geometry.client.bottom - geometry.arrow_size) return ScrollBarPart::DownArrow;
  if (PtInRect(&geometry.thumb, point)) return ScrollBarPart::Thumb;
  if (point.y < geometry.thumb.top) return ScrollBarPart::PageUp;
  return ScrollBarPart::PageDown;
}

int DragPositionAt(const ScrollBarGeometry& geometry, int pointer_y, int grab_offset) {
  if (geometry.travel <= 0) return geometry.position;
  // A pointer beyond the track counts as its nearer end. Pointer 93, grabbed at 5, below a
  // 17-pixel arrow gives 71, and 71 * 90 / 142 is position 45 again.
  const std::int64_t offset = std::clamp<std::int64_t>(
      std::int64_t{pointer_y} - grab_offset - geometry.arrow_size - geometry.client.top, 0, geometry.travel);
  return ClampToInt(geometry.minimum +
                    offset * (std::int64_t{geometry.maximum} - geometry.minimum) / geometry.travel);
}

UINT ScrollCodeForPart(ScrollBarPart part) {
  switch (part) {
    case ScrollBarPart::UpArrow: return SB_LINEUP;
    case ScrollBarPart::PageUp: return SB_PAGEUP;
    case ScrollBarPart::PageDown: return SB_PAGEDOWN;
    case ScrollBarPart::DownArrow: return SB_LINEDOWN;
    default: return SB_ENDSCROLL;
  }
}

std::vector<UINT> ScrollCodesForKey(UINT virtual_key) {
  UINT code = 0;
  switch (virtual_key) {
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_END: code = SB_BOTTOM; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_LEFT:
    case VK_UP: code = SB_LINEUP; break;
    case VK_RIGHT:
    case VK_DOWN: code = SB_LINEDOWN; break;
    default: return {};
  }
  return {code, SB_ENDSCROLL};
}

std::vector<UINT> ScrollCodesForWheel(int* remainder, int delta) {
  std::vector<UINT> codes;
  // A wheel delta is a short; the remainder stays below one notch, so the sum
  // cannot overflow.
  int rest = *remainder + delta;
  while (std::abs(rest) >= WHEEL_DELTA) {
    const UINT code = rest > 0 ? SB_LINEUP : SB_LINEDOWN;
    // Pushed twice for two lines a notch: remainder 30 plus delta 240 sends four SB_LINEUP and
    // leaves 30.
    codes.push_back(code);
    codes.push_back(code);
    rest += rest > 0 ? -WHEEL_DELTA : WHEEL_DELTA;
  }
  *remainder = rest;
  codes.push_back(SB_ENDSCROLL);
  return codes;
}

RECT ThumbPillRect(const ScrollBarGeometry& geometry, int inset) {
  const int width = geometry.client.right - geometry.client.left;
  // Keeps a narrow pill from turning inside out: width 4 allows an inset of 1, width 17 up to 7.
  const int horizontal = std::min(std::max((width - 2) / 2, 0), inset);
  RECT pill = geometry.thumb;
  InflateRect(&pill, -horizontal, -1);
  return pill;
}

int ThumbPillDiameter(const RECT& pill) { return std::max(static_cast<int>(pill.right - pill.left), 2); }

RECT ArrowBox(const ScrollBarGeometry& geometry, int centre_y) {
  const int half = geometry.arrow_size / 2;
  return {geometry.client.left + 2, centre_y - half + 2, geometry.client.right - 2, centre_y + half - 2};
}

std::array<POINT, 3> ArrowChevron(const ScrollBarGeometry& geometry, int centre_y, bool up) {
  const int width = geometry.client.right - geometry.client.left;
  const int g = std::max(width / 5, 1);
  // The sign flips the chevron: width 17 gives g 3 and h 1 for down, -1 for up, so the middle
  // point lies below or above the ends.
  const int h = (up ? -g : g) / 2;  // C++ division rounds toward zero
  const int cx = geometry.client.left + width / 2;
  // The end point of a GDI line is not drawn: the last point goes one pixel
  // further so that the right arm reaches as far as the left one.
  return {POINT{cx - g, centre_y - h}, POINT{cx, centre_y + h}, POINT{cx + g + 1, centre_y - h}};
}

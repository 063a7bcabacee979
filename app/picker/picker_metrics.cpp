/*
 * Computes all of the picker's geometry and scrolling from plain numbers, without touching a
 * window or keeping state between calls. Layout scales its distances from 96 DPI to pixels, and
 * one shared helper gives the card outline to both painting and hit testing. The scroll functions
 * agree on one rule: the last top index is the item count less the page, and never below zero.
 */
#include "app/picker/picker_metrics.h"

#include <algorithm>
#include <cstdint>

#include "controls/system/dpi.h"

namespace {

int S(int value, UINT dpi) { return Veltkit::ScaleForDpi(value, dpi); }

RECT Box(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

// At 96 DPI an item from 0 to 88 gives a card from 4 to 84, which leaves 8 pixels between two
// cards.
RECT CardOf(const RECT& item, UINT dpi) {
  RECT card = item;
  InflateRect(&card, -S(2, dpi), -S(4, dpi));
  return card;
}

}  // namespace

// Three items at 96 DPI in a work area of 1920 x 1040 give 680 x 442 (3 * 88 + 178), placed at
// 620, 299. An empty list still gets the height of one card, and a DPI of zero counts as 96.
RECT PickerWindowRect(std::size_t item_count, UINT dpi, const RECT& work_area) {
  const int rows = static_cast<int>(std::clamp<std::size_t>(item_count, 1, kPickerMaxVisibleRows));
  const int work_width = work_area.right - work_area.left;
  const int work_height = work_area.bottom - work_area.top;
  const int d = static_cast<int>(dpi == 0 ? 96 : dpi);
  const int width = std::min(work_width - 32, MulDiv(680, d, 96));
  const int height = std::min(work_height - 32, MulDiv(rows * kPickerRowHeight + 178, d, 96));
  const int x = work_area.left + (work_width - width) / 2;
  const int y = work_area.top + (work_height - height) / 2;
  return Box(x, y, width, height);
}

PickerLayout LayoutPicker(int client_width, int client_height, int title_bar, UINT dpi, std::size_t item_count) {
  const int list_top = title_bar + S(16, dpi) + S(48, dpi);
  // With a client height of 618 and a title bar of 40 at 96 DPI, the list starts at 104 and gets
  // 446 pixels, enough for five cards of 88.
  const int list_height = std::max(S(44, dpi), client_height - list_top - S(68, dpi));
  // Computed in 64 bits so that a huge item count can't overflow.
  const std::int64_t needed = std::int64_t{S(kPickerRowHeight, dpi)} * static_cast<std::int64_t>(item_count);
  PickerLayout layout;
  layout.scrolling = list_height < needed;
  layout.hint = {Box(S(24, dpi), title_bar + S(16, dpi), client_width - S(48, dpi), S(40, dpi)), true};
  // Lies in the list's area; the item count shows either this text or the list, never both.
  layout.empty_text = {Box(S(24, dpi), list_top + S(16, dpi), client_width - S(48, dpi), S(56, dpi)),
                       item_count == 0};
  // The list gives up 20 DIP for the bar, whose right edge then falls where the list's would be
  // without it.
  layout.list = {Box(S(22, dpi), list_top, client_width - S(layout.scrolling ? 64 : 44, dpi), list_height),
                 item_count > 0};
  layout.scroll_bar = {Box(client_width - S(38, dpi), list_top, S(16, dpi), list_height), layout.scrolling};
  layout.cancel = {Box(client_width - S(120, dpi), client_height - S(52, dpi), S(96, dpi), S(32, dpi)), true};
  return layout;
}

PickerScrollState MeasurePickerScroll(std::size_t item_count, int list_client_height, int item_height,
                                      int top_index) {
  PickerScrollState state;
  state.maximum = item_count > 0 ? static_cast<int>(std::min<std::size_t>(item_count - 1, INT32_MAX)) : 0;
  // Only whole cards count: 446 pixels at 88 each make a page of 5. The inner max prevents a
  // division by zero.
  state.page = static_cast<UINT>(std::max(list_client_height / std::max(item_height, 1), 1));
  state.position = std::max(top_index, 0);
  return state;
}

std::optional<int> PickerTopForScrollCode(UINT code, int top_index, int page, int track_position,
                                          std::size_t item_count) {
  std::int64_t top = top_index;
  switch (code) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: top = track_position; break;
    default: return std::nullopt;
  }
  const std::int64_t last = std::max<std::int64_t>(static_cast<std::int64_t>(item_count) - page, 0);
  // With 8 items and a page of 5 the last top is 3, so a page down from 2 gives 7 and is cut to 3.
  return static_cast<int>(std::clamp<std::int64_t>(top, 0, last));
}

PickerWheelStep ScrollPickerByWheel(int delta, int remainder, int top_index, int scroll_max, UINT scroll_page,
                                    UINT lines_per_notch) {
  PickerWheelStep step;
  step.top_index = top_index;
  const std::int64_t last_top = std::max<std::int64_t>(std::int64_t{scroll_max} - scroll_page + 1, 0);
  if (last_top == 0 || lines_per_notch == 0) return step;  // remainder reset, nothing to scroll
  const int accumulated = delta + remainder;
  const int notches = accumulated / WHEEL_DELTA;
  // Division truncates toward zero, so the remainder keeps the turn's sign. Three turns of -40
  // leave -40, then -80, and the third makes one whole notch down.
  step.remainder = accumulated % WHEEL_DELTA;
  const std::int64_t lines = lines_per_notch == WHEEL_PAGESCROLL
                                 ? std::int64_t{scroll_page}
                                 : std::min<std::int64_t>(lines_per_notch, last_top);
  step.top_index = static_cast<int>(std::clamp<std::int64_t>(top_index - notches * lines, 0, last_top));
  step.scrolled = true;
  return step;
}

TargetCardGeometry MeasureTargetCard(const RECT& item, int badge_text_width, UINT dpi) {
  TargetCardGeometry geometry;
  const RECT card = CardOf(item, dpi);
  geometry.card = card;
  geometry.corner = S(7, dpi);
  geometry.narrow = card.right - card.left < S(440, dpi);
  geometry.icon = {card.left + S(14, dpi), card.top + S(20, dpi), card.left + S(44, dpi), card.top + S(50, dpi)};
  const int badge_width = std::min(badge_text_width + S(16, dpi), S(190, dpi));
  // On a narrow card the badge's top moves from 14 to 42 DIP, level with the subtitle. The title
  // then gets the full width and the subtitle ends before the badge.
  const int badge_shift = geometry.narrow ? S(28, dpi) : 0;
  geometry.badge = {card.right - S(14, dpi) - badge_width, card.top + S(14, dpi) + badge_shift,
                    card.right - S(14, dpi), card.top + S(36, dpi) + badge_shift};
  geometry.title = {card.left + S(58, dpi), card.top + S(13, dpi),
                    geometry.narrow ? card.right - S(14, dpi) : geometry.badge.left - S(12, dpi),
                    card.top + S(36, dpi)};
  geometry.subtitle = {card.left + S(58, dpi), card.top + S(42, dpi),
                       geometry.narrow ? geometry.badge.left - S(10, dpi) : card.right - S(14, dpi),
                       card.top + S(65, dpi)};
  geometry.focus = card;
  InflateRect(&geometry.focus, -S(3, dpi), -S(3, dpi));
  return geometry;
}

bool IsPointOnTargetCard(const RECT& item, POINT point, UINT dpi) {
  const RECT card = CardOf(item, dpi);
  return PtInRect(&card, point) != FALSE;
}

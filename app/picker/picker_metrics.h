// The arithmetic of the target picker dialog: its size on the monitor, where
// its controls go, the scroll bar's SCROLLINFO, what a scroll-bar action or a
// wheel turn does to the list's top index, and where a card's parts are
// drawn.  All pixels, with s(v) = MulDiv(v, dpi, 96).
//
// DiskTargetDialog calls them from FitToMonitor (PickerWindowRect),
// LayoutControls (LayoutPicker), SyncScrollBar (PickerScrollState), its
// WM_VSCROLL handling (PickerTopForScrollCode), HandleMouseWheel
// (ScrollPickerByWheel); DiskTargetList calls MeasureTargetCard from DrawItem
// and IsPointOnTargetCard after a button release.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>

// Cards visible without scrolling, at most.
inline constexpr int kPickerMaxVisibleRows = 5;
// A card's height in DIP.
inline constexpr int kPickerRowHeight = 88;

// The dialog's window rectangle: at most 680 DIP wide and tall enough for
// one to five cards, never larger than the work area less 32 pixels, centred
// in the work area.
RECT PickerWindowRect(std::size_t item_count, UINT dpi, const RECT& work_area);

struct PickerControlRect {
  RECT rect{};
  bool visible = false;
};

struct PickerLayout {
  PickerControlRect hint;        // 1151
  PickerControlRect empty_text;  // 1152
  PickerControlRect list;        // 1150
  PickerControlRect scroll_bar;  // 1153
  PickerControlRect cancel;      // IDCANCEL
  bool scrolling = false;
};

// client_width x client_height: the dialog's client area; title_bar: the
// title bar's height; all pixels.
PickerLayout LayoutPicker(int client_width, int client_height, int title_bar, UINT dpi, std::size_t item_count);

struct PickerScrollState {
  int minimum = 0;
  int maximum = 0;
  UINT page = 1;  // whole cards that fit
  int position = 0;
};

PickerScrollState MeasurePickerScroll(std::size_t item_count, int list_client_height, int item_height,
                                      int top_index);

// The list's new top index for a scroll-bar code, clamped to
// 0..max(count - page, 0); nothing for SB_TOP, SB_BOTTOM, SB_ENDSCROLL and
// any code above them.
std::optional<int> PickerTopForScrollCode(UINT code, int top_index, int page, int track_position,
                                          std::size_t item_count);

struct PickerWheelStep {
  bool scrolled = false;  // false: nothing to scroll (the turn is still taken)
  int top_index = 0;
  int remainder = 0;  // wheel delta kept for the next turn
};

// One wheel turn over the list: whole notches of delta + remainder move the
// top by the user's lines per notch (at most the last top index; a page with
// WHEEL_PAGESCROLL), clamped to 0..nMax - nPage + 1.
PickerWheelStep ScrollPickerByWheel(int delta, int remainder, int top_index, int scroll_max, UINT scroll_page,
                                    UINT lines_per_notch);

struct TargetCardGeometry {
  RECT card{};      // the outline, inside the item's margins
  RECT icon{};
  RECT badge{};
  RECT title{};
  RECT subtitle{};
  RECT focus{};
  int corner = 0;
  bool narrow = false;  // the badge moves down to the subtitle line
};

// badge_text_width: the badge text's width in pixels in the Caption font.
TargetCardGeometry MeasureTargetCard(const RECT& item, int badge_text_width, UINT dpi);

// A click chooses only on the card itself, not on the gap between cards.
bool IsPointOnTargetCard(const RECT& item, POINT point, UINT dpi);

// Scrolling the content host: every scroll step is a new layout pass with a
// new offset, so these only decide the offset asked for; the dialog's
// ScrollContentTo clamps it (ClampContentOffset) and lays out when it
// changed.
//
// CSorvadeDlg::OnMouseWheel asks ContentWheelTarget with whether the point
// lies in the host's window rectangle, and reports the message handled when
// it returns an offset; CSorvadeDlg::OnVScroll (only for the bar 1109) reads
// the bar's SCROLLINFO through DiskScrollBar::GetScrollInfo and asks
// ContentScrollTarget with its track position.
#pragma once

#include <windows.h>

#include <optional>

// 0..max(content - view, 0).
int ClampContentOffset(int offset, int content_height, int view_height);

// 64 DIP per wheel notch, partial notches in proportion; nothing (default
// handling) when the point is not over the host or the content fits.
std::optional<int> ContentWheelTarget(bool over_host, int view_height, int content_height, int scroll_offset,
                                      int delta);

// The offset a scroll-bar code asks for: 32 DIP a line, the view less 40 a
// page, the track position for the thumb, 0 and the content height for top
// and bottom; nothing for SB_ENDSCROLL and any code above it.
std::optional<int> ContentScrollTarget(UINT code, int scroll_offset, int view_height, int content_height,
                                       int track_position);

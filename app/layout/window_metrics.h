// The responsive frame of the main window: from the client size and DPI,
// the width breakpoints (navigation column, margins, bottom band), the
// content host's size, the content column's width and the scrolled content's
// height, and where the frame's own controls go.  DIP throughout; the dialog
// scales each value at the moment it places a control.
//
// CSorvadeDlg::LayoutOwnerDrawnUi starts every pass with ComputeWindowMetrics
// (and stores view height, content height and the clamped offset in
// m_viewHeight, m_contentHeight and m_scrollOffset), then places the frame
// (LayoutFrame) with repainting and sets the content scroll bar from
// ContentScrollInfo.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "app/common/run_operation.h"
#include "app/layout/content_page.h"
#include "app/layout/page_metrics.h"

struct WindowMetricsInput {
  int client_width = 0;  // pixels
  int client_height = 0;
  int title_bar_height = 0;  // pixels
  UINT dpi = 96;
  ContentPage page = ContentPage::Analysis;
  bool has_result = false;
  bool busy = false;
  bool run_failed = false;
  RunOperation shown_operation = RunOperation::Analyze;
  std::uint64_t summary_issue_count = 0;  // rows now in the summary view
  int scroll_offset = 0;  // the offset before this pass
  // The width in DIP a navigation bar needs to show its widest item's text
  // whole (0: not measured).  Where the column shows the texts, it is at
  // least that wide plus the bars' 10-DIP insets.
  int nav_bar_need = 0;
};

struct WindowMetrics {
  int width = 0;  // W
  int height = 0;  // H
  int title_bar = 0;  // T
  int nav_width = 0;  // N, widened to the bars' need where it shows texts
  int margin = 0;  // M
  int band = 0;  // B, the bottom band
  int band_top = 0;  // Hb
  int view_height = 0;  // V, the content host's height
  int host_width = 0;  // HW
  int content_width = 0;  // L
  bool narrow = false;  // L below 680
  bool result_shown = false;
  bool empty_state = false;
  std::uint64_t issue_rows = 0;
  PageStackMetrics stack;
  int content_height = 0;  // C
  int scroll_offset = 0;  // S, clamped to 0..max(C - V, 0)
  UINT dpi = 96;
  ContentPage page = ContentPage::Analysis;
  bool busy = false;
};

WindowMetrics ComputeWindowMetrics(const WindowMetricsInput& input);

// The two 1-pixel lines the dialog paints on its own surface, in client
// pixels: between the two navigation bars (20 DIP in, the column's width less
// 40 DIP long) and across the client at the top of the bottom band.  Both
// move and change length with the client's size, so a pass that changes them
// has their old places repainted.
struct DialogSeparators {
  RECT navigation{};
  RECT band{};
};
DialogSeparators MeasureDialogSeparators(const WindowMetricsInput& input, const WindowMetrics& metrics);

// One control of a layout pass: its id, its rectangle and whether it shows.
struct ControlPlacement {
  int id = 0;
  DipRect rect;
  bool visible = true;
};

// The controls of the dialog itself (dialog DIP): the content host 1190, the
// scroll bar 1109, the navigation bars 1100 and 1101, the banner 1217, the
// promotion card 1114, the maker line 1218 and the brand button 1115, and
// the template's hidden select-by row (1001, 1002, 1003, 1010, 1012, 1014).  The
// scroll bar's x is W - 16; the dialog places it at client right - scale(16)
// pixels so that it stays flush with the edge whatever the rounding.
std::vector<ControlPlacement> LayoutFrame(const WindowMetrics& metrics);

// The content scroll bar's SCROLLINFO: range 0..C - 1, page V, position S.
struct ContentScrollInfo {
  int minimum = 0;
  int maximum = 0;
  UINT page = 0;
  int position = 0;
};
ContentScrollInfo MeasureContentScroll(const WindowMetrics& metrics);

/*
 * Turns a client size in pixels into the DIP figures one layout pass works from, then derives the
 * frame's rectangles, separator lines and scroll range from them. ComputeWindowMetrics has to run
 * first, as the other functions read its result. Inside it, widths settle the narrow flag, the
 * result flags settle the card stack, and the content height then bounds the scroll offset.
 */
#include "app/layout/window_metrics.h"

#include <algorithm>

#include "app/layout/content_scroll.h"

WindowMetrics ComputeWindowMetrics(const WindowMetricsInput& input) {
  WindowMetrics m;
  // A DPI of 0 counts as 96, since MulDiv returns -1 for a zero divisor.
  const int dpi = static_cast<int>(input.dpi == 0 ? 96 : input.dpi);
  m.dpi = static_cast<UINT>(dpi);
  m.page = input.page;
  m.busy = input.busy;
  m.width = MulDiv(input.client_width, 96, dpi);
  m.height = MulDiv(input.client_height, 96, dpi);
  m.title_bar = MulDiv(input.title_bar_height, 96, dpi);
  m.margin = m.width < 1100 ? 20 : 28;
  // Below 900 DIP the column is a rail of icons; above, it shows the items'
  // texts and grows with the widest of them, as far as the content column
  // keeps the 320 DIP that the smallest host leaves it.
  constexpr int kSmallestHost = 360;
  m.nav_width = 64;
  if (m.width >= 900) {
    const int widest = m.width - 16 - (kSmallestHost - 40 + 2 * m.margin);
    // At 1000 DIP the margin is 20 and widest is 624; a need of 250 gives a 270 column, leaving
    // 674 of content, which is already narrow.
    m.nav_width = std::max(m.width < 1000 ? 166 : 196, std::min(input.nav_bar_need + 20, widest));
  }
  // The taller band holds 1218 and 1115 one above the other.
  m.band = m.width < 520 ? 72 : 38;
  m.band_top = m.height - m.band;
  m.view_height = std::max(m.band_top - m.title_bar, 180);
  m.host_width = std::max(m.width - m.nav_width - 16, kSmallestHost);
  m.content_width = m.host_width - 2 * m.margin;
  m.narrow = m.content_width < kNarrowContentWidth;

  m.result_shown = IsResultShown(input.page, input.has_result, input.shown_operation);
  // A busy or failed run keeps the full panel even without a result.
  m.empty_state = !m.result_shown && !input.busy && !input.run_failed;
  m.issue_rows = m.result_shown && !input.busy ? input.summary_issue_count : 0;
  m.stack = MeasurePageStack(m.content_width, input.page == ContentPage::Screening, m.empty_state, m.issue_rows);

  const int V = m.view_height;
  switch (input.page) {
    case ContentPage::Analysis:
    case ContentPage::Screening: m.content_height = std::max(V, m.stack.content_height); break;
    case ContentPage::Report: m.content_height = std::max(V, m.narrow ? 944 : 714); break;
    case ContentPage::Help: m.content_height = std::max(V, 760); break;
    case ContentPage::Settings: m.content_height = 650; break;  // not raised to the view
  }
  // An offset left from a taller page or smaller view is pulled back here.
  m.scroll_offset = ClampContentOffset(input.scroll_offset, m.content_height, V);
  return m;
}

DialogSeparators MeasureDialogSeparators(const WindowMetricsInput& input, const WindowMetrics& m) {
  const int dpi = static_cast<int>(m.dpi);
  auto scale = [dpi](int dip) { return MulDiv(dip, dpi, 96); };
  DialogSeparators lines;
  const int nav_top = input.title_bar_height + scale(219);
  // 219 falls in the gap between bar 1100, ending at 211 below the title bar, and 1101, starting
  // at 232.
  lines.navigation = RECT{scale(20), nav_top, scale(20) + scale(m.nav_width - 40), nav_top + 1};
  const int band_top = input.client_height - scale(m.band);
  lines.band = RECT{0, band_top, input.client_width, band_top + 1};
  return lines;
}

std::vector<ControlPlacement> LayoutFrame(const WindowMetrics& m) {
  const int W = m.width;
  const int N = m.nav_width;
  const int T = m.title_bar;
  const int Hb = m.band_top;
  // Same threshold as the text column, so 1217 and 1114 never show beside the icon rail.
  const bool wide_window = W >= 900;
  return {
      {1190, {N, T, m.host_width, m.view_height}, true},
      {1109, {W - 16, T, 16, m.view_height}, m.view_height < m.content_height},
      {1100, {10, T + 65, N - 20, 146}, true},
      {1101, {10, T + 232, N - 20, 94}, true},
      {1217, {20, T + 30, N - 32, 20}, wide_window},
      // The card needs the room between the navigation and the bottom band.
      {1114, {16, Hb - 248, N - 32, 236}, wide_window && Hb - 248 >= T + 335},
      {1218, {16, Hb + 10, std::min(W - 32, 194), 22}, true},
      {1115, {W >= 520 ? W - 236 : 16, Hb + (W < 520 ? 35 : 5), std::min(W - 32, 220), 28}, true},
      // The template's select-by row stays in the dialog and is never shown.
      {1001, {}, false},
      {1002, {}, false},
      {1003, {}, false},
      {1010, {}, false},
      {1012, {}, false},
      {1014, {}, false},
  };
}

ContentScrollInfo MeasureContentScroll(const WindowMetrics& m) {
  // The maximum is inclusive: content 944 and view 600 give a last position of 943 - 600 + 1 =
  // 344, the clamp's limit.
  return {0, m.content_height - 1, static_cast<UINT>(std::max(m.view_height, 0)), m.scroll_offset};
}

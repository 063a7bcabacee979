// Where every control of the content host goes on each page, and the card
// rectangles the host's painter draws behind them.  One pure pass over the
// window metrics: host DIP, y before the scroll offset is subtracted.
//
// CSorvadeDlg::LayoutOwnerDrawnUi, after the frame, measures the current
// texts of labels 1232 and 1233 in their own fonts (converted to DIP), calls
// LayoutPageContent, sets the returned texts and fonts, hands label 1211 a
// new FeedbackSurface(m_resultTone) or clears its overlay as told, styles the
// report-view buttons, sizes the issue list's columns, places every
// placement with PlaceControl (PlacementToPixels), stores each card
// rectangle through ToDeviceRect (an empty one stays empty), then hides
// every child of the host that the pass did not place.
#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "app/layout/window_metrics.h"
#include "controls/typography/typography.h"

struct ContentLayoutInput {
  WindowMetrics metrics;
  bool english = false;
  // Text widths in DIP of the target name (1232) and the kind badge (1233).
  int target_name_text_width = 0;
  int target_badge_text_width = 0;
  // The report view (the hidden tab's selection): Summary 0, Issues 1, Text
  // report 2, JSON 3.
  int report_view = 0;
};

// What label 1211's colour overlay becomes in this pass.
enum class FeedbackOverlayChange {
  Keep,   // the page has no result panel
  Clear,  // the empty result panel
  Apply,  // a new FeedbackSurface holding the result tone
};

// The card and icon rectangles of the painter; empty when the page has none.
struct ContentCards {
  DipRect target_card;
  DipRect target_badge;
  DipRect analysis_card;
  DipRect screening_card;
  DipRect main_panel;
  DipRect about_card;
  DipRect logo;
  DipRect footer_line;
  DipRect notes_card;
  DipRect write_card;
  DipRect banner;
  DipRect empty_icon;
  DipRect badge_icon;
};

struct ContentText {
  int id = 0;
  std::wstring text;
};

struct ContentLayout {
  std::vector<ControlPlacement> placements;  // in placing order
  ContentCards cards;
  std::vector<ContentText> texts;  // texts this pass sets (narrow or wide wording)
  FeedbackOverlayChange feedback = FeedbackOverlayChange::Keep;
  bool set_label_1224_font = false;
  Veltkit::TextStyle label_1224_font = Veltkit::TextStyle::Body;
  bool set_label_1219_font = false;  // Subtitle, without redraw
  // Report page: the view buttons 1110..1113 take their looks (the current
  // view's button a link, the others subtle) and the issue list 1108 its
  // column widths in DIP.
  bool style_report_view_buttons = false;
  bool size_issue_columns = false;
  std::array<int, 3> issue_columns{};
};

ContentLayout LayoutPageContent(const ContentLayoutInput& input);

// The pixel rectangle PlaceControl moves a control to: (x, y - S, width,
// height) with width and height at least 1 DIP, its edges scaled to the DPI.
RECT PlacementToPixels(const DipRect& rect, int scroll_offset, UINT dpi);

// The painter's rectangle of a card: {scale(x), scale(y - S), scale(x +
// width), scale(y + height - S)}; an empty card gives an empty rectangle.
RECT ToDeviceRect(const DipRect& rect, int scroll_offset, UINT dpi);

// Where every control of the content host goes on each page, and the card
// rectangles the host's painter draws behind them.  One pure pass over the
// window metrics: host DIP, y before the scroll offset is subtracted.
//
// CSorvadeDlg::LayoutOwnerDrawnUi, after the frame, sets the texts of
// PageTexts, calls LayoutPageContent with a measure of the width each control
// needs for its current text, sets the returned fonts, hands label 1211 a
// new FeedbackSurface(m_resultTone) or clears its overlay as told, styles the
// report-view buttons, sizes the issue list's columns, places every
// placement with PlaceControl (PlacementToPixels), stores each card
// rectangle through ToDeviceRect (an empty one stays empty), then hides
// every child of the host that the pass did not place.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/layout/window_metrics.h"
#include "controls/typography/typography.h"

struct ContentLayoutInput {
  WindowMetrics metrics;
  // The width in DIP that control `id` needs to show its current text whole:
  // the text in the control's own font with the control's padding, icon or
  // box and the room for the text's overhang (the dialog measures it).
  // Unset, or 0 for a control, the control keeps its own width; a button,
  // check box or link is widened to its need where its row has room, the
  // target name and badge (1232, 1233) are sized to theirs.
  std::function<int(int id)> needed_width;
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
  DipRect mode_group;  // the frame around the mode buttons 1102, 1103 and 1006
};

struct ContentText {
  int id = 0;
  std::wstring text;
};

struct ContentLayout {
  std::vector<ControlPlacement> placements;  // in placing order
  ContentCards cards;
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

// The texts a page's pass sets (narrow or wide wording); they are set before
// the pass measures what its controls need.
std::vector<ContentText> PageTexts(const WindowMetrics& metrics, bool english);

ContentLayout LayoutPageContent(const ContentLayoutInput& input);

// A control of a row laid out from the left: its id, where the page puts it
// and how wide, and the width its text needs (0: no need known).
struct RowControl {
  int id = 0;
  int x = 0;
  int width = 0;
  int need = 0;
};

// Widens the controls of a row, in order, toward their needs with the room
// between the row's last control and row_end; each widened control pushes
// the ones after it to the right, so their gaps stay.  A control is never
// made narrower, nor the row longer than row_end (a row that already reaches
// it stays as it is).
void WidenRow(std::vector<RowControl>* row, int row_end);

// The pixel rectangle PlaceControl moves a control to: (x, y - S, width,
// height) with width and height at least 1 DIP, its edges scaled to the DPI.
RECT PlacementToPixels(const DipRect& rect, int scroll_offset, UINT dpi);

// The painter's rectangle of a card: {scale(x), scale(y - S), scale(x +
// width), scale(y + height - S)}; an empty card gives an empty rectangle.
RECT ToDeviceRect(const DipRect& rect, int scroll_offset, UINT dpi);

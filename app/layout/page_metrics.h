// The card rectangles of the upper pages (Analysis, Screening, Report) as
// pure functions of the content width.  Every rectangle is {x, y, width,
// height} in DIP, x relative to the left edge of the content column; a
// rectangle a page does not have is all zero.
#pragma once

#include <cstdint>

struct DipRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  int right() const { return x + width; }
  int bottom() const { return y + height; }
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const DipRect&) const = default;
};

// Content widths below this are laid out narrow (cards stack their parts).
inline constexpr int kNarrowContentWidth = 680;

struct PageStackMetrics {
  DipRect target_card;
  DipRect operation_card;
  DipRect notes_card;  // Screening page only
  DipRect result_panel;
  DipRect write_card;  // Screening page only
  DipRect action_button;
  int heading_y = 0;
  int content_height = 0;
};

PageStackMetrics MeasurePageStack(int content_width, bool screening_page, bool empty_state,
                                  std::uint64_t issue_count);

struct TargetRowMetrics {
  DipRect name;
  DipRect badge;
};

// name_width: the target name's text width + 2; badge_width: the kind
// badge's text width + 16.  The badge is sized first, so a long name is cut
// before the badge shrinks; neither goes below 48 DIP.
TargetRowMetrics MeasureTargetRow(int content_width, int name_width, int badge_width);

struct AnalysisCardMetrics {
  DipRect card;
  DipRect file_list_check;
  DipRect analyze_button;
  DipRect settings_button;
  int next_y = 0;
};

AnalysisCardMetrics MeasureAnalysisCard(int content_width);

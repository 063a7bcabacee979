/*
 * Computes where the stacked cards go and how wide their variable parts become, from plain numbers
 * alone. MeasurePageStack works strictly downwards, with a card's top taken from the bottom of the
 * one before, so a changed height moves everything below it. The other two functions measure
 * inside a card, relative to its top.
 */
#include "app/layout/page_metrics.h"

#include <algorithm>

PageStackMetrics MeasurePageStack(int content_width, bool screening_page, bool empty_state,
                                  std::uint64_t issue_count) {
  const int L = content_width;
  const bool n = L < kNarrowContentWidth;
  PageStackMetrics stack;
  stack.target_card = {0, n ? 138 : 110, L, n ? 344 : 184};

  const int y1 = stack.target_card.bottom() + (screening_page ? 24 : 64);
  const int h1 = screening_page ? (n ? 210 : 150) : (L < 440 ? 214 : 180);
  stack.operation_card = {0, y1, L, h1};
  if (screening_page) stack.notes_card = {0, y1 + h1 + 16, L, n ? 228 : 186};
  stack.heading_y = screening_page ? stack.notes_card.bottom() + 24 : stack.operation_card.bottom() + 24;

  // Up to four issue lines get room of their own; more scroll inside the view.
  int h3 = n ? 364 : 224;
  // Two issues add 84 + 96 = 180. The count is capped before the cast, so a huge one cannot
  // overflow int.
  if (issue_count > 0) h3 += 84 + 48 * static_cast<int>(std::min<std::uint64_t>(issue_count, 4));
  // Comes last because it replaces the height, issue lines included.
  if (empty_state) h3 = n ? 190 : 142;
  stack.result_panel = {0, stack.heading_y + 38, L, h3};
  if (screening_page) stack.write_card = {0, stack.result_panel.bottom() + 20, L, n ? 140 : 84};
  stack.action_button = {L - 196, stack.result_panel.y + (n ? 72 : 17), 176, 36};
  stack.content_height = screening_page ? stack.write_card.bottom() + 28 : stack.result_panel.bottom() + 108;
  return stack;
}

TargetRowMetrics MeasureTargetRow(int content_width, int name_width, int badge_width) {
  const bool n = content_width < kNarrowContentWidth;
  const int available = content_width - (n ? 20 : 266) - 98;
  // The badge is settled first but leaves 58 for the name: its minimum of 48 and a gap of 10. With
  // 436 available, a badge of 60 limits the name to 366.
  const int badge = std::clamp(badge_width, 48, std::max(available - 58, 48));
  const int name = std::clamp(name_width, 48, std::max(available - badge - 10, 48));
  return {{98, 68, name, 28}, {name + 108, 66, badge, 24}};
}

AnalysisCardMetrics MeasureAnalysisCard(int content_width) {
  const int L = content_width;
  const bool s = L < 440;
  AnalysisCardMetrics card;
  card.card = {0, 0, L, s ? 214 : 180};
  card.file_list_check = {s ? 18 : 264, s ? 117 : 85, 144, 25};
  card.analyze_button = {L - 196, s ? 162 : 128, 176, 36};
  card.settings_button = {18, s ? 165 : 131, 100, 28};
  card.next_y = card.card.height + 24;
  return card;
}

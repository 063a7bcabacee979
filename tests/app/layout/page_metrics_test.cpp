/*
 * Pins the layout numbers of MeasurePageStack, MeasureTargetRow and MeasureAnalysisCard through
 * inputs paired with exact rectangles in DIP. Table rows run under a SCOPED_TRACE of their name,
 * so a failure reported inside the shared ExpectRect still tells which row broke. The expectations
 * are linked: the analysis card's height and next_y, checked alone in the last test, also sit
 * inside the stack rows, so changing that card means updating both tables.
 */
#include <gtest/gtest.h>

#include "app/layout/page_metrics.h"

namespace {

// EXPECT_EQ does not end the test, so one wrong rectangle leaves the other checks of the row
// running.
void ExpectRect(const DipRect& got, const DipRect& want, const char* what) {
  EXPECT_EQ(got, want) << what << ": got {" << got.x << ", " << got.y << ", " << got.width << ", " << got.height
                       << "}";
}

// Rows are filled by position, so the member order must match the table. A rectangle given as {}
// is still compared: an analysis row demands zero rectangles for the notes and write cards.
struct StackCase {
  const char* name;
  int width;
  bool screening;
  bool empty;
  std::uint64_t issues;
  DipRect target, operation, notes, panel, write, action;
  int heading_y;
  int content_height;
};

TEST(PageMetrics, MeasurePageStackTable) {
  // The numbers chain downwards. In the first row the operation card ends at 358 + 180 = 538, the
  // heading follows 24 lower at 562, the panel 38 below that at 600, and 600 + 142 + 108 gives the
  // content height 850. Each issue line, up to four, adds 48: two lines make the wide panel 404,
  // four make it 500.
  const StackCase cases[] = {
      {"analysis, wide, empty", 748, false, true, 0, {0, 110, 748, 184}, {0, 358, 748, 180}, {},
       {0, 600, 748, 142}, {}, {552, 617, 176, 36}, 562, 850},
      {"analysis, wide, result", 748, false, false, 0, {0, 110, 748, 184}, {0, 358, 748, 180}, {},
       {0, 600, 748, 224}, {}, {552, 617, 176, 36}, 562, 932},
      {"analysis, wide, 2 issues", 748, false, false, 2, {0, 110, 748, 184}, {0, 358, 748, 180}, {},
       {0, 600, 748, 404}, {}, {552, 617, 176, 36}, 562, 1112},
      // Four issue lines and more get the same room.
      {"analysis, wide, 4 issues", 748, false, false, 4, {0, 110, 748, 184}, {0, 358, 748, 180}, {},
       {0, 600, 748, 500}, {}, {552, 617, 176, 36}, 562, 1208},
      {"analysis, wide, 9 issues", 748, false, false, 9, {0, 110, 748, 184}, {0, 358, 748, 180}, {},
       {0, 600, 748, 500}, {}, {552, 617, 176, 36}, 562, 1208},
      {"analysis, narrow", 679, false, false, 1, {0, 138, 679, 344}, {0, 546, 679, 180}, {},
       {0, 788, 679, 496}, {}, {483, 860, 176, 36}, 750, 1392},
      // Below 440 the analysis card grows for its wrapped check boxes.
      {"analysis, very narrow", 439, false, true, 0, {0, 138, 439, 344}, {0, 546, 439, 214}, {},
       {0, 822, 439, 190}, {}, {243, 894, 176, 36}, 784, 1120},
      {"screening, wide, empty", 680, true, true, 0, {0, 110, 680, 184}, {0, 318, 680, 150},
       {0, 484, 680, 186}, {0, 732, 680, 142}, {0, 894, 680, 84}, {484, 749, 176, 36}, 694, 1006},
      {"screening, narrow, result", 500, true, false, 3, {0, 138, 500, 344}, {0, 506, 500, 210},
       {0, 732, 500, 228}, {0, 1022, 500, 592}, {0, 1634, 500, 140}, {304, 1094, 176, 36}, 984, 1802},
  };
  for (const StackCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PageStackMetrics s = MeasurePageStack(c.width, c.screening, c.empty, c.issues);
    ExpectRect(s.target_card, c.target, "target card");
    ExpectRect(s.operation_card, c.operation, "operation card");
    ExpectRect(s.notes_card, c.notes, "notes card");
    ExpectRect(s.result_panel, c.panel, "result panel");
    ExpectRect(s.write_card, c.write, "write card");
    ExpectRect(s.action_button, c.action, "action button");
    EXPECT_EQ(s.heading_y, c.heading_y);
    EXPECT_EQ(s.content_height, c.content_height);
  }
}

TEST(PageMetrics, MeasureTargetRowTable) {
  struct RowCase {
    const char* name;
    int width;
    int name_width;
    int badge_width;
    DipRect name_rect;
    DipRect badge_rect;
  };
  // Name and badge share the available width with a gap of 10, and neither goes below 48. For the
  // long name, 384 - 120 - 10 leaves 254, which puts the badge at 98 + 254 + 10 = 362.
  const RowCase cases[] = {
      {"both fit", 748, 200, 120, {98, 68, 200, 28}, {308, 66, 120, 24}},
      // Available: 748 - 266 - 98 = 384; the badge first, then the name cut.
      {"long name is cut first", 748, 900, 120, {98, 68, 254, 28}, {362, 66, 120, 24}},
      {"long badge leaves the name 48", 748, 300, 900, {98, 68, 48, 28}, {156, 66, 326, 24}},
      {"tiny texts are raised to 48", 748, 3, 10, {98, 68, 48, 28}, {156, 66, 48, 24}},
      // Narrow: available 600 - 20 - 98 = 482.
      {"narrow", 600, 900, 100, {98, 68, 372, 28}, {480, 66, 100, 24}},
      // No room at all: both stay at 48.
      {"no room", 100, 500, 500, {98, 68, 48, 28}, {156, 66, 48, 24}},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TargetRowMetrics row = MeasureTargetRow(c.width, c.name_width, c.badge_width);
    ExpectRect(row.name, c.name_rect, "name");
    ExpectRect(row.badge, c.badge_rect, "badge");
  }
}

TEST(PageMetrics, MeasureAnalysisCardTable) {
  const AnalysisCardMetrics wide = MeasureAnalysisCard(748);
  ExpectRect(wide.card, {0, 0, 748, 180}, "card");
  ExpectRect(wide.file_list_check, {264, 85, 144, 25}, "file list");
  ExpectRect(wide.analyze_button, {552, 128, 176, 36}, "analyze");
  ExpectRect(wide.settings_button, {18, 131, 100, 28}, "settings");
  // Equals the card height plus 24; the stack table has the same step, from the card at 358 to the
  // heading at 562.
  EXPECT_EQ(wide.next_y, 204);
  // Below 440 the file-list box moves under the other two.
  const AnalysisCardMetrics small = MeasureAnalysisCard(439);
  // The extra check box line adds 34 to the card, so both buttons and next_y move down by 34 as
  // well.
  ExpectRect(small.card, {0, 0, 439, 214}, "card");
  ExpectRect(small.file_list_check, {18, 117, 144, 25}, "file list");
  ExpectRect(small.analyze_button, {243, 162, 176, 36}, "analyze");
  ExpectRect(small.settings_button, {18, 165, 100, 28}, "settings");
  EXPECT_EQ(small.next_y, 238);
  // 440 is the first width that keeps the single line of check boxes.
  EXPECT_EQ(MeasureAnalysisCard(440).card.height, 180);
}

}  // namespace

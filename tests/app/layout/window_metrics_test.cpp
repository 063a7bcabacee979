#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/layout/content_scroll.h"
#include "app/layout/window_metrics.h"

namespace {

// Takes DIP and stores pixels, leaving the remaining fields at their defaults. MulDiv rounds to
// the nearest pixel: 519 DIP at 144 DPI is 778.5, stored as 779, and the metrics must still come
// back as 519.
WindowMetricsInput Window(int width_dip, int height_dip, UINT dpi = 96) {
  WindowMetricsInput input;
  input.dpi = dpi;
  input.client_width = MulDiv(width_dip, static_cast<int>(dpi), 96);
  input.client_height = MulDiv(height_dip, static_cast<int>(dpi), 96);
  input.title_bar_height = MulDiv(40, static_cast<int>(dpi), 96);
  return input;
}

// Indexes placements by control id so that tests do not depend on their order; if an id occurs
// twice, the later placement wins.
std::map<int, ControlPlacement> ById(const std::vector<ControlPlacement>& placements) {
  std::map<int, ControlPlacement> by_id;
  for (const ControlPlacement& p : placements) by_id[p.id] = p;
  return by_id;
}

TEST(WindowMetrics, Breakpoints) {
  struct BreakCase {
    int width;
    int nav, margin, band, host, content;
    bool narrow;
  };
  // The host is the window less the navigation and 16 for the scroll bar, and the content is the
  // host less both margins: 1000 - 196 - 16 = 788, then 788 - 40 = 748. Narrow follows the content
  // width, not the window width: at 899 the content is 779 and wide, while at 900 the broader
  // navigation leaves 678, which is narrow.
  const BreakCase cases[] = {
      {519, 64, 20, 72, 439, 399, true},
      {520, 64, 20, 38, 440, 400, true},
      {899, 64, 20, 38, 819, 779, false},
      {900, 166, 20, 38, 718, 678, true},
      {999, 166, 20, 38, 817, 777, false},
      {1000, 196, 20, 38, 788, 748, false},
      {1099, 196, 20, 38, 887, 847, false},
      {1100, 196, 28, 38, 888, 832, false},
      {300, 64, 20, 72, 360, 320, true},  // the host never falls below 360
  };
  // The same DIP results must come out at 100% and 150% scaling.
  for (UINT dpi : {96u, 144u}) {
    for (const BreakCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.width << " DIP at " << dpi);
      const WindowMetrics m = ComputeWindowMetrics(Window(c.width, 900, dpi));
      EXPECT_EQ(m.width, c.width);
      EXPECT_EQ(m.title_bar, 40);
      EXPECT_EQ(m.nav_width, c.nav);
      EXPECT_EQ(m.margin, c.margin);
      EXPECT_EQ(m.band, c.band);
      EXPECT_EQ(m.band_top, 900 - c.band);
      EXPECT_EQ(m.view_height, 900 - c.band - 40);
      EXPECT_EQ(m.host_width, c.host);
      EXPECT_EQ(m.content_width, c.content);
      EXPECT_EQ(m.narrow, c.narrow);
    }
  }
}

// The navigation column grows with what its bars need for their widest
// item, where it shows the texts; never below its breakpoint width, and the
// icon rail below 900 DIP stays a rail.
TEST(WindowMetrics, TheNavigationColumnIsAsWideAsItsWidestItemNeeds) {
  struct NavCase {
    int width;
    int bar_need;
    int nav;
  };
  const NavCase cases[] = {
      {1000, 0, 196},    {1000, 150, 196}, {1000, 176, 196}, {1000, 190, 210},  // 190 + two 10-DIP insets
      {900, 146, 166},   {900, 190, 210},  {999, 147, 167},                      // the narrower column grows alike
      {899, 190, 64},                                                            // the rail shows icons alone
      {1400, 260, 280},
      {1000, 900, 624},  // no wider than leaves the content its smallest 320
      {1100, 900, 708},  // with margins of 28 DIP
  };
  for (const NavCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " DIP, the bars need " << c.bar_need);
    WindowMetricsInput input = Window(c.width, 900);
    input.nav_bar_need = c.bar_need;
    const WindowMetrics m = ComputeWindowMetrics(input);
    EXPECT_EQ(m.nav_width, c.nav);
    // The host and the content column give the room up.
    EXPECT_EQ(m.host_width, std::max(c.width - c.nav - 16, 360));
    const auto frame = ById(LayoutFrame(m));
    EXPECT_EQ(frame.at(1100).rect.width, c.nav - 20);
    EXPECT_EQ(frame.at(1190).rect.x, c.nav);
  }
}

TEST(WindowMetrics, ViewHeightNeverBelow180) {
  // The plain sum would be 200 - 38 - 40 = 122, so the minimum applies.
  const WindowMetrics m = ComputeWindowMetrics(Window(1000, 200));
  EXPECT_EQ(m.view_height, 180);  // the host then reaches under the bottom band
}

TEST(WindowMetrics, ContentHeightByPage) {
  struct PageCase {
    ContentPage page;
    // The 78 is the 40 title bar plus the 38 bottom band; it holds because these widths are all at
    // least 520.
    int view_height_dip;  // window height - 78
    int width;
    int content;
  };
  const PageCase cases[] = {
      {ContentPage::Analysis, 400, 1000, 850},  // the empty stack (see the stack table)
      {ContentPage::Analysis, 1000, 1000, 1000},  // raised to the view
      {ContentPage::Report, 400, 1000, 714},
      {ContentPage::Report, 400, 900, 944},  // narrow
      {ContentPage::Report, 1000, 1000, 1000},
      {ContentPage::Help, 400, 1000, 760},
      {ContentPage::Help, 1200, 1000, 1200},
      {ContentPage::Settings, 400, 1000, 650},
      {ContentPage::Settings, 1200, 1000, 650},  // never raised
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.page) << " view " << c.view_height_dip);
    WindowMetricsInput input = Window(c.width, c.view_height_dip + 78);
    input.page = c.page;
    // Larger than any content in the table, so the result shows the upper limit: 850 - 400 = 450
    // for the first row.
    input.scroll_offset = 5000;
    const WindowMetrics m = ComputeWindowMetrics(input);
    EXPECT_EQ(m.view_height, c.view_height_dip);
    EXPECT_EQ(m.content_height, c.content);
    // The offset is clamped into the content; a taller view forces 0.
    EXPECT_EQ(m.scroll_offset, std::max(c.content - c.view_height_dip, 0));
  }
}

TEST(WindowMetrics, ResultStates) {
  struct StateCase {
    const char* name;
    ContentPage page;
    bool has_result, busy, failed;
    RunOperation shown;
    std::uint64_t summary_rows;
    bool shown_result, empty;
    std::uint64_t issue_rows;
  };
  // A result counts as shown only on the page of its own operation. A running task keeps an
  // earlier result shown but reports no issue rows, and both a running and a failed task suppress
  // the empty state.
  const StateCase cases[] = {
      {"nothing", ContentPage::Analysis, false, false, false, RunOperation::Analyze, 0, false, true, 0},
      {"busy", ContentPage::Analysis, false, true, false, RunOperation::Analyze, 3, false, false, 0},
      {"failed", ContentPage::Analysis, false, false, true, RunOperation::Analyze, 0, false, false, 0},
      {"analysis shown", ContentPage::Analysis, true, false, false, RunOperation::Analyze, 3, true, false, 3},
      {"busy over a result", ContentPage::Analysis, true, true, false, RunOperation::Analyze, 3, true, false, 0},
      {"analysis under the Screening page", ContentPage::Screening, true, false, false, RunOperation::Analyze, 3,
       false, true, 0},
      {"screening shown", ContentPage::Screening, true, false, false, RunOperation::ScreenCapacity, 2, true, false,
       2},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    WindowMetricsInput input = Window(1000, 900);
    input.page = c.page;
    input.has_result = c.has_result;
    input.busy = c.busy;
    input.run_failed = c.failed;
    input.shown_operation = c.shown;
    input.summary_issue_count = c.summary_rows;
    const WindowMetrics m = ComputeWindowMetrics(input);
    EXPECT_EQ(m.result_shown, c.shown_result);
    EXPECT_EQ(m.empty_state, c.empty);
    EXPECT_EQ(m.issue_rows, c.issue_rows);
  }
}

TEST(WindowMetrics, Frame) {
  struct FrameCase {
    int width;
    int height;
    bool banner;
    bool promotion;
    DipRect brand;
  };
  // At height 661 the band top is 623, and 623 - 248 = 375 just meets 40 + 335; one DIP less hides
  // the card. The brand button is 220 wide and ends 16 from the right edge, but shrinks to the
  // window less 32 when that is smaller, as 240 - 32 = 208 shows.
  const FrameCase cases[] = {
      {1000, 900, true, true, {764, 867, 220, 28}},
      {899, 900, false, false, {663, 867, 220, 28}},
      // The card needs band top - 248 >= title bar + 335: height 661 is the least.
      {1000, 661, true, true, {764, 628, 220, 28}},
      {1000, 660, true, false, {764, 627, 220, 28}},
      // Below 520 the brand button moves under the maker line.
      {519, 900, false, false, {16, 863, 220, 28}},
      {520, 900, false, false, {284, 867, 220, 28}},
      {240, 600, false, false, {16, 563, 208, 28}},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const WindowMetrics m = ComputeWindowMetrics(Window(c.width, c.height));
    auto frame = ById(LayoutFrame(m));
    EXPECT_EQ(frame[1217].visible, c.banner);
    EXPECT_EQ(frame[1114].visible, c.promotion);
    EXPECT_EQ(frame[1115].rect, c.brand);
    EXPECT_EQ(frame[1190].rect, (DipRect{m.nav_width, 40, m.host_width, m.view_height}));
    EXPECT_EQ(frame[1100].rect, (DipRect{10, 105, m.nav_width - 20, 146}));
    EXPECT_EQ(frame[1101].rect, (DipRect{10, 272, m.nav_width - 20, 94}));
    EXPECT_EQ(frame[1218].rect, (DipRect{16, m.band_top + 10, std::min(c.width - 32, 194), 22}));
    // Checked in the rows where the card is hidden too, so its rectangle must be computed whether
    // or not it is visible.
    EXPECT_EQ(frame[1114].rect, (DipRect{16, m.band_top - 248, m.nav_width - 32, 236}));
    // at() throws for a missing id, where operator[] would insert a default placement and hide the
    // absence.
    for (int hidden : {1001, 1002, 1003, 1010, 1012, 1014}) EXPECT_FALSE(frame.at(hidden).visible) << hidden;
  }
}

TEST(WindowMetrics, ScrollBarShowsOnlyWhenTheContentIsTaller) {
  WindowMetricsInput input = Window(1000, 600);
  input.scroll_offset = 100;
  WindowMetrics m = ComputeWindowMetrics(input);  // content 850, view 522
  auto frame = ById(LayoutFrame(m));
  EXPECT_TRUE(frame[1109].visible);
  EXPECT_EQ(frame[1109].rect, (DipRect{984, 40, 16, 522}));
  const ContentScrollInfo info = MeasureContentScroll(m);
  EXPECT_EQ(info.minimum, 0);
  // Win32 scroll ranges are inclusive, so the maximum is content less 1. With a page of 522 the
  // thumb can then travel to 849 - 522 + 1 = 328, the same as 850 - 522.
  EXPECT_EQ(info.maximum, 849);
  EXPECT_EQ(info.page, 522u);
  EXPECT_EQ(info.position, 100);

  input.page = ContentPage::Settings;
  // Pixels equal DIP here because the input was built at 96 DPI. The old offset of 100 is left in
  // place to show that a fitting page resets it to 0.
  input.client_height = 1200;
  m = ComputeWindowMetrics(input);
  EXPECT_FALSE(ById(LayoutFrame(m))[1109].visible);
  EXPECT_EQ(m.scroll_offset, 0);
}

TEST(ContentScroll, WheelAndBar) {
  // 64 DIP a notch over the host; fractions in proportion.
  EXPECT_EQ(ContentWheelTarget(true, 300, 900, 100, -120), 164);
  // The arguments after the flag are view, content, offset and wheel delta. A positive delta
  // scrolls up, so 100 - 64 gives 36.
  EXPECT_EQ(ContentWheelTarget(true, 300, 900, 100, 120), 36);
  EXPECT_EQ(ContentWheelTarget(true, 300, 900, 100, -30), 116);
  EXPECT_EQ(ContentWheelTarget(true, 300, 900, 100, -45), 124);  // 24 DIP, MulDiv rounding
  // An empty optional means there is nothing to scroll, which differs from a target of 0.
  EXPECT_FALSE(ContentWheelTarget(false, 300, 900, 100, -120));  // not over the host
  EXPECT_FALSE(ContentWheelTarget(true, 900, 900, 0, -120));     // the content fits

  struct BarCase {
    UINT code;
    std::optional<int> target;
  };
  // Targets come from offset 100, view 300, content 900 and thumb position 444. A line moves 32
  // and a page the view less 40. Results are not limited yet, hence -160 and 900.
  const BarCase cases[] = {
      {SB_LINEUP, 68},           {SB_LINEDOWN, 132},  {SB_PAGEUP, -160},
      {SB_PAGEDOWN, 360},        // a 300 DIP view pages by 260
      {SB_THUMBPOSITION, 444},   {SB_THUMBTRACK, 444}, {SB_TOP, 0},
      {SB_BOTTOM, 900},          {SB_ENDSCROLL, std::nullopt}, {9, std::nullopt},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ContentScrollTarget(c.code, 100, 300, 900, 444), c.target);
  }
  // ScrollContentTo clamps: SB_BOTTOM lands on content - view.
  EXPECT_EQ(ClampContentOffset(900, 900, 300), 600);
  EXPECT_EQ(ClampContentOffset(-160, 900, 300), 0);
  // Content shorter than the view leaves no range, so any offset becomes 0.
  EXPECT_EQ(ClampContentOffset(50, 200, 300), 0);
}

TEST(ContentScroll, NavigationItems) {
  // Item ids are the numeric ContentPage values, so reordering that enum changes which page an
  // item opens.
  for (int id = 0; id <= 4; ++id) EXPECT_EQ(PageForNavItem(id), static_cast<ContentPage>(id));
  EXPECT_FALSE(PageForNavItem(5));
  EXPECT_FALSE(PageForNavItem(-1));
}

}  // namespace

#include <gtest/gtest.h>

#include "app/picker/picker_metrics.h"

namespace {

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

TEST(PickerMetrics, WindowHeightForTheItemCount) {
  const RECT big_work{0, 0, 2560, 1400};
  struct SizeCase {
    std::size_t items;
    UINT dpi;
    int width;
    int height;
  };
  const SizeCase cases[] = {
      {0, 96, 680, 266},   // room for one card: 1 x 88 + 178
      {1, 96, 680, 266},
      {3, 96, 680, 442},
      {5, 96, 680, 618},
      {7, 96, 680, 618},   // five rows at most
      {3, 144, 1020, 663},
      {0, 120, 850, 333},  // 266 x 1.25 = 332.5, rounded up
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.items << " items at " << c.dpi);
    const RECT rect = PickerWindowRect(c.items, c.dpi, big_work);
    EXPECT_EQ(Width(rect), c.width);
    EXPECT_EQ(Height(rect), c.height);
    // Centred in the work area.
    EXPECT_EQ(rect.left, (2560 - c.width) / 2);
    EXPECT_EQ(rect.top, (1400 - c.height) / 2);
  }
}

TEST(PickerMetrics, SmallWorkAreaLimitsTheWindow) {
  // 1024 x 600 at 96 DPI: 680 wide, 568 high (work height less 32), centred.
  const RECT rect = PickerWindowRect(7, 96, RECT{0, 0, 1024, 600});
  EXPECT_EQ(rect.left, 172);
  EXPECT_EQ(rect.top, 16);
  EXPECT_EQ(Width(rect), 680);
  EXPECT_EQ(Height(rect), 568);
  // A work area that does not start at the origin (a second monitor).
  const RECT second = PickerWindowRect(1, 96, RECT{1920, 100, 2520, 700});
  EXPECT_EQ(Width(second), 568);
  EXPECT_EQ(second.left, 1920 + 16);
  EXPECT_EQ(second.top, 100 + (600 - 266) / 2);
}

TEST(PickerMetrics, LayoutForNoneThreeAndSevenItems) {
  // The client of a 680 x 618 window at 96 DPI below a 40-pixel title bar.
  struct LayoutCase {
    std::size_t items;
    int client_height;
    bool scrolling;
    bool list;
    bool empty_text;
  };
  const LayoutCase cases[] = {
      {0, 266, false, false, true},
      {3, 442, false, true, false},
      {5, 618, false, true, false},
      {7, 618, true, true, false},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.items);
    const PickerLayout layout = LayoutPicker(680, c.client_height, 40, 96, c.items);
    EXPECT_EQ(layout.scrolling, c.scrolling);
    EXPECT_EQ(layout.scroll_bar.visible, c.scrolling);
    EXPECT_EQ(layout.list.visible, c.list);
    EXPECT_EQ(layout.empty_text.visible, c.empty_text);
    EXPECT_TRUE(layout.hint.visible);
    EXPECT_TRUE(layout.cancel.visible);
    // List top: title bar + 16 + 48; height: the rest above 68 pixels.
    EXPECT_EQ(layout.list.rect.top, 104);
    EXPECT_EQ(Height(layout.list.rect), c.client_height - 104 - 68);
    EXPECT_EQ(layout.list.rect.left, 22);
    EXPECT_EQ(Width(layout.list.rect), 680 - (c.scrolling ? 64 : 44));
    EXPECT_EQ(layout.scroll_bar.rect.left, 680 - 38);
    EXPECT_EQ(Width(layout.scroll_bar.rect), 16);
    EXPECT_EQ(layout.hint.rect.top, 56);
    EXPECT_EQ(layout.empty_text.rect.top, 120);
    EXPECT_EQ(layout.cancel.rect.left, 560);
    EXPECT_EQ(layout.cancel.rect.top, c.client_height - 52);
    // The list holds exactly the visible cards when it does not scroll.
    if (!c.scrolling && c.items > 0) {
      EXPECT_GE(Height(layout.list.rect), 88 * static_cast<int>(c.items));
    }
  }
  // A very low window keeps a list of 44 DIP.
  EXPECT_EQ(Height(LayoutPicker(680, 120, 40, 96, 3).list.rect), 44);
  // At 144 DPI every length scales.
  const PickerLayout large = LayoutPicker(1020, 927, 60, 144, 3);
  EXPECT_EQ(large.list.rect.top, 60 + 24 + 72);
  EXPECT_EQ(Width(large.cancel.rect), 144);
}

TEST(PickerMetrics, ScrollBarState) {
  const PickerScrollState seven = MeasurePickerScroll(7, 440, 88, 2);
  EXPECT_EQ(seven.minimum, 0);
  EXPECT_EQ(seven.maximum, 6);
  EXPECT_EQ(seven.page, 5u);
  EXPECT_EQ(seven.position, 2);
  const PickerScrollState none = MeasurePickerScroll(0, 0, 0, -1);
  EXPECT_EQ(none.maximum, 0);
  EXPECT_EQ(none.page, 1u);
  EXPECT_EQ(none.position, 0);
}

TEST(PickerMetrics, ScrollBarActions) {
  struct ActionCase {
    UINT code;
    int top;
    int track;
    std::optional<int> new_top;
  };
  // 7 items, 5 visible: the top runs 0..2.
  const ActionCase cases[] = {
      {SB_LINEDOWN, 0, 0, 1}, {SB_LINEDOWN, 2, 0, 2}, {SB_LINEUP, 0, 0, 0},
      {SB_PAGEDOWN, 0, 0, 2}, {SB_PAGEUP, 2, 0, 0},   {SB_THUMBTRACK, 0, 1, 1},
      {SB_THUMBPOSITION, 0, 9, 2}, {SB_TOP, 2, 0, std::nullopt}, {SB_BOTTOM, 0, 0, std::nullopt},
      {SB_ENDSCROLL, 1, 0, std::nullopt}, {42, 1, 0, std::nullopt},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " top " << c.top);
    EXPECT_EQ(PickerTopForScrollCode(c.code, c.top, 5, c.track, 7), c.new_top);
  }
  // Fewer items than the page: always the first.
  EXPECT_EQ(PickerTopForScrollCode(SB_PAGEDOWN, 0, 5, 0, 3), 0);
}

TEST(PickerMetrics, WheelSteps) {
  struct WheelCase {
    const char* name;
    int delta;
    int remainder;
    int top;
    int scroll_max;
    UINT page;
    UINT lines;
    bool scrolled;
    int new_top;
    int new_remainder;
  };
  const WheelCase cases[] = {
      // 7 items, 5 visible, 3 lines a notch: one notch scrolls by the last top (2).
      {"notch down", -120, 0, 0, 6, 5, 3, true, 2, 0},
      {"never past the end", -240, 0, 0, 6, 5, 3, true, 2, 0},
      {"notch up", 120, 0, 2, 6, 5, 3, true, 0, 0},
      {"half a notch waits", -60, 0, 0, 6, 5, 3, true, 0, -60},
      {"completed notch", -60, -60, 0, 6, 5, 3, true, 2, 0},
      {"one line a notch", -120, 0, 0, 6, 5, 1, true, 1, 0},
      {"page a notch", -120, 0, 0, 9, 3, WHEEL_PAGESCROLL, true, 3, 0},
      {"content fits", -120, 40, 0, 2, 5, 3, false, 0, 0},
      {"no lines configured", -120, 40, 1, 6, 5, 0, false, 1, 0},
  };
  for (const WheelCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PickerWheelStep step = ScrollPickerByWheel(c.delta, c.remainder, c.top, c.scroll_max, c.page, c.lines);
    EXPECT_EQ(step.scrolled, c.scrolled);
    EXPECT_EQ(step.top_index, c.new_top);
    EXPECT_EQ(step.remainder, c.new_remainder);
  }
}

TEST(PickerMetrics, CardGeometry) {
  // A wide card: the badge at the top right, the title up to it.
  const RECT item{0, 0, 614, 88};
  TargetCardGeometry wide = MeasureTargetCard(item, 100, 96);
  EXPECT_FALSE(wide.narrow);
  EXPECT_EQ(wide.card.left, 2);
  EXPECT_EQ(wide.card.top, 4);
  EXPECT_EQ(wide.card.right, 612);
  EXPECT_EQ(wide.card.bottom, 84);
  EXPECT_EQ(wide.corner, 7);
  EXPECT_EQ(wide.icon.left, 16);
  EXPECT_EQ(wide.icon.top, 24);
  EXPECT_EQ(Width(wide.icon), 30);
  EXPECT_EQ(wide.badge.right, 598);
  EXPECT_EQ(Width(wide.badge), 116);
  EXPECT_EQ(wide.badge.top, 18);
  EXPECT_EQ(wide.title.left, 60);
  EXPECT_EQ(wide.title.right, wide.badge.left - 12);
  EXPECT_EQ(wide.subtitle.right, 598);
  EXPECT_EQ(wide.focus.left, 5);
  // A long badge is capped at 190 DIP.
  EXPECT_EQ(Width(MeasureTargetCard(item, 400, 96).badge), 190);

  // Narrower than 440 DIP: the badge moves down to the subtitle line and the
  // title takes the whole width.
  const TargetCardGeometry narrow = MeasureTargetCard(RECT{0, 0, 400, 88}, 100, 96);
  EXPECT_TRUE(narrow.narrow);
  EXPECT_EQ(narrow.badge.top, 4 + 14 + 28);
  EXPECT_EQ(narrow.title.right, narrow.card.right - 14);
  EXPECT_EQ(narrow.subtitle.right, narrow.badge.left - 10);
  // The narrow test is in DIP: 600 pixels at 144 DPI is 400 DIP.
  EXPECT_TRUE(MeasureTargetCard(RECT{0, 0, 600, 132}, 100, 144).narrow);
  EXPECT_FALSE(MeasureTargetCard(RECT{0, 0, 672, 132}, 100, 144).narrow);
}

TEST(PickerMetrics, ClickOnTheCardNotOnItsMargin) {
  const RECT item{0, 88, 614, 176};
  struct ClickCase {
    POINT point;
    bool chooses;
  };
  const ClickCase cases[] = {
      {{300, 130}, true},
      {{2, 130}, true},     // the card's first column
      {{1, 130}, false},    // the 2-DIP margin beside it
      {{300, 91}, false},   // the 4-DIP gap above
      {{300, 92}, true},
      {{300, 172}, false},  // the gap below
      {{612, 130}, false},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(IsPointOnTargetCard(item, c.point, 96), c.chooses);
  }
  EXPECT_FALSE(IsPointOnTargetCard(RECT{0, 0, 921, 132}, POINT{2, 60}, 144));  // 3-pixel margin at 144 DPI
  EXPECT_TRUE(IsPointOnTargetCard(RECT{0, 0, 921, 132}, POINT{3, 60}, 144));
}

}  // namespace

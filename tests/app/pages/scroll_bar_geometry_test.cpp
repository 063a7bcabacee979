/*
 * Checks the scroll bar's arithmetic without creating a window. Bar builds an input,
 * ComputeScrollBarGeometry turns it into arrow size, thumb, travel and limits, and that result
 * feeds the hit test, the drag conversion and the paint shapes. Keys, parts and wheel movement are
 * mapped to scroll codes separately; the wheel carries just a remainder that the caller keeps
 * between calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/pages/scroll_bar_geometry.h"

namespace {

// Describes an upright bar at the origin with a least thumb length of 24. The enabled and dragging
// fields keep their defaults, and tests that need other values change them on the result. max is
// the last value of the range, not one past it.
ScrollBarInput Bar(int width, int height, int min, int max, UINT page, int pos) {
  ScrollBarInput input;
  input.client = {0, 0, width, height};
  input.info_read = true;
  input.range_min = min;
  input.range_max = max;
  input.page = page;
  input.scroll_pos = pos;
  input.min_thumb_length = 24;
  return input;
}

// One row of input and expected output. Rows are filled by position, so the field order must match
// the table. travel is the track length less the thumb, and position is the value after clamping.
struct GeometryCase {
  const char* name;
  ScrollBarInput input;
  int arrow;
  int thumb_top;
  int thumb_bottom;
  int travel;
  int minimum;
  int maximum;
  int position;
  bool usable;
};

TEST(ScrollBarGeometry, Table) {
  ScrollBarInput dragging = Bar(16, 200, 0, 999, 100, 100);
  dragging.dragging = true;
  // Differs from the scroll position of 100 on purpose: the expected thumb top of 88 can come just
  // from 450.
  dragging.drag_position = 450;
  ScrollBarInput disabled = Bar(16, 200, 0, 999, 100, 0);
  // Disabling changes usable and nothing else; the thumb keeps its place.
  disabled.enabled = false;
  ScrollBarInput unread = Bar(16, 200, 0, 999, 100, 0);
  unread.info_read = false;
  // The large page shows the thumb without the minimum: 168 * 100 / 200 = 84, leaving 84 of travel
  // and a last position of 199 - 100 + 1 = 100. With page zero taken as one, the last position is
  // 9 and position 3 puts the thumb at 16 + 3 * 144 / 9 = 64. A reversed range collapses to its
  // minimum, 10, and the thumb fills the track.
  const GeometryCase cases[] = {
      // 16 x 200: 16-pixel arrows, a 168-pixel track; the proportional thumb
      // (16.8 pixels) is raised to 24.
      {"proportional thumb raised", Bar(16, 200, 0, 999, 100, 0), 16, 16, 40, 144, 0, 900, 0, true},
      {"at the end", Bar(16, 200, 0, 999, 100, 900), 16, 160, 184, 144, 0, 900, 900, true},
      {"position clamped", Bar(16, 200, 0, 999, 100, 5000), 16, 160, 184, 144, 0, 900, 900, true},
      {"half way", Bar(16, 200, 0, 999, 100, 450), 16, 88, 112, 144, 0, 900, 450, true},
      {"large page", Bar(16, 200, 0, 199, 100, 0), 16, 16, 100, 84, 0, 100, 0, true},
      // A page as large as the range: nothing to scroll.
      {"page covers range", Bar(16, 200, 0, 99, 100, 0), 16, 16, 184, 0, 0, 0, 0, false},
      {"page zero counts as one", Bar(16, 200, 0, 9, 0, 3), 16, 64, 88, 144, 0, 9, 3, true},
      {"reversed range", Bar(16, 200, 10, 5, 1, 7), 16, 16, 184, 0, 10, 10, 10, false},
      {"dragging uses the drag position", dragging, 16, 88, 112, 144, 0, 900, 450, true},
      {"disabled", disabled, 16, 16, 40, 144, 0, 900, 0, false},
      // A short bar: the arrows share the height, no track is left.
      {"no room", Bar(16, 30, 0, 999, 100, 0), 15, 15, 15, 0, 0, 900, 0, false},
      {"unreadable info", unread, 0, 0, 0, 0, 0, 0, 0, false},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ScrollBarGeometry g = ComputeScrollBarGeometry(c.input);
    EXPECT_EQ(g.arrow_size, c.arrow);
    EXPECT_EQ(g.thumb.top, c.thumb_top);
    EXPECT_EQ(g.thumb.bottom, c.thumb_bottom);
    EXPECT_EQ(g.travel, c.travel);
    EXPECT_EQ(g.minimum, c.minimum);
    EXPECT_EQ(g.maximum, c.maximum);
    EXPECT_EQ(g.position, c.position);
    EXPECT_EQ(g.usable, c.usable);
    // Without scroll information there is no thumb, so its sides are not compared with the bar's
    // width.
    if (c.input.info_read) {
      EXPECT_EQ(g.thumb.left, 0);
      EXPECT_EQ(g.thumb.right, 16);
    }
  }
}

TEST(ScrollBarGeometry, HugeRangesStayInsideTheTrack) {
  // The range holds 2^32 values, more than 32 bits can count, so the sizes must be worked out in a
  // wider type. The last position is INT32_MAX - page + 1 = 1; the requested position is clamped
  // to it and the thumb ends at the track's end.
  const ScrollBarGeometry g = ComputeScrollBarGeometry(Bar(16, 400, INT32_MIN, INT32_MAX, 0x7FFFFFFF, INT32_MAX));
  EXPECT_TRUE(g.usable);
  EXPECT_GE(g.thumb.top, 16);
  EXPECT_LE(g.thumb.bottom, 400 - 16);
  EXPECT_EQ(g.thumb.bottom - g.thumb.top, 183);  // 368 x (2^31 - 1) / 2^32, rounded down
  EXPECT_EQ(g.thumb.bottom, 400 - 16);
}

// Each part includes its first pixel and excludes its end: 88 is the thumb, 112 is already the
// track below. The cases sit on both sides of every border, so a shift by one pixel shows up.
TEST(ScrollBarGeometry, HitTest) {
  const ScrollBarGeometry g = ComputeScrollBarGeometry(Bar(16, 200, 0, 999, 100, 450));  // thumb 88..112
  struct HitCase {
    POINT point;
    ScrollBarPart part;
  };
  const HitCase cases[] = {
      {{8, 0}, ScrollBarPart::UpArrow},    {{8, 15}, ScrollBarPart::UpArrow},
      {{8, 16}, ScrollBarPart::PageUp},    {{8, 87}, ScrollBarPart::PageUp},
      {{8, 88}, ScrollBarPart::Thumb},     {{0, 111}, ScrollBarPart::Thumb},
      {{15, 112}, ScrollBarPart::PageDown}, {{8, 183}, ScrollBarPart::PageDown},
      {{8, 184}, ScrollBarPart::DownArrow}, {{8, 199}, ScrollBarPart::DownArrow},
      {{8, 200}, ScrollBarPart::None},     {{16, 100}, ScrollBarPart::None},
      {{-1, 100}, ScrollBarPart::None},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(HitTestScrollBar(g, c.point), c.part);
  }
  // An unusable bar is all None, arrows included.
  const ScrollBarGeometry idle = ComputeScrollBarGeometry(Bar(16, 200, 0, 99, 100, 0));
  EXPECT_EQ(HitTestScrollBar(idle, {8, 4}), ScrollBarPart::None);
  EXPECT_EQ(HitTestScrollBar(idle, {8, 100}), ScrollBarPart::None);
}

// The position is (pointer_y - grab - 16) * 900 / 144, limited to 0..900, where grab is the
// distance from the thumb's top to the pointer at the press. With grab 10, y = 98 gives 72 * 900 /
// 144 = 450 and y = 27 gives 6.25, cut to 6.
TEST(ScrollBarGeometry, DragPosition) {
  const ScrollBarGeometry g = ComputeScrollBarGeometry(Bar(16, 200, 0, 999, 100, 0));  // travel 144, max 900
  struct DragCase {
    int pointer_y;
    int grab;
    int position;
  };
  const DragCase cases[] = {
      {26, 10, 0},     // thumb top at the track's start
      {0, 10, 0},      // above the track: clamped
      {26 + 72, 10, 450},
      {26 + 144, 10, 900},
      {400, 10, 900},  // below: clamped
      {27, 10, 6},     // one pixel is 900 / 144 positions, rounded down
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.pointer_y);
    EXPECT_EQ(DragPositionAt(g, c.pointer_y, c.grab), c.position);
  }
}

TEST(ScrollBarGeometry, KeysAndParts) {
  struct KeyCase {
    UINT key;
    std::vector<UINT> codes;
  };
  // A key press is a whole scroll, so SB_ENDSCROLL belongs to its sequence. Keys without a meaning
  // here give an empty list, with no end code either.
  const KeyCase cases[] = {
      {VK_PRIOR, {SB_PAGEUP, SB_ENDSCROLL}}, {VK_NEXT, {SB_PAGEDOWN, SB_ENDSCROLL}},
      {VK_END, {SB_BOTTOM, SB_ENDSCROLL}},   {VK_HOME, {SB_TOP, SB_ENDSCROLL}},
      {VK_LEFT, {SB_LINEUP, SB_ENDSCROLL}},  {VK_UP, {SB_LINEUP, SB_ENDSCROLL}},
      {VK_RIGHT, {SB_LINEDOWN, SB_ENDSCROLL}}, {VK_DOWN, {SB_LINEDOWN, SB_ENDSCROLL}},
      {VK_RETURN, {}},                       {'A', {}},
      {VK_ESCAPE, {}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ScrollCodesForKey(c.key), c.codes);
  }
  // A part gives a single code without an end, because holding the button can repeat it and the
  // end comes with the release.
  EXPECT_EQ(ScrollCodeForPart(ScrollBarPart::UpArrow), static_cast<UINT>(SB_LINEUP));
  EXPECT_EQ(ScrollCodeForPart(ScrollBarPart::PageUp), static_cast<UINT>(SB_PAGEUP));
  EXPECT_EQ(ScrollCodeForPart(ScrollBarPart::PageDown), static_cast<UINT>(SB_PAGEDOWN));
  EXPECT_EQ(ScrollCodeForPart(ScrollBarPart::DownArrow), static_cast<UINT>(SB_LINEDOWN));
}

// Remainder and delta are added, whole notches of 120 are taken out towards zero, and each notch
// gives two lines. 250 makes two notches and keeps 10; -100 and -30 make one notch down and keep
// -10. Turning back uses up the remainder first: 100 and -40 leave 60 and no line. The last row
// adds 119 to the smallest 16-bit delta: -32649 is 272 notches, with -9 left.
TEST(ScrollBarGeometry, WheelSequences) {
  struct WheelCase {
    int remainder_before;
    int delta;
    std::vector<UINT> codes;
    int remainder_after;
  };
  const WheelCase cases[] = {
      {0, 120, {SB_LINEUP, SB_LINEUP, SB_ENDSCROLL}, 0},
      {0, -120, {SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}, 0},
      {0, 60, {SB_ENDSCROLL}, 60},  // half a notch waits
      {60, 60, {SB_LINEUP, SB_LINEUP, SB_ENDSCROLL}, 0},
      {0, 250, {SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_ENDSCROLL}, 10},
      {100, -40, {SB_ENDSCROLL}, 60},
      {-100, -30, {SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}, -10},
      {119, -32768, std::vector<UINT>(2 * 272, SB_LINEDOWN), -9},
  };
  for (const WheelCase& c : cases) {
    SCOPED_TRACE(c.delta);
    // The function updates the remainder through the pointer, so it gets a copy of the constant
    // row's value.
    int remainder = c.remainder_before;
    std::vector<UINT> expected = c.codes;
    // That row's list is built by count, which can hold one repeated code, so the closing code is
    // added here.
    if (c.delta == -32768) expected.push_back(SB_ENDSCROLL);
    EXPECT_EQ(ScrollCodesForWheel(&remainder, c.delta), expected);
    EXPECT_EQ(remainder, c.remainder_after);
  }
}

TEST(ScrollBarGeometry, PaintShapes) {
  const ScrollBarGeometry g = ComputeScrollBarGeometry(Bar(16, 200, 0, 999, 100, 450));  // thumb 88..112
  const RECT pill = ThumbPillRect(g, 4);
  // The inset of 4 applies to the sides, 0 + 4 and 16 - 4; top and bottom move in by one pixel.
  // The diameter equals the width of 8, which makes the ends fully round.
  EXPECT_EQ(pill.left, 4);
  EXPECT_EQ(pill.right, 12);
  EXPECT_EQ(pill.top, 89);
  EXPECT_EQ(pill.bottom, 111);
  EXPECT_EQ(ThumbPillDiameter(pill), 8);
  // A bar too thin for the inset keeps at least its middle pixels.
  const ScrollBarGeometry thin = ComputeScrollBarGeometry(Bar(5, 200, 0, 999, 100, 450));
  const RECT thin_pill = ThumbPillRect(thin, 4);
  // An inset of 4 on both sides of 5 pixels would put left beyond right, so the result is held to
  // 1..4.
  EXPECT_EQ(thin_pill.left, 1);
  EXPECT_EQ(thin_pill.right, 4);
  // An empty width still gives 2, not 0.
  EXPECT_EQ(ThumbPillDiameter(RECT{3, 0, 3, 10}), 2);

  // The second argument is the arrow's centre along the bar: 8 for the up arrow at 0..16, 192 for
  // the down arrow at 184..200.
  const RECT box = ArrowBox(g, 8);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.top, 2);
  EXPECT_EQ(box.right, 14);
  EXPECT_EQ(box.bottom, 14);
  // g = 16 / 5 = 3, h = 1: the up chevron rises to its middle point.
  const auto up = ArrowChevron(g, 8, true);
  EXPECT_EQ(up[0].x, 5);
  EXPECT_EQ(up[0].y, 9);
  EXPECT_EQ(up[1].x, 8);
  EXPECT_EQ(up[1].y, 7);
  // The right end lies 4 pixels from the middle and the left end 3, so the points are not mirror
  // images.
  EXPECT_EQ(up[2].x, 12);
  EXPECT_EQ(up[2].y, 9);
  const auto down = ArrowChevron(g, 192, false);
  // The same shape turned over: the ends are one pixel above the centre and the middle point one
  // below.
  EXPECT_EQ(down[0].y, 191);
  EXPECT_EQ(down[1].y, 193);
  EXPECT_EQ(down[2].y, 191);
}

}  // namespace

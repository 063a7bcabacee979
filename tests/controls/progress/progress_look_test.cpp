/*
 * Tests the progress bar's decisions and arithmetic as plain functions, with no window. One
 * function decides from a set of facts whether the class paints at all, another resolves the track
 * and bar colours, and the rest turn a position or an elapsed time into a span and then a
 * rectangle. Most tests are tables that start from a default or permitted state and change what
 * the row is about, so a failure names the rule that broke.
 */
#include <gtest/gtest.h>

#include "controls/progress/progress_look.h"
#include "tests/controls/support/colors.h"

namespace Veltkit {
namespace {

using veltkit_testing::Hex;

// The facts under which the class paints. Table rows change a copy of it, so a "false" is due to
// the row's own change and nothing else.
ProgressPaintFacts Allowed() {
  ProgressPaintFacts facts;
  facts.commonControlsMajor = 6;
  facts.osMajor = 10;
  facts.appThemed = true;
  return facts;
}

TEST(ProgressLook, WhenTheClassPaintsTheBar) {
  EXPECT_TRUE(ProgressUsesCustomPaint(Allowed()));
  struct Case {
    const char* name;
    void (*change)(ProgressPaintFacts&);
    bool paints;
  };
  // Two refusals can be lifted by an option, the marquee style and a system before Windows 10;
  // each has a row with and without it. Windows 8 has major version 6, and an unknown common
  // controls version, 0, counts as too old.
  const Case cases[] = {
      {"own paint off", [](ProgressPaintFacts& f) { f.ownPaintOff = true; }, false},
      {"common controls 5", [](ProgressPaintFacts& f) { f.commonControlsMajor = 5; }, false},
      {"no version known", [](ProgressPaintFacts& f) { f.commonControlsMajor = 0; }, false},
      {"common controls 7", [](ProgressPaintFacts& f) { f.commonControlsMajor = 7; }, true},
      {"PBS_MARQUEE", [](ProgressPaintFacts& f) { f.marqueeStyle = true; }, false},
      {"PBS_MARQUEE allowed",
       [](ProgressPaintFacts& f) {
         f.marqueeStyle = true;
         f.ownPaintWithMarquee = true;
       },
       true},
      {"high contrast", [](ProgressPaintFacts& f) { f.theme = Theme::HighContrast; }, false},
      {"dark", [](ProgressPaintFacts& f) { f.theme = Theme::Dark; }, true},
      {"Windows 8", [](ProgressPaintFacts& f) { f.osMajor = 6; }, false},
      {"Windows 8 allowed",
       [](ProgressPaintFacts& f) {
         f.osMajor = 6;
         f.ownPaintBeforeWindows10 = true;
       },
       true},
      {"no visual styles", [](ProgressPaintFacts& f) { f.appThemed = false; }, false},
  };
  for (const Case& c : cases) {
    ProgressPaintFacts facts = Allowed();
    c.change(facts);
    EXPECT_EQ(ProgressUsesCustomPaint(facts), c.paints) << c.name;
  }
}

TEST(ProgressLook, Colours) {
  struct Case {
    const char* name;
    ProgressColorFacts facts;
    COLORREF track;
    COLORREF bar;
  };
  ProgressColorFacts normal;
  ProgressColorFacts pill;
  pill.pillLook = true;
  ProgressColorFacts error;
  error.state = PBST_ERROR;
  ProgressColorFacts paused;
  paused.state = PBST_PAUSED;
  // Disabled and in error at once, to show that disabled is looked at first.
  ProgressColorFacts disabled;
  disabled.enabled = false;
  disabled.state = PBST_ERROR;
  // Disabled as well, so this shows that colours set by the caller win even over the disabled
  // look. The full order is set colour, disabled, state, then the normal colour.
  ProgressColorFacts own_colours;
  own_colours.backColor = Hex(0x111111);
  own_colours.barColor = Hex(0x222222);
  own_colours.enabled = false;
  ProgressColorFacts dark;
  dark.theme = Theme::Dark;
  // The pill look changes the track alone; the bar keeps the accent colour.
  const Case cases[] = {
      {"normal", normal, Hex(0xE1E1E1), Hex(0x0078D4)},
      {"pill", pill, Hex(0xF9F9F9), Hex(0x0078D4)},
      {"error", error, Hex(0xE1E1E1), Hex(0xC42B1C)},
      {"paused", paused, Hex(0xE1E1E1), Hex(0x606060)},
      {"disabled before the state", disabled, Hex(0xE1E1E1), Hex(0xA0A0A0)},
      {"colours set on the bar", own_colours, Hex(0x111111), Hex(0x222222)},
      {"dark", dark, Hex(0x3A3A3A), Hex(0x60CDFF)},
  };
  for (const Case& c : cases) {
    const ProgressColors colors = ResolveProgressColors(c.facts, ColorPalette());
    EXPECT_EQ(colors.track, c.track) << c.name;
    EXPECT_EQ(colors.bar, c.bar) << c.name;
  }
}

TEST(ProgressLook, BarSplit) {
  struct Case {
    const char* name;
    int low, high, position;
    bool vertical, mirrored;
    RECT bar;
  };
  const RECT client{0, 0, 200, 20};
  // The filled length is length * (position - low) / (high - low), with the position held within
  // the range. 200 * 1 / 3 gives 66, and position 200 in 100 to 300 gives 200 * 100 / 200 = 100. A
  // quarter of a vertical bar 20 high is 5, measured up from the bottom, hence top 15. An empty
  // range must not lead to a division by zero.
  const Case cases[] = {
      {"half", 0, 100, 50, false, false, {0, 0, 100, 20}},
      {"past the end: full", 0, 100, 150, false, false, {0, 0, 200, 20}},
      {"before the start: empty", 0, 100, -5, false, false, {0, 0, 0, 20}},
      {"an empty range: nothing", 5, 5, 5, false, false, {0, 0, 0, 0}},
      {"a third, rounded down", 0, 3, 1, false, false, {0, 0, 66, 20}},
      {"mirrored: from the right", 0, 100, 25, false, true, {150, 0, 200, 20}},
      {"vertical: from the bottom", 0, 100, 25, true, false, {0, 15, 200, 20}},
      {"a range that does not start at 0", 100, 300, 200, false, false, {0, 0, 100, 20}},
  };
  for (const Case& c : cases) {
    const RECT bar = ProgressBarRect(client, c.low, c.high, c.position, c.vertical, c.mirrored);
    // Two empty rectangles count as equal whatever their coordinates, since neither paints
    // anything.
    EXPECT_TRUE(EqualRect(&bar, &c.bar) || (IsRectEmpty(&bar) && IsRectEmpty(&c.bar)))
        << c.name << ": " << bar.left << "," << bar.top << " " << bar.right << "," << bar.bottom;
  }
}

TEST(ProgressLook, MarqueeMovesAPixelEvery8Ms) {
  // 200 long, 10 thick: a 50-pixel segment on a 250-pixel cycle.
  ProgressSpan span = MarqueeSpan(200, 10, 0);
  EXPECT_EQ(span.head, 0);
  EXPECT_EQ(span.tail, -50);
  // 800 ms at 8 ms a pixel puts the head at 100, and the tail follows 50 behind. At time 0 the
  // tail is at -50, so the segment slides in from outside.
  span = MarqueeSpan(200, 10, 800);
  EXPECT_EQ(span.head, 100);
  EXPECT_EQ(span.tail, 50);
  // Whole pixels only: 807 / 8 is still 100, and 808 is the first moment that gives 101.
  EXPECT_EQ(MarqueeSpan(200, 10, 807).head, 100);
  EXPECT_EQ(MarqueeSpan(200, 10, 808).head, 101);
  // 260 pixels on a cycle of 250 leave 10. The cycle is the bar's length plus the segment's, so
  // the segment leaves completely before it comes back.
  EXPECT_EQ(MarqueeSpan(200, 10, 8 * 260).head, 10) << "it wraps";
  EXPECT_EQ(MarqueeSpan(20, 30, 0).tail, -30) << "at least as long as the bar is thick";
  // A bar without any size must still give an answer, although its cycle has no length.
  EXPECT_EQ(MarqueeSpan(0, 0, 1000).head, 0);
}

TEST(ProgressLook, PillSpanAndItsRectangle) {
  EXPECT_EQ(PositionSpan(200, 0, 100, 50).head, 100);
  EXPECT_EQ(PositionSpan(200, 0, 100, 150).head, 200);
  EXPECT_EQ(PositionSpan(200, 0, 100, -20).head, 0);
  EXPECT_EQ(PositionSpan(200, 5, 5, 5).head, 0);
  EXPECT_EQ(PositionSpan(200, 0, 100, 50).tail, 0);

  const RECT client{0, 0, 200, 20};
  // Head first, then tail: the span covers 70 to 120 along the bar.
  const ProgressSpan span{120, 70};
  RECT bar = SpanRect(client, span, false, false);
  EXPECT_EQ(bar.left, 70);
  EXPECT_EQ(bar.right, 120);
  // Mirroring measures from the far end, so the head at 120 becomes the left edge, 200 - 120 = 80,
  // and the tail the right one, 200 - 70 = 130. The vertical bar below gets the same numbers, as
  // it counts from the bottom.
  bar = SpanRect(client, span, false, true);
  EXPECT_EQ(bar.left, 80);
  EXPECT_EQ(bar.right, 130);
  bar = SpanRect({0, 0, 20, 200}, span, true, false);
  EXPECT_EQ(bar.top, 80);
  EXPECT_EQ(bar.bottom, 130);
}

TEST(ProgressLook, MarqueeTimerIsAtLeast10Ms) {
  EXPECT_EQ(MarqueeTimerInterval(0), 10);
  EXPECT_EQ(MarqueeTimerInterval(5), 10);
  EXPECT_EQ(MarqueeTimerInterval(-3), 10);
  EXPECT_EQ(MarqueeTimerInterval(40), 40);
  // The id is pinned because SetTimer replaces a timer that has the same id in the same window.
  EXPECT_EQ(kMarqueeTimerId, static_cast<UINT_PTR>(0x56655072));
}

}  // namespace
}  // namespace Veltkit

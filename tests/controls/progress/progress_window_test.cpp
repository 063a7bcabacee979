// The progress bar in a real window.  Wine's common controls 6 report an
// older version, so the tests that reach the class's own paint name the
// version through the system facts.
#include <gtest/gtest.h>

#include <memory>

#include "controls/progress/progress.h"
#include "controls/system/system_facts.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/control_host.h"
#include "tests/controls/support/theme_scope.h"
#include "tests/support/window_harness.h"

namespace Veltkit {
namespace {

using veltkit_testing::ControlHost;
using veltkit_testing::Hex;
using veltkit_testing::ThemeScope;

// Differs from the track and bar colours checked below, so a pixel the bar left alone can be
// recognised.
constexpr COLORREF kSurface = Hex(0x336699);
// Away from the host's corner, so a mix-up of host and bar coordinates would show in the sampled
// pixels.
constexpr int kLeft = 20;
constexpr int kTop = 30;
constexpr int kWidth = 200;
constexpr int kHeight = 20;

class ProgressWindow : public ::testing::Test {
 protected:
  void SetUp() override { host.surface = kSurface; }
  // Changes the common controls version and keeps the other facts. The scope is held by pointer
  // because a test picks the version in its body, after the fixture is built. Call it once, before
  // Make: a second call would build the new scope before it destroys the old one.
  void UseCommonControls(DWORD major) {
    internal::SystemFacts facts = internal::TestSystemFacts();
    facts.comctl32_major_version = major;
    facts_ = std::make_unique<internal::ScopedSystemFacts>(facts);
  }
  // Paint options and a marquee request can be given before this call, and some tests do so to
  // show that they survive until the window exists. With 0 to 100 on a width of 200, one step is
  // two pixels.
  void Make(DWORD style = 0) {
    ASSERT_TRUE(bar.Create(WS_VISIBLE | style, CRect(kLeft, kTop, kLeft + kWidth, kTop + kHeight), &host, 1040));
    bar.SetRange32(0, 100);
  }
  qorvex::testing::Capture Shot() { return qorvex::testing::CaptureVisible(host.GetSafeHwnd()); }
  // Takes a new picture for each call, so it shows the state at that moment. Captures cover the
  // host, hence the added offset.
  COLORREF At(int x, int y) { return Shot().At(kLeft + x, kTop + y); }

  ThemeScope theme{Theme::Light};
  // Declared before the windows, so the facts stay in force until both have been destroyed.
  std::unique_ptr<internal::ScopedSystemFacts> facts_;
  ControlHost host;
  CVeltProgressCtrl bar;
};

TEST_F(ProgressWindow, TheSystemPaintsWithoutCommonControls6) {
  UseCommonControls(5);
  Make();
  EXPECT_FALSE(bar.UsesCustomPaint());
  bar.SetPos(50);
  // How the system draws its bar is left open; only the class's own track colour is ruled out.
  EXPECT_NE(At(150, 10), Hex(0xE1E1E1)) << "not the class's track";
}

TEST_F(ProgressWindow, SplitsBarAndTrack) {
  UseCommonControls(6);
  Make();
  ASSERT_TRUE(bar.UsesCustomPaint());
  bar.SetPos(50);
  EXPECT_EQ(At(50, 10), Hex(0x0078D4));
  EXPECT_EQ(At(150, 10), Hex(0xE1E1E1));
  bar.SetPos(150);
  EXPECT_EQ(At(190, 10), Hex(0x0078D4)) << "past the end: full";
  // The bar was full just before, so the track colour at x = 10 proves that the fill is gone and
  // not merely short.
  bar.SetRange32(5, 5);
  EXPECT_EQ(At(10, 10), Hex(0xE1E1E1)) << "an empty range: the track alone";
}

// (Wine's progress bar keeps PBST_NORMAL whatever PBM_SETSTATE asks, so the
// error and paused colours are shown by the colour table alone.)
TEST_F(ProgressWindow, ColoursFollowTheWindowAndTheSetColours) {
  UseCommonControls(6);
  Make();
  bar.SetPos(50);
  bar.EnableWindow(FALSE);
  // The bar keeps its position while disabled, so the same pixel shows the colour change by
  // itself.
  EXPECT_EQ(At(50, 10), Hex(0xA0A0A0));
  bar.EnableWindow(TRUE);
  EXPECT_EQ(At(50, 10), Hex(0x0078D4));
  bar.SetBarColor(Hex(0x12AB34));
  bar.SetBkColor(Hex(0x563412));
  EXPECT_EQ(At(50, 10), Hex(0x12AB34));
  EXPECT_EQ(At(150, 10), Hex(0x563412));
}

TEST_F(ProgressWindow, VerticalAndMirroredBars) {
  UseCommonControls(6);
  CVeltProgressCtrl vertical;
  ASSERT_TRUE(vertical.Create(WS_VISIBLE | PBS_VERTICAL, CRect(250, 20, 270, 120), &host, 1041));
  vertical.SetRange32(0, 100);
  // A quarter of 100 fills y from 95 to 120, so 110 is in the bar and 30 in the track. These are
  // host coordinates, as this bar doesn't sit where At expects it.
  vertical.SetPos(25);
  const qorvex::testing::Capture shot = Shot();
  EXPECT_EQ(shot.At(260, 110), Hex(0x0078D4)) << "filled from the bottom";
  EXPECT_EQ(shot.At(260, 30), Hex(0xE1E1E1));
}

TEST_F(ProgressWindow, PillLookOnTheSurface) {
  UseCommonControls(6);
  ProgressPaintOptions options;
  options.pillLook = true;
  bar.SetPaintOptions(options);
  Make();
  bar.SetPos(50);
  // The end is a half circle of radius 10 around (10, 10). The point (2, 2) is about 11.3 away
  // from that centre, so the host's surface has to show there.
  EXPECT_EQ(At(2, 2), kSurface) << "outside the half-circle end";
  EXPECT_EQ(At(60, 10), Hex(0x0078D4));
  EXPECT_EQ(At(150, 10), Hex(0xF9F9F9)) << "the pill's track";
}

TEST_F(ProgressWindow, OwnMarqueeRunsWhileTheBarCanBeSeen) {
  UseCommonControls(6);
  ProgressPaintOptions options;
  options.ownPaintWithMarquee = true;
  options.marqueeInterval = 5;
  bar.SetPaintOptions(options);
  bar.RequestMarquee(true);
  Make();
  EXPECT_NE(bar.GetStyle() & PBS_MARQUEE, 0u);
  ASSERT_TRUE(bar.UsesCustomPaint());
  ASSERT_TRUE(qorvex::testing::PumpUntil([&] { return bar.marquee_timer_running(); }));
  EXPECT_FALSE(bar.native_marquee_sent());

  // The segment moves: a later picture differs from the first.
  const qorvex::testing::Capture first = Shot();
  EXPECT_TRUE(qorvex::testing::PumpUntil([&] {
    const qorvex::testing::Capture later = Shot();
    for (int x = 0; x < kWidth; ++x) {
      if (first.At(kLeft + x, kTop + 10) != later.At(kLeft + x, kTop + 10)) return true;
    }
    return false;
  })) << "the marquee did not move";

  // Hidden, the timer stops at its next tick; shown again, the next paint starts it.
  bar.ShowWindow(SW_HIDE);
  ASSERT_TRUE(qorvex::testing::PumpUntil([&] { return !bar.marquee_timer_running(); }));
  bar.ShowWindow(SW_SHOW);
  bar.UpdateWindow();
  EXPECT_TRUE(qorvex::testing::PumpUntil([&] { return bar.marquee_timer_running(); }));

  // The same while its window is minimized.
  host.ShowWindow(SW_MINIMIZE);
  ASSERT_TRUE(qorvex::testing::PumpUntil([&] { return !bar.marquee_timer_running(); }));
  host.ShowWindow(SW_RESTORE);
  host.UpdateWindow();
  EXPECT_TRUE(qorvex::testing::PumpUntil([&] { return bar.marquee_timer_running(); }));
}

TEST_F(ProgressWindow, MarqueeFallsBackToTheSystems) {
  UseCommonControls(6);
  bar.RequestMarquee(true);
  Make();
  // PBS_MARQUEE without the permission: the system paints and animates.
  EXPECT_FALSE(bar.UsesCustomPaint());
  // The own timer and the system's animation exclude each other, so one flag is set and the other
  // is not.
  EXPECT_TRUE(bar.native_marquee_sent());
  EXPECT_FALSE(bar.marquee_timer_running());
}

TEST_F(ProgressWindow, HighContrastHandsTheMarqueeToTheSystem) {
  UseCommonControls(6);
  ProgressPaintOptions options;
  options.ownPaintWithMarquee = true;
  bar.SetPaintOptions(options);
  bar.RequestMarquee(true);
  Make();
  ASSERT_TRUE(qorvex::testing::PumpUntil([&] { return bar.marquee_timer_running(); }));
  {
    // Nested in the fixture's light theme, which is back in force once this block ends.
    ThemeScope high_contrast(Theme::HighContrast);
    // Checked without pumping: the switch has to be handled by the bar before the scope's
    // constructor returns.
    EXPECT_FALSE(bar.UsesCustomPaint());
    EXPECT_FALSE(bar.marquee_timer_running()) << "the theme notification stopped the own timer";
    EXPECT_TRUE(bar.native_marquee_sent());
  }
  // The way back is taken by the same bar without being created anew; its timer alone has to wait
  // for the next paint.
  EXPECT_TRUE(bar.UsesCustomPaint());
  EXPECT_FALSE(bar.native_marquee_sent());
  EXPECT_TRUE(qorvex::testing::PumpUntil([&] { return bar.marquee_timer_running(); }));
}

}  // namespace
}  // namespace Veltkit

/*
 * Exercises the calculations behind a dialog's look and placement without creating a window:
 * colours and window manager requests chosen from the options and the theme, then rectangles,
 * sizes and fonts worked out from plain numbers. The tests call the functions directly and compare
 * the results with written-out values or, for high contrast colours, with the live system colours.
 * Rectangle results go through one helper so that they can be compared and printed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/dialog/dialog_geometry.h"
#include "tests/controls/support/colors.h"

namespace Veltkit {
namespace {

using veltkit_testing::Hex;

// RECT has no equality operator, so the edges go into a vector in left, top, right, bottom order,
// which GoogleTest can compare and print.
std::vector<LONG> Row(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

TEST(DialogColors, BackgroundTextAndBorderByTheme) {
  DialogOptions options;
  ColorPalette palette;
  EXPECT_EQ(DialogBackgroundColor(options, Theme::Light), Hex(0xF3F3F3));
  EXPECT_EQ(DialogBackgroundColor(options, Theme::Dark), Hex(0x202020));
  EXPECT_EQ(DialogBackgroundColor(options, Theme::HighContrast), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(DialogTextColor(options, Theme::Light), Hex(0x202020));
  EXPECT_EQ(DialogTextColor(options, Theme::Dark), Hex(0xF2F2F2));
  EXPECT_EQ(DialogTextColor(options, Theme::HighContrast), GetSysColor(COLOR_WINDOWTEXT));
  // The default border is the Stroke role.
  EXPECT_EQ(FrameBorderColor(options, Theme::Light, palette), Hex(0xE1E1E1));
  EXPECT_EQ(FrameBorderColor(options, Theme::Dark, palette), Hex(0x3A3A3A));
  EXPECT_EQ(FrameBorderColor(options, Theme::HighContrast, palette), GetSysColor(COLOR_WINDOWFRAME));
  // The overrides come last because the checks above need the untouched defaults.
  options.lightBorder = Hex(0x123456);
  options.darkBorder = Hex(0x000000);  // black is a colour, not "Stroke"
  options.lightBackground = Hex(0xABCDEF);
  EXPECT_EQ(FrameBorderColor(options, Theme::Light, palette), Hex(0x123456));
  EXPECT_EQ(FrameBorderColor(options, Theme::Dark, palette), Hex(0x000000));
  EXPECT_EQ(DialogBackgroundColor(options, Theme::Light), Hex(0xABCDEF));
}

TEST(AppearanceRequests, WhatTheWindowManagerIsAsked) {
  struct Case {
    const char* name;
    bool rounded, backdrop, dark_title_bar;
    int corner, backdrop_type;
    Theme theme;
    bool dark_expected;
    int corner_expected, backdrop_expected;
    bool shows;
  };
  // Two rows show a switch overruling a preference: with rounding off, preference 3 still gives
  // corner 1, and with the backdrop off, type 4 gives 1 and backdrop_shows is false. Choosing type
  // 1 has the same outcome as switching the backdrop off.
  const Case cases[] = {
      {"defaults, light", true, true, true, 2, 2, Theme::Light, false, 2, 2, true},
      {"dark theme asks a dark title bar", true, true, true, 2, 2, Theme::Dark, true, 2, 2, true},
      {"dark title bar switched off", true, true, false, 2, 2, Theme::Dark, false, 2, 2, true},
      {"high contrast is not dark", true, true, true, 2, 2, Theme::HighContrast, false, 2, 2, true},
      {"square corners whatever the preference", false, true, true, 3, 2, Theme::Light, false, 1, 2, true},
      {"small round", true, true, true, 3, 2, Theme::Light, false, 3, 2, true},
      {"backdrop off asks for none", true, false, true, 2, 4, Theme::Light, false, 2, 1, false},
      {"backdrop type none", true, true, true, 2, 1, Theme::Light, false, 2, 1, false},
      {"tabbed", true, true, true, 2, 4, Theme::Light, false, 2, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogOptions options;
    options.roundedCorners = c.rounded;
    options.backdrop = c.backdrop;
    options.darkTitleBar = c.dark_title_bar;
    options.cornerPreference = c.corner;
    options.backdropType = c.backdrop_type;
    const AppearanceRequests requests = AppearanceRequestsFor(options, c.theme);
    EXPECT_EQ(requests.dark_title_bar, c.dark_expected);
    EXPECT_EQ(requests.corner_preference, c.corner_expected);
    EXPECT_EQ(requests.backdrop_type, c.backdrop_expected);
    EXPECT_EQ(requests.backdrop_shows, c.shows);
  }
}

TEST(CustomFrame, ThinFrameBeforeWindows11OnTopLevelWindows) {
  // This is the one combination here that gives a thin frame; each line below flips one argument
  // of it and gets false.
  EXPECT_TRUE(ThinFrameApplies(true, WS_POPUP, false));
  EXPECT_FALSE(ThinFrameApplies(true, WS_POPUP, true));
  EXPECT_FALSE(ThinFrameApplies(true, WS_CHILD, false));
  EXPECT_FALSE(ThinFrameApplies(false, WS_POPUP, false));
}

TEST(CustomFrame, ClientAreaFromTheProposedWindowRectangle) {
  const RECT window{100, 50, 900, 650};
  // The frame width of 8 plays no part while the window is not maximized. The thin frame takes one
  // pixel from each side, so 100 becomes 101 and 900 becomes 899.
  EXPECT_EQ(Row(CustomFrameClientRect(window, false, false, 8)), Row(window));
  EXPECT_EQ(Row(CustomFrameClientRect(window, false, true, 8)), (std::vector<LONG>{101, 51, 899, 649}));
  // Maximized: the frame that hangs outside the monitor, never the thin pixel.
  EXPECT_EQ(Row(CustomFrameClientRect({-8, -8, 1928, 1048}, true, true, 8)), (std::vector<LONG>{0, 0, 1920, 1040}));
  EXPECT_EQ(Row(CustomFrameClientRect({-12, -12, 2892, 1572}, true, false, 12)),
            (std::vector<LONG>{0, 0, 2880, 1560}));
}

TEST(FitToWorkArea, MovesAndCutsTheWindowIntoTheWorkArea) {
  const RECT work{0, 0, 1920, 1040};
  struct Case {
    const char* name;
    RECT window;
    std::vector<LONG> fitted;
  };
  // A window that fits keeps its size and is shifted: 1700 to 2100 is 400 wide, so it ends at 1920
  // and starts at 1520. A side that is too long is cut: a height of 1400 becomes 1040 from top 0,
  // while the horizontal edges stay.
  const Case cases[] = {
      {"inside stays", {100, 100, 500, 400}, {100, 100, 500, 400}},
      {"larger becomes the work area at its corner", {300, 200, 2600, 1400}, {0, 0, 1920, 1040}},
      {"past the right edge moves left", {1700, 100, 2100, 400}, {1520, 100, 1920, 400}},
      {"above the top moves down", {100, -50, 500, 250}, {100, 0, 500, 300}},
      {"too tall only", {100, 100, 500, 1500}, {100, 0, 500, 1040}},
  };
  for (const Case& c : cases) EXPECT_EQ(Row(FitRectToWorkArea(c.window, work)), c.fitted) << c.name;
  // A work area that does not start at 0 (a taskbar on the left, a second monitor).
  EXPECT_EQ(Row(FitRectToWorkArea({-100, 10, 300, 210}, {1920, 0, 3840, 1080})),
            (std::vector<LONG>{1920, 10, 2320, 210}));
}

TEST(MinimumTrackSize, DipsAtTheDpiCappedByTheWorkArea) {
  const POINT current{100, 80};
  const SIZE work{1920, 1040};
  struct Case {
    const char* name;
    int width, height;
    UINT dpi;
    SIZE work;
    LONG x, y;
  };
  // The minimum is scaled by dpi / 96 and then capped on each axis: 900 at 144 is 1350, cut to
  // 1280 where the work area is that wide. A zero or negative minimum leaves that axis at the
  // value in current.
  const Case cases[] = {
      {"900 x 600 at 96", 900, 600, 96, work, 900, 600},
      {"900 x 600 at 144", 900, 600, 144, work, 1350, 900},
      {"a narrow work area caps", 900, 600, 96, {800, 1040}, 800, 600},
      {"both capped", 900, 600, 144, {1280, 720}, 1280, 720},
      {"no minimum keeps the system's", 0, 0, 96, work, 100, 80},
      {"width only", 900, -1, 96, work, 900, 80},
      {"an unknown work area caps nothing", 900, 600, 96, {0, 0}, 900, 600},
  };
  for (const Case& c : cases) {
    const POINT size = MinimumTrackSize(current, c.width, c.height, c.dpi, c.work);
    EXPECT_EQ(size.x, c.x) << c.name;
    EXPECT_EQ(size.y, c.y) << c.name;
  }
}

TEST(Rescale, AlwaysFromTheRecordedLayout) {
  const RECT recorded{10, 20, 110, 45};
  // 96 -> 144, then 96 -> 120 (never 144 -> 120 from the intermediate layout).
  EXPECT_EQ(Row(ScaleRecordedRect(recorded, 144, 96)), (std::vector<LONG>{15, 30, 165, 68}));
  EXPECT_EQ(Row(ScaleRecordedRect(recorded, 120, 96)), (std::vector<LONG>{13, 25, 138, 56}));
  // Rounding twice drifts. The bottom edge 45 becomes 67.5, kept as 68, and 68 * 120 / 144 is
  // 56.7, so 57; straight from the record, 45 * 120 / 96 is 56.25, so 56.
  const RECT intermediate = ScaleRecordedRect(recorded, 144, 96);
  EXPECT_NE(Row(ScaleRecordedRect(intermediate, 120, 144)), Row(ScaleRecordedRect(recorded, 120, 96)));
  // Nothing shrinks to zero.
  EXPECT_EQ(Row(ScaleRecordedRect({10, 10, 11, 11}, 48, 96)), (std::vector<LONG>{5, 5, 6, 6}));
  // A recorded rectangle without width or height gets one pixel even when the DPI does not change.
  EXPECT_EQ(Row(ScaleRecordedRect({10, 10, 10, 10}, 96, 96)), (std::vector<LONG>{10, 10, 11, 11}));

  LOGFONTW font{};
  // A negative lfHeight is a character height in GDI, so the sign must survive scaling: -12 * 144
  // / 96 = -18. The weight is not a length and stays as it is.
  font.lfHeight = -12;
  font.lfWidth = 5;
  font.lfWeight = FW_BOLD;
  const LOGFONTW at144 = ScaleRecordedFont(font, 144, 96);
  EXPECT_EQ(at144.lfHeight, -18);
  EXPECT_EQ(at144.lfWidth, 8);  // 7.5 rounds away from zero
  EXPECT_EQ(at144.lfWeight, FW_BOLD);
  EXPECT_EQ(ScaleRecordedFont(font, 120, 96).lfHeight, -15);
}

}  // namespace
}  // namespace Veltkit

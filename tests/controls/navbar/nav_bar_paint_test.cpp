/*
 * Paints a real bar and reads single pixels back from a capture, comparing them with the colours
 * the model functions are expected to give. The fixture fixes the theme, then creates a host and a
 * bar with three pages, of which item 0 is selected and item 1 disabled. Tests bring the bar into
 * a state by hovering, focusing or switching the theme, then capture it and sample points that
 * text and icons don't reach.
 */
#include <gtest/gtest.h>

#include "controls/drawing/color_mix.h"
#include "controls/navbar/nav_bar.h"
#include "tests/controls/navbar/nav_bar_host.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/theme_scope.h"
#include "tests/support/window_harness.h"

namespace Veltkit {
namespace {

using qorvex::testing::Capture;
using qorvex::testing::CaptureVisible;
using qorvex::testing::PumpPending;
using veltkit_testing::Hex;
using veltkit_testing::kNavBarId;

constexpr COLORREF kLightLayer = Hex(0xF9F9F9);
constexpr COLORREF kDarkLayer = Hex(0x272727);

// A bar whose window reports hidden focus cues when asked.
class CuedNavBar : public CVeltNavBar {
 public:
  // Read when the query arrives, so a test can change it between two captures of the same window.
  bool hide_focus = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_QUERYUISTATE) return hide_focus ? UISF_HIDEFOCUS : 0;
    return CVeltNavBar::WindowProc(message, wParam, lParam);
  }
};

class NavBarPaintTest : public ::testing::Test {
 protected:
  // The facts are a parameter because theme_ is built here: a derived fixture has no later chance
  // to choose another system before the theme is set.
  explicit NavBarPaintTest(const internal::SystemFacts& facts = veltkit_testing::KnownSystem())
      : theme_(ThemeMode::Light, facts) {}
  void SetUp() override {
    ASSERT_TRUE(bar_.Create(RECT{0, 0, 200, 200}, &host_, kNavBarId, WS_CHILD | WS_VISIBLE | WS_TABSTOP));
    veltkit_testing::AddThreePages(bar_);
    PumpPending();
  }
  RECT Item(int index) const {
    RECT rect{};
    bar_.GetItemRect(index, &rect);
    return rect;
  }
  // A point of the item's fill, right of its text.
  POINT FillPoint(int index) const {
    // The text ends 10 before the item's right edge at 96 DPI, so 8 before it lies in plain fill.
    const RECT rect = Item(index);
    return POINT{rect.right - 8, (rect.top + rect.bottom) / 2};
  }
  COLORREF FillOf(const Capture& capture, int index) const {
    const POINT at = FillPoint(index);
    return capture.At(at.x, at.y);
  }
  // Sends the move directly, so the hot index is up to date on return and the real mouse pointer
  // plays no part.
  void Hover(int index) {
    const POINT at = FillPoint(index);
    ::SendMessageW(bar_.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  }

  // Declaration order matters: the theme is set before the windows exist and outlives them, and
  // the bar is destroyed before its parent.
  veltkit_testing::ThemeScope theme_;
  qorvex::testing::FrameworkHost host_{260, 240};
  CuedNavBar bar_;
};

TEST_F(NavBarPaintTest, LightSelectionHoverAndIndicator) {
  Hover(2);
  ASSERT_EQ(bar_.GetHotIndex(), 2);
  const Capture capture = CaptureVisible(bar_.GetSafeHwnd());
  ASSERT_FALSE(capture.empty());
  EXPECT_EQ(FillOf(capture, 0), MixColor(kLightLayer, Hex(0x0078D4), 34)) << "selected";
  EXPECT_EQ(FillOf(capture, 1), kLightLayer) << "disabled and idle";
  EXPECT_EQ(FillOf(capture, 2), Hex(0xE9E9E9)) << "hover: 18/255 toward TextPrimary";
  const RECT selected = Item(0);
  // At 96 DPI the indicator covers x from 10 up to 13, and 6 + 5 = 11 falls inside it.
  EXPECT_EQ(capture.At(selected.left + 5, (selected.top + selected.bottom) / 2), Hex(0x0078D4)) << "indicator";
  // Item 0 ends at 48 and item 1 starts at 52 at 96 DPI, so y = 50 is in the gap.
  EXPECT_EQ(capture.At(100, selected.bottom + 2), kLightLayer) << "gap between items";
  EXPECT_EQ(capture.At(100, 190), kLightLayer) << "below the items";
}

TEST_F(NavBarPaintTest, TheFocusedCursorIsTinted) {
  bar_.SetFocus();
  PumpPending();
  const Capture capture = CaptureVisible(bar_.GetSafeHwnd());
  const COLORREF selected = MixColor(kLightLayer, Hex(0x0078D4), 34);
  EXPECT_EQ(FillOf(capture, 0), FocusTint(Theme::Light, selected, false, nullptr));
  // Without this the check above would also pass if the tint left the colour unchanged.
  EXPECT_NE(FillOf(capture, 0), selected);
  EXPECT_EQ(FillOf(capture, 2), kLightLayer);
}

TEST_F(NavBarPaintTest, AThemeSwitchRepaintsInTheNewTheme) {
  // The bar itself is told nothing here; the switch has to reach it through the theme manager.
  CThemeManager::Instance().SetThemeMode(ThemeMode::Dark);
  PumpPending();
  const Capture capture = CaptureVisible(bar_.GetSafeHwnd());
  EXPECT_EQ(FillOf(capture, 0), MixColor(kDarkLayer, Hex(0x60CDFF), 70));
  EXPECT_EQ(FillOf(capture, 2), kDarkLayer);
  EXPECT_EQ(capture.At(100, 190), kDarkLayer);
}

class NavBarHighContrastTest : public NavBarPaintTest {
 protected:
  NavBarHighContrastTest()
      : NavBarPaintTest(veltkit_testing::KnownSystemWith([](internal::SystemFacts& f) { f.high_contrast = true; })) {}
  // Pixels of the focus rectangle's top edge that are not the row's fill.
  int DottedPixels(const Capture& capture, int index) const {
    // Meaningful for a selected row alone, as pixels are compared with the highlight colour. The
    // scan runs 2 below the top edge and leaves out 4 pixels at either end; for an item 188 wide
    // that is 180 samples, of which a dotted line changes about half.
    const RECT rect = Item(index);
    const int y = rect.top + 2;
    int count = 0;
    for (int x = rect.left + 4; x < rect.right - 4; ++x) count += capture.At(x, y) != GetSysColor(COLOR_HIGHLIGHT);
    return count;
  }
};

TEST_F(NavBarHighContrastTest, SelectionInSystemColoursAndADottedFocusRectangle) {
  Hover(2);
  bar_.SetFocus();
  const Capture capture = CaptureVisible(bar_.GetSafeHwnd());
  EXPECT_EQ(FillOf(capture, 0), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(FillOf(capture, 2), GetSysColor(COLOR_WINDOW)) << "hover shows nothing";
  EXPECT_GT(DottedPixels(capture, 0), 20);

  // Wine keeps no UI state, so the window answers the query itself.
  bar_.hide_focus = true;
  const Capture hidden = CaptureVisible(bar_.GetSafeHwnd());
  // Exactly 0 also shows that the pixels counted before belonged to the focus rectangle and not to
  // text or icon.
  EXPECT_EQ(DottedPixels(hidden, 0), 0) << "focus cues hidden";
}

}  // namespace
}  // namespace Veltkit

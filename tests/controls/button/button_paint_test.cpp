// The button's paint in a memory bitmap, one look at a time.
#include <gtest/gtest.h>

#include "controls/button/button.h"
#include "tests/controls/support/canvas.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/control_host.h"
#include "tests/controls/support/theme_scope.h"
#include "tests/support/window_harness.h"

namespace Veltkit {
namespace {

using veltkit_testing::Canvas;
using veltkit_testing::ControlHost;
using veltkit_testing::Hex;
using veltkit_testing::ThemeScope;

constexpr int kWidth = 100;
constexpr int kHeight = 32;
// The button is painted 8 pixels in from the bitmap's corner, so that its
// own edges can be probed away from the bitmap's.
constexpr int kOffset = 8;

class ButtonPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(button.Create(L"", WS_VISIBLE, CRect(10, 10, 10 + kWidth, 10 + kHeight), &host, 1001));
    button.SetSurfaceRole(ColorRole::WindowBackground);  // #F3F3F3 under the body
  }

  // Paints the button as WM_DRAWITEM would, into a bitmap.
  void Paint(Canvas& canvas, UINT item_state) {
    SetViewportOrgEx(canvas.dc(), kOffset, kOffset, nullptr);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_BUTTON;
    draw.CtlID = 1001;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = item_state;
    draw.hwndItem = button.GetSafeHwnd();
    draw.hDC = canvas.dc();
    draw.rcItem = {0, 0, kWidth, kHeight};
    button.DrawItem(&draw);
    SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
  }

  COLORREF Centre(UINT item_state) {
    Canvas canvas(kWidth + 2 * kOffset, kHeight + 2 * kOffset, Hex(0xFF00FF));
    Paint(canvas, item_state);
    return canvas.Pixel(kOffset + kWidth / 2, kOffset + kHeight / 2);
  }

  void Hover() { button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)); }

  ThemeScope theme{Theme::Light};
  ControlHost host;
  CVeltButton button;
};

TEST_F(ButtonPaint, BodyByKindAndState) {
  struct Case {
    const char* name;
    ButtonKind kind;
    bool hot;
    UINT item_state;
    COLORREF centre;
  };
  const COLORREF surface = Hex(0xF3F3F3);
  const Case cases[] = {
      {"standard", ButtonKind::Standard, false, 0, Hex(0xFFFFFF)},
      {"standard hot", ButtonKind::Standard, true, 0, Hex(0xF6F6F6)},
      {"standard pressed", ButtonKind::Standard, true, ODS_SELECTED, Hex(0xEDEDED)},
      {"standard disabled", ButtonKind::Standard, false, ODS_DISABLED, Hex(0xF9F9F9)},
      {"accent", ButtonKind::Accent, false, 0, Hex(0x0078D4)},
      {"danger pressed", ButtonKind::Danger, false, ODS_SELECTED, Hex(0x811C12)},
      {"subtle: no body", ButtonKind::Subtle, false, 0, surface},
      {"subtle hot", ButtonKind::Subtle, true, 0, Hex(0xF9F9F9)},
      {"subtle pressed: a 4 % tint", ButtonKind::Subtle, true, ODS_SELECTED, Hex(0xF0F0F0)},
      {"link: never a body", ButtonKind::Link, true, ODS_SELECTED, surface},
  };
  for (const Case& c : cases) {
    ButtonStyle style;
    style.kind = c.kind;
    button.SetStyle(style);
    button.SendMessage(WM_MOUSELEAVE);
    if (c.hot) Hover();
    EXPECT_EQ(button.IsHot(), c.hot) << c.name;
    EXPECT_EQ(Centre(c.item_state), c.centre) << c.name;
  }
}

// The outline of a standard button lies on the button's own edge pixels on
// all four sides, and nothing is painted outside the button.
TEST_F(ButtonPaint, TheOutlineRunsOnTheEdgePixelsOfAllFourSides) {
  button.SetStyle(ButtonStyle{});
  button.SendMessage(WM_MOUSELEAVE);
  Canvas canvas(kWidth + 2 * kOffset, kHeight + 2 * kOffset, Hex(0xFF00FF));
  Paint(canvas, 0);
  const COLORREF stroke = GetThemeColor(ColorRole::Stroke, Theme::Light, nullptr);
  const int middle_x = kOffset + kWidth / 2;
  const int middle_y = kOffset + kHeight / 2;
  EXPECT_EQ(canvas.Pixel(kOffset, middle_y), stroke);
  EXPECT_EQ(canvas.Pixel(kOffset + kWidth - 1, middle_y), stroke);
  EXPECT_EQ(canvas.Pixel(middle_x, kOffset), stroke);
  EXPECT_EQ(canvas.Pixel(middle_x, kOffset + kHeight - 1), stroke);
  EXPECT_EQ(canvas.Pixel(kOffset + kWidth, middle_y), Hex(0xFF00FF));
  EXPECT_EQ(canvas.Pixel(middle_x, kOffset + kHeight), Hex(0xFF00FF));
}

TEST_F(ButtonPaint, CheckedSubtleButtonPaintsAsAccent) {
  ButtonStyle style;
  style.kind = ButtonKind::Subtle;
  style.accentWhenChecked = true;
  button.SetStyle(style);
  button.SetChecked(true);
  EXPECT_EQ(Centre(0), Hex(0x0078D4));
  button.SetFocus();
  ASSERT_EQ(::GetFocus(), button.GetSafeHwnd());
  EXPECT_EQ(Centre(ODS_FOCUS), Hex(0x0E428B)) << "the accent focus colours";
  button.SetChecked(false);
  EXPECT_EQ(Centre(0), Hex(0xCCE0FB)) << "a focused subtle button shows the focus fill";
}

TEST_F(ButtonPaint, PillEndsAreHalfCircles) {
  Canvas square(kWidth + 2 * kOffset, kHeight + 2 * kOffset, Hex(0xFF00FF));
  Paint(square, 0);
  // Three pixels in from the body's corner: inside a 4-pixel corner, outside a half circle.
  EXPECT_EQ(square.Pixel(kOffset + 3, kOffset + 3), Hex(0xFFFFFF));
  ButtonStyle style;
  style.pill = true;
  button.SetStyle(style);
  Canvas pill(kWidth + 2 * kOffset, kHeight + 2 * kOffset, Hex(0xFF00FF));
  Paint(pill, 0);
  EXPECT_EQ(pill.Pixel(kOffset + 3, kOffset + 3), Hex(0xF3F3F3));
  EXPECT_EQ(pill.Pixel(kOffset + 16, kOffset + 3), Hex(0xFFFFFF)) << "where the half circle begins";
  EXPECT_EQ(pill.Pixel(kOffset + kWidth / 2, kOffset + kHeight / 2), Hex(0xFFFFFF));
}

TEST_F(ButtonPaint, WithoutASurfaceTheParentsBrushLiesUnderTheBody) {
  CVeltButton plain;
  ASSERT_TRUE(plain.Create(L"", WS_VISIBLE, CRect(10, 60, 10 + kWidth, 60 + kHeight), &host, 1002));
  ButtonStyle style;
  style.kind = ButtonKind::Link;
  plain.SetStyle(style);
  Canvas canvas(kWidth + 2 * kOffset, kHeight + 2 * kOffset, Hex(0xFF00FF));
  SetViewportOrgEx(canvas.dc(), kOffset, kOffset, nullptr);
  DRAWITEMSTRUCT draw{};
  draw.CtlType = ODT_BUTTON;
  draw.hwndItem = plain.GetSafeHwnd();
  draw.hDC = canvas.dc();
  draw.rcItem = {0, 0, kWidth, kHeight};
  plain.DrawItem(&draw);
  SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
  // The host does not answer the surface request; its default answer to
  // WM_CTLCOLORSTATIC is the dialog-face brush.
  EXPECT_EQ(canvas.Pixel(kOffset + kWidth / 2, kOffset + kHeight / 2), GetSysColor(COLOR_3DFACE));
}

TEST_F(ButtonPaint, FocusStyles) {
  button.SetFocus();
  ASSERT_EQ(::GetFocus(), button.GetSafeHwnd());
  ButtonStyle style;
  button.SetStyle(style);
  EXPECT_EQ(Centre(ODS_FOCUS), Hex(0xCCE0FB)) << "the default focus fill";

  style.focusStyle = ButtonFocusStyle::AccentRing;
  button.SetStyle(style);
  Canvas ring(kWidth + 2 * kOffset, kHeight + 2 * kOffset, Hex(0xFF00FF));
  Paint(ring, ODS_FOCUS);
  EXPECT_EQ(ring.Pixel(kOffset + kWidth / 2, kOffset + kHeight / 2), Hex(0xFFFFFF));
  // The ring runs 3 pixels in along the top (a pixel lower where GDI+
  // rounds half-pixel paths down): AccentStroke at alpha 230 over white.
  const COLORREF ring_color = LerpColor(Hex(0xFFFFFF), Hex(0x0078D4), 230.0 / 255.0);
  const RECT top_inset{kOffset + 30, kOffset + 2, kOffset + 70, kOffset + 6};
  EXPECT_EQ(ring.Count(top_inset, ring_color), 40);
  Canvas hidden(kWidth + 2 * kOffset, kHeight + 2 * kOffset, Hex(0xFF00FF));
  Paint(hidden, ODS_FOCUS | ODS_NOFOCUSRECT);
  EXPECT_EQ(hidden.Count(top_inset, ring_color), 0) << "focus cues hidden";
}

TEST_F(ButtonPaint, HighContrastDrawsADottedFocusRectangle) {
  ThemeScope high_contrast(Theme::HighContrast);
  button.SetFocus();
  Canvas canvas(kWidth + 2 * kOffset, kHeight + 2 * kOffset, Hex(0xFF00FF));
  Paint(canvas, ODS_FOCUS);
  const COLORREF body = GetSysColor(COLOR_WINDOW);
  EXPECT_EQ(canvas.Pixel(kOffset + kWidth / 2, kOffset + kHeight / 2), body) << "no focus fill in high contrast";
  // DrawFocusRect inverts a dotted line 3 pixels in: some pixels of that row change.
  int changed = 0;
  for (int x = kOffset + 10; x < kOffset + 30; ++x) changed += canvas.Pixel(x, kOffset + 3) != body ? 1 : 0;
  EXPECT_GT(changed, 0);
}

}  // namespace
}  // namespace Veltkit

/*
 * Checks a themed label in two stages: first the pure functions that split style bits and derive
 * text formats and positions, then real label windows. The window tests print the label into an
 * off-screen canvas through WM_PRINTCLIENT and judge it by its pixels, either at chosen points or
 * by the extent of the ink. A light theme scope surrounds the host and the label, and tests that
 * switch to dark do so through the theme manager.
 */
#include <gtest/gtest.h>

#include "controls/label/label_look.h"
#include "controls/label/static.h"
#include "tests/controls/support/canvas.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/control_host.h"
#include "tests/controls/support/theme_scope.h"

namespace Veltkit {
namespace {

using veltkit_testing::Canvas;
using veltkit_testing::ControlHost;
using veltkit_testing::Hex;
using veltkit_testing::ThemeScope;

TEST(LabelLook, LayoutFlagsAndWindowStyle) {
  // One style value is split in two: the layout bits are kept by the label, the rest goes to the
  // window with WS_CHILD added. SS_NOTIFY is no layout bit and stays with the window.
  const DWORD style = WS_VISIBLE | SS_NOTIFY | SS_CENTER | SS_CENTERIMAGE | SS_ENDELLIPSIS;
  EXPECT_EQ(LabelLayoutFlags(style), static_cast<DWORD>(SS_CENTER | SS_CENTERIMAGE | SS_ENDELLIPSIS));
  EXPECT_EQ(LabelWindowStyle(style), static_cast<DWORD>(WS_VISIBLE | SS_NOTIFY | WS_CHILD));
  EXPECT_EQ(LabelWindowStyle(WS_VISIBLE | SS_RIGHT), static_cast<DWORD>(WS_VISIBLE | WS_CHILD));
}

TEST(LabelLook, Formats) {
  EXPECT_EQ(LabelAlignment(0), static_cast<UINT>(DT_LEFT));
  EXPECT_EQ(LabelAlignment(SS_RIGHT), static_cast<UINT>(DT_RIGHT));
  EXPECT_EQ(LabelAlignment(SS_CENTER), static_cast<UINT>(DT_CENTER));
  // Without clipping: the ink may run into the room the text rectangle leaves.
  EXPECT_EQ(LabelEllipsisFormat(SS_CENTER | SS_ENDELLIPSIS),
            static_cast<UINT>(DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_NOCLIP | DT_CENTER));
  EXPECT_EQ(LabelEllipsisFormat(SS_ENDELLIPSIS | SS_CENTERIMAGE),
            static_cast<UINT>(DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_NOCLIP | DT_LEFT | DT_VCENTER));
  EXPECT_EQ(LabelWrapFormat(SS_RIGHT), static_cast<UINT>(DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP | DT_RIGHT));

  const RECT client{0, 0, 100, 60};
  // Centred, the text starts at (60 - 20) / 2 = 20. A text 80 high would start at -10, which is
  // raised to 0 so its beginning stays visible.
  EXPECT_EQ(LabelTextTop(SS_CENTERIMAGE, client, 20), 20);
  EXPECT_EQ(LabelTextTop(SS_CENTERIMAGE, client, 80), 0) << "taller than the label: from the top";
  EXPECT_EQ(LabelTextTop(0, client, 20), 0);
}

class LabelWindow : public ::testing::Test {
 protected:
  // The label is 200 wide and as high as asked; canvases in the tests use the same size, so canvas
  // and client coordinates agree.
  void Make(const wchar_t* text, DWORD style, int height = 24) {
    ASSERT_TRUE(label.Create(text, WS_VISIBLE | style, CRect(10, 10, 210, 10 + height), &host, 5));
    label.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)));
  }
  // Paints on request into the canvas, without depending on what the screen shows. The answer 0
  // means the message was handled.
  void Print(Canvas& canvas) {
    EXPECT_EQ(label.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT), 0);
  }
  // The first and last rows, and leftmost and rightmost columns, that hold
  // anything but the background.
  struct Extent {
    int top = -1, bottom = -1, left = -1, right = -1;
  };
  // Rows are walked downwards, so the first hit fixes the top and the latest the bottom, while the
  // columns need a real minimum and maximum. Without ink all four stay -1, which is why callers
  // check top first.
  static Extent InkOf(const Canvas& canvas, int width, int height, COLORREF background) {
    Extent ink;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (canvas.Pixel(x, y) == background) continue;
        if (ink.top < 0) ink.top = y;
        ink.bottom = y;
        if (ink.left < 0 || x < ink.left) ink.left = x;
        if (x > ink.right) ink.right = x;
      }
    }
    return ink;
  }

  ThemeScope theme{Theme::Light};
  ControlHost host;
  CVeltStatic label;
};

TEST_F(LabelWindow, CreatesWithoutTheStaticLayoutBits) {
  Make(L"Status", SS_CENTER | SS_CENTERIMAGE | SS_ENDELLIPSIS);
  EXPECT_EQ(label.layout_flags(), static_cast<DWORD>(SS_CENTER | SS_CENTERIMAGE | SS_ENDELLIPSIS));
  // The low five bits hold the type of a static control, its alignment included. They must be
  // clear in the window although the label remembers them.
  EXPECT_EQ(label.GetStyle() & (0x1F | SS_CENTERIMAGE | SS_ENDELLIPSIS), 0u);
  EXPECT_EQ(reinterpret_cast<HFONT>(label.SendMessage(WM_GETFONT)), GetStockObject(DEFAULT_GUI_FONT));
}

TEST_F(LabelWindow, PaintsItsRolesAndGreysWhenDisabled) {
  Make(L"WWWWWWWW", 0);
  label.SetBackgroundRole(ColorRole::WindowBackground);
  label.SetTextRole(ColorRole::AccentFill);
  // The canvas starts in a colour the label is not expected to paint, so a spot left unpainted
  // would be noticed.
  Canvas canvas(200, 24, Hex(0xFF00FF));
  Print(canvas);
  // Near the bottom right corner, clear of the letters.
  EXPECT_EQ(canvas.Pixel(190, 20), Hex(0xF3F3F3));
  EXPECT_GT(canvas.CountAll(Hex(0x0078D4)), 0);

  label.EnableWindow(FALSE);
  Canvas disabled(200, 24, Hex(0xFF00FF));
  Print(disabled);
  EXPECT_EQ(disabled.Pixel(190, 20), Hex(0xF3F3F3)) << "the background stays";
  // Not one pixel of the chosen text role may remain, so disabled grey replaces it instead of
  // being mixed with it.
  EXPECT_EQ(disabled.CountAll(Hex(0x0078D4)), 0);
  EXPECT_GT(disabled.CountAll(Hex(0xA0A0A0)), 0);
}

TEST_F(LabelWindow, CentredLineWithAnEllipsis) {
  Make(L"A status line far too long for its label, cut at the end with an ellipsis for the reader",
       SS_CENTER | SS_ENDELLIPSIS, 60);
  Canvas canvas(200, 60, Hex(0xFF00FF));
  Print(canvas);
  const Extent ink = InkOf(canvas, 200, 60, Hex(0xFFFFFF));
  ASSERT_GE(ink.top, 0);
  EXPECT_LT(ink.bottom - ink.top, 16) << "one line";
  EXPECT_LT(ink.bottom, 20) << "at the top without SS_CENTERIMAGE";
  // The text rectangle ends 6 pixels (the overhang's room) short of the right edge.
  EXPECT_GT(ink.right, 174) << "the line runs to the end of its text rectangle";

  CVeltStatic short_label;
  ASSERT_TRUE(short_label.Create(L"Ready", WS_VISIBLE | SS_CENTER | SS_ENDELLIPSIS, CRect(10, 80, 210, 104), &host, 6));
  short_label.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)));
  Canvas centred(200, 24, Hex(0xFF00FF));
  short_label.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(centred.dc()), PRF_CLIENT);
  const Extent word = InkOf(centred, 200, 24, Hex(0xFFFFFF));
  // The text rectangle covers columns 0 to 193, so the two gaps are word.left and 193 -
  // word.right. Ink from 80 to 113 would leave 80 on both sides, a difference of 0.
  EXPECT_LE(std::abs(word.left - (193 - word.right)), 6)
      << "centred in the text rectangle (give or take the letters' side bearings)";
}

TEST_F(LabelWindow, CentreImageCentresAWrappedText) {
  Make(L"First line of the label\nsecond line", SS_CENTERIMAGE, 100);
  Canvas canvas(200, 100, Hex(0xFF00FF));
  Print(canvas);
  const Extent ink = InkOf(canvas, 200, 100, Hex(0xFFFFFF));
  ASSERT_GE(ink.top, 0);
  EXPECT_GT(ink.bottom - ink.top, 16) << "two lines";
  // The middle of the ink is compared with 50, half the label's height; four pixels allow for
  // ascenders and descenders.
  EXPECT_LE(std::abs((ink.top + ink.bottom) / 2 - 50), 4) << "centred vertically";
  EXPECT_LT(ink.left, 4) << "from the left";
}

TEST_F(LabelWindow, FollowsTheTheme) {
  Make(L"", 0);
  EXPECT_EQ(label.theme(), Theme::Light);
  CThemeManager::Instance().SetThemeMode(ThemeMode::Dark);
  EXPECT_EQ(label.theme(), Theme::Dark);
  Canvas canvas(200, 24, Hex(0xFF00FF));
  Print(canvas);
  // An empty text leaves background alone at the centre, here in its default role.
  EXPECT_EQ(canvas.Pixel(100, 12), Hex(0x2B2B2B));
}

TEST_F(LabelWindow, ATemplateStaticTakenOver) {
  HWND plain = CreateWindowExW(0, L"STATIC", L"plain", WS_CHILD | WS_VISIBLE | SS_CENTER, 10, 40, 100, 20,
                               host.GetSafeHwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(label.SubclassWindow(plain));
  // The static has SS_CENTER, yet no layout flags are reported: a window taken over does not go
  // through the splitting done by Create.
  EXPECT_EQ(label.layout_flags(), 0u);
  CThemeManager::Instance().SetThemeMode(ThemeMode::Dark);
  EXPECT_EQ(label.theme(), Theme::Dark) << "subscribed when taken over";
  label.SetWindowText(L"changed");
  CString text;
  label.GetWindowText(text);
  EXPECT_STREQ(text, L"changed");
}

}  // namespace
}  // namespace Veltkit

// The check box in a real window: which painter serves it, and what each
// paints, read back from the window's surface.
#include <gtest/gtest.h>

#include "controls/check_box/check_box.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/control_host.h"
#include "tests/controls/support/theme_scope.h"
#include "tests/support/window_harness.h"

namespace Veltkit {
namespace {

using veltkit_testing::ControlHost;
using veltkit_testing::Hex;
using veltkit_testing::ThemeScope;

// Matches none of the theme colours probed below, so finding it in a pixel means the host's
// surface reached the painter.
constexpr COLORREF kSurface = Hex(0x336699);
constexpr int kLeft = 20;
constexpr int kTop = 20;

// SetUp leaves the box uncreated; each test calls Make, and can change the host's surface or the
// paint options before that. Members are destroyed in reverse order, so the box goes before its
// parent and the theme scope last.
class CheckBoxWindow : public ::testing::Test {
 protected:
  void SetUp() override { host.surface = kSurface; }
  void Make(DWORD style, const wchar_t* text = L"Include the file list", int height = 24) {
    ASSERT_TRUE(box.Create(text, WS_VISIBLE | WS_TABSTOP | style, CRect(kLeft, kTop, kLeft + 240, kTop + height), &host,
                           1033));
    // A stock font, which needs no deletion.
    box.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  }
  // A pixel of the box's client area as the window shows it.
  COLORREF At(int x, int y) {
    // The capture is of the host, hence the shift by the box's position. It is taken anew for each
    // probe, so state changed between two calls shows up.
    const qorvex::testing::Capture capture = qorvex::testing::CaptureVisible(host.GetSafeHwnd());
    return capture.At(kLeft + x, kTop + y);
  }
  int CountIn(const RECT& area, COLORREF color) {
    // One capture serves the whole area. Right and bottom are exclusive, as usual for a RECT.
    const qorvex::testing::Capture capture = qorvex::testing::CaptureVisible(host.GetSafeHwnd());
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) count += capture.At(kLeft + x, kTop + y) == color ? 1 : 0;
    return count;
  }

  ThemeScope theme{Theme::Light};
  ControlHost host;
  CVeltCheckBox box;
};

TEST_F(CheckBoxWindow, CreateRefusesOtherButtonTypes) {
  CVeltCheckBox push;
  EXPECT_FALSE(push.Create(L"push", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 50, 20), &host, 1));
  // A refused style must leave no window behind, not just return FALSE.
  EXPECT_EQ(push.GetSafeHwnd(), nullptr);
  CVeltCheckBox radio;
  EXPECT_FALSE(radio.Create(L"radio", WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(0, 0, 50, 20), &host, 2));
  EXPECT_EQ(radio.GetSafeHwnd(), nullptr);
}

TEST_F(CheckBoxWindow, CustomDrawPaintsTheBoxOnTheSurface) {
  Make(BS_AUTOCHECKBOX);
  EXPECT_FALSE(box.ShouldCustomPaint()) << "the reflected custom draw serves it";
  EXPECT_EQ(At(230, 12), kSurface) << "beside the text";
  // The box covers x 0 to 18 and y 3 to 21, so (5, 7) lies in its upper left, inside the border
  // and clear of the check mark and the bar.
  EXPECT_EQ(At(5, 7), Hex(0xFFFFFF)) << "a clear box: ControlFill";

  box.SetCheck(BST_CHECKED);
  EXPECT_EQ(At(5, 7), Hex(0x0078D4)) << "a checked box: the accent";
  EXPECT_GT(CountIn({3, 6, 15, 18}, Hex(0xFFFFFF)), 4) << "the check mark in ControlFill";
}

TEST_F(CheckBoxWindow, IndeterminateShowsABar) {
  Make(BS_AUTO3STATE);
  box.SetCheck(BST_INDETERMINATE);
  EXPECT_EQ(At(5, 7), Hex(0x0078D4));
  // The area is six pixels wide and one high, so a count of 6 means an unbroken line. The empty
  // rows above it tell a bar from a box filled with white.
  EXPECT_EQ(CountIn({6, 12, 12, 13}, Hex(0xFFFFFF)), 6) << "the bar across the middle";
  EXPECT_EQ(CountIn({6, 7, 12, 9}, Hex(0xFFFFFF)), 0);
}

TEST_F(CheckBoxWindow, TextLeftPutsTheBoxAtTheRightEnd) {
  Make(BS_AUTOCHECKBOX | BS_LEFTTEXT, L"Left");
  // The same spot within the box as (5, 7), now that the box starts at 240 - 18 = 222.
  EXPECT_EQ(At(240 - 18 + 5, 7), Hex(0xFFFFFF));
  EXPECT_EQ(At(5, 7), kSurface);
  int ink = 0;  // the text sits at the left, 6 DIPs away from the box at most
  for (int x = 0; x < 40; ++x)
    for (int y = 4; y < 20; ++y) ink += At(x, y) != kSurface ? 1 : 0;
  EXPECT_GT(ink, 0);
}

TEST_F(CheckBoxWindow, FocusShowsTheFocusColours) {
  Make(BS_AUTOCHECKBOX);
  box.SetFocus();
  ASSERT_EQ(::GetFocus(), box.GetSafeHwnd());
  EXPECT_EQ(At(230, 12), Hex(0xCCE0FB));
  // Starts at x = 24, past the box, because the outline of a focused clear box has the same colour
  // as the text.
  EXPECT_GT(CountIn({24, 2, 200, 22}, Hex(0x143560)), 0) << "the focus text colour";
}

TEST_F(CheckBoxWindow, FollowsTheThemeOnTheFallbackSurface) {
  // With no colour from the host, the box falls back to the theme's window background.
  host.surface = kNoColor;
  Make(BS_AUTOCHECKBOX);
  EXPECT_EQ(At(230, 12), Hex(0xF3F3F3));
  // Nothing here invalidates the box; the new pixels depend on the theme change itself causing a
  // repaint.
  CThemeManager::Instance().SetThemeMode(ThemeMode::Dark);
  EXPECT_EQ(At(230, 12), Hex(0x202020));
  EXPECT_EQ(At(5, 7), Hex(0x2B2B2B));
}

TEST_F(CheckBoxWindow, HighContrastLeavesTheBoxToTheSystem) {
  Make(BS_AUTOCHECKBOX);
  ThemeScope high_contrast(Theme::HighContrast);
  box.Invalidate();
  EXPECT_NE(At(230, 12), kSurface);
  // FALSE alone would not prove much, as custom draw gives the same answer; the pixel above shows
  // that the surface is not used either.
  EXPECT_FALSE(box.ShouldCustomPaint());
}

TEST_F(CheckBoxWindow, AFocusedMultiLineBoxIsPaintedByTheClass) {
  Make(BS_AUTOCHECKBOX | BS_MULTILINE,
       L"I understand that every sector of this disk will be overwritten and all of its data lost.", 48);
  box.SetCheck(BST_CHECKED);
  EXPECT_FALSE(box.ShouldCustomPaint());
  // Recorded instead of written as a constant because the colour belongs to the system; the last
  // check compares against it.
  const COLORREF system_background = At(236, 24);
  EXPECT_NE(system_background, Hex(0xCCE0FB)) << "the system draws it while it has no focus";

  box.SetFocus();
  ASSERT_EQ(::GetFocus(), box.GetSafeHwnd());
  EXPECT_TRUE(box.ShouldCustomPaint());
  EXPECT_EQ(At(236, 24), Hex(0x0E428B)) << "the accent focus fill of a checked box";
  // Leaves out the first 24 pixels, where the white check mark would be counted as text.
  EXPECT_GT(CountIn({24, 2, 236, 46}, Hex(0xFFFFFF)), 0) << "its wrapped text in the focus text colour";

  box.GetParent()->SetFocus();
  EXPECT_FALSE(box.ShouldCustomPaint());
  EXPECT_EQ(At(236, 24), system_background) << "back to the system when the focus leaves";
}

TEST_F(CheckBoxWindow, OwnPaintDrawsTheLibrarysGlyph) {
  CheckBoxPaintOptions options;
  options.ownPaint = true;
  // Set before the window exists, so the options must survive creation.
  box.SetPaintOptions(options);
  Make(BS_AUTOCHECKBOX);
  EXPECT_TRUE(box.ShouldCustomPaint());
  box.SetCheck(BST_CHECKED);
  EXPECT_EQ(At(230, 12), kSurface);
  EXPECT_EQ(At(5, 7), Hex(0x0078D4)) << "the check glyph's accent fill";
}

TEST_F(CheckBoxWindow, ClicksAreTheSystemsOwn) {
  Make(BS_AUTOCHECKBOX);
  // Drops what arrived during creation, so that the count below covers the click alone. An auto
  // check box toggles itself, and exactly one BN_CLICKED shows that the class does not repeat the
  // notification.
  host.commands.clear();
  box.SendMessage(BM_CLICK);
  EXPECT_EQ(box.GetCheck(), BST_CHECKED);
  EXPECT_EQ(host.CountCommands(1033, BN_CLICKED), 1);
}

}  // namespace
}  // namespace Veltkit

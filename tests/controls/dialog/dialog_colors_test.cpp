// The dialog's colours in real windows: its background, the colours it gives
// its children, the surface-colour answer, theme changes and a backdrop that
// the system only claims to show.
#include <gtest/gtest.h>

#include "controls/dialog/dwm_effects.h"
#include "controls/system/os_version.h"
#include "controls/theme/surface_color.h"
#include "controls/theme/theme_manager.h"
#include "tests/controls/support/canvas.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/test_dialog.h"

namespace Veltkit {
namespace {

using qorvex::testing::Capture;
using qorvex::testing::CaptureClient;
using qorvex::testing::PumpPending;
using veltkit_testing::CustomFrameOptions;
using veltkit_testing::Hex;
using veltkit_testing::TestDialog;

class DialogColorsWindow : public veltkit_testing::DialogWindowTest {};

// CLR_INVALID stands for a null handle, an object that can't be read and a brush that isn't solid.
// A hollow brush therefore reads as no colour, which the backdrop test relies on.
COLORREF BrushColor(HBRUSH brush) {
  LOGBRUSH info{};
  if (brush == nullptr || ::GetObjectW(brush, sizeof(info), &info) == 0) return CLR_INVALID;
  return info.lbStyle == BS_SOLID ? info.lbColor : CLR_INVALID;
}

struct ControlColors {
  COLORREF brush;
  COLORREF text;
  int background_mode;
};

// Plays the part of a child asking for its colours. The DC is preset to an unusual text colour and
// to OPAQUE, so values that the dialog leaves alone can be told from those it sets. The returned
// brush is only read here and not deleted.
ControlColors AskControlColor(HWND dialog, UINT message, HWND child) {
  veltkit_testing::Canvas canvas(4, 4);
  ::SetTextColor(canvas.dc(), Hex(0x010203));
  ::SetBkMode(canvas.dc(), OPAQUE);
  const HBRUSH brush = reinterpret_cast<HBRUSH>(
      ::SendMessageW(dialog, message, reinterpret_cast<WPARAM>(canvas.dc()), reinterpret_cast<LPARAM>(child)));
  return {BrushColor(brush), ::GetTextColor(canvas.dc()), ::GetBkMode(canvas.dc())};
}

TEST_F(DialogColorsWindow, BackgroundEverywhereBelowTheStripWithOrWithoutTheFrame) {
  struct Case {
    ThemeMode mode;
    bool custom_frame;
    COLORREF background;
  };
  // The last row drops the custom frame but keeps the dark theme: the background must not depend
  // on the frame.
  const Case cases[] = {
      {ThemeMode::Light, true, Hex(0xF3F3F3)},
      {ThemeMode::Dark, true, Hex(0x202020)},
      {ThemeMode::Dark, false, Hex(0x202020)},
  };
  for (const Case& c : cases) {
    DialogOptions options = CustomFrameOptions(c.mode);
    options.customFrame = c.custom_frame;
    TestDialog dialog(options);
    ASSERT_TRUE(dialog.Open());
    EXPECT_EQ(dialog.GetTheme(), c.mode == ThemeMode::Dark ? Theme::Dark : Theme::Light);
    const Capture capture = qorvex::testing::CaptureVisible(dialog.hwnd());
    ASSERT_FALSE(capture.empty());
    // The points are at y 60 or lower, below the 40-pixel strip, and 3 pixels or more from the
    // edges, which keeps them off the border.
    for (const POINT point : {POINT{3, 60}, POINT{capture.width - 3, capture.height - 3}, POINT{capture.width / 2, 120},
                              POINT{3, capture.height - 3}}) {
      EXPECT_EQ(capture.At(point.x, point.y), c.background) << point.x << "," << point.y;
    }
  }
}

TEST_F(DialogColorsWindow, StaticsAndCheckBoxesTakeTheBackgroundAndText) {
  TestDialog dialog(CustomFrameOptions(ThemeMode::Dark));
  ASSERT_TRUE(dialog.Open());
  const ControlColors label = AskControlColor(dialog.hwnd(), WM_CTLCOLORSTATIC, dialog.item(veltkit_testing::kLabelId));
  EXPECT_EQ(label.brush, Hex(0x202020));
  EXPECT_EQ(label.text, Hex(0xF2F2F2));
  EXPECT_EQ(label.background_mode, TRANSPARENT);
  const ControlColors check = AskControlColor(dialog.hwnd(), WM_CTLCOLORBTN, dialog.item(veltkit_testing::kCheckId));
  EXPECT_EQ(check.brush, Hex(0x202020));
  EXPECT_EQ(check.text, Hex(0xF2F2F2));
  // Push buttons and check boxes ask with the same message, so the dialog has to look at the child
  // to tell them apart.
  const ControlColors push = AskControlColor(dialog.hwnd(), WM_CTLCOLORBTN, dialog.item(IDOK));
  EXPECT_NE(push.brush, Hex(0x202020)) << "a push button keeps the system's colours";
  // The dialog asks for itself here, so the child handle is its own.
  EXPECT_EQ(AskControlColor(dialog.hwnd(), WM_CTLCOLORDLG, dialog.hwnd()).brush, Hex(0x202020));

  // A registered child gets its role's colour, also after a change of role.
  dialog.SetChildSurfaceRole(dialog.item(veltkit_testing::kCardId), ColorRole::ControlFill);
  EXPECT_EQ(AskControlColor(dialog.hwnd(), WM_CTLCOLORSTATIC, dialog.item(veltkit_testing::kCardId)).brush,
            Hex(0x2B2B2B));
  // Registering the same child again replaces its role: the brush goes from 0x2B2B2B to 0x272727.
  dialog.SetChildSurfaceRole(dialog.item(veltkit_testing::kCardId), ColorRole::LayerBackground);
  const ControlColors card = AskControlColor(dialog.hwnd(), WM_CTLCOLORSTATIC, dialog.item(veltkit_testing::kCardId));
  EXPECT_EQ(card.brush, Hex(0x272727));
  EXPECT_EQ(card.text, Hex(0xF2F2F2));
  const Capture capture = CaptureClient(dialog.hwnd());
  // Turned into the dialog's client coordinates, the ones CaptureClient uses, so that a point 3
  // pixels inside the card can be looked up.
  RECT frame{};
  ::GetWindowRect(dialog.item(veltkit_testing::kCardId), &frame);
  ::MapWindowPoints(nullptr, dialog.hwnd(), reinterpret_cast<POINT*>(&frame), 2);
  EXPECT_EQ(capture.At(frame.left + 3, frame.top + 3), Hex(0x272727)) << "the card paints with its brush";
}

TEST_F(DialogColorsWindow, SurfaceColourAnsweredForChildren) {
  DialogOptions options = CustomFrameOptions(ThemeMode::Light);
  options.answerSurfaceColor = true;
  TestDialog dialog(options);
  ASSERT_TRUE(dialog.Open());
  HWND card = dialog.item(veltkit_testing::kCardId);
  HWND label = dialog.item(veltkit_testing::kLabelId);
  dialog.SetChildSurfaceRole(card, ColorRole::ControlFill);
  // A registered message has no fixed number, and registration reports failure as 0, which is also
  // WM_NULL; sending that would test nothing.
  const UINT message = GetSurfaceColorMessage();
  ASSERT_NE(message, 0u);
  // The child in question travels in wParam. The card has a role and gets that role's colour,
  // while the label has none and falls back to the dialog's background.
  EXPECT_EQ(::SendMessageW(dialog.hwnd(), message, reinterpret_cast<WPARAM>(card), 0),
            EncodeSurfaceColor(Hex(0xFFFFFF)));
  EXPECT_EQ(::SendMessageW(dialog.hwnd(), message, reinterpret_cast<WPARAM>(label), 0),
            EncodeSurfaceColor(Hex(0xF3F3F3)));
  COLORREF color = 0;
  // The same question from the child's side: the helper finds the parent, sends the message and
  // decodes the answer.
  ASSERT_TRUE(AskParentSurfaceColor(card, &color));
  EXPECT_EQ(color, Hex(0xFFFFFF));

  // Without the option the dialog does not answer.
  options.answerSurfaceColor = false;
  // Takes effect on the open window; the helper must then report failure rather than hand on a
  // default reply as a colour.
  dialog.ApplyOptions(options);
  EXPECT_FALSE(AskParentSurfaceColor(card, &color));
}

TEST_F(DialogColorsWindow, HighContrastUsesTheSystemColours) {
  Use(veltkit_testing::kWindows10, true);
  // Dark is asked for on purpose: high contrast has to win over the mode in the options.
  DialogOptions options = CustomFrameOptions(ThemeMode::Dark);
  options.answerSurfaceColor = true;
  TestDialog dialog(options);
  ASSERT_TRUE(dialog.Open());
  EXPECT_EQ(dialog.GetTheme(), Theme::HighContrast);
  // A text role is an unusual surface, but it maps to COLOR_WINDOWTEXT, so the card's answer can
  // be told from the label's COLOR_WINDOW.
  dialog.SetChildSurfaceRole(dialog.item(veltkit_testing::kCardId), ColorRole::TextPrimary);
  COLORREF color = 0;
  ASSERT_TRUE(AskParentSurfaceColor(dialog.item(veltkit_testing::kCardId), &color));
  EXPECT_EQ(color, ::GetSysColor(COLOR_WINDOWTEXT));
  ASSERT_TRUE(AskParentSurfaceColor(dialog.item(veltkit_testing::kLabelId), &color));
  EXPECT_EQ(color, ::GetSysColor(COLOR_WINDOW));
  const ControlColors label = AskControlColor(dialog.hwnd(), WM_CTLCOLORSTATIC, dialog.item(veltkit_testing::kLabelId));
  EXPECT_EQ(label.brush, ::GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(label.text, ::GetSysColor(COLOR_WINDOWTEXT));
}

TEST_F(DialogColorsWindow, ThemeChangeReappliesAndTellsTheDerivedDialog) {
  CThemeManager& manager = CThemeManager::Instance();
  // The manager is shared by the whole process, so the mode found here is put back at the end for
  // the tests that follow.
  const ThemeMode stored = manager.GetThemeMode();
  manager.SetThemeMode(ThemeMode::Light);
  // With Inherit the dialog follows the manager; a fixed mode in the options would hide the
  // change.
  TestDialog dialog(CustomFrameOptions(ThemeMode::Inherit));
  ASSERT_TRUE(dialog.Open());
  EXPECT_EQ(dialog.GetTheme(), Theme::Light);
  manager.SetThemeMode(ThemeMode::Dark);
  PumpPending();
  // Exactly one entry: opening in the light theme is not reported, and one change is not reported
  // twice.
  EXPECT_EQ(dialog.themes, (std::vector<Theme>{Theme::Dark}));
  EXPECT_EQ(dialog.GetTheme(), Theme::Dark);
  EXPECT_EQ(qorvex::testing::CaptureVisible(dialog.hwnd()).At(3, 60), Hex(0x202020));
  // The object outlives its window here, so the next change would reach it if it were still
  // listening.
  dialog.Close();
  manager.SetThemeMode(ThemeMode::Light);
  EXPECT_EQ(dialog.themes.size(), 1u) << "a destroyed dialog hears nothing";
  manager.SetThemeMode(stored);
}

TEST_F(DialogColorsWindow, ABackdropOnlyClaimedPaintsTheBackground) {
  if (IsWindows11_22H2Version(internal::QueryOsVersion())) GTEST_SKIP() << "a system with real backdrops";
  // The real system and its window manager, whatever they answer.
  internal::ScopedSystemFacts real_system{internal::SystemFacts{}};
  DialogOptions options = CustomFrameOptions(ThemeMode::Dark);
  options.backdrop = true;
  // Transparency is asked for as well, and must be ignored while no backdrop is applied; otherwise
  // the client would be left unpainted.
  options.transparentBackground = true;
  TestDialog dialog(options);
  ASSERT_TRUE(dialog.Open());
  EXPECT_FALSE(dialog.IsBackdropApplied());
  EXPECT_EQ(qorvex::testing::CaptureVisible(dialog.hwnd()).At(3, 60), Hex(0x202020));
}

// Reports success without touching the window, so a backdrop counts as applied on whatever system
// runs the test. The signatures have to match the function pointers in DwmEntryPoints.
struct AlwaysSucceeds {
  static HRESULT WINAPI SetAttribute(HWND, DWORD, LPCVOID, DWORD) { return S_OK; }
  static HRESULT WINAPI Extend(HWND, const MARGINS*) { return S_OK; }
};

TEST_F(DialogColorsWindow, AnAppliedBackdropShowsThroughOnlyWhenAsked) {
  internal::SystemFacts facts;
  // Build 22621 is Windows 11 22H2, the release from which the dialog can expect system backdrops.
  facts.os_version = OsVersion{10, 0, 22621};
  facts.high_contrast = false;
  internal::DwmEntryPoints dwm;
  dwm.set_window_attribute = &AlwaysSucceeds::SetAttribute;
  dwm.extend_frame_into_client_area = &AlwaysSucceeds::Extend;
  facts.dwm = dwm;
  // Must be in place before a dialog is built and stay until the last one is gone, hence the scope
  // around the loop.
  internal::ScopedSystemFacts windows11{facts};
  for (const bool transparent : {false, true}) {
    DialogOptions options = CustomFrameOptions(ThemeMode::Dark);
    options.backdrop = true;
    options.transparentBackground = transparent;
    TestDialog dialog(options);
    ASSERT_TRUE(dialog.Open());
    EXPECT_TRUE(dialog.IsBackdropApplied());
    // Magenta is used by neither theme, so finding it after the erase means that the dialog
    // painted nothing at that point.
    veltkit_testing::Canvas canvas(100, 100, Hex(0xFF00FF));
    ::SendMessageW(dialog.hwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()), 0);
    // y 60 is below the strip and follows the option; y 20 is inside the strip and stays untouched
    // in both passes.
    EXPECT_EQ(canvas.Pixel(5, 60), transparent ? Hex(0xFF00FF) : Hex(0x202020));
    EXPECT_EQ(canvas.Pixel(5, 20), Hex(0xFF00FF)) << "the strip is the title bar's to paint";
    const ControlColors label = AskControlColor(dialog.hwnd(), WM_CTLCOLORDLG, dialog.hwnd());
    // BrushColor gives CLR_INVALID for a brush that isn't solid, so the comparison holds exactly
    // when the dialog hands out no background colour.
    EXPECT_EQ(label.brush == CLR_INVALID, transparent) << "the null brush under a backdrop";
  }
}

}  // namespace
}  // namespace Veltkit

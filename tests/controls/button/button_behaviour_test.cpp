// The button in real windows: the default mark its dialog names, the keys
// of a focused button through the real modal loop, and the pointer.
#include <gtest/gtest.h>

#include <atomic>

#include "controls/button/button.h"
#include "tests/controls/support/canvas.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/control_host.h"
#include "tests/controls/support/screen_point.h"
#include "tests/support/pointer_watch.h"
#include "tests/controls/support/theme_scope.h"
#include "tests/support/window_harness.h"

namespace Veltkit {
namespace {

using qorvex::testing::DialogTemplate;
using qorvex::testing::UiInvoker;
using veltkit_testing::Canvas;
using veltkit_testing::ControlHost;
using veltkit_testing::Hex;
using veltkit_testing::ThemeScope;

constexpr int kAction = 1001;
constexpr int kOther = 1002;

// OK carries BS_DEFPUSHBUTTON, so IDOK is the dialog's default id until a test sets another. Keep
// the result in a local that outlives the dialog: InitModalIndirect stores only the pointer it is
// given, and DoModal reads the template later.
DialogTemplate MakeTemplate() {
  DialogTemplate made(WS_POPUP | WS_CAPTION | WS_SYSMENU, 220, 80, L"Buttons");
  made.Add(DialogTemplate::kButton, L"", kAction, WS_VISIBLE | WS_TABSTOP, 10, 10, 60, 16)
      .Add(DialogTemplate::kButton, L"", kOther, WS_VISIBLE | WS_TABSTOP, 80, 10, 60, 16)
      .Add(DialogTemplate::kButton, L"OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 50, 50, 14)
      .Add(DialogTemplate::kButton, L"Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP, 70, 50, 50, 14);
  return made;
}

class ButtonDialog : public CDialogEx {
 public:
  ButtonDialog() = default;
  explicit ButtonDialog(LPCDLGTEMPLATEW dialog_template) { InitModalIndirect(dialog_template); }

  CVeltButton action;
  CVeltButton other;
  // Set this before the window is created, because OnInitDialog applies it once. It reaches only
  // `action`; `other` keeps its default style unless a test sets one.
  ButtonStyle action_style;
  std::atomic<int> action_clicks{0};
  std::atomic<int> ok_count{0};

 protected:
  void DoDataExchange(CDataExchange* exchange) override {
    DDX_Control(exchange, kAction, action);
    DDX_Control(exchange, kOther, other);
  }
  BOOL OnInitDialog() override {
    // The base call runs the data exchange that attaches both buttons to the template's windows,
    // so it has to come before GotoDlgCtrl, which needs the handle of `action`.
    CDialogEx::OnInitDialog();
    action.SetStyle(action_style);
    GotoDlgCtrl(&action);
    return FALSE;
  }
  void OnOK() override {
    ++ok_count;
    CDialogEx::OnOK();
  }
  afx_msg void OnAction() { ++action_clicks; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ButtonDialog, CDialogEx)
  ON_BN_CLICKED(kAction, OnAction)
END_MESSAGE_MAP()

// How many pixels of the button's top rows have the colour, when it paints
// itself 8 pixels into a bitmap.
int TopEdgeCount(CVeltButton& button, COLORREF color) {
  RECT client{};
  button.GetClientRect(&client);
  Canvas canvas(client.right + 16, client.bottom + 16, Hex(0xFF00FF));
  SetViewportOrgEx(canvas.dc(), 8, 8, nullptr);
  DRAWITEMSTRUCT draw{};
  draw.CtlType = ODT_BUTTON;
  draw.hwndItem = button.GetSafeHwnd();
  draw.hDC = canvas.dc();
  // itemState stays 0, so neither ODS_DEFAULT nor ODS_FOCUS reaches DrawItem. A default mark found
  // in the bitmap therefore comes from what the button knows or asks for itself.
  draw.rcItem = client;
  button.DrawItem(&draw);
  SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
  // Ten pixels are cut off at both ends to keep the rounded corners out of the count. For a button
  // 120 pixels wide this covers columns 18 to 117 and rows 8 to 10 of the bitmap, the button's own
  // top three rows.
  return canvas.Count({8 + 10, 8, 8 + client.right - 10, 8 + 3}, color);
}

TEST(ButtonDefaultMark, FollowsTheDialogsDefaultId) {
  ThemeScope theme(Theme::Light);
  auto dialog_template = MakeTemplate();
  ButtonDialog dialog;
  ButtonStyle marked;
  marked.markDefault = true;
  dialog.action_style = marked;
  // OnInitDialog runs inside CreateIndirect, so action_style has to be filled in by now, while
  // `other` gets its style after the call.
  ASSERT_TRUE(dialog.CreateIndirect(dialog_template.Get()));
  dialog.other.SetStyle(marked);
  EXPECT_EQ(dialog.action.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW)) << "the template button is taken over";
  // Focus moves to Cancel so that no focus fill mixes with the edge colours. This has to happen
  // before SetDefID, because GotoDlgCtrl sends WM_NEXTDLGCTL, which can change the default id too.
  dialog.GotoDlgCtrl(dialog.GetDlgItem(IDCANCEL));

  const COLORREF accent = Hex(0x0078D4);
  const COLORREF stroke = Hex(0xE1E1E1);
  dialog.SetDefID(kAction);
  EXPECT_GT(TopEdgeCount(dialog.action, accent), 0);
  EXPECT_EQ(TopEdgeCount(dialog.other, accent), 0);
  EXPECT_GT(TopEdgeCount(dialog.other, stroke), 0);

  dialog.SetDefID(kOther);
  EXPECT_EQ(TopEdgeCount(dialog.action, accent), 0);
  EXPECT_GT(TopEdgeCount(dialog.other, accent), 0);

  // The mark stays on a focused default button, whose body shows the focus fill.
  dialog.GotoDlgCtrl(&dialog.other);
  ASSERT_EQ(::GetFocus(), dialog.other.GetSafeHwnd());
  EXPECT_GT(TopEdgeCount(dialog.other, accent), 0);

  // Without the mark the dialog's default is not shown.
  dialog.other.SetStyle(ButtonStyle());
  EXPECT_EQ(TopEdgeCount(dialog.other, accent), 0);
  dialog.DestroyWindow();
}

TEST(ButtonKeys, EnterClicksTheFocusedButtonOnceAndNeverOk) {
  auto dialog_template = MakeTemplate();
  ButtonDialog dialog(dialog_template.Get());
  dialog.action_style.enterClicks = true;
  const INT_PTR result = qorvex::testing::RunModalOnDialog(
      [&] { return dialog.DoModal(); },
      [&](HWND window, const UiInvoker& invoker) {
        HWND action = ::GetDlgItem(window, kAction);
        qorvex::testing::PostKey(action, VK_RETURN);
        qorvex::testing::SettleUi(invoker);
        EXPECT_EQ(dialog.action_clicks, 1);
        EXPECT_EQ(dialog.ok_count, 0);

        // Disabled, it swallows Enter: nothing clicks, the dialog does not close.
        invoker.Run([&] { ::EnableWindow(action, FALSE); });
        qorvex::testing::PostKey(action, VK_RETURN);
        qorvex::testing::SettleUi(invoker);
        EXPECT_EQ(dialog.action_clicks, 1);
        EXPECT_EQ(dialog.ok_count, 0);
        // Escape goes to `other` because `action` is disabled by now. It ends the loop with
        // IDCANCEL, whereas an Enter that had reached the dialog's default would have ended it
        // with IDOK.
        qorvex::testing::PostKey(::GetDlgItem(window, kOther), VK_ESCAPE);
      });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dialog.ok_count, 0);
}

TEST(ButtonKeys, WithoutEnterClicksEnterPressesTheDialogsDefault) {
  auto dialog_template = MakeTemplate();
  ButtonDialog dialog(dialog_template.Get());
  // action_style keeps its defaults here, so Enter on `action` falls through to IDOK, the
  // template's default. The key itself ends the dialog, and no Escape has to follow.
  const INT_PTR result = qorvex::testing::RunModalAndPressKey([&] { return dialog.DoModal(); }, kAction, VK_RETURN);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.action_clicks, 0);
  EXPECT_EQ(dialog.ok_count, 1);
}

TEST(ButtonKeys, SpaceClicksTheFocusedButton) {
  auto dialog_template = MakeTemplate();
  ButtonDialog dialog(dialog_template.Get());
  dialog.action_style.enterClicks = true;
  const INT_PTR result = qorvex::testing::RunModalOnDialog(
      [&] { return dialog.DoModal(); },
      [&](HWND window, const UiInvoker& invoker) {
        qorvex::testing::PostKey(::GetDlgItem(window, kAction), VK_SPACE);
        qorvex::testing::SettleUi(invoker);
        EXPECT_EQ(dialog.action_clicks, 1);
        qorvex::testing::PostKey(::GetDlgItem(window, kAction), VK_ESCAPE);
      });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dialog.ok_count, 0);
}

class ButtonPointer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The button covers 120 by 32 pixels from (20, 20), so its centre in the host is 20 + 60 = 80
    // and 20 + 16 = 36. BodyOnScreen and Centre repeat that point and must follow a change here.
    // The empty caption keeps text off the pixel that is read.
    ASSERT_TRUE(button.Create(L"", WS_VISIBLE, CRect(20, 20, 140, 52), &host, kAction));
    button.SetSurfaceRole(ColorRole::WindowBackground);
    ::SetForegroundWindow(host.GetSafeHwnd());
    // GetUpdateRect without a rectangle only reports whether an update region is left. Both
    // conditions matter: a covered window would not get the pointer, and an unpainted one would
    // give wrong pixels to the capture.
    ASSERT_TRUE(qorvex::testing::PumpUntil([&] {
      return ::GetForegroundWindow() == host.GetSafeHwnd() && !::GetUpdateRect(button.GetSafeHwnd(), nullptr, FALSE);
    })) << "the test window is not in front and painted";
  }
  // A pointer left in place could make the next test's button hot from the start, since it is
  // created at the same position in its host.
  void TearDown() override { pointer.MoveAway(); }
  COLORREF BodyOnScreen() {
    const qorvex::testing::Capture capture = qorvex::testing::CaptureClient(host.GetSafeHwnd());
    return capture.At(80, 36);
  }
  bool Pushed() { return (button.GetState() & BST_PUSHED) != 0; }
  POINT OnHost(POINT client) { return veltkit_testing::ScreenPoint(host.GetSafeHwnd(), client); }
  POINT Centre() { return OnHost({80, 36}); }

  // The order of these members matters. The theme is set before the host and button exist and is
  // released last, and the button is destroyed before the host that is its parent.
  ThemeScope theme{Theme::Light};
  ControlHost host;
  CVeltButton button;
  qorvex::testing::PointerWatch pointer;
};

TEST_F(ButtonPointer, HoverShowsWhileThePointerIsOverTheButton) {
  ASSERT_EQ(pointer.MoveTo(Centre()), button.GetSafeHwnd());
  ASSERT_TRUE(qorvex::testing::PumpUntil([&] { return button.IsHot(); }));
  EXPECT_EQ(BodyOnScreen(), Hex(0xF6F6F6));

  pointer.MoveAway();
  ASSERT_TRUE(qorvex::testing::PumpUntil([&] { return !button.IsHot(); })) << "the leave clears the hover";
  EXPECT_EQ(BodyOnScreen(), Hex(0xFFFFFF));

  // A disabled button is never hot, and disabling clears the hover.
  ASSERT_EQ(pointer.MoveTo(Centre()), button.GetSafeHwnd());
  ASSERT_TRUE(qorvex::testing::PumpUntil([&] { return button.IsHot(); }));
  button.EnableWindow(FALSE);
  EXPECT_FALSE(button.IsHot());
  // The move over the disabled button goes to the window beneath it.
  ASSERT_EQ(pointer.MoveTo(OnHost({60, 30})), host.GetSafeHwnd());
  EXPECT_FALSE(button.IsHot());
}

TEST_F(ButtonPointer, PressedClearsWhenTheCaptureIsLost) {
  ASSERT_EQ(pointer.MoveTo(Centre()), button.GetSafeHwnd());
  ASSERT_TRUE(qorvex::testing::PumpUntil([&] { return button.IsHot(); }));
  ASSERT_EQ(pointer.Press(), button.GetSafeHwnd());
  ASSERT_TRUE(Pushed());
  ASSERT_EQ(::GetFocus(), button.GetSafeHwnd()) << "the press focuses the button";
  EXPECT_EQ(BodyOnScreen(), Hex(0xACCAF4)) << "the pressed focus fill";

  ::ReleaseCapture();
  ASSERT_TRUE(qorvex::testing::PumpUntil([&] { return !Pushed(); }));
  EXPECT_EQ(BodyOnScreen(), Hex(0xCCE0FB)) << "no longer pressed: the plain focus fill";
  ASSERT_EQ(pointer.Release(), button.GetSafeHwnd());
  EXPECT_EQ(host.CountCommands(kAction, BN_CLICKED), 0) << "a press whose capture was lost does not click";

  // A new press, further away than a double click reaches, is a click of its own.
  const POINT next = OnHost({80 + 2 * ::GetSystemMetrics(SM_CXDOUBLECLK), 36});
  // With a double-click width of 4 the point is 80 + 8 = 88, well short of the button's right edge
  // at 140. A quick press nearer to the first could arrive as WM_LBUTTONDBLCLK instead of
  // WM_LBUTTONDOWN.
  ASSERT_EQ(pointer.MoveTo(next), button.GetSafeHwnd());
  ASSERT_EQ(pointer.Press(), button.GetSafeHwnd());
  ASSERT_EQ(pointer.Release(), button.GetSafeHwnd());
  ASSERT_TRUE(qorvex::testing::PumpUntil([&] { return host.CountCommands(kAction, BN_CLICKED) == 1; }));
}

TEST_F(ButtonPointer, HandCursorOverTheEnabledButton) {
  ButtonStyle style;
  style.handCursor = true;
  button.SetStyle(style);
  const HCURSOR hand = ::LoadCursorW(nullptr, IDC_HAND);
  ::SetCursor(nullptr);
  EXPECT_TRUE(button.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(button.GetSafeHwnd()),
                                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  EXPECT_EQ(::GetCursor(), hand);
  button.EnableWindow(FALSE);
  ::SetCursor(nullptr);
  // The message is sent straight to the button, because a real pointer over a disabled child would
  // reach the host instead. The test asks only that the hand is not set, not which cursor is.
  button.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(button.GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_NE(::GetCursor(), hand);
}

}  // namespace
}  // namespace Veltkit

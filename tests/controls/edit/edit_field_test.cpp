// The framed field as the main window holds it: a template EDIT taken over
// by DDX_Control, typed into, clicked and coloured.
#include <gtest/gtest.h>

#include <string>

#include "controls/edit/edit.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/control_host.h"
#include "tests/controls/support/screen_point.h"
#include "tests/support/pointer_watch.h"
#include "tests/controls/support/theme_scope.h"
#include "tests/support/window_harness.h"

namespace Veltkit {
namespace {

using qorvex::testing::DialogTemplate;
using veltkit_testing::Command;
using veltkit_testing::Hex;
using veltkit_testing::ThemeScope;

// The template gives this id to its EDIT and the field keeps it, so the owner goes on using it for
// text and notifications.
constexpr int kField = 1015;

// Owner of the field that logs the commands it receives, so tests can see which notifications
// arrive and under which id and window.
class FieldDialog : public CDialogEx {
 public:
  CVeltEdit field;
  std::vector<Command> commands;

  // Matches on the id too, so a notification that leaked out under the inner EDIT's own id would
  // not be counted.
  int Count(UINT code) const {
    int count = 0;
    for (const Command& command : commands) count += command.id == kField && command.code == code ? 1 : 0;
    return count;
  }

 protected:
  // The default OnInitDialog exchanges data once, so the field has taken over the template's EDIT
  // by the time CreateIndirect returns.
  void DoDataExchange(CDataExchange* exchange) override { DDX_Control(exchange, kField, field); }
  BOOL OnCommand(WPARAM wparam, LPARAM lparam) override {
    // Logged before the base class handles it. The low word is the control's id, the high word the
    // notification code.
    commands.push_back({LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam)});
    return CDialogEx::OnCommand(wparam, lparam);
  }
};

class EditField : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog_template
        .Add(DialogTemplate::kEdit, L"5000", kField, WS_VISIBLE | WS_TABSTOP | ES_NUMBER, 10, 10, 80, 14)
        .Add(DialogTemplate::kButton, L"OK", IDOK, WS_VISIBLE | WS_TABSTOP, 10, 40, 50, 14);
    ASSERT_TRUE(dialog.CreateIndirect(dialog_template.Get()));
    ::SetForegroundWindow(dialog.GetSafeHwnd());
    ASSERT_TRUE(qorvex::testing::PumpUntil([&] { return ::GetForegroundWindow() == dialog.GetSafeHwnd(); }));
    ASSERT_TRUE(qorvex::testing::PumpUntilPainted(dialog.GetSafeHwnd()));
    inner = dialog.field.inner_edit();
    ASSERT_NE(inner, nullptr);
  }
  void TearDown() override {
    dialog.DestroyWindow();
    pointer.MoveAway();
  }
  std::wstring InnerText() const {
    wchar_t text[64] = {};
    ::GetWindowTextW(inner, text, 64);
    return text;
  }
  // A pixel of the field as it shows on the dialog.
  COLORREF FieldPixel(int x, int y) {
    RECT field{};
    dialog.field.GetWindowRect(&field);
    ::MapWindowPoints(nullptr, dialog.GetSafeHwnd(), reinterpret_cast<POINT*>(&field), 2);
    const qorvex::testing::Capture capture = qorvex::testing::CaptureVisible(dialog.GetSafeHwnd());
    return capture.At(field.left + x, field.top + y);
  }
  int FieldHeight() {
    RECT client{};
    dialog.field.GetClientRect(&client);
    return client.bottom;
  }

  ThemeScope theme{Theme::Light};
  DialogTemplate dialog_template{WS_POPUP | WS_CAPTION | WS_VISIBLE, 160, 70};
  FieldDialog dialog;
  HWND inner = nullptr;
  qorvex::testing::PointerWatch pointer;
};

TEST_F(EditField, TakesOverTheTemplateEdit) {
  EXPECT_EQ(::GetParent(inner), dialog.field.GetSafeHwnd());
  EXPECT_EQ(::GetDlgCtrlID(inner), 1);
  EXPECT_EQ(::GetPropW(inner, L"Veltkit.AppearanceOwner"), reinterpret_cast<HANDLE>(1));
  EXPECT_EQ(InnerText(), L"5000") << "the template's text moved in";
  EXPECT_EQ(::GetWindowLongPtrW(inner, GWL_STYLE) & ES_NUMBER, 0) << "no style bits from the template";
  EXPECT_NE(dialog.field.GetStyle() & WS_CLIPCHILDREN, 0u);

  // The owner reads and writes the text through the field's own id.
  CString text;
  // The dialog addresses the outer window, so text has to pass between it and the inner EDIT in
  // both directions.
  dialog.GetDlgItemText(kField, text);
  EXPECT_STREQ(text, L"5000");
  dialog.SetDlgItemText(kField, L"120");
  EXPECT_EQ(InnerText(), L"120");
  EXPECT_EQ(dialog.field.GetWindowTextLength(), 3);

  dialog.field.SetLimitText(9);
  EXPECT_EQ(::SendMessageW(inner, EM_GETLIMITTEXT, 0, 0), 9);
}

TEST_F(EditField, TypingReachesTheOwnerUnderTheFieldsId) {
  ::SetFocus(inner);
  // Setting the focus can already send notifications, so the log starts empty just before the
  // keys.
  dialog.commands.clear();
  qorvex::testing::PostKey(inner, 'A');
  qorvex::testing::PostKey(inner, '7');
  // Posted keys take effect only while messages are pumped, and one change is expected for each of
  // the two.
  ASSERT_TRUE(qorvex::testing::PumpUntil([&] { return dialog.Count(EN_CHANGE) >= 2; }));
  EXPECT_NE(InnerText().find(L'a'), std::wstring::npos) << "a letter goes in, whatever ES_NUMBER the template had";
  for (const Command& command : dialog.commands) {
    if (command.code == EN_CHANGE) {
      EXPECT_EQ(command.id, static_cast<UINT>(kField));
      EXPECT_EQ(command.from, dialog.field.GetSafeHwnd());
    }
  }
}

TEST_F(EditField, ClickingTheFrameFocusesTheInnerEdit) {
  dialog.GotoDlgCtrl(dialog.GetDlgItem(IDOK));
  ASSERT_FALSE(dialog.field.IsFocused());
  const int middle = FieldHeight() / 2;
  EXPECT_EQ(FieldPixel(4, middle), Hex(0xFFFFFF)) << "the field's fill beside the inner EDIT";

  // The frame's left padding, outside the inner EDIT.
  ASSERT_EQ(pointer.MoveTo(veltkit_testing::ScreenPoint(dialog.field.GetSafeHwnd(), {3, middle})),
            dialog.field.GetSafeHwnd());
  ASSERT_EQ(pointer.Press(), dialog.field.GetSafeHwnd());
  pointer.Release();
  ASSERT_TRUE(qorvex::testing::PumpUntil([&] { return ::GetFocus() == inner; }));
  EXPECT_TRUE(dialog.field.IsFocused());
  EXPECT_GE(dialog.Count(EN_SETFOCUS), 1);

  // The border turns to the softened accent.
  RECT field{};
  dialog.field.GetWindowRect(&field);
  ::MapWindowPoints(nullptr, dialog.GetSafeHwnd(), reinterpret_cast<POINT*>(&field), 2);
  const qorvex::testing::Capture capture = qorvex::testing::CaptureVisible(dialog.GetSafeHwnd());
  int accent = 0;
  for (int x = field.left + 10; x < field.right - 10; ++x) accent += capture.At(x, field.top) == Hex(0x3393DC) ? 1 : 0;
  EXPECT_GT(accent, 0);

  dialog.GotoDlgCtrl(dialog.GetDlgItem(IDOK));
  EXPECT_FALSE(dialog.field.IsFocused());
}

TEST_F(EditField, DisablingGreysTheFieldAndItsEdit) {
  dialog.field.EnableWindow(FALSE);
  // Disabling the outer window has to reach the inner EDIT, which would otherwise still take
  // input.
  EXPECT_FALSE(::IsWindowEnabled(inner));
  EXPECT_EQ(FieldPixel(4, FieldHeight() / 2), Hex(0xF9F9F9));
  dialog.field.EnableWindow(TRUE);
  EXPECT_TRUE(::IsWindowEnabled(inner));
  EXPECT_EQ(FieldPixel(4, FieldHeight() / 2), Hex(0xFFFFFF));
}

TEST_F(EditField, InnerEditIsColouredByTheField) {
  // Replaces the fixture's light theme while the dialog is already open, so the field must recolor
  // itself without being created again.
  ThemeScope dark(Theme::Dark);
  // Cleared so that no digit can cover the pixel that is read.
  dialog.SetDlgItemText(kField, L"");
  RECT inner_rect{};
  ::GetWindowRect(inner, &inner_rect);
  RECT field_rect{};
  dialog.field.GetWindowRect(&field_rect);
  // A point 30 pixels into the inner EDIT, measured from the field's left edge.
  const int x = inner_rect.left - field_rect.left + 30;
  EXPECT_EQ(FieldPixel(x, FieldHeight() / 2), Hex(0x2B2B2B)) << "the inner EDIT's background";
  EXPECT_EQ(FieldPixel(4, FieldHeight() / 2), Hex(0x2B2B2B)) << "the frame's fill";
}

TEST_F(EditField, FontGoesToTheInnerEdit) {
  auto font = static_cast<HFONT>(::GetStockObject(ANSI_VAR_FONT));
  dialog.field.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // The field reports the font as its own and also hands it on, so both windows must return the
  // same handle.
  EXPECT_EQ(reinterpret_cast<HFONT>(dialog.field.SendMessage(WM_GETFONT)), font);
  EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(inner, WM_GETFONT, 0, 0)), font);
  // The inner EDIT is placed inside the border, 8 DIPs and a pixel in.
  RECT inner_rect{};
  ::GetWindowRect(inner, &inner_rect);
  dialog.field.ScreenToClient(&inner_rect);
  // At 96 DPI the 8 DIPs are 8 pixels, and the border adds one.
  EXPECT_EQ(inner_rect.left, 9);
}

// The main window's template gives the time-out field WS_BORDER; no border
// of the template may stand square around the field's rounded frame.
TEST(EditFieldTemplate, TheTemplatesBorderGoes) {
  struct Frame {
    DWORD style;
    DWORD ex_style;
  };
  for (const Frame frame : {Frame{WS_BORDER, 0}, Frame{0, WS_EX_CLIENTEDGE}, Frame{WS_BORDER, WS_EX_STATICEDGE},
                            Frame{WS_BORDER, WS_EX_CLIENTEDGE | WS_EX_STATICEDGE}}) {
    SCOPED_TRACE(testing::Message() << "style " << std::hex << frame.style << ", ex-style " << frame.ex_style);
    ThemeScope dark(Theme::Dark);
    DialogTemplate bordered{WS_POPUP | WS_CAPTION | WS_VISIBLE, 160, 70};
    // The button first, so that it takes the focus and the field's frame shows the plain stroke.
    bordered.Add(DialogTemplate::kButton, L"OK", IDOK, WS_VISIBLE | WS_TABSTOP, 10, 40, 50, 14)
        .Add(DialogTemplate::kEdit, L"5000", kField, WS_VISIBLE | WS_TABSTOP | frame.style, 10, 10, 80, 14,
             frame.ex_style);
    FieldDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(bordered.Get()));
    qorvex::testing::PumpPending();
    HWND field = dialog.field.GetSafeHwnd();
    EXPECT_EQ(::GetWindowLongPtrW(field, GWL_STYLE) & WS_BORDER, 0);
    EXPECT_EQ(::GetWindowLongPtrW(field, GWL_EXSTYLE) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), 0);
    RECT window{};
    RECT client{};
    ::GetWindowRect(field, &window);
    ::GetClientRect(field, &client);
    EXPECT_EQ(client.right, window.right - window.left) << "the whole window is the field";
    EXPECT_EQ(client.bottom, window.bottom - window.top);

    // The window's outermost pixels on all four sides are the field's own
    // rounded frame in the dark theme's stroke: no line of the system's
    // around it, and none of the frame's sides outside the window.
    ::MapWindowPoints(nullptr, dialog.GetSafeHwnd(), reinterpret_cast<POINT*>(&window), 2);
    const qorvex::testing::Capture capture = qorvex::testing::CaptureVisible(dialog.GetSafeHwnd());
    const int middle = (window.top + window.bottom) / 2;
    const int centre = (window.left + window.right) / 2;
    for (const POINT edge : {POINT{window.left, middle}, POINT{window.right - 1, middle}, POINT{centre, window.top},
                             POINT{centre, window.bottom - 1}}) {
      EXPECT_EQ(capture.At(edge.x, edge.y), Hex(0x3A3A3A)) << edge.x << "," << edge.y;
    }
    EXPECT_EQ(capture.At(window.left + 4, middle), Hex(0x2B2B2B)) << "the fill just inside the frame";
    dialog.DestroyWindow();
  }
}

TEST(EditFieldCreate, AFieldOfItsOwn) {
  ThemeScope theme(Theme::Light);
  veltkit_testing::ControlHost host;
  CVeltEdit field;
  // Without a template there is no EDIT to take over, so Create has to make the inner one itself.
  ASSERT_TRUE(field.Create(WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 130, 36), &host, 77));
  ASSERT_NE(field.inner_edit(), nullptr);
  field.SetWindowText(L"typed");
  wchar_t text[16] = {};
  ::GetWindowTextW(field.inner_edit(), text, 16);
  EXPECT_STREQ(text, L"typed");
  // Setting the text may already have sent EN_CHANGE, so only what the character causes is
  // counted.
  host.commands.clear();
  ::SendMessageW(field.inner_edit(), WM_CHAR, 'x', 1);
  // The character was sent, not posted, so it has been handled by now and no pumping is needed.
  EXPECT_GE(host.CountCommands(77, EN_CHANGE), 1);
}

}  // namespace
}  // namespace Veltkit

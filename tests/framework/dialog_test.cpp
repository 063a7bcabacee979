#include <gtest/gtest.h>

#include <atomic>

#include "framework/framework.h"
#include "tests/framework/error_recorder.h"
#include "tests/support/window_harness.h"

namespace {

using qorvex::testing::DialogTemplate;
using qorvex::testing::RunModalWithDriver;
using qorvex::testing::UiInvoker;

constexpr int kEdit = 1010;
constexpr int kEndWith42 = 1011;

// A button that keeps Enter for itself, as a control that clicks on Enter does.
class EnterEatingButton : public CButton {
public:
  bool eatEnter = false;
  std::atomic<int> eaten{0};
  BOOL PreTranslateMessage(MSG* msg) override {
    // Only Enter addressed to this button is held back, and both halves of the key press are
    // counted. Escape passes through, which the test needs to close the dialog.
    if (eatEnter && msg->hwnd == m_hWnd && msg->wParam == VK_RETURN &&
        (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP)) {
      ++eaten;
      return TRUE;
    }
    return CButton::PreTranslateMessage(msg);
  }
};

class ModalDialog : public CDialogEx {
public:
  // The tests declare the DialogTemplate before the dialog, so its memory is still there when
  // DoModal uses it.
  explicit ModalDialog(LPCDLGTEMPLATEW dialogTemplate) { InitModalIndirect(dialogTemplate); }

  EnterEatingButton okButton;
  bool focusEdit = false;
  bool throwInInit = false;
  std::atomic<int> okCount{0};
  std::atomic<int> dialogSawEnter{0};
  std::atomic<DWORD> defaultId{0};
  std::atomic<LONG> mappedWidth{0};
  std::atomic<HWND> window{nullptr};

  BOOL PreTranslateMessage(MSG* msg) override {
    // Counted before the base class acts. A key that a control has consumed never gets here, so
    // the count shows whether the control was asked first.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) ++dialogSawEnter;
    return CDialogEx::PreTranslateMessage(msg);
  }

protected:
  void DoDataExchange(CDataExchange* exchange) override { DDX_Control(exchange, IDOK, okButton); }
  BOOL OnInitDialog() override {
    // Must come first: it runs DoDataExchange, which binds okButton, and the focus call below
    // needs that window.
    CDialogEx::OnInitDialog();
    // Thrown when the window and its controls already exist, so DoModal has something to clean up.
    if (throwInInit) AfxThrowResourceException();
    window = m_hWnd;
    SetDefID(IDOK);
    defaultId = GetDefID();
    // A horizontal dialog unit is a quarter of the average character width. With characters 6
    // pixels wide, 100 units become 150 pixels.
    RECT units{0, 0, 100, 10};
    MapDialogRect(&units);
    mappedWidth = units.right;
    GotoDlgCtrl(focusEdit ? GetDlgItem(kEdit) : &okButton);
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
    // focus to the first tab stop, which is the edit.
    return FALSE;
  }
  void OnOK() override {
    ++okCount;
    CDialogEx::OnOK();
  }
  // 42 differs from IDOK and IDCANCEL, so this result can come only from here.
  afx_msg void OnEndWith42() { EndDialog(42); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ModalDialog, CDialogEx)
  ON_BN_CLICKED(kEndWith42, OnEndWith42)
END_MESSAGE_MAP()

DialogTemplate MakeTemplate() {
  // WS_VISIBLE is left out, so the dialog is not on screen while OnInitDialog runs. The message
  // box test relies on that when it looks for a visible window.
  DialogTemplate made(WS_POPUP | WS_CAPTION | WS_SYSMENU, 220, 100, L"Modal");
  made.Add(DialogTemplate::kEdit, L"", kEdit, WS_VISIBLE | WS_BORDER | WS_TABSTOP, 10, 10, 100, 14)
      .Add(DialogTemplate::kButton, L"OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 70, 50, 14)
      .Add(DialogTemplate::kButton, L"Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP, 70, 70, 50, 14)
      .Add(DialogTemplate::kButton, L"42", kEndWith42, WS_VISIBLE | WS_TABSTOP, 130, 70, 50, 14);
  return made;
}


HWND WaitForDialog(const UiInvoker& invoker) {
  // #32770 is the system's window class for dialogs and also for message boxes, so this finds
  // either of them.
  return qorvex::testing::WaitForTopWindow(invoker.ui_thread(), L"#32770");
}

TEST(DoModal, EnterReachesTheDefaultButtonThroughTheDialogManager) {
  auto dialogTemplate = MakeTemplate();
  ModalDialog dialog(dialogTemplate.Get());
  dialog.focusEdit = true;
  const INT_PTR result = qorvex::testing::RunModalAndPressKey([&] { return dialog.DoModal(); }, kEdit, VK_RETURN);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.okCount, 1);
  EXPECT_GE(dialog.dialogSawEnter, 1);
  EXPECT_EQ(dialog.GetSafeHwnd(), nullptr) << "DoModal destroys the window before it returns";
}

TEST(DoModal, EnterConsumedByAControlNeverPressesOk) {
  auto dialogTemplate = MakeTemplate();
  ModalDialog dialog(dialogTemplate.Get());
  dialog.okButton.eatEnter = true;
  const INT_PTR result = RunModalWithDriver([&] { return dialog.DoModal(); },
                                            [&](const UiInvoker& invoker) {
                                              HWND window = WaitForDialog(invoker);
                                              ASSERT_NE(window, nullptr);
                                              HWND ok = ::GetDlgItem(window, IDOK);
                                              qorvex::testing::PostKey(ok, VK_RETURN);
                                              qorvex::testing::SettleUi(invoker);
                                              EXPECT_EQ(dialog.okCount, 0);
                                              qorvex::testing::PostKey(ok, VK_ESCAPE);
                                            });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dialog.okCount, 0);
  EXPECT_EQ(dialog.okButton.eaten, 2) << "key down and key up";
  EXPECT_EQ(dialog.dialogSawEnter, 0) << "the control is asked before its parents";
}

TEST(DoModal, InitialisationBindsControlsAndSetsTheDefaultButton) {
  auto dialogTemplate = MakeTemplate();
  ModalDialog dialog(dialogTemplate.Get());
  const INT_PTR result = RunModalWithDriver([&] { return dialog.DoModal(); },
                                            [&](const UiInvoker& invoker) {
                                              HWND window = WaitForDialog(invoker);
                                              ASSERT_NE(window, nullptr);
                                              // GetFocus reports the focus of the calling thread,
                                              // so it has to be asked on the UI thread.
                                              invoker.Run([&] {
                                                EXPECT_EQ(dialog.okButton.GetSafeHwnd(), ::GetDlgItem(window, IDOK));
                                                EXPECT_EQ(::GetFocus(), dialog.okButton.GetSafeHwnd());
                                              });
                                              ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(kEndWith42, BN_CLICKED),
                                                             reinterpret_cast<LPARAM>(::GetDlgItem(window, kEndWith42)));
                                            });
  EXPECT_EQ(result, 42);
  // GetDefID packs two values: DC_HASDEFID in the high word and the button's id in the low word.
  EXPECT_EQ(HIWORD(dialog.defaultId.load()), DC_HASDEFID);
  EXPECT_EQ(LOWORD(dialog.defaultId.load()), IDOK);
  EXPECT_GT(dialog.mappedWidth.load(), 100) << "100 dialog units are wider than 100 pixels";
  EXPECT_EQ(dialog.okButton.GetSafeHwnd(), nullptr);
}

TEST(DoModal, ExceptionInOnInitDialogEndsWithMinusOne) {
  // With the recorder in place the error is collected and not shown, so DoModal returns by itself
  // and needs no driver. The next test leaves the recorder out and has to close a message box.
  qorvex::testing::ErrorRecorder errors;
  auto dialogTemplate = MakeTemplate();
  ModalDialog dialog(dialogTemplate.Get());
  dialog.throwInInit = true;
  EXPECT_EQ(dialog.DoModal(), -1);
  ASSERT_EQ(errors.Reports().size(), 1u);
  EXPECT_NE(errors.Reports()[0].find(L"resource"), std::wstring::npos);
  EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
  EXPECT_EQ(dialog.okCount, 0);
}

TEST(DoModal, ReportsAFailedInitialisationInAMessageBox) {
  auto dialogTemplate = MakeTemplate();
  ModalDialog dialog(dialogTemplate.Get());
  dialog.throwInInit = true;
  std::atomic<bool> boxSeen{false};
  const INT_PTR result = RunModalWithDriver([&] { return dialog.DoModal(); },
                                            [&](const UiInvoker& invoker) {
                                              // The dialog is not shown yet; the visible one is the box.
                                              HWND box = WaitForDialog(invoker);
                                              ASSERT_NE(box, nullptr);
                                              boxSeen = true;
                                              ::PostMessageW(box, WM_COMMAND, IDOK, 0);
                                            });
  EXPECT_TRUE(boxSeen.load());
  // The IDOK was posted to the box and not to the dialog, so it does not become the result.
  EXPECT_EQ(result, -1);
}

TEST(DoModal, EscapeInAMultiLineEditCancelsTheDialog) {
  // The template has no Cancel button and no system menu, so IDCANCEL can come only from the
  // Escape key, although the focused multi-line edit handles keys itself.
  DialogTemplate made(WS_POPUP | WS_CAPTION, 200, 100, L"Multi-line");
  made.Add(DialogTemplate::kEdit, L"report", kEdit, WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_READONLY, 10, 10, 150, 50)
      .Add(DialogTemplate::kButton, L"OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 70, 50, 14);
  ModalDialog dialog(made.Get());
  dialog.focusEdit = true;
  const INT_PTR result = qorvex::testing::RunModalAndPressKey([&] { return dialog.DoModal(); }, kEdit, VK_ESCAPE);
  EXPECT_EQ(result, IDCANCEL);
}

TEST(DoModal, QuitMessageEndsTheLoop) {
  auto dialogTemplate = MakeTemplate();
  ModalDialog dialog(dialogTemplate.Get());
  const INT_PTR result = RunModalWithDriver([&] { return dialog.DoModal(); },
                                            [&](const UiInvoker& invoker) {
                                              ASSERT_NE(WaitForDialog(invoker), nullptr);
                                              ::PostThreadMessageW(invoker.ui_thread(), WM_QUIT, 7, 0);
                                            });
  // The exit code 7 posted with WM_QUIT is not passed on; the dialog ended without EndDialog and
  // gives -1.
  EXPECT_EQ(result, -1);
  EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

TEST(DoModal, DestroyingTheWindowEndsTheLoop) {
  auto dialogTemplate = MakeTemplate();
  ModalDialog dialog(dialogTemplate.Get());
  const INT_PTR result = RunModalWithDriver([&] { return dialog.DoModal(); },
                                            [&](const UiInvoker& invoker) {
                                              HWND window = WaitForDialog(invoker);
                                              ASSERT_NE(window, nullptr);
                                              // Windows lets only the thread that created a window
                                              // destroy it, hence the call through the invoker.
                                              invoker.Run([&] { ::DestroyWindow(window); });
                                            });
  EXPECT_EQ(result, -1);
  EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

TEST(DoModal, MissingTemplateGivesMinusOne) {
  CDialog dialog(60000);
  EXPECT_EQ(dialog.DoModal(), -1);
}

TEST(DoModal, NestedDialogDisablesItsOwnerWhileItRuns) {
  auto outerTemplate = MakeTemplate();
  auto innerTemplate = MakeTemplate();
  ModalDialog outer(outerTemplate.Get());
  std::atomic<bool> ownerDisabled{false};
  std::atomic<INT_PTR> innerResult{0};
  const INT_PTR result = RunModalWithDriver(
      [&] { return outer.DoModal(); },
      [&](const UiInvoker& invoker) {
        HWND outerWindow = WaitForDialog(invoker);
        ASSERT_NE(outerWindow, nullptr);
        // The inner dialog runs its loop inside a handler of the outer one.
        std::thread opener([&] {
          invoker.Run([&] {
            ModalDialog inner(innerTemplate.Get());
            // Makes the outer dialog the owner, the window that has to be disabled while the inner
            // one runs.
            inner.m_pParentWnd = &outer;
            // Has to start before DoModal, which blocks the UI thread until the inner dialog ends.
            // Both dialogs have the same window class, so the outer window is passed along to keep
            // the search from settling on it.
            std::thread closer([&] {
              HWND innerWindow = qorvex::testing::WaitForTopWindow(invoker.ui_thread(), L"#32770", 10000, outerWindow);
              // Read before the cancel is posted, because the owner is enabled again once the
              // inner dialog ends.
              ownerDisabled = !::IsWindowEnabled(outerWindow);
              ::PostMessageW(innerWindow, WM_COMMAND, IDCANCEL, 0);
            });
            innerResult = inner.DoModal();
            // A std::thread destroyed while still joinable ends the program, and the thread also
            // uses local variables by reference.
            closer.join();
          });
        });
        // The outer dialog is cancelled only after the inner one has returned, so the two loops
        // end from the inside out.
        opener.join();
        ::PostMessageW(outerWindow, WM_COMMAND, IDCANCEL, 0);
      });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(innerResult.load(), IDCANCEL);
  EXPECT_TRUE(ownerDisabled.load());
}

}  // namespace

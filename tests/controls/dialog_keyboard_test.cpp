// A dialog built of the library's controls, driven from the keyboard the
// way a user does it, through the real modal loop.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "controls/button/button.h"
#include "controls/check_box/check_box.h"
#include "controls/edit/edit.h"
#include "controls/info_bar/info_bar.h"
#include "controls/label/static.h"
#include "controls/progress/progress.h"
#include "tests/support/window_harness.h"

namespace Veltkit {
namespace {

using qorvex::testing::DialogTemplate;
using qorvex::testing::UiInvoker;

constexpr int kStart = 1001;
constexpr int kTimeout = 1015;
constexpr int kConsent = 1033;
constexpr int kWarning = 1032;
constexpr int kProgress = 1040;
constexpr int kLabel = 1050;

class ControlsDialog : public CDialogEx {
 public:
  // InitModalIndirect keeps the pointer and does not copy the template, so the template has to
  // outlive DoModal. The tests hold it in a local declared before the dialog.
  explicit ControlsDialog(LPCDLGTEMPLATEW dialog_template) { InitModalIndirect(dialog_template); }

  CVeltButton start;
  CVeltEdit timeout;
  CVeltCheckBox consent;
  CVeltButton ok;
  CVeltInfoBar warning;
  CVeltProgressCtrl progress;
  CVeltStatic label;
  // Raised by the dialog's click handler and read by the test script outside invoker.Run, hence
  // atomic.
  std::atomic<int> start_clicks{0};

 protected:
  void DoDataExchange(CDataExchange* exchange) override {
    DDX_Control(exchange, kStart, start);
    DDX_Control(exchange, kTimeout, timeout);
    DDX_Control(exchange, kConsent, consent);
    DDX_Control(exchange, IDOK, ok);
    DDX_Control(exchange, kProgress, progress);
    DDX_Control(exchange, kLabel, label);
  }
  BOOL OnInitDialog() override {
    // The base call runs DoDataExchange, which attaches the members to their windows; start has no
    // window before it. The info bar is not part of that exchange and is attached by hand below.
    CDialogEx::OnInitDialog();
    warning.SubclassDlgItem(kWarning, this);
    warning.SetSeverity(InfoBarSeverity::Error);
    ButtonStyle style;
    style.enterClicks = true;
    start.SetStyle(style);
    GotoDlgCtrl(&start);
    // FALSE tells the dialog manager that the focus has been set here. With TRUE it would set the
    // focus itself.
    return FALSE;
  }
  afx_msg void OnStart() { ++start_clicks; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ControlsDialog, CDialogEx)
  ON_BN_CLICKED(kStart, OnStart)
END_MESSAGE_MAP()

DialogTemplate MakeTemplate() {
  // The order of the Add calls is the tab order. The label, warning and progress bar lack
  // WS_TABSTOP and are passed over, and BS_DEFPUSHBUTTON makes OK the default button for Enter.
  DialogTemplate made(WS_POPUP | WS_CAPTION | WS_SYSMENU, 240, 150, L"Controls");
  made.Add(DialogTemplate::kStatic, L"Read time-out (ms)", kLabel, WS_VISIBLE, 10, 4, 120, 10)
      .Add(DialogTemplate::kButton, L"Start", kStart, WS_VISIBLE | WS_TABSTOP, 10, 16, 60, 16)
      .Add(DialogTemplate::kEdit, L"5000", kTimeout, WS_VISIBLE | WS_TABSTOP, 80, 16, 60, 14)
      .Add(DialogTemplate::kStatic, L"All data on the disk will be lost.", kWarning, WS_VISIBLE, 10, 40, 220, 30)
      .Add(DialogTemplate::kButton, L"I understand", kConsent, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 10, 76, 120, 12)
      .Add(L"msctls_progress32", L"", kProgress, WS_VISIBLE, 10, 94, 220, 8)
      .Add(DialogTemplate::kButton, L"OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 120, 50, 14)
      .Add(DialogTemplate::kButton, L"Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP, 70, 120, 50, 14);
  return made;
}

HWND FocusOf(const UiInvoker& invoker) {
  HWND focus = nullptr;
  // GetFocus answers for the calling thread, so it has to run on the dialog's thread.
  invoker.Run([&] { focus = ::GetFocus(); });
  return focus;
}

TEST(ControlsDialog, TabVisitsTheControlsInTemplateOrder) {
  auto dialog_template = MakeTemplate();
  ControlsDialog dialog(dialog_template.Get());
  std::vector<HWND> visited;
  std::vector<HWND> expected;
  const INT_PTR result = qorvex::testing::RunModalOnDialog(
      [&] { return dialog.DoModal(); },
      [&](HWND window, const UiInvoker& invoker) {
        invoker.Run([&] {
          // The handles exist only while the dialog is open, so the list is built here. Start
          // stands at both ends: the fifth Tab leaves Cancel and wraps round to it.
          expected = {dialog.start.GetSafeHwnd(), dialog.timeout.inner_edit(), dialog.consent.GetSafeHwnd(),
                      dialog.ok.GetSafeHwnd(),    ::GetDlgItem(window, IDCANCEL), dialog.start.GetSafeHwnd()};
        });
        visited.push_back(FocusOf(invoker));
        for (size_t i = 1; i < expected.size(); ++i) {
          // The key goes to the window that last had the focus. Settling before the next read lets
          // the dialog handle the Tab first; otherwise the old focus could be recorded again.
          qorvex::testing::PostKey(visited.back(), VK_TAB);
          qorvex::testing::SettleUi(invoker);
          visited.push_back(FocusOf(invoker));
        }
        qorvex::testing::PostKey(visited.back(), VK_ESCAPE);
      });
  EXPECT_EQ(result, IDCANCEL);
  // The lengths must match before the loop uses one index for both lists.
  ASSERT_EQ(visited.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(visited[i], expected[i]) << "after " << i << " tabs (the field's focus lands in its inner EDIT)";
  }
}

TEST(ControlsDialog, KeysOnTheFocusedControls) {
  auto dialog_template = MakeTemplate();
  ControlsDialog dialog(dialog_template.Get());
  // -1 is not a check state, so a script that never reads the box cannot pass by chance.
  int consent_after_space = -1;
  const INT_PTR result = qorvex::testing::RunModalOnDialog(
      [&] { return dialog.DoModal(); },
      [&](HWND window, const UiInvoker& invoker) {
        // Enter on the focused Start button clicks it and does not end the dialog.
        qorvex::testing::PostKey(::GetDlgItem(window, kStart), VK_RETURN);
        qorvex::testing::SettleUi(invoker);
        EXPECT_EQ(dialog.start_clicks, 1);
        // Space ticks the focused check box.
        HWND consent = ::GetDlgItem(window, kConsent);
        // SetFocus works on windows of the calling thread's message queue, so it also has to run
        // on the dialog's thread.
        invoker.Run([&] { ::SetFocus(consent); });
        qorvex::testing::PostKey(consent, VK_SPACE);
        qorvex::testing::SettleUi(invoker);
        invoker.Run([&] { consent_after_space = dialog.consent.GetCheck(); });
        // Enter in the time-out field goes to the dialog's default button.
        qorvex::testing::PostKey(dialog.timeout.inner_edit(), VK_RETURN);
      });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(consent_after_space, BST_CHECKED);
  // The count is still 1, so Enter in the field ended the dialog through OK without clicking Start
  // again.
  EXPECT_EQ(dialog.start_clicks, 1);
}

}  // namespace
}  // namespace Veltkit

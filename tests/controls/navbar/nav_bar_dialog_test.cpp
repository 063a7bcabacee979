// The bar's keys inside a real modal dialog, where the dialog manager sees
// every key first.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "controls/navbar/nav_bar.h"
#include "tests/controls/navbar/nav_bar_host.h"
#include "tests/controls/support/theme_scope.h"
#include "tests/support/window_harness.h"

namespace Veltkit {
namespace {

using qorvex::testing::DialogTemplate;
using qorvex::testing::PostKey;
using qorvex::testing::UiInvoker;
using veltkit_testing::kNavBarId;

struct Notice {
  int old_id;
  int new_id;
};

class NavDialog : public CDialogEx {
 public:
  explicit NavDialog(LPCDLGTEMPLATEW dialog_template) { InitModalIndirect(dialog_template); }
  CVeltNavBar bar;
  std::vector<Notice> notices;  // touched on the UI thread only
  std::atomic<int> ok_count{0};
  std::atomic<HWND> bar_window{nullptr};

 protected:
  BOOL OnInitDialog() override {
    CDialogEx::OnInitDialog();
    bar.Create(RECT{10, 10, 210, 170}, this, kNavBarId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    veltkit_testing::AddThreePages(bar);
    bar_window = bar.GetSafeHwnd();
    GotoDlgCtrl(&bar);
    return FALSE;
  }
  void OnOK() override {
    ++ok_count;
    CDialogEx::OnOK();
  }
  afx_msg void OnNavSelect(NMHDR* header, LRESULT* result) {
    const auto* info = reinterpret_cast<const NavBarSelChangeInfo*>(header);
    notices.push_back({info->oldId, info->newId});
    *result = 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NavDialog, CDialogEx)
ON_NOTIFY(NavBarSelChange, kNavBarId, OnNavSelect)
END_MESSAGE_MAP()


TEST(NavBarInADialog, ArrowsWrapPastDisabledItemsAndEnterStaysInTheBar) {
  veltkit_testing::ThemeScope theme(ThemeMode::Light);
  DialogTemplate made(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 200, 140, L"Pages");
  made.Add(DialogTemplate::kButton, L"OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 140, 110, 50, 14)
      .Add(DialogTemplate::kButton, L"Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP, 80, 110, 50, 14);
  NavDialog dialog(made.Get());
  const INT_PTR result = qorvex::testing::RunModalWithDriver(
      [&] { return dialog.DoModal(); },
      [&](const UiInvoker& invoker) {
        ASSERT_NE(qorvex::testing::WaitForTopWindow(invoker.ui_thread(), L"#32770"), nullptr);
        HWND bar = dialog.bar_window;
        ASSERT_NE(bar, nullptr);
        for (UINT key : {VK_UP, VK_DOWN, VK_DOWN, VK_END, VK_HOME}) {
          PostKey(bar, key);
          qorvex::testing::SettleUi(invoker);
        }
        invoker.Run([&] { dialog.bar.ClearSelection(); });
        PostKey(bar, VK_RETURN);
        qorvex::testing::SettleUi(invoker);
        PostKey(bar, VK_ESCAPE);
      });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dialog.ok_count, 0) << "Enter went to the bar, not to the default button";
  // A notice for every arrow: the dialog manager handed each one to the bar
  // (had it taken them, it would have moved the focus instead).
  const std::vector<std::pair<int, int>> expected = {
      {7, 9},   // Up from the first wraps to the last, past the disabled one
      {9, 7},   // Down from the last wraps to the first
      {7, 9},   // Down skips the disabled item
      {9, 7},   // End found the selected item (no notice), Home the first
      {-1, 7},  // Enter selects the cursor's item again after ClearSelection
  };
  ASSERT_EQ(dialog.notices.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(dialog.notices[i].old_id, expected[i].first) << i;
    EXPECT_EQ(dialog.notices[i].new_id, expected[i].second) << i;
  }
}

}  // namespace
}  // namespace Veltkit

// A card chosen in the target picker that the target list no longer holds
// (the list changed since the picker's items were built): the notice, and
// nothing changes.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/main_dialog/main_dialog_session.h"

namespace {

using app_testing::MainDialogSession;
using app_testing::RunMainDialog;

TEST(MainDialogPicker, AChoiceTheTargetListNoLongerHoldsGivesTheNotice) {
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    session.Click(IDC_MODE_PHYSICAL_DISK);
    HWND combo = qorvex::testing::FindItem(session.dialog(), IDC_TARGET);
    // The picker's cards come from the enumerated disks; the list loses its
    // entries behind them.
    const LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
    if (count == 0) GTEST_SKIP() << "no disk enumerated";
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    const std::wstring status = session.Text(IDC_STATUS);

    qorvex::testing::PostButtonClick(session.dialog(), IDC_CHOOSE_TARGET);
    HWND picker = qorvex::testing::WaitForPopupTitled(session.ui_thread(), session.dialog(), L"选择检测目标");
    ASSERT_NE(picker, nullptr);
    HWND list = qorvex::testing::FindItem(picker, IDC_TARGET_LIST);
    EXPECT_EQ(::SendMessageW(list, LB_GETCOUNT, 0, 0), count);
    ::SendMessageW(list, LB_SETCURSEL, 0, 0);
    ::PostMessageW(picker, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(qorvex::testing::WaitUntilClosed(picker));

    HWND box = session.Popup();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(qorvex::testing::WindowText(box), L"选择检测目标");
    EXPECT_EQ(session.DismissMessageBox(), L"设备列表已经变化，请刷新后重新选择。");
    EXPECT_EQ(::SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(session.Text(IDC_STATUS), status);
    session.PressEscape();
  });
}

}  // namespace

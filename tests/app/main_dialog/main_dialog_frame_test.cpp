// The main dialog's frame: what it shows at start, its first size and its
// limits, and how Esc and Enter behave.
#include <gtest/gtest.h>

#include "tests/app/main_dialog/main_dialog_session.h"

namespace {

using app_testing::MainDialogSession;
using app_testing::RunMainDialog;

TEST(MainDialogFrame, StartsInChineseWithTheTemplateInputsReady) {
  CSorvadeDlg dialog;
  const INT_PTR result = RunMainDialog(dialog, [](const MainDialogSession& session) {
    EXPECT_EQ(qorvex::testing::WindowText(session.dialog()), L"Sorvader 免费版");
    EXPECT_EQ(session.Text(IDC_ANALYZE), L"开始检测");
    EXPECT_EQ(session.Text(IDC_TIMEOUT), L"5000");
    EXPECT_EQ(::SendMessageW(qorvex::testing::FindItem(session.dialog(), IDC_CAPACITY_CHECK), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessageW(qorvex::testing::FindItem(session.dialog(), IDC_INTEGRITY_CHECK), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessageW(qorvex::testing::FindItem(session.dialog(), IDC_COLLECT_FILE_LIST), BM_GETCHECK, 0, 0),
              BST_UNCHECKED);
    for (int id : {IDC_CANCEL_TASK, IDC_COPY, IDC_EXPORT_TXT, IDC_EXPORT_JSON, IDC_EXPORT_CSV}) {
      EXPECT_FALSE(session.Enabled(id)) << id;
    }
    EXPECT_EQ(session.Text(IDC_IMAGE_PATH), L"镜像: (无)");
    EXPECT_EQ(::SendMessageW(qorvex::testing::FindItem(session.dialog(), IDC_REPORT_TABS), TCM_GETITEMCOUNT, 0, 0), 4);
    // The first size is 1320 x 900 DIP (96 DPI here), inside the work area.
    RECT window{};
    ::GetWindowRect(session.dialog(), &window);
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(window.right - window.left, std::min<LONG>(1320, work.right - work.left));
    EXPECT_EQ(window.bottom - window.top, std::min<LONG>(900, work.bottom - work.top));
    MINMAXINFO limits{};
    ::SendMessageW(session.dialog(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, 900);
    EXPECT_EQ(limits.ptMinTrackSize.y, 600);
    // Idle, Esc closes the program.
    session.PressEscape();
  });
  EXPECT_EQ(result, IDCANCEL);
}

TEST(MainDialogFrame, EnterNeverClosesTheWindow) {
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [](const MainDialogSession& session) {
    // Without a target Enter asks for one, exactly as the Analyze button.
    session.Select(IDC_SELECT_BY, 1);
    ::SendMessageW(qorvex::testing::FindItem(session.dialog(), IDC_TARGET), CB_RESETCONTENT, 0, 0);
    ::PostMessageW(session.dialog(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(session.DismissMessageBox(), L"请先选择磁盘或盘符");
    EXPECT_TRUE(::IsWindow(session.dialog()));
    EXPECT_FALSE(session.Busy());
    session.PressEscape();
  });
}

}  // namespace

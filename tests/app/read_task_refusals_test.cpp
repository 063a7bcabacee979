// A run the window refuses to start (no target, a bad time-out, a drive
// letter whose list entry went stale) shows its message box and changes
// nothing: the shown result, its write offer and the status line stay.
#include <gtest/gtest.h>

#include <string>

#include "app/tasks/task_records.h"
#include "tests/app/main_dialog/main_dialog_session.h"
#include "tests/app/worker_records.h"

namespace {

using app_testing::MainDialogSession;
using app_testing::RunMainDialog;

struct Box {
  std::wstring caption;
  std::wstring text;
};

// The message box that is up, read and dismissed.
Box DismissBox(const MainDialogSession& session) {
  HWND box = session.Popup();
  if (box == nullptr) return {L"(no message box)", L""};
  Box read{qorvex::testing::WindowText(box), qorvex::testing::MessageBoxText(box)};
  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  qorvex::testing::WaitUntilClosed(box);
  session.Settle();
  return read;
}

TEST(ReadTaskRefusals, ARefusedStartShowsWhyAndKeepsTheShownResult) {
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [](const MainDialogSession& session) {
    // Drive letters, and one entry whose index lies beyond the volume list,
    // as an entry of a list that changed since it was filled.
    session.Select(IDC_SELECT_BY, 1);
    HWND target = qorvex::testing::FindItem(session.dialog(), IDC_TARGET);
    const LRESULT stale = ::SendMessageW(target, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Q: [STALE] FAT32"));
    ASSERT_GE(stale, 0);
    ::SendMessageW(target, CB_SETITEMDATA, stale, 100000);

    WorkerResult* screening = app_testing::SuspectedScreeningRecord(97);
    ASSERT_TRUE(::PostMessageW(session.dialog(), WM_WORKER_RESULT, 0, reinterpret_cast<LPARAM>(screening)));
    session.Settle();
    const std::wstring status = session.Text(IDC_STATUS);
    ASSERT_EQ(status, L"只读筛查发现疑似扩容迹象");
    const std::wstring report = session.OnUi([](CSorvadeDlg& d) { return d.GetTextReport(); });

    const struct {
      const char* name;
      int selection;
      const wchar_t* timeout;
      int command;
      Box box;
    } cases[] = {
        {"no target selected", -1, L"5000", IDC_ANALYZE, {L"提示", L"请先选择磁盘或盘符"}},
        {"time-out below 100", static_cast<int>(stale), L"99", IDC_SCREEN_CAPACITY,
         {L"参数错误", L"超时必须是 100 到 600000 毫秒"}},
        {"time-out with letters", static_cast<int>(stale), L"12a", IDC_ANALYZE,
         {L"参数错误", L"超时必须是 100 到 600000 毫秒"}},
        {"a drive letter gone from the list", static_cast<int>(stale), L"5000", IDC_ANALYZE,
         {L"错误", L"盘符映射失效"}},
        {"the same for a screening", static_cast<int>(stale), L"5000", IDC_SCREEN_CAPACITY,
         {L"错误", L"盘符映射失效"}},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      ::SendMessageW(target, CB_SETCURSEL, static_cast<WPARAM>(c.selection), 0);
      qorvex::testing::SetItemText(session.dialog(), IDC_TIMEOUT, c.timeout);
      qorvex::testing::PostButtonClick(session.dialog(), c.command);
      const Box box = DismissBox(session);
      EXPECT_EQ(box.caption, c.box.caption);
      EXPECT_EQ(box.text, c.box.text);
      EXPECT_FALSE(session.Busy());
      EXPECT_TRUE(session.OnUi([](CSorvadeDlg& d) { return d.HasResult(); }));
      EXPECT_TRUE(session.OnUi([](CSorvadeDlg& d) { return d.IsWriteVerificationArmed(); }));
      EXPECT_EQ(session.OnUi([](CSorvadeDlg& d) { return d.GetTextReport(); }), report);
      EXPECT_EQ(session.Text(IDC_STATUS), status);
    }
    session.PressEscape();
  });
}

}  // namespace

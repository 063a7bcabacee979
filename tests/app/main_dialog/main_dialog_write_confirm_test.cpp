// The whole-disk write verification starts only through the confirmation
// (dialog 103), and only for an eligible screening.  The offer is armed here
// by a made-up suspected result of a disk that does not exist, so the engine
// refuses the run before it opens anything: nothing is written.
#include <gtest/gtest.h>

#include <string>

#include "app/tasks/task_records.h"
#include "tests/app/main_dialog/main_dialog_session.h"
#include "tests/app/sample_target.h"

namespace {

using app_testing::MainDialogSession;
using app_testing::RunMainDialog;

// Far beyond the disks the system enumerates, so no such disk exists.
constexpr std::uint32_t kMissingDisk = 97;

// A screening of the made-up disk that ended suspected, re-validated.
void ArmWithMadeUpResult(const MainDialogSession& session) {
  auto* record = new WorkerResult;
  record->operation = RunOperation::ScreenCapacity;
  record->success = true;
  record->identity_revalidated = true;
  record->target_description = L"磁盘 97: Example Stick  59.626 GiB [可移动]";
  record->target = app_testing::SampleUsbTarget(kMissingDisk);
  record->mount_paths_text = L"\\\\?\\Volume{a}\\\n    E:\\\n";
  record->screening.status = qorvex::CapacityScreenStatus::Suspected;
  record->screening.completed = true;
  record->screening.fake_capacity_suspected = true;
  record->screening.declared_bytes = record->target.declared_bytes;
  record->disk.disk_number = kMissingDisk;
  record->disk.device_path = L"\\\\.\\PhysicalDrive97";
  ASSERT_TRUE(::PostMessageW(session.dialog(), WM_WORKER_RESULT, 0, reinterpret_cast<LPARAM>(record)));
  session.Settle();
  ASSERT_TRUE(session.OnUi([](CSorvadeDlg& d) { return d.IsWriteVerificationArmed(); }));
  ASSERT_EQ(session.Text(IDC_STATUS), L"只读筛查发现疑似扩容迹象");
}

// "Review conditions": the confirmation dialog it opens, or null.
HWND Review(const MainDialogSession& session) {
  qorvex::testing::PostButtonClick(session.dialog(), IDC_WRITE_VERIFICATION);
  return qorvex::testing::WaitForPopupTitled(session.ui_thread(), session.dialog(), L"确认整盘写入验证");
}
// "Review conditions" pressed when it must open nothing: once the dialog
// has handled the press, no confirmation is up.
bool ReviewOpensNothing(const MainDialogSession& session) {
  qorvex::testing::PostButtonClick(session.dialog(), IDC_WRITE_VERIFICATION);
  return session.PopupAfterSettling() == nullptr;
}

HWND FocusOf(DWORD thread) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

TEST(MainDialogWriteConfirm, ConsentGatesTheStartAndTheEngineRefusesAMissingDisk) {
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [](const MainDialogSession& session) {
    ArmWithMadeUpResult(session);

    // First look: start disabled, focus on Skip, the whole disk described.
    HWND confirm = Review(session);
    ASSERT_NE(confirm, nullptr);
    HWND start = ::GetDlgItem(confirm, IDOK);
    HWND skip = ::GetDlgItem(confirm, IDCANCEL);
    HWND consent = ::GetDlgItem(confirm, IDC_CONFIRM_CONSENT);
    EXPECT_FALSE(::IsWindowEnabled(start));
    EXPECT_EQ(FocusOf(session.ui_thread()), skip);
    EXPECT_EQ(qorvex::testing::WindowText(start), L"开始整盘覆盖验证");
    const std::wstring target = qorvex::testing::ItemText(confirm, IDC_CONFIRM_TARGET);
    EXPECT_NE(target.find(L"整个物理磁盘: 97\r\n"), std::wstring::npos);
    EXPECT_NE(target.find(L"声明容量: 64023257088 字节 (59.626 GiB)"), std::wstring::npos);
    EXPECT_NE(target.find(L"筛查时查询到的挂载路径:"), std::wstring::npos);
    // Enter goes to the default button, Skip: nothing starts, the offer stays.
    qorvex::testing::PostKey(skip, VK_RETURN);
    ASSERT_TRUE(qorvex::testing::WaitUntilClosed(confirm));
    session.Settle();
    EXPECT_FALSE(session.Busy());
    EXPECT_TRUE(session.OnUi([](CSorvadeDlg& d) { return d.IsWriteVerificationArmed(); }));

    // Again: IDOK without consent does nothing; the box toggles the start button.
    confirm = Review(session);
    ASSERT_NE(confirm, nullptr);
    start = ::GetDlgItem(confirm, IDOK);
    consent = ::GetDlgItem(confirm, IDC_CONFIRM_CONSENT);
    ::PostMessageW(confirm, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    session.Settle();
    EXPECT_TRUE(::IsWindow(confirm));
    for (bool ticked : {true, false, true}) {
      qorvex::testing::SendButtonPress(consent);
      EXPECT_EQ(::IsWindowEnabled(start) != FALSE, ticked);
    }
    ::PostMessageW(confirm, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(qorvex::testing::WaitUntilClosed(confirm));

    // The write task runs and the engine refuses it: no such disk.
    ASSERT_TRUE(session.WaitIdle());
    EXPECT_EQ(session.OnUi([](CSorvadeDlg& d) { return d.GetShownOperation(); }), RunOperation::WriteVerification);
    EXPECT_EQ(session.Text(IDC_STATUS), L"未开始写入验证；请查看拒绝原因");
    const std::string json = session.OnUi([](CSorvadeDlg& d) { return d.GetJsonReport(); });
    EXPECT_NE(json.find("\"write_verification\""), std::string::npos);
    EXPECT_NE(json.find("\"destructive_write_started\":false"), std::string::npos) << json.substr(0, 400);
    // A used offer is gone until a new screening arms it.
    EXPECT_FALSE(session.OnUi([](CSorvadeDlg& d) { return d.IsWriteVerificationArmed(); }));
    EXPECT_TRUE(ReviewOpensNothing(session));
    session.PressEscape();
  });
}

TEST(MainDialogWriteConfirm, InEnglishTheTemplateTextsStay) {
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [](const MainDialogSession& session) {
    session.Select(IDC_UI_LANGUAGE, 1);
    auto* record = new WorkerResult;
    record->operation = RunOperation::ScreenCapacity;
    record->success = true;
    record->identity_revalidated = true;
    record->target = app_testing::SampleUsbTarget(kMissingDisk);
    record->target.serial.clear();
    record->target.volume_paths.clear();
    record->screening.status = qorvex::CapacityScreenStatus::Suspected;
    record->screening.completed = true;
    ASSERT_TRUE(::PostMessageW(session.dialog(), WM_WORKER_RESULT, 0, reinterpret_cast<LPARAM>(record)));
    session.Settle();
    qorvex::testing::PostButtonClick(session.dialog(), IDC_WRITE_VERIFICATION);
    HWND confirm = qorvex::testing::WaitForPopupTitled(session.ui_thread(), session.dialog(),
                                                       L"Confirm whole-disk write verification");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(qorvex::testing::ItemText(confirm, IDCANCEL), L"Skip");
    const std::wstring target = qorvex::testing::ItemText(confirm, IDC_CONFIRM_TARGET);
    EXPECT_NE(target.find(L"Serial: not reported\r\n"), std::wstring::npos);
    EXPECT_NE(target.find(L"(No volumes; the whole device is still overwritten.)"), std::wstring::npos);
    // The close box leaves everything as it was.
    ::PostMessageW(confirm, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ASSERT_TRUE(qorvex::testing::WaitUntilClosed(confirm));
    session.Settle();
    EXPECT_TRUE(session.OnUi([](CSorvadeDlg& d) { return d.IsWriteVerificationArmed(); }));
    session.PressEscape();
  });
}

}  // namespace

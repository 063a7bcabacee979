// Runs started from the main dialog: the time-out field's checks, a
// screening of an image whose halves repeat, Cancel and Esc while a run is
// busy, and the window destroyed under a running worker.
#include <gtest/gtest.h>

#include <string>

#include "app/tasks/task_records.h"
#include "tests/app/export_checks.h"
#include "tests/app/fake_task_engine.h"
#include "tests/app/main_dialog/main_dialog_session.h"
#include "tests/app/run_gate.h"
#include "tests/app/test_images.h"
#include "tests/support/fixtures.h"

namespace {

using app_testing::MainDialogSession;
using app_testing::RunMainDialog;
using app_testing::TempFile;
using app_testing::TempImage;

bool StartsWith(const std::wstring& text, const std::wstring& start) { return text.rfind(start, 0) == 0; }

void OpenImage(const MainDialogSession& session, const std::wstring& path) {
  ASSERT_TRUE(session.ChooseFile(IDC_OPEN_IMAGE, path));
  ASSERT_EQ(session.Text(IDC_IMAGE_PATH), L"镜像: " + path);
}

TEST(MainDialogRuns, TheTimeoutMustBeAWholeNumberFrom100To600000) {
  TempImage image(L"runs_timeout.img", app_testing::Fat32Volume());
  ASSERT_TRUE(image.written);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    OpenImage(session, image.path);
    for (const wchar_t* refused : {L"99", L"600001", L"12a", L""}) {
      qorvex::testing::SetItemText(session.dialog(), IDC_TIMEOUT, refused);
      qorvex::testing::PostButtonClick(session.dialog(), IDC_ANALYZE);
      EXPECT_EQ(session.DismissMessageBox(), L"超时必须是 100 到 600000 毫秒") << refused;
      EXPECT_FALSE(session.Busy()) << refused;
      EXPECT_FALSE(session.OnUi([](CSorvadeDlg& d) { return d.HasResult(); })) << refused;
    }
    for (const wchar_t* accepted : {L"100", L"600000"}) {
      qorvex::testing::SetItemText(session.dialog(), IDC_TIMEOUT, accepted);
      session.Click(IDC_ANALYZE);
      ASSERT_TRUE(session.WaitIdle()) << accepted;
      EXPECT_TRUE(session.OnUi([](CSorvadeDlg& d) { return d.HasResult(); })) << accepted;
    }
    session.PressEscape();
  });
}

TEST(MainDialogRuns, NtfsAnalysisExportsAJsonReportEndingWithTheRows) {
  TempImage image(L"runs_ntfs.img", app_testing::NtfsVolume());
  ASSERT_TRUE(image.written);
  TempFile json(L"runs_ntfs.json");
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    OpenImage(session, image.path);
    session.Click(IDC_ANALYZE);
    ASSERT_TRUE(session.WaitIdle());
    EXPECT_TRUE(StartsWith(session.Text(IDC_STATUS), L"检测完成：1 个分区完成")) << session.Text(IDC_STATUS).size();
    // Without a file list there is no inventory to export.
    EXPECT_FALSE(session.Enabled(IDC_EXPORT_CSV));
    qorvex::testing::PostButtonClick(session.dialog(), IDC_EXPORT_CSV);
    EXPECT_EQ(session.DismissMessageBox(), L"请勾选“收集完整文件列表(CSV)”并重新分析。");
    ASSERT_TRUE(session.ChooseFile(IDC_EXPORT_JSON, json.path));
    session.PressEscape();
  });
  const std::string report = app_testing::FileText(json.path);
  app_testing::ExpectJsonReport(report);
  EXPECT_NE(report.find("NTFS"), std::string::npos);
}

TEST(MainDialogRuns, AScreeningOfRepeatingHalvesIsSuspectedButAnImageIsNeverOfferedTheWriteTest) {
  TempImage image(L"runs_halves.img", app_testing::RepeatingHalves());
  ASSERT_TRUE(image.written);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    OpenImage(session, image.path);
    session.Click(IDC_SCREEN_CAPACITY);
    ASSERT_TRUE(session.WaitIdle());
    EXPECT_EQ(session.Text(IDC_STATUS), L"只读筛查发现疑似扩容迹象");
    EXPECT_EQ(session.OnUi([](CSorvadeDlg& d) { return d.GetShownOperation(); }), RunOperation::ScreenCapacity);
    EXPECT_NE(session.OnUi([](CSorvadeDlg& d) { return d.GetJsonReport(); }).find("\"read_only_capacity\""),
              std::string::npos);
    EXPECT_FALSE(session.OnUi([](CSorvadeDlg& d) { return d.IsWriteVerificationArmed(); }));
    // "Review conditions" opens nothing for an image.
    qorvex::testing::PostButtonClick(session.dialog(), IDC_WRITE_VERIFICATION);
    EXPECT_EQ(session.PopupAfterSettling(), nullptr);
    // A screening has no file inventory.
    EXPECT_FALSE(session.Enabled(IDC_EXPORT_CSV));
    EXPECT_TRUE(session.Enabled(IDC_EXPORT_JSON));
    session.PressEscape();
  });
}

// The engine of the runs below holds each run at its open until the test
// lets it go: Cancel and Esc arrive while the run is still in the engine,
// however fast the machine reads the image.
struct HeldEngine {
  HeldEngine() {
    engine.before_open = [this] { gate.Pass(); };
  }
  app_testing::FakeTaskEngine engine;
  app_testing::RunGate gate;
};

TEST(MainDialogRuns, CancelDuringAnAnalysisGivesACancelledIncompleteResult) {
  TempImage image(L"runs_cancel.img", app_testing::Fat32Volume());
  ASSERT_TRUE(image.written);
  HeldEngine held;
  CSorvadeDlg dialog;
  dialog.UseTaskEngine(&held.engine);
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    OpenImage(session, image.path);
    session.Click(IDC_ANALYZE);
    ASSERT_TRUE(held.gate.WaitArrived());
    session.Click(IDC_CANCEL_TASK);
    EXPECT_TRUE(session.Busy());
    EXPECT_EQ(session.Text(IDC_STATUS), L"正在取消...");
    EXPECT_FALSE(session.Enabled(IDC_CANCEL_TASK));
    held.gate.Open();
    ASSERT_TRUE(session.WaitIdle());
    EXPECT_TRUE(StartsWith(session.Text(IDC_STATUS), L"已取消：")) << session.Text(IDC_STATUS).size();
    const std::string json = session.OnUi([](CSorvadeDlg& d) { return d.GetJsonReport(); });
    EXPECT_NE(json.find("\"cancelled\":true"), std::string::npos);
    EXPECT_NE(json.find("\"completed\":false"), std::string::npos);
    EXPECT_FALSE(session.Enabled(IDC_CANCEL_TASK));
    EXPECT_TRUE(session.Enabled(IDC_ANALYZE));
    session.PressEscape();
  });
}

TEST(MainDialogRuns, EscapeWhileBusyCancelsAndTheWindowStays) {
  TempImage image(L"runs_escape.img", app_testing::Fat32Volume());
  ASSERT_TRUE(image.written);
  HeldEngine held;
  CSorvadeDlg dialog;
  dialog.UseTaskEngine(&held.engine);
  const INT_PTR result = RunMainDialog(dialog, [&](const MainDialogSession& session) {
    OpenImage(session, image.path);
    session.Click(IDC_SCREEN_CAPACITY);
    ASSERT_TRUE(held.gate.WaitArrived());
    // Esc, pressed twice, only cancels the run.
    session.PressEscape();
    session.PressEscape();
    EXPECT_TRUE(::IsWindow(session.dialog()));
    EXPECT_TRUE(session.Busy());
    EXPECT_EQ(session.Text(IDC_STATUS), L"正在取消...");
    held.gate.Open();
    ASSERT_TRUE(session.WaitIdle());
    EXPECT_TRUE(::IsWindow(session.dialog()));
    EXPECT_TRUE(session.OnUi([](CSorvadeDlg& d) { return d.HasResult(); }));
    EXPECT_EQ(session.Text(IDC_STATUS), L"只读筛查已取消") << session.Text(IDC_STATUS).size();
    // Idle again, Esc closes.
    session.PressEscape();
    EXPECT_TRUE(session.Closed());
  });
  EXPECT_EQ(result, IDCANCEL);
}

TEST(MainDialogRuns, TheWindowEndingUnderARunningWorkerCancelsAndJoinsIt) {
  TempImage image(L"runs_destroy.img", app_testing::RepeatingHalves());
  ASSERT_TRUE(image.written);
  CSorvadeDlg dialog;
  const INT_PTR result = qorvex::testing::RunModalOnDialog(
      [&] { return dialog.DoModal(); },
      [&](HWND window, const qorvex::testing::UiInvoker& invoker) {
        MainDialogSession session(dialog, window, invoker);
        session.Settle();
        OpenImage(session, image.path);
        // In one step on the UI thread: start a screening and end the window
        // before its result can be handed over.
        invoker.Run([&] {
          dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SCREEN_CAPACITY, BN_CLICKED), 0);
          EXPECT_TRUE(dialog.IsBusy());
          // Busy: the inputs wait, Cancel is the one thing to press.
          for (int id : {IDC_UI_LANGUAGE, IDC_REPORT_LANGUAGE, IDC_TIMEOUT, IDC_CAPACITY_CHECK, IDC_INTEGRITY_CHECK,
                         IDC_COLLECT_FILE_LIST, IDC_REFRESH, IDC_OPEN_IMAGE, IDC_ANALYZE, IDC_SCREEN_CAPACITY,
                         IDC_SELECT_BY, IDC_TARGET}) {
            EXPECT_FALSE(session.Enabled(id)) << id;
          }
          EXPECT_TRUE(session.Enabled(IDC_CANCEL_TASK));
          EXPECT_EQ(session.Text(IDC_STATUS), L"只读容量筛查中...");
          dialog.EndDialog(IDABORT);
        });
      });
  EXPECT_EQ(result, IDABORT);
  // The result was never taken in: the worker was joined and its record freed unread.
  EXPECT_TRUE(dialog.IsBusy());
  EXPECT_FALSE(dialog.HasResult());
}

TEST(MainDialogRuns, AScreeningThatCannotOpenItsImageShowsTheFailureReport) {
  std::wstring path;
  {
    TempImage image(L"runs_gone.img", app_testing::Fat32Volume());
    ASSERT_TRUE(image.written);
    path = image.path;
    CSorvadeDlg dialog;
    RunMainDialog(dialog, [&](const MainDialogSession& session) {
      OpenImage(session, path);
      qorvex::testing::RemoveFile(path);
      session.Click(IDC_SCREEN_CAPACITY);
      ASSERT_TRUE(session.WaitIdle());
      EXPECT_EQ(session.Text(IDC_STATUS), L"分析失败");
      const std::string json = session.OnUi([](CSorvadeDlg& d) { return d.GetJsonReport(); });
      EXPECT_EQ(json.rfind("{\"target\":", 0), 0u);
      EXPECT_NE(json.find("\"completed\":false,\"status\":\"Failed\",\"error\":"), std::string::npos);
      EXPECT_NE(json.find(",\"display_results\":["), std::string::npos);
      const std::wstring text = session.OnUi([](CSorvadeDlg& d) { return d.GetTextReport(); });
      EXPECT_EQ(text.rfind(L"镜像: " + path + L"\n\n", 0), 0u);
      // The failure is still a result: it can be copied and exported.
      EXPECT_TRUE(session.Enabled(IDC_COPY));
      EXPECT_TRUE(session.Enabled(IDC_EXPORT_JSON));
      session.PressEscape();
    });
  }
}

TEST(MainDialogRuns, StrayRecordsAreFreedAndAResultlessOneEndsTheRunAsFailed) {
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [](const MainDialogSession& session) {
    const std::wstring idle_status = session.Text(IDC_STATUS);
    // A status text while no task runs changes nothing.
    auto* status = new StatusUpdate{L"stray", 40};
    ASSERT_TRUE(::PostMessageW(session.dialog(), WM_WORKER_STATUS, 0, reinterpret_cast<LPARAM>(status)));
    session.Settle();
    EXPECT_EQ(session.Text(IDC_STATUS), idle_status);
    // A worker that could hand over no record of its own posts none.
    ASSERT_TRUE(::PostMessageW(session.dialog(), WM_WORKER_RESULT, 0, 0));
    session.Settle();
    EXPECT_EQ(session.Text(IDC_STATUS), L"分析失败");
    EXPECT_FALSE(session.Busy());
    EXPECT_FALSE(session.OnUi([](CSorvadeDlg& d) { return d.HasResult(); }));
    session.PressEscape();
  });
}

}  // namespace

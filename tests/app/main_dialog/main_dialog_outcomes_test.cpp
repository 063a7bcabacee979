// What the status line and the result panel say about the outcome of a run,
// through the real window: a write verification's verdict stays its headline
// after a copy and an export, a run that ended before its first write says
// that nothing was written, and a failed or cancelled run still reads as one
// after the interface language changed.  The results are made-up worker
// records of a disk that does not exist, handed to the window as a worker
// hands them over; nothing is written anywhere.
#include <gtest/gtest.h>

#include <string>

#include "app/tasks/task_records.h"
#include "engine/core/text.h"
#include "tests/app/export_checks.h"
#include "tests/app/main_dialog/main_dialog_session.h"
#include "tests/app/sample_target.h"
#include "tests/app/test_images.h"

namespace {

using app_testing::MainDialogSession;
using app_testing::RunMainDialog;
using app_testing::TempFile;
using app_testing::TempImage;
using qorvex::CapacityScreenStatus;
using qorvex::CapacityWriteStatus;

constexpr std::uint32_t kMissingDisk = 97;
constexpr int kHeadline = 1210;
constexpr int kPanelText = 1211;

bool Has(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

void Post(const MainDialogSession& session, WorkerResult* record) {
  ASSERT_TRUE(::PostMessageW(session.dialog(), WM_WORKER_RESULT, 0, reinterpret_cast<LPARAM>(record)));
  session.Settle();
}

WorkerResult* WriteRecord(CapacityWriteStatus status, bool started, bool cancelled) {
  auto* record = new WorkerResult;
  record->operation = RunOperation::WriteVerification;
  record->success = status == CapacityWriteStatus::Passed;
  record->cancelled = cancelled;
  record->target = app_testing::SampleUsbTarget(kMissingDisk);
  record->mount_paths_text = L"\\\\?\\Volume{a}\\\n    E:\\\n";
  qorvex::CapacityWriteResult& result = record->write_result;
  result.status = status;
  result.destructive_write_started = started;
  result.declared_bytes = record->target.declared_bytes;
  result.written_bytes = started ? result.declared_bytes : 0;
  result.verified_bytes = status == CapacityWriteStatus::Passed ? result.declared_bytes : 0;
  if (status != CapacityWriteStatus::Passed && status != CapacityWriteStatus::Cancelled && started) {
    result.first_error_offset = 1048576;
  }
  result.detail = started ? L"已覆盖" : L"未开始写入";
  return record;
}

TEST(MainDialogOutcomes, AWriteVerdictStaysTheHeadlineAfterACopyAndAnExport) {
  constexpr const wchar_t* kOverwritten = L"覆盖的数据无法恢复";
  constexpr const wchar_t* kNothingWritten = L"没有向磁盘写入任何数据";
  const struct {
    const char* name;
    CapacityWriteStatus status;
    bool started;
    bool cancelled;
    const wchar_t* verdict;
    const wchar_t* text_part;
  } cases[] = {
      {"passed", CapacityWriteStatus::Passed, true, false, L"本轮整盘写入与回读全部通过", kOverwritten},
      {"aliasing", CapacityWriteStatus::CapacityAliasing, true, false, L"发现容量地址回绕；已覆盖的数据无法恢复",
       kOverwritten},
      {"mismatch", CapacityWriteStatus::DataMismatch, true, false, L"数据校验失败；请查看报告", kOverwritten},
      {"read error", CapacityWriteStatus::ReadError, true, false, L"写入验证未完成；请查看报告", kOverwritten},
      {"write error", CapacityWriteStatus::WriteError, true, false, L"写入验证未完成；请查看报告", kOverwritten},
      {"write error before the first write", CapacityWriteStatus::WriteError, false, false,
       L"写入验证未完成，未开始写入；请查看报告", kNothingWritten},
      {"cancelled after writing", CapacityWriteStatus::Cancelled, true, true, L"验证已取消；已覆盖的数据无法恢复",
       kOverwritten},
      {"cancelled before writing", CapacityWriteStatus::Cancelled, false, true, L"验证已取消，未开始写入",
       kNothingWritten},
      {"rejected", CapacityWriteStatus::Rejected, false, false, L"未开始写入验证；请查看拒绝原因", kNothingWritten},
  };
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      Post(session, WriteRecord(c.status, c.started, c.cancelled));
      ASSERT_EQ(session.OnUi([](CSorvadeDlg& d) { return d.GetShownOperation(); }), RunOperation::WriteVerification);
      EXPECT_EQ(session.Text(IDC_STATUS), c.verdict);
      EXPECT_EQ(session.Text(kHeadline), c.verdict);
      const std::wstring text = session.Text(kPanelText);
      EXPECT_TRUE(Has(text, c.text_part)) << qorvex::WideToUtf8(text);
      if (!c.started) {
        EXPECT_FALSE(Has(text, L"已覆盖")) << qorvex::WideToUtf8(text);
      }

      session.Click(IDC_COPY);
      EXPECT_TRUE(Has(app_testing::ClipboardText(), L"整个物理磁盘"));
      EXPECT_EQ(session.Text(kHeadline), c.verdict) << "after Copy";

      TempFile exported(L"outcome_export.txt");
      ASSERT_TRUE(session.ChooseFile(IDC_EXPORT_TXT, exported.path));
      ASSERT_TRUE(qorvex::testing::WaitFor([&] { return session.Text(IDC_STATUS) == L"已导出 TXT"; }, 30000));
      EXPECT_EQ(session.Text(kHeadline), c.verdict) << "after the export";
      EXPECT_EQ(session.Text(kPanelText), text) << "after the export";
    }
    session.PressEscape();
  });
}

// A record of a read task that failed or was cancelled, with or without a
// result of the engine's.
WorkerResult* ReadRecord(RunOperation operation, bool cancelled, CapacityScreenStatus screening) {
  auto* record = new WorkerResult;
  record->operation = operation;
  record->success = false;
  record->cancelled = cancelled;
  record->target_description = L"磁盘 97: Example Stick  59.626 GiB [可移动]";
  record->disk.disk_number = kMissingDisk;
  record->screening.status = screening;
  if (!cancelled) record->error = L"无法打开设备";
  return record;
}

TEST(MainDialogOutcomes, AFailedOrCancelledRunKeepsItsStatusAcrossALanguageChange) {
  TempImage image(L"outcomes_language.img", app_testing::Fat32Volume());
  ASSERT_TRUE(image.written);
  const struct {
    const char* name;
    WorkerResult* (*record)();
    const wchar_t* chinese_status;
    const wchar_t* english_status;
    const wchar_t* chinese_headline;
    const wchar_t* english_headline;
  } cases[] = {
      // A worker that could hand over no record of its own (first: a run
      // starts with no result shown).
      {"a run without a record", [] { return static_cast<WorkerResult*>(nullptr); }, L"分析失败", L"Analysis failed",
       L"检测未完成", L"Analysis incomplete"},
      {"screening failed before any result",
       [] { return ReadRecord(RunOperation::ScreenCapacity, false, CapacityScreenStatus::NotRun); }, L"分析失败",
       L"Analysis failed", L"检测未完成", L"Analysis incomplete"},
      {"screening cancelled before any result",
       [] { return ReadRecord(RunOperation::ScreenCapacity, true, CapacityScreenStatus::NotRun); }, L"已取消",
       L"Cancelled", L"检测已取消，结果不完整", L"Cancelled; result incomplete"},
      {"screening with read errors",
       [] { return ReadRecord(RunOperation::ScreenCapacity, false, CapacityScreenStatus::ReadError); },
       L"只读筛查读取失败；请查看报告", L"Read-only screening had read errors; see report", L"读取失败，筛查未完成",
       L"Read errors; screening incomplete"},
      {"screening cancelled inside",
       [] { return ReadRecord(RunOperation::ScreenCapacity, true, CapacityScreenStatus::Cancelled); },
       L"只读筛查已取消", L"Read-only screening cancelled", L"检测已取消，结果不完整", L"Cancelled; result incomplete"},
      {"analysis failed", [] { return ReadRecord(RunOperation::Analyze, false, CapacityScreenStatus::NotRun); },
       L"检测未完成：0 个分区完成，0 个跳过；详见分区报告", L"Incomplete: 0 partitions completed, 0 skipped; see report",
       L"检测未完成", L"Analysis incomplete"},
      {"analysis cancelled", [] { return ReadRecord(RunOperation::Analyze, true, CapacityScreenStatus::NotRun); },
       L"已取消：0 个分区完成，0 个跳过；详见分区报告", L"Cancelled: 0 partitions completed, 0 skipped; see report",
       L"检测已取消，结果不完整", L"Cancelled; result incomplete"},
      {"write verification cancelled before writing",
       [] { return WriteRecord(CapacityWriteStatus::Cancelled, false, true); }, L"验证已取消，未开始写入",
       L"Verification cancelled; no writes started", L"验证已取消，未开始写入",
       L"Verification cancelled; no writes started"},
  };
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    // In the device modes the target list is filled again in the new
    // language, and it has its own words ("Ready" when a disk is there); the
    // outcome of a run, here one that left no result, is what stays.
    Post(session, nullptr);
    EXPECT_EQ(session.Text(IDC_STATUS), L"分析失败");
    session.Select(IDC_UI_LANGUAGE, 1);
    EXPECT_EQ(session.Text(IDC_STATUS), L"Analysis failed") << "device mode";
    session.Select(IDC_UI_LANGUAGE, 0);
    EXPECT_EQ(session.Text(IDC_STATUS), L"分析失败") << "device mode";

    // The cases in image mode, where the target list stays out of the status line.
    ASSERT_TRUE(session.ChooseFile(IDC_OPEN_IMAGE, image.path));
    EXPECT_EQ(session.Text(IDC_STATUS), L"就绪");
    session.Select(IDC_UI_LANGUAGE, 1);
    EXPECT_EQ(session.Text(IDC_STATUS), L"Ready") << "no run yet";
    session.Select(IDC_UI_LANGUAGE, 0);

    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      // Choosing the image again forgets the last result, as a new run does.
      ASSERT_TRUE(session.ChooseFile(IDC_OPEN_IMAGE, image.path));
      Post(session, c.record());
      EXPECT_EQ(session.Text(IDC_STATUS), c.chinese_status);
      EXPECT_EQ(session.Text(kHeadline), c.chinese_headline);
      session.Select(IDC_UI_LANGUAGE, 1);
      EXPECT_EQ(session.Text(IDC_STATUS), c.english_status);
      EXPECT_EQ(session.Text(kHeadline), c.english_headline);
      session.Select(IDC_UI_LANGUAGE, 0);
      EXPECT_EQ(session.Text(IDC_STATUS), c.chinese_status) << "and back";
      EXPECT_EQ(session.Text(kHeadline), c.chinese_headline) << "and back";
    }
    session.PressEscape();
  });
}

}  // namespace

// The write worker: the real engine refusing a made-up target whose disk does
// not exist, the throttled progress, and the worker's own verdicts when the
// engine reached none.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "app/tasks/worker_tasks.h"
#include "app/tasks/write_progress.h"
#include "engine/core/text.h"
#include "tests/app/fake_poster.h"
#include "tests/app/fake_task_engine.h"
#include "tests/app/sample_target.h"

namespace {

using app_testing::FakePoster;
using app_testing::FakeTaskEngine;
using qorvex::CapacityWritePhase;
using qorvex::CapacityWriteStatus;

// A suspected USB stick as a screening would have confirmed it, on a disk
// number no system has.
qorvex::CapacityTestTarget MadeUpTarget() { return app_testing::SampleUsbTarget(97); }

// Builds the parameters every test here starts from: consent given, English texts and blocks of 1
// MiB; a test then changes just the field it is about. The cancel flag is kept as a bare pointer,
// so the caller's atomic has to outlive the run; tests that don't need it pass null.
WriteTaskParams WriteTask(const std::atomic<bool>* cancel) {
  WriteTaskParams params;
  params.target = MadeUpTarget();
  // Two lines, each closed by a newline: a volume path, then an indented drive path.
  params.mount_paths_text = L"\\\\?\\Volume{9797}\\\n    F:\\\n";
  params.options.confirmed_overwrite = true;
  params.options.block_bytes = 1048576;
  params.options.io_timeout_ms = 5000;
  params.options.cancel = cancel;
  params.english = true;
  return params;
}

TEST(WriteTask, TheEngineRefusesADiskThatDoesNotExistAndWritesNothing) {
  std::atomic<bool> cancel{false};
  WriteTaskParams params = WriteTask(&cancel);
  FakePoster poster;
  RunWriteTask(params, poster);  // the system's engine
  const WorkerResult* result = poster.Result();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->operation, RunOperation::WriteVerification);
  EXPECT_FALSE(result->success);
  EXPECT_FALSE(result->cancelled);
  EXPECT_EQ(result->write_result.status, CapacityWriteStatus::Rejected);
  EXPECT_FALSE(result->write_result.destructive_write_started);
  EXPECT_EQ(result->write_result.written_bytes, 0u);
  EXPECT_EQ(result->write_result.verified_bytes, 0u);
  EXPECT_FALSE(result->error.empty());
  EXPECT_FALSE(result->write_result.detail.empty());
  EXPECT_EQ(result->target.device_path, MadeUpTarget().device_path);
  EXPECT_EQ(result->mount_paths_text, params.mount_paths_text);
  // The search word is the English text of the writing phase, so this check depends on the
  // parameters keeping english true. A run that posts no status at all passes too.
  for (const StatusUpdate& status : poster.statuses) {
    EXPECT_EQ(status.text.find(L"Overwriting"), std::wstring::npos) << "no write pass began";
  }
}

TEST(WriteTask, WithoutConsentTheEngineDoesNotEvenOpenTheDisk) {
  WriteTaskParams params = WriteTask(nullptr);
  params.options.confirmed_overwrite = false;
  FakePoster poster;
  RunWriteTask(params, poster);
  ASSERT_NE(poster.Result(), nullptr);
  EXPECT_EQ(poster.Result()->write_result.status, CapacityWriteStatus::Rejected);
  EXPECT_FALSE(poster.Result()->write_result.destructive_write_started);
}

TEST(WriteTask, ProgressIsThrottledAndCarriesPercentages) {
  FakeTaskEngine engine;
  // WriteTask() sets no progress callback, so the one called here is put into the options by the
  // run itself.
  engine.write = [](const qorvex::CapacityTestTarget&, const qorvex::CapacityWriteOptions& options,
                    qorvex::CapacityWriteResult* result, std::wstring*) {
    // A burst far faster than 100 ms: only the first report, the phase ends
    // and the phase change get through.
    for (std::uint64_t done = 0; done <= 1000; done += 10) options.progress({CapacityWritePhase::Writing, done, 1000});
    // Each loop makes 101 reports, 0 to 1000 in steps of 10, so 202 in all. This one starts again
    // at 0, which is the phase change.
    for (std::uint64_t done = 0; done <= 1000; done += 10) {
      options.progress({CapacityWritePhase::Verifying, done, 1000});
    }
    result->status = CapacityWriteStatus::Passed;
    result->destructive_write_started = true;
    return true;
  };
  WriteTaskParams params = WriteTask(nullptr);
  FakePoster poster;
  RunWriteTask(params, poster, engine);
  ASSERT_NE(poster.Result(), nullptr);
  EXPECT_TRUE(poster.Result()->success);
  // The four are writing at 0 and at 1000, then verifying at 0 and at 1000. The upper bound leaves
  // room for a slow machine, where further 100 ms intervals may pass during the loops.
  ASSERT_GE(poster.statuses.size(), 4u);
  EXPECT_LE(poster.statuses.size(), 10u) << "throttled";
  EXPECT_EQ(poster.statuses.front().text, L"Overwriting whole disk: 0 / 1000 bytes");
  EXPECT_EQ(poster.statuses.front().percent, 0);
  EXPECT_EQ(poster.statuses.back().text, L"Verifying: 1000 / 1000 bytes");
  EXPECT_EQ(poster.statuses.back().percent, 100);
  bool saw_writing_end = false, saw_verifying_start = false;
  // The two middle reports are searched for, not indexed, because extra timed reports may fall
  // between them.
  for (const StatusUpdate& status : poster.statuses) {
    saw_writing_end = saw_writing_end || status.text == L"Overwriting whole disk: 1000 / 1000 bytes";
    saw_verifying_start = saw_verifying_start || status.text == L"Verifying: 0 / 1000 bytes";
  }
  EXPECT_TRUE(saw_writing_end);
  EXPECT_TRUE(saw_verifying_start);
  // The percentage must not fall when verifying starts over at 0 bytes: if each phase counted 0 to
  // 100 by itself, the end of writing at 100 would be followed by 0 and fail. Starting from -1
  // lets the first 0 pass.
  int last = -1;
  for (const StatusUpdate& status : poster.statuses) {
    EXPECT_GE(status.percent, last);
    last = status.percent;
  }
}

TEST(WriteTask, ARunWithoutVerdictIsRejectedOrAWriteErrorOnceWritesBegan) {
  // The fake engine leaves the status alone, so the expected value has to come from the run,
  // chosen by whether destructive writes had started.
  const struct {
    const char* name;
    bool started;
    CapacityWriteStatus status;
  } cases[] = {
      {"nothing written", false, CapacityWriteStatus::Rejected},
      {"writes began", true, CapacityWriteStatus::WriteError},
  };
  for (const auto& c : cases) {
    FakeTaskEngine engine;
    engine.write = [&c](const qorvex::CapacityTestTarget&, const qorvex::CapacityWriteOptions&,
                        qorvex::CapacityWriteResult* result, std::wstring* error) {
      result->destructive_write_started = c.started;
      *error = L"设备已移除";
      return false;
    };
    WriteTaskParams params = WriteTask(nullptr);
    FakePoster poster;
    RunWriteTask(params, poster, engine);
    ASSERT_NE(poster.Result(), nullptr) << c.name;
    EXPECT_EQ(poster.Result()->write_result.status, c.status) << c.name;
    EXPECT_EQ(poster.Result()->write_result.detail, L"设备已移除") << "an empty detail takes the error";
  }
}

TEST(WriteTask, ExceptionsBecomeTheErrorAndTheDetail) {
  FakeTaskEngine engine;
  // The return type is spelled out because a lambda that only throws would be deduced to return
  // void.
  engine.write = [](const qorvex::CapacityTestTarget&, const qorvex::CapacityWriteOptions&,
                    qorvex::CapacityWriteResult*, std::wstring*) -> bool { throw std::runtime_error("boom"); };
  WriteTaskParams params = WriteTask(nullptr);
  FakePoster poster;
  RunWriteTask(params, poster, engine);
  ASSERT_NE(poster.Result(), nullptr);
  EXPECT_EQ(poster.Result()->error, L"Verification failed: boom");
  EXPECT_EQ(poster.Result()->write_result.status, CapacityWriteStatus::Rejected);
  EXPECT_EQ(poster.Result()->write_result.detail, L"Verification failed: boom");

  // An int carries no message, so the run falls back to a fixed text, checked here in Chinese.
  engine.write = [](const qorvex::CapacityTestTarget&, const qorvex::CapacityWriteOptions&,
                    qorvex::CapacityWriteResult*, std::wstring*) -> bool { throw 1; };
  params.english = false;
  // The poster is reused, so the first run's result is dropped to keep it from answering the
  // checks below.
  poster.results.clear();
  RunWriteTask(params, poster, engine);
  ASSERT_NE(poster.Result(), nullptr);
  EXPECT_EQ(poster.Result()->error, L"验证发生未预期的异常。");
}

TEST(WriteTask, TheCancelFlagIsReadJustBeforePosting) {
  std::atomic<bool> cancel{false};
  FakeTaskEngine engine;
  engine.write = [&cancel](const qorvex::CapacityTestTarget&, const qorvex::CapacityWriteOptions&,
                           qorvex::CapacityWriteResult* result, std::wstring*) {
    // Raised from inside the engine: a flag value sampled before the engine ran would still be
    // false, and the cancelled check below would fail.
    cancel = true;
    result->status = CapacityWriteStatus::Cancelled;
    // Returning false with a status already set must keep that status; Rejected is only for a run
    // that left none.
    return false;
  };
  WriteTaskParams params = WriteTask(&cancel);
  FakePoster poster;
  RunWriteTask(params, poster, engine);
  ASSERT_NE(poster.Result(), nullptr);
  EXPECT_TRUE(poster.Result()->cancelled);
  EXPECT_EQ(poster.Result()->write_result.status, CapacityWriteStatus::Cancelled);
}

}  // namespace

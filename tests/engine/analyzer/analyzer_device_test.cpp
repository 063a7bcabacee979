// A run on a stick that stops answering in the middle of a read: with the
// longest read time-out the window allows, Cancel ends the analysis or the
// screening within one wait slice and the reader's drain, as Cancelled with
// the run's own texts, whether or not the stick ends the read after its
// cancel.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "engine/analyzer/analyzer.h"
#include "engine/core/text.h"
#include "engine/device/device_io.h"
#include "engine/io/raw_device_reader.h"
#include "tests/support/fake_device_platform.h"

namespace qorvex {
namespace {

using namespace qorvex::testing;

const wchar_t kRunCancelled[] = L"检测已取消，结果不完整 / Cancelled; results are incomplete";
const wchar_t kScreeningCancelled[] = L"容量筛查已取消，未形成完整结论";

bool HasIssue(const std::vector<Issue>& issues, IssueCode code) {
  for (const Issue& issue : issues) {
    if (issue.code == code) return true;
  }
  return false;
}

TEST(AnalyzerOnAStuckStick, CancelEndsTheRunWithinASliceAndTheDrain) {
  using Run = std::function<void(RawDeviceReader&, const AnalyzeOptions&)>;
  const Run analysis = [](RawDeviceReader& reader, const AnalyzeOptions& options) {
    PartitionAnalysisReport report;
    std::wstring error;
    EXPECT_FALSE(AnalyzePartitionsOn(&reader, options, nullptr, &report, &error));
    EXPECT_TRUE(report.cancelled);
    EXPECT_FALSE(report.completed);
    EXPECT_EQ(report.error, kRunCancelled);
    EXPECT_EQ(error, kRunCancelled);
  };
  const Run screening = [](RawDeviceReader& reader, const AnalyzeOptions& options) {
    CapacityScreenResult result;
    std::vector<Issue> issues;
    std::wstring error;
    EXPECT_FALSE(CheckCapacityOn(&reader, options, &result, &issues, &error));
    EXPECT_EQ(result.status, CapacityScreenStatus::Cancelled);
    EXPECT_FALSE(result.completed);
    EXPECT_FALSE(result.fake_capacity_suspected);
    EXPECT_EQ(result.detail, kScreeningCancelled);
    EXPECT_EQ(error, kScreeningCancelled);
    EXPECT_TRUE(HasIssue(issues, IssueCode::Cancelled));
    // The sample whose read was cancelled is not recorded.
    EXPECT_TRUE(result.samples.empty());
  };
  struct Case {
    const char* name;
    const Run* run;
    FakeAsync device;
    std::uint64_t after_cancel_ms;  // the slice that saw the flag set, then the drain
  };
  const Case cases[] = {
      {"analysis, a read that only its cancel ends", &analysis, FakeAsync::PendingForever, 100},
      {"analysis, a read that does not end even then", &analysis, FakeAsync::PendingThroughCancel,
       100 + kCancelDrainMs},
      {"screening, a read that only its cancel ends", &screening, FakeAsync::PendingForever, 100},
      {"screening, a read that does not end even then", &screening, FakeAsync::PendingThroughCancel,
       100 + kCancelDrainMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDevicePlatform platform;
    BuildStandardSystem(platform);
    RawDeviceReader reader(platform);
    std::wstring error;
    ASSERT_TRUE(reader.Open(kStickNumber, 5000, &error)) << WideToUtf8(error);

    std::atomic<bool> cancel{false};
    std::uint64_t cancelled_at = 0;
    // The first read hangs; a minute into it the user cancels.
    platform.rules = {PendCall(FakeCall::StartRead, c.device), CancelAtWait(platform, cancel, 600, &cancelled_at)};
    AnalyzeOptions options;
    options.read_timeout_ms = 600000;
    options.cancel = &cancel;
    (*c.run)(reader, options);

    ASSERT_NE(cancelled_at, 0u);
    EXPECT_EQ(platform.clock_ms - cancelled_at, c.after_cancel_ms);
    EXPECT_EQ(platform.cancels, 1);
    EXPECT_EQ(platform.CallCount(FakeCall::StartRead), 1) << "nothing more is read after the cancel";
    EXPECT_LE(platform.longest_wait_ms, 100u);
    EXPECT_EQ(platform.pending_destroyed, 0) << "a request was freed while it still ran";
    // The flag belongs to the run: the reader lets go of it at the run's end.
    EXPECT_EQ(reader.cancel, nullptr);
    platform.FinishStuckRequests();
  }
}

}  // namespace
}  // namespace qorvex

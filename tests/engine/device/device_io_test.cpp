// Device-control requests with a time limit and cancellation, on a scripted
// platform whose clock moves only while a request is waited for.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/core/text.h"
#include "engine/device/device_io.h"
#include "tests/support/fake_device_platform.h"
#include "tests/support/ioctl_buffers.h"

namespace qorvex {
namespace {

using namespace qorvex::testing;

// Gives each test a scripted system with the stick already open, and checks afterwards that
// nothing was left behind. A new test thus also tests cleanup: a leaked handle, a request freed
// too early or a wait without a limit fails in TearDown.
class DeviceIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildStandardSystem(platform_);
    // Not a multiple of the 100 ms slice, so the last wait before the limit has to be a shorter
    // one.
    options_.io_timeout_ms = 250;
    options_.cancel = &cancel_;
    // The handle is overlapped; on a synchronous handle a request would block inside the call and
    // could be neither timed nor cancelled.
    device_ = platform_.OpenExisting(platform_.Disk(kStickNumber)->interface_path, win32::kGenericRead,
                                     win32::kFileShareRead | win32::kFileShareWrite, win32::kFlagOverlapped);
    ASSERT_NE(device_, kNoHandle);
  }
  void TearDown() override {
    platform_.Close(device_);
    EXPECT_EQ(platform_.OpenHandleCount(), 0u);
    // Requests given up as unresponsive are kept for good, never destroyed.
    EXPECT_EQ(platform_.LiveObjects(), kept_);
    // A running request still writes to its event and buffers, so freeing them before it ends
    // would let the driver write into reused memory.
    EXPECT_EQ(platform_.pending_destroyed, 0) << "a request was freed while it still ran";
    EXPECT_EQ(platform_.unbounded_waits, 0);
  }

  // Sends the simplest request, a read of the disk length, on behalf of the tests. The answer is
  // decoded even after a failure, but the returned byte count is checked only on success.
  bool Length(std::uint64_t* length, std::wstring* error, const CapacityWriteOptions* options) {
    std::uint8_t answer[8] = {};
    std::uint32_t returned = 0;
    const bool ok = IoctlWithTimeout(platform_, device_, win32::kIoctlDiskGetLengthInfo, nullptr, 0, answer,
                                     sizeof answer, &returned, error, options);
    *length = 0;
    // The answer is little-endian, so it is put together from the last byte down: 0x10 at index 2
    // with zeros elsewhere gives 1048576.
    for (int i = 7; i >= 0; --i) *length = (*length << 8) | answer[i];
    if (ok) {
      EXPECT_EQ(returned, 8u);
    }
    return ok;
  }

  // For a Pending request, waits is the number of waits it takes to finish.
  void AddRule(FakeCall call, FakeAsync async, int waits = 1) { platform_.rules.push_back(PendCall(call, async, waits)); }

  FakeDevicePlatform platform_;
  std::atomic<bool> cancel_{false};
  CapacityWriteOptions options_;
  NativeHandle device_ = kNoHandle;
  // The number of requests a test expects to be abandoned; TearDown compares it with the objects
  // still alive.
  std::size_t kept_ = 0;
};

TEST_F(DeviceIoTest, WithoutOptionsTheDefaultTimeLimitHolds) {
  std::uint64_t length = 0;
  std::wstring error = L"untouched";
  EXPECT_TRUE(Length(&length, &error, nullptr));
  EXPECT_EQ(length, 1048576u);
  EXPECT_EQ(error, L"untouched");
  EXPECT_EQ(platform_.CallCount(FakeCall::StartControl), 1);

  // A request that never ends gives up after the default limit, in slices.
  AddRule(FakeCall::StartControl, FakeAsync::PendingForever);
  const std::uint64_t start = platform_.clock_ms;
  EXPECT_FALSE(Length(&length, &error, nullptr));
  EXPECT_EQ(error, L"设备 I/O 超时，已等待操作收尾: " + FormatWin32Error(258));
  // Null options do not mean an endless wait: the default limit applies, and it is measured on the
  // scripted clock, so the test takes no real time.
  EXPECT_EQ(platform_.clock_ms - start, kDefaultRequestTimeoutMs);
  EXPECT_LE(platform_.longest_wait_ms, 100u);

  // Assigning the list drops the rule for the endless request, so that the next request meets the
  // failure alone.
  platform_.rules = {FailCall(FakeCall::StartControl, 1117)};
  EXPECT_FALSE(Length(&length, &error, nullptr));
  EXPECT_EQ(error, L"设备 I/O 失败: " + FormatWin32Error(1117));
  EXPECT_EQ(platform_.LastError(), 1117u);
}

TEST_F(DeviceIoTest, CompletedAtOnce) {
  std::uint64_t length = 0;
  EXPECT_TRUE(Length(&length, nullptr, &options_));
  EXPECT_EQ(length, 1048576u);
  EXPECT_EQ(platform_.CallCount(FakeCall::StartControl), 1);
  // A request that finishes at once must not be waited for.
  EXPECT_EQ(platform_.CallCount(FakeCall::Wait), 0);
}

TEST_F(DeviceIoTest, CancelFlagStopsBeforeAnyRequest) {
  cancel_ = true;
  std::uint64_t length = 0;
  std::wstring error;
  EXPECT_FALSE(Length(&length, &error, &options_));
  EXPECT_EQ(error, L"写入验证已取消");
  // The flag is looked at before the request object is made, so there is nothing to cancel or
  // free.
  EXPECT_EQ(platform_.CallCount(FakeCall::NewRequest), 0);
  EXPECT_EQ(platform_.CallCount(FakeCall::StartControl), 0);
}

TEST_F(DeviceIoTest, FailuresWithTheSystemText) {
  struct Case {
    FakeCall call;
    std::uint32_t code;
    std::wstring text;
  };
  // One failure for each stage: making the request, starting it and fetching its result. Each has
  // its own text, followed by the system's text for the code.
  const std::vector<Case> cases = {
      {FakeCall::NewRequest, 8, L"创建设备 I/O 事件失败"},
      {FakeCall::StartControl, 1, L"设备 I/O 失败"},
      {FakeCall::Result, 87, L"获取设备 I/O 结果失败"},
  };
  for (const Case& c : cases) {
    platform_.rules = {FailCall(c.call, c.code)};
    std::uint64_t length = 0;
    std::wstring error;
    EXPECT_FALSE(Length(&length, &error, &options_));
    EXPECT_EQ(error, c.text + L": " + FormatWin32Error(c.code));
    // Cleanup runs after the failure and must not replace the error code, because callers may read
    // it through LastError.
    EXPECT_EQ(platform_.LastError(), c.code) << "the code stays for the caller";
  }
}

TEST_F(DeviceIoTest, PendingRequestCompletesWhileWaitingInSlices) {
  AddRule(FakeCall::StartControl, FakeAsync::Pending, 2);
  std::uint64_t length = 0;
  EXPECT_TRUE(Length(&length, nullptr, &options_));
  EXPECT_EQ(length, 1048576u);
  EXPECT_EQ(platform_.CallCount(FakeCall::Wait), 2);
  EXPECT_EQ(platform_.cancels, 0);
}

TEST_F(DeviceIoTest, RequestThatNeverEndsTimesOutAfterTheLimitAndIsDrained) {
  AddRule(FakeCall::StartControl, FakeAsync::PendingForever);
  const std::uint64_t start = platform_.clock_ms;
  std::uint64_t length = 0;
  std::wstring error;
  EXPECT_FALSE(Length(&length, &error, &options_));
  EXPECT_EQ(error, L"设备 I/O 超时，已等待操作收尾: " + FormatWin32Error(258));
  // 258 is WAIT_TIMEOUT, reported although the request itself ended as cancelled.
  EXPECT_EQ(platform_.LastError(), 258u);
  EXPECT_EQ(platform_.clock_ms - start, 250u) << "waits of 100, 100 and 50 ms";
  EXPECT_LE(platform_.longest_wait_ms, 100u);
  EXPECT_EQ(platform_.cancels, 1);
  EXPECT_EQ(platform_.CallCount(FakeCall::Wait), 4) << "the cancelled request ended at the first drain wait";
  // The result is fetched once after the cancel, which settles the request before its memory is
  // released.
  EXPECT_EQ(platform_.CallCount(FakeCall::Result), 1);
}

TEST_F(DeviceIoTest, RequestThatIgnoresItsCancelFailsAndKeepsItsBuffers) {
  // A failing stick whose driver never ends the request, cancelled or not.
  AddRule(FakeCall::StartControl, FakeAsync::PendingThroughCancel);
  const std::size_t kept_before = KeptMemoryCount();
  const std::uint64_t start = platform_.clock_ms;
  // The pattern makes a stray write into the caller's buffer visible. This test calls
  // IoctlWithTimeout itself because Length has no place for the unresponsive flag.
  std::uint8_t answer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::uint32_t returned = 99;
  std::wstring error;
  bool unresponsive = false;
  EXPECT_FALSE(IoctlWithTimeout(platform_, device_, win32::kIoctlDiskGetLengthInfo, nullptr, 0, answer,
                                sizeof answer, &returned, &error, &options_, &unresponsive));
  EXPECT_TRUE(unresponsive);
  EXPECT_EQ(error, DeviceNotRespondingText());
  EXPECT_EQ(error, L"设备无响应：已取消的 I/O 请求在 5 秒后仍未结束，请拔出设备后重试");
  EXPECT_EQ(platform_.LastError(), 258u);
  // Waiting for the cancelled request is limited too; without that second limit a driver that
  // never answers would hang the program.
  EXPECT_EQ(platform_.clock_ms - start, 250u + kCancelDrainMs) << "the time limit, then the bounded drain";
  EXPECT_LE(platform_.longest_wait_ms, 100u);
  EXPECT_EQ(platform_.cancels, 1);
  // The count is not tied to this fixture, so it is compared with its value before the call and
  // not with 1.
  EXPECT_EQ(KeptMemoryCount(), kept_before + 1);
  // The abandoned request is deliberately still alive, and TearDown has to expect it.
  kept_ = 1;

  // When the request finally ends it writes into its own buffer, which is
  // still there (AddressSanitizer would report a write into freed memory),
  // and not into the caller's.
  EXPECT_EQ(platform_.FinishStuckRequests(), 1u);
  EXPECT_EQ(answer[0], 1);
  EXPECT_EQ(returned, 0u);
}

TEST_F(DeviceIoTest, CancelFlagDuringAWaitEndsWithinOneSlice) {
  AddRule(FakeCall::StartControl, FakeAsync::PendingForever);
  platform_.rules.push_back(OnCall(FakeCall::Wait, [this] { cancel_ = true; }, 1));
  // A limit far beyond the test's length, so that only the cancel flag can end the wait.
  options_.io_timeout_ms = 600000;
  const std::uint64_t start = platform_.clock_ms;
  std::uint64_t length = 0;
  std::wstring error;
  EXPECT_FALSE(Length(&length, &error, &options_));
  EXPECT_EQ(error, L"设备 I/O 已取消或等待失败: " + FormatWin32Error(995));
  // The flag is looked at between slices, so a cancel is delayed by the slice under way and no
  // more. Here the request ends after two slices of 100 ms, with code 995, the Windows code for an
  // aborted operation.
  EXPECT_EQ(platform_.clock_ms - start, 200u);
  EXPECT_EQ(platform_.cancels, 1);
}

TEST_F(DeviceIoTest, FailedWaitEndsWithItsCode) {
  AddRule(FakeCall::StartControl, FakeAsync::PendingForever);
  platform_.rules.push_back(FailCall(FakeCall::Wait, 6));
  std::uint64_t length = 0;
  std::wstring error;
  EXPECT_FALSE(Length(&length, &error, &options_));
  EXPECT_EQ(error, L"设备 I/O 已取消或等待失败: " + FormatWin32Error(6));
  // A failed wait says nothing about the request, which may still be running, so it is cancelled
  // all the same. As kept_ stays 0, TearDown also demands that it was freed.
  EXPECT_EQ(platform_.cancels, 1);
}

TEST_F(DeviceIoTest, VariableQueryGrowsTheBufferUntilTheAnswerFits) {
  // 60 MBR slots need 48 + 60 * 144 = 8688 bytes: 4 KiB and 8 KiB are too small.
  FakeDisk& stick = *platform_.Disk(kStickNumber);
  stick.layout = MbrLayoutBytes(std::vector<MbrSlot>(60));
  // The query runs once with the default limit and once with explicit options; both must grow the
  // buffer in the same way.
  for (const CapacityWriteOptions* options : {static_cast<const CapacityWriteOptions*>(nullptr),
                                              static_cast<const CapacityWriteOptions*>(&options_)}) {
    std::vector<std::uint8_t> layout;
    std::uint32_t returned = 0;
    std::wstring error;
    const int before = platform_.CallCount(FakeCall::StartControl);
    ASSERT_TRUE(QueryVariableIoctl(platform_, device_, win32::kIoctlDiskGetDriveLayoutEx, nullptr, 0, &layout,
                                   &returned, &error, options))
        << WideToUtf8(error);
    // The vector must be cut to the 8688 bytes received, not left at the 16 KiB of the last
    // attempt.
    EXPECT_EQ(layout, stick.layout);
    EXPECT_EQ(returned, stick.layout.size());
    // Three requests, with buffers of 4, 8 and 16 KiB.
    EXPECT_EQ(platform_.CallCount(FakeCall::StartControl) - before, 3);
  }
}

TEST_F(DeviceIoTest, VariableQueryRefusesAnswersAboveOneMebibyte) {
  platform_.Disk(kStickNumber)->layout = MbrLayoutBytes(std::vector<MbrSlot>(7300));  // about 1.05 MB
  std::vector<std::uint8_t> layout;
  std::wstring error;
  EXPECT_FALSE(QueryVariableIoctl(platform_, device_, win32::kIoctlDiskGetDriveLayoutEx, nullptr, 0, &layout,
                                  nullptr, &error, nullptr));
  EXPECT_EQ(error, L"设备拓扑过于复杂，拒绝写入验证");
  // 7300 slots need 48 + 7300 * 144 = 1051248 bytes, just over 1048576. Doubling from 4096 reaches
  // that limit at the ninth size, and no larger buffer is tried.
  EXPECT_EQ(platform_.CallCount(FakeCall::StartControl), 9) << "4 KiB doubled up to 1 MiB";
}

TEST_F(DeviceIoTest, VariableQueryFailures) {
  platform_.rules = {FailCall(FakeCall::StartControl, 21)};
  std::vector<std::uint8_t> layout;
  std::wstring error;
  EXPECT_FALSE(QueryVariableIoctl(platform_, device_, win32::kIoctlDiskGetDriveLayoutEx, nullptr, 0, &layout,
                                  nullptr, &error, nullptr));
  // The query puts its own wording in place of the request's general failure text but keeps the
  // system text for the code.
  EXPECT_EQ(error, L"读取设备拓扑失败: " + FormatWin32Error(21));

  // With the cancel flag set the request's own text stays.
  cancel_ = true;
  // The rule that fails StartControl is still active, but the cancel flag is seen first, so the
  // user reads that the run was cancelled and not that the device failed.
  EXPECT_FALSE(QueryVariableIoctl(platform_, device_, win32::kIoctlDiskGetDriveLayoutEx, nullptr, 0, &layout,
                                  nullptr, &error, &options_));
  EXPECT_EQ(error, L"写入验证已取消");
}

// A driver that claims to have answered more bytes than the buffer holds.
class OverstatingPlatform : public FakeDevicePlatform {
 public:
  bool StartControl(NativeHandle, AsyncRequest&, std::uint32_t, const void*, std::uint32_t, void*,
                    std::uint32_t output_size) override {
    // Remembers the buffer size so that RequestResult can report exactly one byte more, the
    // smallest overstatement. Returning true means completed at once, so no wait comes between.
    output_size_ = output_size;
    return true;
  }
  bool RequestResult(NativeHandle, AsyncRequest&, std::uint32_t* transferred, bool) override {
    *transferred = output_size_ + 1;
    return true;
  }

 private:
  std::uint32_t output_size_ = 0;
};

// Accepting such a length would treat bytes beyond the buffer as part of the answer. The two
// overrides ignore the handle, so 0x100 need not come from OpenExisting.
TEST(DeviceIoAnswers, VariableQueryRefusesAnOverstatedLength) {
  OverstatingPlatform platform;
  std::vector<std::uint8_t> layout;
  std::wstring error;
  EXPECT_FALSE(QueryVariableIoctl(platform, 0x100, win32::kIoctlDiskGetDriveLayoutEx, nullptr, 0, &layout, nullptr,
                                  &error, nullptr));
  EXPECT_EQ(error, L"设备返回了无效的查询长度");
}

}  // namespace
}  // namespace qorvex

// The whole write verification, from the confirmed target to the readback:
// end to end on a scripted system, and on the real system against a disk
// that does not exist.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "engine/capacity/write_verification.h"
#include "engine/core/text.h"
#include "engine/device/device_io.h"
#include "engine/sorvader.h"
#include "tests/support/fake_device_platform.h"

namespace qorvex {
namespace {

using namespace qorvex::testing;

// The last three steps of SplitMix64, without its added constant, restated in the test so that the
// expected disk content does not come from the engine's own code. The shifts and multiplications
// work modulo 2^64, so wrap-around is part of the result.
std::uint64_t ReferenceMix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Reads eight bytes of the fake disk in host byte order; memcpy keeps this valid at an offset that
// is not aligned. There is no bounds check: offset + 8 must lie within storage.
std::uint64_t StoredWord(const FakeDisk& disk, std::uint64_t offset) {
  std::uint64_t word = 0;
  std::memcpy(&word, disk.storage.data() + offset, 8);
  return word;
}

// Each TEST_F gets a fresh fixture, so a rule, a changed disk or a set cancel flag does not carry
// over to the next test. The options hold the address of cancel_, which is why a test can cancel a
// run simply by setting the member.
class WriteEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildStandardSystem(platform_);
    target_ = StandardStickTarget();
    options_ = StandardWriteOptions(&cancel_);
  }

  // Call this after the run has returned. It uses EXPECT rather than ASSERT, so one leak does not
  // hide the others. It holds for refused and failed runs as well as for passed ones.
  void ExpectReleased() {
    EXPECT_EQ(platform_.OpenHandleCount(), 0u);
    EXPECT_EQ(platform_.LockedVolumeCount(), 0u);
    EXPECT_EQ(platform_.LiveObjects(), 0u);
    EXPECT_EQ(platform_.pending_destroyed, 0);
  }

  FakeDevicePlatform platform_;
  CapacityTestTarget target_;
  CapacityWriteOptions options_;
  std::atomic<bool> cancel_{false};
};

TEST_F(WriteEntryTest, GenuineStickPassesEndToEnd) {
  std::vector<CapacityWriteProgress> progress;
  // The callback captures the local vector by reference, so the vector has to outlive the run.
  options_.progress = [&](const CapacityWriteProgress& p) { progress.push_back(p); };
  CapacityWriteResult result;
  // The marker text shows that a successful run leaves the caller's error string alone; an empty
  // string could not tell "not written" from "cleared".
  std::wstring error = L"untouched";
  ASSERT_TRUE(RunWriteVerification(platform_, target_, options_, &result, &error)) << WideToUtf8(result.detail);
  EXPECT_EQ(error, L"untouched");
  EXPECT_EQ(result.status, CapacityWriteStatus::Passed);
  EXPECT_EQ(result.declared_bytes, 1048576u);
  EXPECT_EQ(result.written_bytes, 1048576u);
  EXPECT_EQ(result.verified_bytes, 1048576u);
  EXPECT_TRUE(result.destructive_write_started);

  // Every write reached the disk through the exclusive handle, with every
  // volume of the stick locked and dismounted.
  ASSERT_EQ(platform_.writes.size(), 16u);
  // The 16 writes cover the 1048576 declared bytes, which makes 65536 bytes for each block on
  // average. The offsets 65536 used below therefore lie at a block boundary.
  EXPECT_FALSE(platform_.AnyUnguardedWrite());
  EXPECT_EQ(platform_.unbounded_waits, 0);
  EXPECT_EQ(platform_.async_on_sync_handle, 0);
  EXPECT_EQ(platform_.flushes, 1);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back().phase, CapacityWritePhase::Verifying);
  EXPECT_EQ(progress.back().done_bytes, 1048576u);

  // The seed is the platform's random bytes, little-endian.
  std::uint64_t seed = 0;
  // Going from byte 7 down to byte 0 leaves byte 0 in the lowest eight bits: bytes 01 02 00 00 00
  // 00 00 00 give 0x0201. The index is signed because the loop ends when it drops below zero.
  for (int i = 7; i >= 0; --i) seed = (seed << 8) | platform_.random_bytes[static_cast<std::size_t>(i)];
  const FakeDisk& stick = *platform_.Disk(kStickNumber);
  // The first word at this offset holds the offset itself, which is what lets a readback tell
  // where a block was really written. The word after it depends on the seed as well, so data left
  // by a run with another seed does not match.
  EXPECT_EQ(StoredWord(stick, 65536), 65536u);
  EXPECT_EQ(StoredWord(stick, 65536 + 8), ReferenceMix(seed ^ (65536 + 8)));

  // The run releases the disk and the locks; the volumes stay dismounted.
  ExpectReleased();
  EXPECT_TRUE(platform_.Dismounted(kStickVolumeE));
  EXPECT_TRUE(platform_.Dismounted(kStickVolumeF));
  EXPECT_FALSE(platform_.Dismounted(kSystemVolume));
}

TEST_F(WriteEntryTest, RefusedBeforeTheSystemIsAsked) {
  struct Case {
    const char* name;
    // Edits one valid set of arguments in place, so that each case fails for the reason in its
    // name.
    std::function<void(CapacityTestTarget&, CapacityWriteOptions&, std::atomic<bool>&)> change;
    CapacityWriteStatus status;
    std::wstring detail;
  };
  const std::wstring invalid = L"设备大小、扇区或写入参数无效，未打开写入设备";
  using T = CapacityTestTarget;
  using O = CapacityWriteOptions;
  using C = std::atomic<bool>;
  // The limits are probed just outside: 99 and 600001 ms here, while 600000 ms is accepted by the
  // pending-request test below. The case with sector 131072 raises the block size too; otherwise
  // the block would be smaller than a sector and the case would not isolate the sector limit.
  const std::vector<Case> cases = {
      {"no consent", [](T&, O& o, C&) { o.confirmed_overwrite = false; }, CapacityWriteStatus::Rejected,
       L"用户未确认整盘覆盖，未执行写入"},
      {"cancelled", [](T&, O&, C& c) { c = true; }, CapacityWriteStatus::Cancelled, L"验证已取消，未开始写入"},
      {"sector 256", [](T& t, O&, C&) { t.logical_sector_size = 256; }, CapacityWriteStatus::Rejected, invalid},
      {"sector 131072", [](T& t, O& o, C&) { t.logical_sector_size = 131072; o.block_bytes = 131072; },
       CapacityWriteStatus::Rejected, invalid},
      {"size 0", [](T& t, O&, C&) { t.declared_bytes = 0; }, CapacityWriteStatus::Rejected, invalid},
      {"size not whole sectors", [](T& t, O&, C&) { t.declared_bytes += 1; }, CapacityWriteStatus::Rejected, invalid},
      {"block 16 MiB + a sector", [](T&, O& o, C&) { o.block_bytes = 16777216 + 512; }, CapacityWriteStatus::Rejected,
       invalid},
      {"block below a sector", [](T&, O& o, C&) { o.block_bytes = 256; }, CapacityWriteStatus::Rejected, invalid},
      {"time-out 99 ms", [](T&, O& o, C&) { o.io_timeout_ms = 99; }, CapacityWriteStatus::Rejected, invalid},
      {"time-out 600001 ms", [](T&, O& o, C&) { o.io_timeout_ms = 600001; }, CapacityWriteStatus::Rejected, invalid},
  };
  for (const Case& c : cases) {
    FakeDevicePlatform platform;
    BuildStandardSystem(platform);
    CapacityTestTarget target = StandardStickTarget();
    CapacityWriteOptions options = options_;
    std::atomic<bool> cancel{false};
    // The copied options still point at the fixture's flag. They are redirected to this case's own
    // flag, so the case that sets it cannot cancel the ones after it.
    options.cancel = &cancel;
    c.change(target, options, cancel);
    CapacityWriteResult result;
    std::wstring error;
    EXPECT_FALSE(RunWriteVerification(platform, target, options, &result, &error)) << c.name;
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(result.detail, c.detail) << c.name;
    EXPECT_EQ(error, c.detail) << c.name;
    // Compared with the changed target: even a refused size, such as 0 or 1048577, is reported
    // back as it was given.
    EXPECT_EQ(result.declared_bytes, target.declared_bytes) << c.name;
    EXPECT_FALSE(result.destructive_write_started) << c.name;
    // No random bytes were requested, so the arguments are checked before the seed is drawn.
    EXPECT_EQ(platform.CallCount(FakeCall::Random), 0) << c.name;
    EXPECT_TRUE(platform.opens.empty()) << c.name;
  }
}

// The seed is drawn before any handle is opened, so a failure here leaves nothing to release.
TEST_F(WriteEntryTest, SeedFailureOpensNothing) {
  platform_.rules.push_back(FailCall(FakeCall::Random, 1));
  CapacityWriteResult result;
  std::wstring error;
  EXPECT_FALSE(RunWriteVerification(platform_, target_, options_, &result, &error));
  EXPECT_EQ(result.status, CapacityWriteStatus::Rejected);
  EXPECT_EQ(result.detail, L"生成本次测试随机种子失败，未执行写入");
  EXPECT_EQ(error, result.detail);
  EXPECT_TRUE(platform_.opens.empty());
}

TEST_F(WriteEntryTest, RefusedOpenKeepsItsTextAndWritesNothing) {
  // Volume E is the second entry of the target's volume paths, hence index 1 in the expected text.
  platform_.volumes[kStickVolumeE].in_use = true;
  CapacityWriteResult result;
  std::wstring error;
  EXPECT_FALSE(RunWriteVerification(platform_, target_, options_, &result, &error));
  EXPECT_EQ(result.status, CapacityWriteStatus::Rejected);
  EXPECT_EQ(result.detail, L"无法独占锁定卷 " + target_.volume_paths[1] + L"，请关闭使用该卷的程序后重试");
  EXPECT_EQ(error, result.detail);
  EXPECT_FALSE(result.destructive_write_started);
  EXPECT_EQ(result.written_bytes, 0u);
  EXPECT_EQ(result.declared_bytes, target_.declared_bytes);
  EXPECT_TRUE(platform_.writes.empty());
  ExpectReleased();
}

TEST_F(WriteEntryTest, ChangedDeviceIsRejected) {
  platform_.Disk(kStickNumber)->arrival_time += 1;  // re-plugged after the confirmation
  CapacityWriteResult result;
  // The null error pointer is deliberate: the reason must still arrive in result.detail.
  EXPECT_FALSE(RunWriteVerification(platform_, target_, options_, &result, nullptr));
  EXPECT_EQ(result.status, CapacityWriteStatus::Rejected);
  EXPECT_EQ(result.detail, L"目标设备身份或卷映射已经变化，请重新选择并确认");
  EXPECT_TRUE(platform_.writes.empty());
  ExpectReleased();
}

TEST_F(WriteEntryTest, CancelDuringTheOpenIsCancelled) {
  // The flag is set while a volume lock is being requested, after the check at the start of the
  // run has passed. The text therefore differs from the one for a run cancelled before it began.
  platform_.rules.push_back(OnCall(FakeCall::StartControl, [this] { cancel_ = true; }, 0, win32::kFsctlLockVolume));
  CapacityWriteResult result;
  std::wstring error;
  EXPECT_FALSE(RunWriteVerification(platform_, target_, options_, &result, &error));
  EXPECT_EQ(result.status, CapacityWriteStatus::Cancelled);
  EXPECT_EQ(result.detail, L"写入验证已取消");
  EXPECT_FALSE(result.destructive_write_started);
  EXPECT_TRUE(platform_.writes.empty());
  ExpectReleased();
}

TEST_F(WriteEntryTest, CancelDuringAPendingRequestEndsTheRunWithinASliceAndTheDrain) {
  // The longest time-out the window allows; the stick holds one request
  // until its cancel, or past it.  Either way the run ends at once with the
  // text of the step it was in: a write in flight is never left unsaid.
  const std::wstring cancelled = L"设备 I/O 已取消或等待失败: " + FormatWin32Error(995);
  const std::wstring write_text = L"写入未完成；已经覆盖的数据无法撤销。";
  const std::wstring read_text = L"回读未完成，不能判定扩容或验证通过。";
  struct Case {
    const char* name;
    FakeCall request;
    FakeAsync device;
    std::wstring detail;
    std::uint64_t after_cancel_ms;  // the slice that saw the flag set, then the drain
  };
  const Case cases[] = {
      {"a write that only its cancel ends", FakeCall::StartWrite, FakeAsync::PendingForever, write_text + cancelled,
       100},
      {"a write that does not end even then", FakeCall::StartWrite, FakeAsync::PendingThroughCancel,
       write_text + DeviceNotRespondingText(), 100 + kCancelDrainMs},
      {"a readback that only its cancel ends", FakeCall::StartRead, FakeAsync::PendingForever, read_text + cancelled,
       100},
      {"a readback that does not end even then", FakeCall::StartRead, FakeAsync::PendingThroughCancel,
       read_text + DeviceNotRespondingText(), 100 + kCancelDrainMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDevicePlatform platform;
    BuildStandardSystem(platform);
    std::atomic<bool> cancel{false};
    CapacityWriteOptions options = StandardWriteOptions(&cancel);
    // The cancel comes after 600 waits of at most 100 ms, about 60000 ms, far below this time-out,
    // so the time-out cannot be what ends the request.
    options.io_timeout_ms = 600000;
    std::uint64_t cancelled_at = 0;
    // A minute into the request the user cancels.
    platform.rules = {PendCall(c.request, c.device), CancelAtWait(platform, cancel, 600, &cancelled_at)};
    CapacityWriteResult result;
    std::wstring error;
    EXPECT_FALSE(RunWriteVerification(platform, target_, options, &result, &error));
    EXPECT_EQ(result.status, CapacityWriteStatus::Cancelled);
    EXPECT_EQ(result.detail, c.detail);
    EXPECT_EQ(error, c.detail);
    EXPECT_TRUE(result.destructive_write_started);
    EXPECT_EQ(result.first_error_offset, 0u);
    // Zero means that the cancel rule did not fire; the subtraction below would then measure the
    // whole clock instead of the delay after the cancel.
    ASSERT_NE(cancelled_at, 0u);
    EXPECT_EQ(platform.clock_ms - cancelled_at, c.after_cancel_ms);
    EXPECT_LE(platform.longest_wait_ms, 100u);
    EXPECT_EQ(platform.pending_destroyed, 0) << "a request was freed while it still ran";
    // ExpectReleased is not used here, because a request that outlives its cancel still keeps its
    // buffer at this point. Handles and volume locks must be gone all the same.
    EXPECT_EQ(platform.OpenHandleCount(), 0u);
    EXPECT_EQ(platform.LockedVolumeCount(), 0u);
    // A request that ends at last writes into its kept bounce buffer.
    platform.FinishStuckRequests();
  }
}

TEST_F(WriteEntryTest, ExceptionWhilePreparingClaimsNoWrite) {
  FakeRule rule;
  rule.call = FakeCall::StartControl;
  rule.code = win32::kFsctlLockVolume;
  // The exception is raised in the middle of locking the volumes. It has to come back as a
  // Rejected result instead of leaving the call, and whatever was already opened or locked must be
  // released.
  rule.throw_bad_alloc = true;
  platform_.rules.push_back(rule);
  CapacityWriteResult result;
  std::wstring error;
  EXPECT_FALSE(RunWriteVerification(platform_, target_, options_, &result, &error));
  EXPECT_EQ(result.status, CapacityWriteStatus::Rejected);
  EXPECT_EQ(result.detail, L"准备写入验证时发生异常，未开始数据写入");
  EXPECT_EQ(error, result.detail);
  EXPECT_TRUE(platform_.writes.empty());
  ExpectReleased();
}

TEST_F(WriteEntryTest, FakeCapacityStickIsFoundOut) {
  // The stick declares 1 MiB but keeps 512 KiB: the upper half lands on the lower.
  platform_.Disk(kStickNumber)->real_bytes = 524288;
  CapacityWriteResult result;
  std::wstring error;
  EXPECT_FALSE(RunWriteVerification(platform_, target_, options_, &result, &error));
  EXPECT_EQ(result.status, CapacityWriteStatus::CapacityAliasing);
  EXPECT_EQ(result.detail, L"多处读到其他地址的本次有效测试标记，确认地址映射异常或回绕");
  EXPECT_EQ(error, result.detail);
  EXPECT_EQ(result.written_bytes, 1048576u);
  // All writes appear to succeed, so the loss shows up only in the readback, and already in its
  // first block: nothing counts as verified.
  EXPECT_EQ(result.verified_bytes, 0u);
  EXPECT_EQ(result.first_error_offset, 0u);
  // The block written at 524288 wraps to offset 0 and replaces the first block. The address
  // reported is that of the block's last 512 bytes: 524288 + 65536 - 512 = 589312, which the stick
  // stores at 589312 - 524288 = 65024.
  EXPECT_EQ(result.aliased_from_offset, 524288u + 65536u - 512u);
  EXPECT_FALSE(platform_.AnyUnguardedWrite());
  ExpectReleased();
}

TEST_F(WriteEntryTest, NullResult) {
  std::wstring error;
  EXPECT_FALSE(RunWriteVerification(platform_, target_, options_, nullptr, &error));
  EXPECT_EQ(error, L"写入验证结果指针为空");
  EXPECT_TRUE(platform_.opens.empty());
}

TEST(WriteEntrySystem, DiskThatDoesNotExistIsRejectedWithNothingWritten) {
  // A disk number and identity that no machine has; the real platform looks
  // them up, finds no disk interface of that number (Windows, Wine and the
  // native build alike) and refuses before anything is opened for writing.
  CapacityTestTarget target = StandardStickTarget();
  target.disk_number = 4242;
  target.device_path = L"\\\\?\\usbstor#disk&ven_nobody&prod_nothing#0#{53f56307-b6bf-11d0-94f2-00a0c91efb8b}";
  target.device_instance_id = L"USBSTOR\\DISK&VEN_NOBODY&PROD_NOTHING\\0";
  CapacityWriteOptions options;
  // Without consent the run would be refused earlier, with another text, and the disk lookup would
  // not be reached.
  options.confirmed_overwrite = true;

  CapacityWriteResult result;
  std::wstring error;
  EXPECT_FALSE(Sorvader::RunWriteVerification(target, options, &result, &error));
  EXPECT_EQ(result.status, CapacityWriteStatus::Rejected) << WideToUtf8(result.detail);
  EXPECT_FALSE(result.destructive_write_started);
  EXPECT_EQ(result.written_bytes, 0u);
  EXPECT_EQ(result.verified_bytes, 0u);
  EXPECT_EQ(result.detail, L"找不到可确认身份的目标磁盘接口");
  EXPECT_EQ(error, result.detail);

  CapacityTestTarget snapshot;
  // A leftover value shows that a failed inspection clears the caller's snapshot instead of
  // leaving old data that could pass for this disk's.
  snapshot.model = L"stale";
  // Both calls give the same text, so the string is emptied first; otherwise the check below could
  // pass on the earlier message.
  error.clear();
  EXPECT_FALSE(Sorvader::InspectDisk(4242, &snapshot, &error));
  EXPECT_EQ(error, L"找不到可确认身份的目标磁盘接口");
  EXPECT_TRUE(snapshot.model.empty());
  EXPECT_TRUE(snapshot.device_path.empty());
}

}  // namespace
}  // namespace qorvex

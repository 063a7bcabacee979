// The guarded open of a disk for writing, step by step on a scripted system,
// and the sector requests of an opened device.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <new>

#include "engine/core/text.h"
#include "engine/device/disk_volumes.h"
#include "engine/device/raw_device_test_access.h"
#include "tests/support/fake_device_platform.h"
#include "tests/support/ioctl_buffers.h"

namespace qorvex {
namespace {

using namespace qorvex::testing;

// Read, Write and Flush are expected to answer with this text whenever no Open has succeeded,
// whether the device was never opened or its Open was refused part-way.
const std::wstring kNotOpened = L"整盘写入验证设备尚未安全打开";
// Used for a flag seen during Open and for a request refused before it starts. A transfer that is
// already running when the flag is set reports a different text, with a system code.
const std::wstring kCancelled = L"写入验证已取消";

// Builds the expected message for failures that carry a Win32 code. The code part comes from the
// engine's own formatter, so the expectations hold whatever wording that yields.
std::wstring WithSystemText(const std::wstring& text, std::uint32_t code) {
  return text + L": " + FormatWin32Error(code);
}

// Tests the write bit on its own because the disk is opened with read and write access together.
// Volumes opened for locking carry the write bit too, so is_disk keeps them out.
bool OpensForWriting(const FakeOpenHandle& open) { return open.is_disk && (open.access & win32::kGenericWrite) != 0; }

// The path is captured by value because the rule is stored in the platform and runs long after
// this call has returned. Any condition the rule already had is replaced, so this cannot be
// combined with OnWriteHandle.
FakeRule OnPath(FakeRule rule, const std::wstring& path) {
  rule.when = [path](const FakeCallInfo& info) { return FakeSameText(info.path, path); };
  return rule;
}

// A rule for requests on the handle opened for writing only, not on the
// read-only handles of the snapshot before it.
FakeRule OnWriteHandle(FakeRule rule) {
  // Some calls have no handle, so the null test has to come before the dereference.
  rule.when = [](const FakeCallInfo& info) { return info.handle != nullptr && OpensForWriting(*info.handle); };
  return rule;
}

// Holds a scripted system, the target the user confirmed and the write options, all of which agree
// until a test changes one of them. The options point at cancel_, so a rule can raise the flag in
// the middle of a call.
class DeviceOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildStandardSystem(platform_);
    confirmed_ = StandardStickTarget();
    options_ = StandardWriteOptions(&cancel_);
  }

  // Gives 0, 1 or 2, so a test can tell a dismount that stopped half-way from one that finished.
  int StickVolumesDismounted() const {
    return (platform_.Dismounted(kStickVolumeE) ? 1 : 0) + (platform_.Dismounted(kStickVolumeF) ? 1 : 0);
  }

  FakeDevicePlatform platform_;
  CapacityTestTarget confirmed_;
  CapacityWriteOptions options_;
  std::atomic<bool> cancel_{false};
  // The confirmed target lists F before E. Locks and dismounts follow that order, so a test that
  // fails "the second volume" means E.
  const std::wstring volume_f_ = StandardStickTarget().volume_paths[0];
  const std::wstring volume_e_ = StandardStickTarget().volume_paths[1];
};

TEST_F(DeviceOpenTest, OpensExclusivelyLocksAndDismountsBeforeAnyWrite) {
  {
    RawDeviceTestAccess device(platform_);
    // The preset text shows that a successful Open leaves the caller's error string alone.
    std::wstring error = L"untouched";
    ASSERT_TRUE(device.Open(confirmed_, options_, &error)) << WideToUtf8(error);
    EXPECT_EQ(error, L"untouched");
    EXPECT_EQ(device.Size(), 1048576u);
    EXPECT_EQ(device.SectorSize(), 512u);
    EXPECT_TRUE(platform_.writes.empty()) << "nothing is written during Open";

    std::vector<FakeOpenHandle> write_opens;
    std::vector<std::wstring> lock_opens;
    for (const FakeOpenHandle& open : platform_.opens) {
      if (OpensForWriting(open)) write_opens.push_back(open);
      // A volume opened with write access is one opened for locking. Opens that merely look at a
      // volume lack that bit and are not collected.
      if (!open.is_disk && (open.access & win32::kGenericWrite) != 0) lock_opens.push_back(open.path);
    }
    ASSERT_EQ(write_opens.size(), 1u);
    EXPECT_EQ(write_opens[0].path, confirmed_.device_path);
    EXPECT_EQ(write_opens[0].access, win32::kGenericRead | win32::kGenericWrite);
    // Sharing only reads makes Windows refuse another open for writing while this handle lives,
    // and makes this open fail if a writer is already there.
    EXPECT_EQ(write_opens[0].share, win32::kFileShareRead);
    // Without buffering, Windows demands sector-aligned offsets, lengths and memory. Overlapped
    // mode is what allows a wait to be given up on time-out or cancel.
    EXPECT_EQ(write_opens[0].flags, win32::kFlagWriteThrough | win32::kFlagOverlapped | win32::kFlagNoBuffering);
    // Locked in the snapshot's order, each by its name without the backslash.
    EXPECT_EQ(lock_opens, (std::vector<std::wstring>{VolumeDevicePath(volume_f_), VolumeDevicePath(volume_e_)}));
    EXPECT_EQ(platform_.LockedVolumeCount(), 2u);
    EXPECT_EQ(StickVolumesDismounted(), 2);
    EXPECT_FALSE(platform_.Dismounted(kSystemVolume));
    EXPECT_EQ(platform_.async_on_sync_handle, 0);
    EXPECT_EQ(platform_.unbounded_waits, 0);

    // The last sector can be written and read back; the write was guarded.
    std::vector<std::uint8_t> sector(512);
    // The product is cut to a byte, so index 20 gives 260 - 256 = 4. A sector of varied bytes
    // cannot be mistaken for one left at zero.
    for (std::size_t i = 0; i < sector.size(); ++i) sector[i] = static_cast<std::uint8_t>(i * 13);
    // Offset 1048064 plus 512 ends exactly at the size of 1048576, the largest range that is still
    // accepted.
    ASSERT_TRUE(device.Write(1048576 - 512, sector.data(), 512, &error)) << WideToUtf8(error);
    std::vector<std::uint8_t> back(512);
    ASSERT_TRUE(device.Read(1048576 - 512, back.data(), 512, &error)) << WideToUtf8(error);
    EXPECT_EQ(back, sector);
    ASSERT_TRUE(device.Flush(&error));
    EXPECT_EQ(platform_.flushes, 1);
    ASSERT_EQ(platform_.writes.size(), 1u);
    EXPECT_TRUE(platform_.writes[0].guarded);
  }
  // Destruction releases the locks and the disk; the volumes stay dismounted.
  EXPECT_EQ(platform_.OpenHandleCount(), 0u);
  EXPECT_EQ(platform_.LockedVolumeCount(), 0u);
  EXPECT_EQ(StickVolumesDismounted(), 2);
  EXPECT_EQ(platform_.LiveObjects(), 0u);
  EXPECT_EQ(platform_.foreign_closes, 0);
}

TEST_F(DeviceOpenTest, DiskWithoutVolumesNeedsNoLock) {
  // F goes before E because erasing an element moves those behind it down by one. The index of E
  // stays right only while nothing in front of it has been removed.
  platform_.volumes.erase(platform_.volumes.begin() + kStickVolumeF);
  platform_.volumes.erase(platform_.volumes.begin() + kStickVolumeE);
  // The confirmation has to lose its volumes as well. Otherwise the fresh snapshot would differ
  // from it and Open would refuse with the "changed" text.
  confirmed_.volume_paths.clear();
  RawDeviceTestAccess device(platform_);
  std::wstring error;
  ASSERT_TRUE(device.Open(confirmed_, options_, &error)) << WideToUtf8(error);
  int locks = 0;
  for (const FakeOpenHandle& open : platform_.opens) locks += (!open.is_disk && open.access != 0) ? 1 : 0;
  EXPECT_EQ(locks, 0);
  EXPECT_EQ(platform_.LockedVolumeCount(), 0u);
}

// One way for Open to fail, with the exact text and the trace it may leave behind. The defaults
// describe a refusal by the snapshot: calls were made, but there was no open for writing and no
// dismount.
struct OpenCase {
  const char* name;
  // The arguments come by reference because many rows install rules that fire later, inside Open,
  // and change the platform or the flag then. The objects passed in must therefore outlive that
  // Open.
  std::function<void(FakeDevicePlatform&, CapacityTestTarget&, CapacityWriteOptions&, std::atomic<bool>&)> setup;
  std::wstring text;
  bool opens_for_writing = false;  // the failure came after the exclusive open
  int dismounted = 0;              // stick volumes dismounted before the failure
  bool untouched = false;          // refused before any call to the system
};

// Rows follow the order of the steps in Open, so the expected text also shows how far it got.
// Where a rule skips calls, the skipped ones belong to an earlier step that has to pass: a skip of
// 1 lets the first matching call through and hits the second.
std::vector<OpenCase> OpenCases() {
  using P = FakeDevicePlatform;
  using T = CapacityTestTarget;
  using O = CapacityWriteOptions;
  using C = std::atomic<bool>;
  const std::wstring volume_f = StandardStickTarget().volume_paths[0];
  const std::wstring volume_e = StandardStickTarget().volume_paths[1];
  const std::wstring params = L"目标设备身份、容量、扇区信息、块大小或超时无效";
  const std::wstring changed = L"目标设备身份或卷映射已经变化，请重新选择并确认";
  const std::wstring under_locks = L"锁卷后设备身份或完整卷映射不能确认，拒绝写入";
  auto add_stick_volume = [](P& p) {
    FakeVolume extra;
    extra.name = L"\\\\?\\Volume{c0000000-0000-0000-0000-0000000000c1}\\";
    // The extent ends at 983040 + 65536 = 1048576, the very end of the stick, so the new volume is
    // a plausible one on that disk.
    extra.extents = VolumeExtentsBytes({{kStickNumber, 983040, 65536}});
    p.volumes.push_back(extra);
  };
  return {
      // Before the system is asked anything.
      {"no consent", [](P&, T&, O& o, C&) { o.confirmed_overwrite = false; },
       L"尚未确认整盘数据将被覆盖，拒绝写入验证", false, 0, true},
      {"cancelled at once", [](P&, T&, O&, C& c) { c = true; }, kCancelled, false, 0, true},
      {"no interface path", [](P&, T& t, O&, C&) { t.device_path.clear(); }, params, false, 0, true},
      {"no instance id", [](P&, T& t, O&, C&) { t.device_instance_id.clear(); }, params, false, 0, true},
      {"no arrival time", [](P&, T& t, O&, C&) { t.arrival_time = 0; }, params, false, 0, true},
      {"size not whole sectors", [](P&, T& t, O&, C&) { t.declared_bytes = 1048576 + 100; }, params, false, 0, true},
      {"physical below logical", [](P&, T& t, O&, C&) { t.logical_sector_size = 4096; }, params, false, 0, true},
      {"block 16 MiB + a sector", [](P&, T&, O& o, C&) { o.block_bytes = 16777216 + 512; }, params, false, 0, true},
      {"time-out 99 ms", [](P&, T&, O& o, C&) { o.io_timeout_ms = 99; }, params, false, 0, true},
      {"time-out 600001 ms", [](P&, T&, O& o, C&) { o.io_timeout_ms = 600001; }, params, false, 0, true},
      // The fresh snapshot.
      {"no longer USB",
       [](P& p, T&, O&, C&) { p.Disk(kStickNumber)->descriptor = StorageDescriptorBytes("Q", "S", "0001", 11); },
       L"写入验证仅允许 USB 磁盘"},
      {"re-plugged since the confirmation", [](P& p, T&, O&, C&) { p.Disk(kStickNumber)->arrival_time += 1; },
       changed},
      {"a volume appeared since the confirmation",
       [](P&, T& t, O&, C&) { t.volume_paths.pop_back(); }, changed},
      {"another stick with the same number", [](P&, T& t, O&, C&) { t.serial = L"0002"; }, changed},
      // The exclusive open and what the handle says.
      {"another tool writes to the disk", [](P& p, T&, O&, C&) { p.Disk(kStickNumber)->foreign_writer = true; },
       WithSystemText(L"独占写入打开整盘验证设备失败，请关闭其他磁盘工具", 32)},
      {"handle of another number",
       [](P& p, T&, O&, C&) {
         // Limiting the failure to the write handle lets the snapshot's own query of the device
         // number pass. The refusal therefore comes from the check made after the exclusive open.
         p.rules.push_back(OnWriteHandle(FailCall(FakeCall::StartControl, 1, win32::kIoctlStorageGetDeviceNumber)));
       },
       L"目标磁盘号或设备类型已经变化", true},
      {"layout became active",
       [](P& p, T&, O&, C&) {
         // The layout is swapped as it is requested through the write handle. Judging nothing but
         // the layout seen by the snapshot would let this disk through.
         p.rules.push_back(OnWriteHandle(OnCall(FakeCall::StartControl,
                                                [&p] { p.Disk(kStickNumber)->layout = MbrLayoutBytes({{0x0C, true}}); },
                                                0, win32::kIoctlDiskGetDriveLayoutEx)));
       },
       L"磁盘含活动启动分区或动态磁盘分区，拒绝整盘写入验证", true},
      {"handle leads to another serial",
       [](P& p, T&, O&, C&) {
         // The serial turns into 0002 after the snapshot has already matched the confirmed target,
         // so the descriptor must be compared again through the handle that will do the writing.
         p.rules.push_back(OnWriteHandle(OnCall(FakeCall::StartControl,
                                                [&p] {
                                                  p.Disk(kStickNumber)->descriptor =
                                                      StorageDescriptorBytes("Qorvex", "Stick", "0002", 7);
                                                },
                                                0, win32::kIoctlStorageQueryProperty)));
       },
       L"已打开的设备与确认目标不一致，拒绝写入", true},
      // Locking.
      {"cancelled while locking",
       [](P& p, T&, O&, C& c) {
         // The flag goes up as the first lock request starts. Open has to notice it before the
         // dismount, so the row expects no dismounted volume.
         p.rules.push_back(OnCall(FakeCall::StartControl, [&c] { c = true; }, 0, win32::kFsctlLockVolume));
       },
       kCancelled, true},
      {"volume cannot be opened for locking",
       [volume_e](P& p, T&, O&, C&) {
         FakeRule rule = OnPath(FailCall(FakeCall::Open, 5), VolumeDevicePath(volume_e));
         rule.skip = 1;  // the inspection's own look at the volume passes
         p.rules.push_back(rule);
       },
       WithSystemText(L"无法打开待锁定卷 " + volume_e, 5), true},
      {"volume in use", [](P& p, T&, O&, C&) { p.volumes[kStickVolumeE].in_use = true; },
       L"无法独占锁定卷 " + volume_e + L"，请关闭使用该卷的程序后重试", true},
      {"lock request never ends",
       [](P& p, T&, O& o, C&) {
         // The shorter time-out bounds the wait for the lock. A lock that times out gets the same
         // text as a refused one, and it names F because F is locked first.
         o.io_timeout_ms = 300;
         p.rules.push_back(PendCall(FakeCall::StartControl, FakeAsync::PendingForever, 1, win32::kFsctlLockVolume));
       },
       L"无法独占锁定卷 " + volume_f + L"，请关闭使用该卷的程序后重试", true},
      // Under the locks.
      {"protected locations unknown",
       [](P& p, T&, O&, C&) {
         // The first query of the Windows directory serves the snapshot and passes; the second is
         // made under the locks. If the protected locations cannot be determined again, Open
         // refuses instead of relying on the earlier answer.
         FakeRule rule = FailCall(FakeCall::WindowsDirectory, 8);
         rule.skip = 1;
         p.rules.push_back(rule);
       },
       WithSystemText(L"无法确定 Windows 系统位置", 8), true},
      {"re-plugged while locking",
       [](P& p, T&, O&, C&) {
         // The arrival time changes as the second lock request starts, after the snapshot and the
         // checks on the handle have passed. Only a comparison made after locking can catch it.
         p.rules.push_back(OnCall(FakeCall::StartControl, [&p] { p.Disk(kStickNumber)->arrival_time += 1; }, 1,
                                  win32::kFsctlLockVolume));
       },
       L"锁卷期间设备身份已经变化，拒绝写入", true},
      {"identity unresolvable under the locks",
       [](P& p, T&, O&, C&) {
         // The first enumeration of the interfaces passes and the second fails. An identity that
         // cannot be resolved again is treated like one that has changed, with the same text.
         FakeRule rule = FailCall(FakeCall::OpenInterfaces, 5);
         rule.skip = 1;
         p.rules.push_back(rule);
       },
       L"锁卷期间设备身份已经变化，拒绝写入", true},
      {"a volume appeared under the locks",
       [add_stick_volume](P& p, T&, O&, C&) {
         // The helper is captured by value since OpenCases has returned by the time the rule
         // fires. The platform is captured by reference because the change must reach the very
         // object Open is using.
         p.rules.push_back(OnCall(FakeCall::StartControl, [&p, add_stick_volume] { add_stick_volume(p); }, 1,
                                  win32::kFsctlLockVolume));
       },
       under_locks, true},
      {"a volume vanished under the locks",
       [](P& p, T&, O&, C&) {
         // Moving the extent of E to disk 0 takes it off the stick while its entry stays in the
         // volume list. The re-check must therefore read the extents again and not just compare
         // names.
         p.rules.push_back(OnCall(FakeCall::StartControl,
                                  [&p] { p.volumes[kStickVolumeE].extents = VolumeExtentsBytes({{0, 0, 65536}}); }, 1,
                                  win32::kFsctlLockVolume));
       },
       under_locks, true},
      {"layout changed under the locks",
       [](P& p, T&, O&, C&) {
         // By the second lock the layout has already been judged once on this handle. A change
         // from here on is reported as a mismatch under the locks, not with the text of the first
         // judgement.
         p.rules.push_back(OnCall(FakeCall::StartControl,
                                  [&p] { p.Disk(kStickNumber)->layout = MbrLayoutBytes({{0x42, false}}); }, 1,
                                  win32::kFsctlLockVolume));
       },
       under_locks, true},
      {"descriptor unreadable under the locks",
       [](P& p, T&, O&, C&) {
         // The first number query on the write handle belongs to the check right after the open
         // and passes. The second belongs to the re-check under the locks, where a failed query
         // counts as a refusal.
         FakeRule rule = OnWriteHandle(FailCall(FakeCall::StartControl, 1167, win32::kIoctlStorageGetDeviceNumber));
         rule.skip = 1;
         p.rules.push_back(rule);
       },
       under_locks, true},
      {"cancelled before the dismount",
       [](P& p, T&, O&, C& c) {
         // The last step of the enumeration under the locks: 4 walks of the
         // volume list by the inspection, 4 by the re-check.
         p.rules.push_back(OnCall(FakeCall::NextVolume, [&c] { c = true; }, 7));
       },
       kCancelled, true},
      // Dismounting.
      {"dismount refused", [](P& p, T&, O&, C&) { p.volumes[kStickVolumeE].dismount_fails = true; },
       L"无法在持锁状态下卸载卷 " + volume_e + L"，未开始数据写入", true, 1},
      {"cancelled during the dismount",
       [](P& p, T&, O&, C& c) {
         // The flag is raised as the second dismount starts. That dismount still completes, hence
         // the count of 2, but Open fails before any data is written.
         p.rules.push_back(OnCall(FakeCall::StartControl, [&c] { c = true; }, 1, win32::kFsctlDismountVolume));
       },
       kCancelled, true, 2},
  };
}

TEST_F(DeviceOpenTest, EveryStepRefusesWithItsTextAndReleasesEverything) {
  for (const OpenCase& c : OpenCases()) {
    // A new platform for each row starts its counters and its list of opens from nothing, so no
    // row sees traces of the one before.
    FakeDevicePlatform platform;
    BuildStandardSystem(platform);
    CapacityTestTarget confirmed = StandardStickTarget();
    CapacityWriteOptions options = options_;
    std::atomic<bool> cancel{false};
    // The copied options still point at the fixture's flag. Without this line a row that sets its
    // local flag would not cancel its own Open.
    options.cancel = &cancel;
    c.setup(platform, confirmed, options, cancel);

    RawDeviceTestAccess device(platform);
    std::wstring error;
    EXPECT_FALSE(device.Open(confirmed, options, &error)) << c.name;
    EXPECT_EQ(error, c.text) << c.name;

    // Nothing written, nothing left open or locked.
    EXPECT_TRUE(platform.writes.empty()) << c.name;
    // The device object is still alive here, so these counts show that the failing Open itself
    // gave everything back, without help from the destructor.
    EXPECT_EQ(platform.OpenHandleCount(), 0u) << c.name;
    EXPECT_EQ(platform.LockedVolumeCount(), 0u) << c.name;
    EXPECT_EQ(platform.LiveObjects(), 0u) << c.name;
    // This bears on the row with the endless lock request: a request must be finished before its
    // object goes away, or the system could still write into freed memory.
    EXPECT_EQ(platform.pending_destroyed, 0) << c.name;
    EXPECT_EQ(platform.foreign_closes, 0) << c.name;
    EXPECT_EQ(platform.unbounded_waits, 0) << c.name;
    EXPECT_EQ(platform.async_on_sync_handle, 0) << c.name;
    // The list of opens keeps entries whose handles are closed by now, so it still tells whether
    // the exclusive open was reached.
    const bool opened_for_writing =
        std::any_of(platform.opens.begin(), platform.opens.end(), OpensForWriting);
    EXPECT_EQ(opened_for_writing, c.opens_for_writing) << c.name;
    const int dismounted = (platform.Dismounted(kStickVolumeE) ? 1 : 0) + (platform.Dismounted(kStickVolumeF) ? 1 : 0);
    EXPECT_EQ(dismounted, c.dismounted) << c.name;
    EXPECT_FALSE(platform.Dismounted(kSystemVolume)) << c.name;
    // Refusals over consent, cancellation or parameters must come before the first system call: no
    // handle opened and no interface enumeration started.
    if (c.untouched) {
      EXPECT_TRUE(platform.opens.empty()) << c.name;
      EXPECT_EQ(platform.CallCount(FakeCall::OpenInterfaces), 0) << c.name;
    }

    // The device stays unopened.
    EXPECT_EQ(device.Size(), 0u) << c.name;
    EXPECT_EQ(device.SectorSize(), 0u) << c.name;
    std::uint8_t sector[512] = {};
    EXPECT_FALSE(device.Write(0, sector, sizeof sector, &error)) << c.name;
    EXPECT_EQ(error, kNotOpened) << c.name;
    EXPECT_FALSE(device.Read(0, sector, sizeof sector, &error)) << c.name;
    EXPECT_FALSE(device.Flush(&error)) << c.name;
    EXPECT_EQ(error, kNotOpened) << c.name;
  }
}

// The lock on the first volume, the disk handle and the request objects must be released by
// unwinding, since Open gets no chance to return false. The counts are taken after the device has
// gone out of scope.
TEST_F(DeviceOpenTest, AnExceptionInTheMiddleReleasesTheLocksTaken) {
  FakeRule rule;
  rule.call = FakeCall::StartControl;
  rule.code = win32::kFsctlLockVolume;
  rule.skip = 1;  // the first volume is locked, the second lock throws
  rule.throw_bad_alloc = true;
  platform_.rules.push_back(rule);
  {
    RawDeviceTestAccess device(platform_);
    // Passing no error string is allowed. The exception leaves Open unchanged instead of being
    // turned into a false result.
    EXPECT_THROW(device.Open(confirmed_, options_, nullptr), std::bad_alloc);
    EXPECT_EQ(device.Size(), 0u);
  }
  EXPECT_EQ(platform_.OpenHandleCount(), 0u);
  EXPECT_EQ(platform_.LockedVolumeCount(), 0u);
  EXPECT_EQ(platform_.LiveObjects(), 0u);
}

TEST_F(DeviceOpenTest, OpeningAgainReleasesTheFirstOpenFirst) {
  RawDeviceTestAccess device(platform_);
  ASSERT_TRUE(device.Open(confirmed_, options_, nullptr));
  EXPECT_EQ(platform_.LockedVolumeCount(), 2u);
  // Withdrawing consent makes the second Open fail at its very first check. The handles and locks
  // of the first are gone all the same, so they must be released before the arguments are
  // examined.
  options_.confirmed_overwrite = false;
  std::wstring error;
  EXPECT_FALSE(device.Open(confirmed_, options_, &error));
  EXPECT_EQ(platform_.OpenHandleCount(), 0u);
  EXPECT_EQ(platform_.LockedVolumeCount(), 0u);
  EXPECT_EQ(device.Size(), 0u);
}

TEST_F(DeviceOpenTest, NeverOpenedDeviceRefusesEveryRequest) {
  RawDeviceTestAccess device(platform_);
  std::uint8_t sector[512] = {};
  std::wstring error;
  EXPECT_EQ(device.Size(), 0u);
  EXPECT_EQ(device.SectorSize(), 0u);
  EXPECT_FALSE(device.Read(0, sector, sizeof sector, &error));
  EXPECT_EQ(error, kNotOpened);
  EXPECT_FALSE(device.Write(0, sector, sizeof sector, &error));
  EXPECT_EQ(error, kNotOpened);
  EXPECT_FALSE(device.Flush(&error));
  EXPECT_EQ(error, kNotOpened);
  // The refusals are decided inside the device object, without opening anything on the system.
  EXPECT_TRUE(platform_.opens.empty());
}

// Starts each test with an opened device, so the rules a test sets act on sector requests and not
// on the steps of Open.
class DeviceRequestTest : public DeviceOpenTest {
 protected:
  void SetUp() override {
    DeviceOpenTest::SetUp();
    device_ = std::make_unique<RawDeviceTestAccess>(platform_);
    std::wstring error;
    // A fatal failure in SetUp makes gtest skip the test body, so the tests below can use device_
    // without checking it.
    ASSERT_TRUE(device_->Open(confirmed_, options_, &error)) << WideToUtf8(error);
    platform_.rules.clear();
  }
  void TearDown() override {
    // The device has to go first, as the counts after it are about what remains once it has
    // closed.
    device_.reset();
    EXPECT_EQ(platform_.OpenHandleCount(), 0u);
    EXPECT_EQ(platform_.LiveObjects(), 0u);
    EXPECT_EQ(platform_.pending_destroyed, 0) << "a bounce buffer was freed under a running request";
  }

  std::unique_ptr<RawDeviceTestAccess> device_;
};

TEST_F(DeviceRequestTest, RangesMustBeWholeSectorsInsideTheDevice) {
  const std::wstring range = L"设备 I/O 范围或扇区对齐无效";
  std::vector<std::uint8_t> buffer(2048, 0x5A);
  std::wstring error;
  // A valid write at the last sector comes first as a contrast to the refusals. It is also the
  // single entry that platform_.writes holds at the end.
  EXPECT_TRUE(device_->Write(1048576 - 512, buffer.data(), 512, &error)) << WideToUtf8(error);
  struct Case {
    std::uint64_t offset;
    std::uint64_t length;
    bool null_buffer;
  };
  // In order: a start at the end, 1048064 + 1024 running 512 bytes past it, an offset and a length
  // that are not multiples of 512, a null buffer with data to move, and an empty range that starts
  // beyond the end. The last shows that a length of 0 does not excuse a bad offset.
  for (const Case& c : std::vector<Case>{{1048576, 512, false},
                                         {1048576 - 512, 1024, false},
                                         {100, 512, false},
                                         {0, 100, false},
                                         {0, 512, true},
                                         {1048576 + 512, 0, false}}) {
    error.clear();
    EXPECT_FALSE(device_->Write(c.offset, c.null_buffer ? nullptr : buffer.data(), c.length, &error));
    EXPECT_EQ(error, range) << c.offset << "+" << c.length;
    EXPECT_FALSE(device_->Read(c.offset, c.null_buffer ? nullptr : buffer.data(), c.length, &error));
    EXPECT_EQ(error, range) << c.offset << "+" << c.length;
  }
  const int requests = platform_.CallCount(FakeCall::NewRequest);
  // With nothing to transfer a null buffer is accepted, provided the offset is aligned and inside
  // the device.
  EXPECT_TRUE(device_->Write(4096, nullptr, 0, &error));
  EXPECT_EQ(platform_.CallCount(FakeCall::NewRequest), requests) << "a length of 0 makes no request";
  EXPECT_EQ(platform_.writes.size(), 1u);
}

TEST_F(DeviceRequestTest, CallerBuffersNeedNoAlignment) {
  // The device takes only sector-aligned memory; the bounce buffer provides it.
  std::vector<std::uint8_t> storage(4096 + 1);
  // Allocated memory starts at an even address, so adding 1 here and 3 for the read-back gives odd
  // addresses that can never lie on a sector boundary.
  std::uint8_t* odd = storage.data() + 1;
  for (std::size_t i = 0; i < 4096; ++i) odd[i] = static_cast<std::uint8_t>(i ^ 0x3C);
  std::wstring error;
  ASSERT_TRUE(device_->Write(8192, odd, 4096, &error)) << WideToUtf8(error);
  std::vector<std::uint8_t> back(4096 + 3);
  ASSERT_TRUE(device_->Read(8192, back.data() + 3, 4096, &error)) << WideToUtf8(error);
  EXPECT_TRUE(std::equal(odd, odd + 4096, back.data() + 3));
}

TEST_F(DeviceRequestTest, ShortTransferAndSystemFailures) {
  std::vector<std::uint8_t> buffer(4096);
  std::wstring error;
  // The system reports success but moves 4096 - 512 = 3584 bytes, so the device has to compare the
  // count with the length it asked for.
  platform_.Disk(kStickNumber)->transfer_shortfall = 512;
  EXPECT_FALSE(device_->Read(0, buffer.data(), 4096, &error));
  EXPECT_EQ(error, L"设备发生短读或短写");
  platform_.Disk(kStickNumber)->transfer_shortfall = 0;

  // Assigning the list drops the rule of the step before, so each failure below has a single
  // cause. This one hits before the write is even started.
  platform_.rules = {FailCall(FakeCall::NewRequest, 8)};
  EXPECT_FALSE(device_->Write(0, buffer.data(), 4096, &error));
  EXPECT_EQ(error, WithSystemText(L"创建设备 I/O 事件失败", 8));

  platform_.rules = {FailCall(FakeCall::StartWrite, 1117)};
  EXPECT_FALSE(device_->Write(0, buffer.data(), 4096, &error));
  EXPECT_EQ(error, WithSystemText(L"设备 I/O 失败", 1117));

  platform_.rules = {FailCall(FakeCall::Flush, 1117)};
  EXPECT_FALSE(device_->Flush(&error));
  EXPECT_EQ(error, WithSystemText(L"刷新设备缓存失败", 1117));
  EXPECT_TRUE(platform_.writes.empty());
}

TEST_F(DeviceRequestTest, CancelDuringALongWriteEndsWithinASlice) {
  // The write never completes by itself. The second rule lets three waits pass and raises the flag
  // in the fourth, which is where the 400 ms further down come from.
  platform_.rules = {PendCall(FakeCall::StartWrite, FakeAsync::PendingForever),
                     OnCall(FakeCall::Wait, [this] { cancel_ = true; }, 3)};
  std::vector<std::uint8_t> buffer(65536);
  const std::uint64_t start = platform_.clock_ms;
  std::wstring error;
  EXPECT_FALSE(device_->Write(0, buffer.data(), buffer.size(), &error));
  // The running request is cancelled and reported with code 995, the Windows code for an aborted
  // operation. The plain cancel text is kept for requests that were never started.
  EXPECT_EQ(error, WithSystemText(L"设备 I/O 已取消或等待失败", 995));
  EXPECT_EQ(platform_.clock_ms - start, 400u) << "four slices of 100 ms, the fourth sees the flag";
  EXPECT_EQ(platform_.cancels, 1);

  // With the flag set, nothing more reaches the device.
  EXPECT_FALSE(device_->Read(0, buffer.data(), 512, &error));
  EXPECT_EQ(error, kCancelled);
  EXPECT_FALSE(device_->Flush(&error));
  EXPECT_EQ(error, kCancelled);
}

TEST_F(DeviceRequestTest, RequestThatNeverEndsTimesOut) {
  platform_.rules = {PendCall(FakeCall::StartRead, FakeAsync::PendingForever)};
  // The fill value stands out from the zeros of a fresh buffer. It survives because data reaches
  // the caller from the bounce buffer only after a successful read.
  std::vector<std::uint8_t> buffer(512, 0xEE);
  std::wstring error;
  EXPECT_FALSE(device_->Read(0, buffer.data(), 512, &error));
  EXPECT_EQ(error, WithSystemText(L"设备 I/O 超时，已等待操作收尾", 258));
  EXPECT_EQ(buffer, std::vector<std::uint8_t>(512, 0xEE)) << "a failed read leaves the caller's buffer alone";
}

}  // namespace
}  // namespace qorvex

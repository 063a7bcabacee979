// The read-only identity snapshot and eligibility decision on a scripted
// system: a SATA system disk and a USB stick with two volumes.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/text.h"
#include "engine/device/device_io.h"
#include "engine/device/disk_identity.h"
#include "engine/device/identity_snapshot.h"
#include "engine/device/protected_volumes.h"
#include "engine/sorvader.h"
#include "tests/support/bytes_writer.h"
#include "tests/support/fake_device_platform.h"
#include "tests/support/ioctl_buffers.h"

namespace qorvex {
namespace {

using namespace qorvex::testing;

// Builds an expected refusal the way the engine reports a system failure: the fixed text, a colon
// and blank, then whatever FormatWin32Error gives for the code. The cases therefore name just the
// number and need not spell out the system's message. Refusals that carry no system code are
// written as plain literals instead.
std::wstring WithSystemText(const std::wstring& text, std::uint32_t code) {
  return text + L": " + FormatWin32Error(code);
}

// Nothing of an inspection may write, lock or stay open.
void ExpectLeftAlone(const FakeDevicePlatform& platform, const std::string& name) {
  // Handles and live objects are counted after the call has returned, so an early return that
  // forgets one shows up here, on refusals as well as on success.
  EXPECT_EQ(platform.OpenHandleCount(), 0u) << name;
  EXPECT_EQ(platform.LiveObjects(), 0u) << name;
  EXPECT_EQ(platform.foreign_closes, 0) << name;
  EXPECT_EQ(platform.LockedVolumeCount(), 0u) << name;
  EXPECT_TRUE(platform.writes.empty()) << name;
  // The list keeps opens whose handles are closed by now, so this looks at the whole history of
  // the call and not at what is left of it.
  for (const FakeOpenHandle& open : platform.opens) {
    // Masked rather than compared, because opens with different rights are all acceptable as long
    // as the write bit is absent.
    EXPECT_EQ(open.access & win32::kGenericWrite, 0u) << name << ": " << WideToUtf8(open.path);
    // Compared for equality: an open without the overlapped flag fails, and so does one that adds
    // a further flag.
    EXPECT_EQ(open.flags, win32::kFlagOverlapped) << name << ": requests with a time limit need overlapped handles";
  }
  EXPECT_EQ(platform.async_on_sync_handle, 0) << name;
  EXPECT_EQ(platform.unbounded_waits, 0) << name;
  // A dismount would show here. The loop also covers volumes that a case adds itself, so a newly
  // made FakeVolume has to count as mounted.
  for (const FakeVolume& volume : platform.volumes) EXPECT_TRUE(volume.mounted) << name;
}

// Narrows a rule to calls on one path. The rule is taken by value and its condition replaced, so a
// condition set before is lost. The path is captured by copy because the rule is stored in the
// platform and consulted long after the argument is gone.
FakeRule OnPath(FakeRule rule, const std::wstring& path) {
  rule.when = [path](const FakeCallInfo& info) { return FakeSameText(info.path, path); };
  return rule;
}

// The reference run for the refusal table: the unchanged standard system must yield a fully filled
// target. If this one fails, the failures of the table say little.
TEST(DeviceInspect, SnapshotOfAnEligibleStick) {
  FakeDevicePlatform platform;
  BuildStandardSystem(platform);
  CapacityTestTarget target;
  // A marker instead of an empty string, so that a success which clears or writes the error text
  // is noticed.
  std::wstring error = L"untouched";
  ASSERT_TRUE(InspectDisk(platform, kStickNumber, &target, &error)) << WideToUtf8(error);
  EXPECT_EQ(error, L"untouched");

  const CapacityTestTarget expected = StandardStickTarget();
  EXPECT_EQ(target.disk_number, expected.disk_number);
  EXPECT_EQ(target.device_path, expected.device_path);
  EXPECT_EQ(target.device_instance_id, expected.device_instance_id);
  // From here some values are literals rather than fields of the helper's target, so a change of
  // the standard fixture is noticed as well. The declared size of 1048576 bytes is 2048 sectors of
  // 512.
  EXPECT_EQ(target.model, L"Qorvex Stick");
  EXPECT_EQ(target.serial, L"0001");
  EXPECT_EQ(target.declared_bytes, 1048576u);
  EXPECT_EQ(target.logical_sector_size, 512u);
  EXPECT_EQ(target.physical_sector_size, 512u);
  EXPECT_EQ(target.volume_paths, expected.volume_paths);
  EXPECT_EQ(target.arrival_time, expected.arrival_time);
  ExpectLeftAlone(platform, "snapshot");

  // The disk itself was opened once, for reading, through its interface path.
  int disk_opens = 0;
  for (const FakeOpenHandle& open : platform.opens) {
    // The identity probe opens the same path too, but with other rights, so comparing the access
    // for exact equality leaves just the handle that the sizes and descriptors are read through.
    // With the probe counted, the result would be 2 and not 1.
    if (open.is_disk && open.access == win32::kGenericRead) {
      ++disk_opens;
      EXPECT_EQ(open.path, expected.device_path);
      // Sharing both ways matters on a disk in use: without write sharing, the open would fail
      // while someone else holds a handle with write access.
      EXPECT_EQ(open.share, win32::kFileShareRead | win32::kFileShareWrite);
    }
  }
  EXPECT_EQ(disk_opens, 1);
  EXPECT_EQ(platform.async_on_sync_handle, 0);
  EXPECT_EQ(platform.unbounded_waits, 0);
}

// A null target is a caller's mistake and is reported as text, not by a crash. There is nowhere to
// put a result, so the check has to come before the device work starts.
TEST(DeviceInspect, NullTargetAndTheSystemEntry) {
  FakeDevicePlatform platform;
  std::wstring error;
  EXPECT_FALSE(InspectDisk(platform, 3, nullptr, &error));
  EXPECT_EQ(error, L"InspectDisk: target 为空");
  // Shows the order: the refusal comes before the first step of the search, the opening of the
  // interface set.
  EXPECT_EQ(platform.CallCount(FakeCall::OpenInterfaces), 0);

  // The public entry takes no platform, so a fake cannot be passed to it. With a null target it
  // must answer with the same text as the inner function.
  EXPECT_FALSE(Sorvader::InspectDisk(3, nullptr, &error));
  EXPECT_EQ(error, L"InspectDisk: target 为空");
}

// One deviation from the standard system and the exact text it must lead to. The full text is
// compared, so a case that trips over a different check than the one it is named for fails, even
// though the disk is refused.
struct InspectCase {
  const char* name;
  // Runs on a freshly built standard system, just before the inspection.
  std::function<void(FakeDevicePlatform&)> setup;
  std::wstring refusal;  // empty: the stick is eligible
};

// The table follows the stages of the inspection. Cases with an empty refusal mark the limits of
// the checks: a system disk interface that cannot be opened is passed over, whereas a volume that
// cannot be examined refuses the stick even if it is unrelated. The setups run after this function
// has returned, so they capture the locals by copy; a captured reference to one of them would
// dangle.
std::vector<InspectCase> InspectCases() {
  const std::wstring stick_path = StandardStickTarget().device_path;
  const std::wstring volume_f = StandardStickTarget().volume_paths[0];
  const std::wstring volume_e = StandardStickTarget().volume_paths[1];
  // A throwaway system, built just to learn the name of the system volume, which one of the
  // expected texts contains.
  FakeDevicePlatform standard;
  BuildStandardSystem(standard);
  const std::wstring system_volume = standard.volumes[kSystemVolume].name;
  // Looks the stick up in the platform it is handed, because the platform a case works on does not
  // exist yet while the table is built.
  auto stick = [](FakeDevicePlatform& p) -> FakeDisk& { return *p.Disk(kStickNumber); };
  // Gives the stick's second volume the root D:\, so that a path on D: leads to the target disk.
  // The cases with protected files on the stick need this first; without the mount point their
  // paths would not lead to the stick.
  auto mount_stick_as_d = [volume_e](FakeDevicePlatform& p) {
    p.mount_points.push_back({L"D:\\", volume_e, win32::kDriveRemovable});
  };
  return {
      // Resolving the identity.
      {"no such disk", [](FakeDevicePlatform& p) { p.Disk(kStickNumber)->present = false; },
       L"找不到可确认身份的目标磁盘接口"},
      {"interface set refused",
       [](FakeDevicePlatform& p) { p.rules.push_back(FailCall(FakeCall::OpenInterfaces, 5)); },
       WithSystemText(L"枚举磁盘设备接口失败", 5)},
      {"interface walk broken",
       [](FakeDevicePlatform& p) { p.rules.push_back(FailCall(FakeCall::EnumerateInterface, 13)); },
       WithSystemText(L"枚举磁盘设备接口失败", 13)},
      {"detail too short", [](FakeDevicePlatform& p) { p.disks[0].detail_size = 7; }, L"磁盘接口描述长度无效"},
      {"detail too long", [](FakeDevicePlatform& p) { p.disks[0].detail_size = 1048577; }, L"磁盘接口描述长度无效"},
      {"detail unreadable", [](FakeDevicePlatform& p) { p.rules.push_back(FailCall(FakeCall::ReadDetail, 1)); },
       WithSystemText(L"读取磁盘接口描述失败", 1)},
      {"system interface cannot be opened",
       [](FakeDevicePlatform& p) { p.rules.push_back(OnPath(FailCall(FakeCall::Open, 5), p.disks[0].interface_path)); },
       L""},
      {"interface of another number", [=](FakeDevicePlatform& p) { stick(p).answered_number = 4; },
       L"找不到可确认身份的目标磁盘接口"},
      {"interface that is not a disk", [=](FakeDevicePlatform& p) { stick(p).device_type = 2; },
       L"找不到可确认身份的目标磁盘接口"},
      {"instance id too short", [=](FakeDevicePlatform& p) { stick(p).instance_id_length = 1; },
       L"目标磁盘设备实例标识无效"},
      {"instance id too long", [=](FakeDevicePlatform& p) { stick(p).instance_id_length = 32769; },
       L"目标磁盘设备实例标识无效"},
      {"instance id unreadable",
       [](FakeDevicePlatform& p) { p.rules.push_back(FailCall(FakeCall::ReadInstanceId, 13)); },
       WithSystemText(L"读取目标磁盘设备实例标识失败", 13)},
      {"arrival date missing", [](FakeDevicePlatform& p) { p.rules.push_back(FailCall(FakeCall::ReadArrival, 1168)); },
       L"无法确认设备本次接入代次，拒绝写入验证"},
      {"arrival date of another type", [=](FakeDevicePlatform& p) { stick(p).arrival_type = 13; },
       L"无法确认设备本次接入代次，拒绝写入验证"},
      {"arrival date of 4 bytes", [=](FakeDevicePlatform& p) { stick(p).arrival_size = 4; },
       L"无法确认设备本次接入代次，拒绝写入验证"},
      {"arrival date 0", [=](FakeDevicePlatform& p) { stick(p).arrival_time = 0; }, L"设备接入代次无效，拒绝写入验证"},
      // The read-only handle and its descriptor.
      {"disk cannot be opened for reading",
       [=](FakeDevicePlatform& p) {
         // Error 32 on the stick's path alone; opens of the system disk and of the volumes go on
         // as usual.
         FakeRule rule = OnPath(FailCall(FakeCall::Open, 32), stick_path);
         // Without the skip the probe itself would fail, and the case would not reach the open it
         // is about.
         rule.skip = 1;  // the identity probe's open passes
         p.rules.push_back(rule);
       },
       WithSystemText(L"无法只读打开目标 USB 磁盘", 32)},
      {"number changes after the probe",
       [=](FakeDevicePlatform& p) {
         // The answer changes to 5 while a device number request on the stick is running. The
         // expected text is not the one for a disk that was never found, so this proves a second
         // comparison after the probe, on the handle that is then used. The action holds a
         // reference to the platform, which is valid because the rule lives inside that same
         // platform.
         p.rules.push_back(OnPath(OnCall(FakeCall::StartControl, [&p] { p.Disk(kStickNumber)->answered_number = 5; }, 1,
                                         win32::kIoctlStorageGetDeviceNumber),
                                  stick_path));
       },
       L"目标磁盘号或设备类型已经变化"},
      {"length 0", [=](FakeDevicePlatform& p) { stick(p).length = 0; }, L"无法可靠获取目标磁盘声明容量"},
      {"descriptor head too small", [=](FakeDevicePlatform& p) { PutLe32(stick(p).descriptor, 4, 39); },
       L"无法可靠获取磁盘设备描述"},
      {"descriptor unreadable",
       [](FakeDevicePlatform& p) {
         // Limited to property queries, so the number and length requests before it are answered
         // normally.
         FakeRule rule = FailCall(FakeCall::StartControl, 1, win32::kIoctlStorageQueryProperty);
         // Lets the first query pass and fails the next. The descriptor is fetched in two steps,
         // its head and then the whole, and each step has a text of its own; the case above covers
         // the head.
         rule.skip = 1;
         p.rules.push_back(rule);
       },
       L"读取磁盘设备描述失败"},
      {"SATA disk", [=](FakeDevicePlatform& p) { stick(p).descriptor = StorageDescriptorBytes("Q", "S", "1", 11); },
       L"写入验证仅允许 USB 磁盘"},
      {"NVMe disk", [=](FakeDevicePlatform& p) { stick(p).descriptor = StorageDescriptorBytes("Q", "S", "1", 17); },
       L"写入验证仅允许 USB 磁盘"},
      {"no alignment answer", [=](FakeDevicePlatform& p) { stick(p).alignment.clear(); },
       L"无法确认设备扇区大小或对齐要求，拒绝写入验证"},
      {"misaligned sectors", [=](FakeDevicePlatform& p) { stick(p).alignment = AccessAlignmentBytes(512, 4096, 512); },
       L"无法确认设备扇区大小或对齐要求，拒绝写入验证"},
      {"512 on 4096", [=](FakeDevicePlatform& p) { stick(p).alignment = AccessAlignmentBytes(512, 4096); }, L""},
      // The partition layout.
      {"active partition", [=](FakeDevicePlatform& p) { stick(p).layout = MbrLayoutBytes({{0x0C, true}}); },
       L"磁盘含活动启动分区或动态磁盘分区，拒绝整盘写入验证"},
      {"EFI partition", [=](FakeDevicePlatform& p) { stick(p).layout = GptLayoutBytes({kEfiSystemType}); },
       L"磁盘含 EFI 启动分区或不支持的存储拓扑，拒绝整盘写入验证"},
      {"basic GPT", [=](FakeDevicePlatform& p) { stick(p).layout = GptLayoutBytes({kBasicDataType}); }, L""},
      {"no partition table", [=](FakeDevicePlatform& p) { stick(p).layout = RawLayoutBytes(); }, L""},
      {"layout unreadable",
       [](FakeDevicePlatform& p) {
         // This text is shared with the unreadable extents further down; the request code in the
         // rule and the system code in the text, 1117 here and 1 there, tell the two apart.
         p.rules.push_back(FailCall(FakeCall::StartControl, 1117, win32::kIoctlDiskGetDriveLayoutEx));
       },
       WithSystemText(L"读取设备拓扑失败", 1117)},
      // The protected locations.
      {"Windows directory unknown", [](FakeDevicePlatform& p) { p.rules.push_back(FailCall(FakeCall::WindowsDirectory, 8)); },
       WithSystemText(L"无法确定 Windows 系统位置", 8)},
      {"program file unknown", [](FakeDevicePlatform& p) { p.rules.push_back(FailCall(FakeCall::ModuleFileName, 122)); },
       WithSystemText(L"无法确定当前程序位置", 122)},
      {"page files incomplete", [](FakeDevicePlatform& p) { p.rules.push_back(FailCall(FakeCall::PageFiles, 1)); },
       L"无法完整枚举分页文件，拒绝整盘写入验证"},
      {"page file without a drive", [](FakeDevicePlatform& p) { p.page_files = {L"pagefile.sys"}; },
       L"受保护文件路径不能可靠映射到卷，拒绝写入验证"},
      {"mount point unknown", [](FakeDevicePlatform& p) { p.rules.push_back(FailCall(FakeCall::VolumePathName, 3)); },
       WithSystemText(L"无法确定受保护文件所在卷", 3)},
      {"volume of the mount point unknown",
       [](FakeDevicePlatform& p) { p.rules.push_back(FailCall(FakeCall::VolumeName, 1)); },
       WithSystemText(L"无法确定受保护文件所在卷的标识", 1)},
      {"Windows on the stick",
       [=](FakeDevicePlatform& p) {
         mount_stick_as_d(p);
         // The path is still on a letter and not on a device, so the refusal depends on resolving
         // D: to its volume and that volume to its disk.
         p.windows_directory = L"D:\\Windows";
       },
       L"目标磁盘承载 Windows、分页文件或当前程序，拒绝写入验证"},
      {"program on the stick",
       [=](FakeDevicePlatform& p) {
         mount_stick_as_d(p);
         // A lower-case letter and forward slashes: the spelling of a path must not hide that it
         // lies on the stick.
         p.module_file = L"d:/Tools/sorvader.exe";
       },
       L"目标磁盘承载 Windows、分页文件或当前程序，拒绝写入验证"},
      {"page file on the stick",
       [=](FakeDevicePlatform& p) {
         mount_stick_as_d(p);
         p.page_files.push_back(L"\\??\\D:\\pagefile.sys");
       },
       L"目标磁盘承载 Windows、分页文件或当前程序，拒绝写入验证"},
      {"program on a network share",
       [](FakeDevicePlatform& p) { p.module_file = L"\\\\server\\share\\tools\\sorvader.exe"; }, L""},
      // The volume map.
      {"volumes cannot be listed", [](FakeDevicePlatform& p) { p.rules.push_back(FailCall(FakeCall::FirstVolume, 5)); },
       WithSystemText(L"无法枚举全部卷，拒绝写入验证", 5)},
      {"a volume cannot be examined", [](FakeDevicePlatform& p) { p.volumes[kStickVolumeF].openable = false; },
       WithSystemText(L"无法检查卷 " + volume_f + L" 的磁盘映射", 5)},
      {"an unrelated volume cannot be examined", [](FakeDevicePlatform& p) { p.volumes[kSystemVolume].openable = false; },
       WithSystemText(L"无法检查卷 " + system_volume + L" 的磁盘映射", 5)},
      {"extents unreadable",
       [](FakeDevicePlatform& p) {
         // Fails the extent request itself, after the volume could be opened; the cases above fail
         // at the open.
         p.rules.push_back(FailCall(FakeCall::StartControl, 1, win32::kIoctlVolumeGetVolumeDiskExtents));
       },
       WithSystemText(L"读取设备拓扑失败", 1)},
      {"extents cut short", [](FakeDevicePlatform& p) { p.volumes[kStickVolumeE].extents.resize(4); },
       L"卷磁盘映射不完整"},
      {"no extent", [](FakeDevicePlatform& p) { p.volumes[kStickVolumeE].extents = VolumeExtentsBytes({}); },
       L"卷磁盘映射无效"},
      {"volume spanning onto another disk",
       [](FakeDevicePlatform& p) {
         // The stick comes second here, behind disk 0. A check that looks at the first extent
         // alone would take this for a volume of another disk and let the stick pass.
         p.volumes[kStickVolumeE].extents = VolumeExtentsBytes({{0, 0, 65536}, {kStickNumber, 65536, 65536}});
       },
       L"目标磁盘参与多区段卷，拒绝写入验证"},
      {"spanned volume on other disks only",
       [](FakeDevicePlatform& p) {
         // Several extents are no reason to refuse by themselves: this volume lies on disks 0 and
         // 1, the target is not among them, and the stick stays eligible.
         FakeVolume spanned;
         spanned.name = L"\\\\?\\Volume{99000000-0000-0000-0000-000000000099}\\";
         spanned.drive_type = win32::kDriveFixed;
         spanned.extents = VolumeExtentsBytes({{0, 0, 65536}, {1, 0, 65536}});
         p.volumes.push_back(spanned);
       },
       L""},
      {"remote volume is skipped",
       [](FakeDevicePlatform& p) {
         FakeVolume remote;
         remote.name = L"\\\\?\\Volume{77000000-0000-0000-0000-000000000077}\\";
         remote.drive_type = win32::kDriveRemote;
         // A fixed volume that cannot be opened ends the inspection. This one must not, so the
         // drive type has to be looked at before the open is tried.
         remote.openable = false;
         p.volumes.push_back(remote);
       },
       L""},
      {"volume walk broken", [](FakeDevicePlatform& p) { p.rules.push_back(FailCall(FakeCall::NextVolume, 21)); },
       WithSystemText(L"卷枚举未完成，拒绝写入验证", 21)},
  };
}

// Runs the whole table. The checks inside the loop do not abort it, so one broken case does not
// hide the ones after it; the case name in each message tells them apart.
TEST(DeviceInspect, EveryCheckRefusesWithItsTextAndLeavesTheSystemAlone) {
  for (const InspectCase& c : InspectCases()) {
    // A new system per case, since rules, changed disks and recorded opens would otherwise carry
    // over into the next one.
    FakeDevicePlatform platform;
    BuildStandardSystem(platform);
    c.setup(platform);
    // Filled with plausible values beforehand: a caller who ignores the return value must not find
    // an old, valid-looking target after a refusal.
    CapacityTestTarget target = StandardStickTarget();  // must be emptied
    std::wstring error = L"untouched";
    const bool eligible = InspectDisk(platform, kStickNumber, &target, &error);
    EXPECT_EQ(eligible, c.refusal.empty()) << c.name << ": " << WideToUtf8(error);
    if (c.refusal.empty()) {
      EXPECT_EQ(error, L"untouched") << c.name;
      EXPECT_EQ(target.device_path, StandardStickTarget().device_path) << c.name;
    } else {
      EXPECT_EQ(error, c.refusal) << c.name;
      EXPECT_TRUE(SameTarget(target, CapacityTestTarget{})) << c.name << ": the target is empty after a failure";
      EXPECT_TRUE(target.volume_paths.empty()) << c.name;
    }
    // Holds for eligible and refused disks alike, so each early exit has to clean up as thoroughly
    // as the normal end.
    ExpectLeftAlone(platform, c.name);
  }
}

// The inspection must give up on a hung device after a known time, and must not release memory
// that the unfinished request may still write to.
TEST(DeviceInspect, ADiskThatStopsAnsweringEndsTheSnapshotInBoundedTime) {
  // Each request of the snapshot can be the one that a failing stick never
  // ends, not even after its cancel.
  struct Case {
    const char* name;
    std::uint32_t code;
    int skip;  // requests of that code let through first
  };
  // The skip picks one request among several with the same code. Device number requests come in
  // the order system disk's probe, stick's probe, check on the reading handle, so skips of 1 and 2
  // hit the second and the third.
  const Case cases[] = {
      {"identity probe", win32::kIoctlStorageGetDeviceNumber, 1},  // the system disk's probe passes
      {"device number", win32::kIoctlStorageGetDeviceNumber, 2},
      {"length", win32::kIoctlDiskGetLengthInfo, 0},
      {"descriptor", win32::kIoctlStorageQueryProperty, 1},
      {"layout", win32::kIoctlDiskGetDriveLayoutEx, 0},
      {"volume extents", win32::kIoctlVolumeGetVolumeDiskExtents, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDevicePlatform platform;
    BuildStandardSystem(platform);
    // Cancelling does not end this request either, so the wait after the cancel runs to its full
    // length as well.
    FakeRule stuck = PendCall(FakeCall::StartControl, FakeAsync::PendingThroughCancel, 1, c.code);
    stuck.skip = c.skip;
    platform.rules.push_back(stuck);
    // The fake's own clock: the waits pass without real time, and the duration can be compared
    // exactly.
    const std::uint64_t start = platform.clock_ms;
    CapacityTestTarget target;
    std::wstring error;
    EXPECT_FALSE(InspectDisk(platform, kStickNumber, &target, &error));
    EXPECT_EQ(error, DeviceNotRespondingText());
    // One request limit plus one drain period, and nothing more. A retry, or another request sent
    // to the hung disk with a wait of its own, would make the sum larger.
    EXPECT_EQ(platform.clock_ms - start, kDefaultRequestTimeoutMs + kCancelDrainMs);
    EXPECT_EQ(platform.StuckRequests(), 1u);
    // The buffer and the overlapped block belong to the system until the request completes.
    // Leaving them allocated is intended here; freeing them would let a late completion write into
    // memory that is used for something else.
    EXPECT_EQ(platform.pending_destroyed, 0) << "the stuck request was freed";
    // Lets the request complete at last. Handles are counted after this and not before, because
    // until then the unfinished request is still outstanding.
    EXPECT_EQ(platform.FinishStuckRequests(), 1u);
    EXPECT_EQ(platform.OpenHandleCount(), 0u);
    EXPECT_EQ(platform.unbounded_waits, 0);
  }
}

// Success with an empty name means that a file lies on no local volume. That differs from a path
// without a drive, which is an error, and callers have to keep the two apart.
TEST(DeviceInspect, ProtectedFilesOnARemoteShareMapToNoVolume) {
  FakeDevicePlatform platform;
  BuildStandardSystem(platform);
  // Holds old text so that the empty result must have been written by the call.
  std::wstring volume = L"stale";
  std::wstring error;
  ASSERT_TRUE(VolumeOfPath(platform, L"\\\\server\\share\\sorvader.exe", &volume, &error));
  EXPECT_EQ(volume, L"");
  // Prefix and lower-case letter in one path; the result is the volume's own name, not the drive
  // root.
  ASSERT_TRUE(VolumeOfPath(platform, L"\\??\\c:\\pagefile.sys", &volume, &error));
  EXPECT_EQ(volume, platform.volumes[kSystemVolume].name);

  // Replaces the standard list, so the number of names expected below is fixed: 1 + 1 + 2 = 4.
  platform.page_files = {L"\\??\\C:\\pagefile.sys", L"\\??\\C:\\swapfile.sys"};
  std::vector<std::wstring> names;
  ASSERT_TRUE(CollectProtectedVolumes(platform, &names, &error));
  // Windows directory, program file, two page files: duplicates stay.
  EXPECT_EQ(names, std::vector<std::wstring>(4, platform.volumes[kSystemVolume].name));
}

// Two interfaces may answer with the same disk number. Path, instance id and arrival time must
// then come from one of them, the first in the walk, and never be mixed.
TEST(DeviceInspect, FirstInterfaceOfTheDiskDecides) {
  FakeDevicePlatform platform;
  BuildStandardSystem(platform);
  // A copy, so the changes below leave the first interface as it was. It keeps the stick's number
  // and arrival time; path and instance id are what tell the two apart.
  FakeDisk twin = *platform.Disk(kStickNumber);
  twin.interface_path += L"-second";
  twin.instance_id = L"USBSTOR\\SECOND";
  // Added at the end, so the walk meets the original first.
  platform.disks.push_back(twin);
  DiskIdentity identity;
  std::wstring error;
  ASSERT_TRUE(ResolveDiskIdentity(platform, kStickNumber, &identity, &error));
  EXPECT_EQ(identity.device_path, StandardStickTarget().device_path);
  EXPECT_EQ(identity.device_instance_id, StandardStickTarget().device_instance_id);
  EXPECT_EQ(identity.arrival_time, StandardStickTarget().arrival_time);
  EXPECT_EQ(platform.OpenHandleCount(), 0u);
  EXPECT_EQ(platform.LiveObjects(), 0u);
}

}  // namespace
}  // namespace qorvex

// The device reader on a scripted platform: the drive's description, aligned
// reads, the read time-out, the run's cancel flag during a pending read, and
// a drive whose driver never ends a request.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/core/text.h"
#include "engine/device/device_io.h"
#include "engine/io/raw_device_reader.h"
#include "tests/support/fake_device_platform.h"
#include "tests/support/ioctl_buffers.h"

namespace qorvex {
namespace {

using namespace qorvex::testing;

constexpr std::uint32_t kDrive = 3;
// Spells out the path for kDrive; the tests compare it with the path the reader builds from the
// number, so the two constants must change together.
const wchar_t kDrivePath[] = L"\\\\.\\PhysicalDrive3";

class RawDeviceReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeDisk drive;
    drive.number = kDrive;
    drive.interface_path = kDrivePath;
    drive.length = 1048576;
    drive.storage.resize(drive.length);
    for (std::size_t i = 0; i < drive.storage.size(); ++i) drive.storage[i] = static_cast<std::uint8_t>(i * 7 + 1);
    drive.descriptor = StorageDescriptorBytes("Qorvex", "Stick", "0001", 7);
    platform_.disks = {drive};
  }
  void TearDown() override {
    EXPECT_EQ(platform_.pending_destroyed, 0) << "a request was freed while it still ran";
    EXPECT_EQ(platform_.unbounded_waits, 0);
    EXPECT_EQ(platform_.async_on_sync_handle, 0);
    // Every wait is a slice, so that a cancel is seen whatever the time-out.
    EXPECT_LE(platform_.longest_wait_ms, 100u);
  }
  FakeDisk& Drive() { return platform_.disks[0]; }

  FakeDevicePlatform platform_;
};

TEST_F(RawDeviceReaderTest, OpensAndDescribesTheDrive) {
  RawDeviceReader reader(platform_);
  std::wstring error;
  ASSERT_TRUE(reader.Open(kDrive, 1500, &error)) << WideToUtf8(error);
  EXPECT_EQ(reader.Size(), 1048576u);
  EXPECT_EQ(reader.SectorSize(), 512u);
  EXPECT_EQ(reader.Path(), kDrivePath);
  const DiskInfo info = GetDiskInfo(reader);
  EXPECT_EQ(info.disk_number, kDrive);
  EXPECT_EQ(info.device_path, kDrivePath);
  EXPECT_EQ(info.vendor, L"Qorvex");
  EXPECT_EQ(info.product, L"Stick");
  EXPECT_EQ(info.serial, L"0001");
  EXPECT_EQ(info.bus_type, 7u);
  EXPECT_TRUE(info.removable);
  EXPECT_EQ(info.size_bytes, 1048576u);
  // Open and the description together use a single handle, opened for reading only but shared for
  // reading and writing.
  ASSERT_EQ(platform_.opens.size(), 1u);
  EXPECT_EQ(platform_.opens[0].access, win32::kGenericRead);
  EXPECT_EQ(platform_.opens[0].share, win32::kFileShareRead | win32::kFileShareWrite);
  EXPECT_EQ(platform_.opens[0].flags, win32::kFlagOverlapped);
}

// Size and sector size come from different queries: the length answer wins for the size, and the
// geometry supplies the sector size and stands in for a missing length.
TEST_F(RawDeviceReaderTest, SizeAndSectorFromTheGeometryWhenTheLengthIsNotAnswered) {
  struct Case {
    const char* name;
    bool length;
    std::vector<std::uint8_t> geometry;
    bool opens;
    std::uint64_t size;
    std::uint32_t sector;
  };
  // In the first row the length answer gives 1048576 although the geometry says 2097152, while
  // 4096 still comes from the geometry. In the third, 256 is refused as a sector size but the size
  // from the same answer is used.
  const Case cases[] = {
      {"length and geometry", true, DriveGeometryBytes(4096, 2097152), true, 1048576, 4096},
      {"geometry only", false, DriveGeometryBytes(512, 2097152), true, 2097152, 512},
      {"a geometry of 256-byte sectors keeps 512", false, DriveGeometryBytes(256, 2097152), true, 2097152, 512},
      {"neither", false, {}, false, 0, 512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drive().no_length = !c.length;
    Drive().geometry = c.geometry;
    RawDeviceReader reader(platform_);
    std::wstring error;
    EXPECT_EQ(reader.Open(kDrive, 1500, &error), c.opens);
    // Checked after a failed open too: the reader then reports size 0 and the default sector size
    // of 512.
    EXPECT_EQ(reader.Size(), c.size);
    EXPECT_EQ(reader.SectorSize(), c.sector);
    if (!c.opens) {
      EXPECT_EQ(error, L"设备报告容量为 0，可能未插入介质或不可读");
    }
  }
}

TEST_F(RawDeviceReaderTest, OpenFailures) {
  platform_.rules = {FailCall(FakeCall::Open, win32::kErrorAccessDenied)};
  RawDeviceReader reader(platform_);
  std::wstring error;
  EXPECT_FALSE(reader.Open(kDrive, 1500, &error));
  // The text ends with a hint about administrator rights, which belongs to the access-denied code,
  // 5.
  EXPECT_EQ(error, L"打开 \\\\.\\PhysicalDrive3 失败: " + FormatWin32Error(5) + L"（读取物理磁盘需要管理员权限）");

  // Replacing the list drops the open failure, so this attempt gets past the open and fails at
  // creating the request.
  platform_.rules = {FailCall(FakeCall::NewRequest, 8)};
  EXPECT_FALSE(reader.Open(kDrive, 1500, &error));
  EXPECT_EQ(error, L"创建读超时事件失败: " + FormatWin32Error(8));
}

TEST_F(RawDeviceReaderTest, ReadsWholeSectorsAndCopiesTheAskedBytes) {
  RawDeviceReader reader(platform_);
  ASSERT_TRUE(reader.Open(kDrive, 1500, nullptr));
  std::uint8_t bytes[10] = {};
  // Bytes 100 to 109 are not sector-aligned, so the reader fetches the whole sector that holds
  // them and copies out ten bytes.
  ASSERT_TRUE(reader.ReadAt(100, bytes, sizeof bytes, nullptr));
  for (std::size_t i = 0; i < sizeof bytes; ++i) EXPECT_EQ(bytes[i], Drive().storage[100 + i]);
  // One request of sector 0 only.
  EXPECT_EQ(platform_.CallCount(FakeCall::StartRead), 1);

  std::wstring error;
  // Offset 1048575 is the last byte of the drive: one byte fits, two would end at 1048577.
  EXPECT_TRUE(reader.ReadAt(1048576 - 1, bytes, 1, &error));
  EXPECT_FALSE(reader.ReadAt(1048576 - 1, bytes, 2, &error));
  EXPECT_EQ(error, L"读取范围超出设备大小");
  // The end would be 2^64 + 5, which wraps to 5 and would look in range; overflow is caught
  // separately and has its own text.
  EXPECT_FALSE(reader.ReadAt(UINT64_MAX - 4, bytes, 10, &error));
  EXPECT_EQ(error, L"读取范围溢出");

  // The drive now delivers 512 of the 1024 bytes asked, and a request that completes short counts
  // as a failure.
  Drive().transfer_shortfall = 512;
  std::vector<std::uint8_t> two(1024);
  EXPECT_FALSE(reader.ReadAt(512, two.data(), two.size(), &error));
  EXPECT_EQ(error, L"读取偏移 512 短读: 512/1024");
}

TEST_F(RawDeviceReaderTest, AReadThatDoesNotCompleteTimesOutAfterItsCancelEnded) {
  RawDeviceReader reader(platform_);
  ASSERT_TRUE(reader.Open(kDrive, 1500, nullptr));
  // The rule must cover one call only, because it is still in the list when the last read of this
  // test succeeds.
  platform_.rules = {PendCall(FakeCall::StartRead, FakeAsync::PendingForever)};
  // Time is the platform's scripted clock, so the waits can be compared exactly.
  const std::uint64_t start = platform_.clock_ms;
  // A marker value: if the reader copied anything on failure, the byte would change.
  std::uint8_t byte = 0x5A;
  std::wstring error;
  EXPECT_FALSE(reader.ReadAt(4096, &byte, 1, &error));
  EXPECT_EQ(error, L"读取偏移 4096 超时（1500 ms）");
  EXPECT_EQ(byte, 0x5A) << "nothing reaches the caller's buffer";
  EXPECT_EQ(platform_.cancels, 1);
  EXPECT_EQ(platform_.clock_ms - start, 1500u) << "the cancelled read ended at once";
  EXPECT_EQ(platform_.LiveObjects(), 0u);

  // The reader goes on reading.
  EXPECT_TRUE(reader.ReadAt(4096, &byte, 1, &error));
  EXPECT_EQ(byte, Drive().storage[4096]);
}

TEST_F(RawDeviceReaderTest, ADriveThatNeverEndsAReadFailsInBoundedTimeAndIsNotAskedAgain) {
  RawDeviceReader reader(platform_);
  ASSERT_TRUE(reader.Open(kDrive, 1500, nullptr));
  // Unlike the time-out test, this request outlives its own cancel, so the reader has to give up
  // on it while the driver may still write.
  platform_.rules = {PendCall(FakeCall::StartRead, FakeAsync::PendingThroughCancel)};
  // Compared as a difference, since the count may already include memory kept by earlier tests.
  const std::size_t kept_before = KeptMemoryCount();
  const std::uint64_t start = platform_.clock_ms;
  std::vector<std::uint8_t> bytes(8192, 0x5A);
  std::wstring error;
  EXPECT_FALSE(reader.ReadAt(4096, bytes.data(), bytes.size(), &error));
  EXPECT_EQ(error, DeviceNotRespondingText());
  // The wait has two parts: the read time-out, then a bounded wait for the cancel to end.
  EXPECT_EQ(platform_.clock_ms - start, 1500u + kCancelDrainMs);
  // The request's memory is kept rather than freed, since the driver can still write to it.
  EXPECT_EQ(KeptMemoryCount(), kept_before + 1);

  // Later reads fail at once with the same text.
  const int reads = platform_.CallCount(FakeCall::StartRead);
  EXPECT_FALSE(reader.ReadAt(0, bytes.data(), 512, &error));
  EXPECT_EQ(error, DeviceNotRespondingText());
  EXPECT_EQ(platform_.CallCount(FakeCall::StartRead), reads);

  // The read ends at last and writes into the reader's own buffer, which is
  // still there; the caller's stays as it was.
  EXPECT_EQ(platform_.FinishStuckRequests(), 1u);
  EXPECT_EQ(bytes[0], 0x5A);
}

TEST_F(RawDeviceReaderTest, CancelWhileAReadIsPendingEndsItWithinASliceAndTheDrain) {
  // The longest time-out the window allows: only the cancel flag ends these reads early.
  struct Case {
    const char* name;
    FakeAsync device;
    std::wstring error;
    std::uint64_t after_cancel_ms;  // the slice that saw the flag set, then the drain
    std::size_t kept;
  };
  const Case cases[] = {
      {"a read that only its cancel ends", FakeAsync::PendingForever, L"读取偏移 4096 已取消", 100, 0},
      {"a read that does not end even then", FakeAsync::PendingThroughCancel, DeviceNotRespondingText(),
       100 + kCancelDrainMs, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawDeviceReader reader(platform_);
    ASSERT_TRUE(reader.Open(kDrive, 600000, nullptr));
    std::atomic<bool> cancel{false};
    reader.cancel = &cancel;
    std::uint64_t cancelled_at = 0;
    platform_.cancels = 0;
    // Two seconds into the read, the user cancels.
    platform_.rules = {PendCall(FakeCall::StartRead, c.device), CancelAtWait(platform_, cancel, 20, &cancelled_at)};
    const std::size_t kept_before = KeptMemoryCount();
    std::vector<std::uint8_t> bytes(1024, 0x5A);
    std::wstring error;
    EXPECT_FALSE(reader.ReadAt(4096, bytes.data(), bytes.size(), &error));
    EXPECT_EQ(error, c.error);
    ASSERT_NE(cancelled_at, 0u);
    EXPECT_EQ(platform_.clock_ms - cancelled_at, c.after_cancel_ms);
    EXPECT_EQ(platform_.cancels, 1);
    EXPECT_EQ(KeptMemoryCount(), kept_before + c.kept);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(1024, 0x5A)) << "nothing reaches the caller's buffer";

    // With the flag still set no further read reaches the device.
    const int reads = platform_.CallCount(FakeCall::StartRead);
    EXPECT_FALSE(reader.ReadAt(0, bytes.data(), 512, &error));
    EXPECT_EQ(platform_.CallCount(FakeCall::StartRead), reads);

    // A read that ends at last writes into the reader's own buffer, which
    // was kept for it; the caller's stays as it was.
    EXPECT_EQ(platform_.FinishStuckRequests(), c.kept);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(1024, 0x5A));

    // The next run's reads reach the device again, unless it did not end a read.
    cancel = false;
    std::uint8_t byte = 0;
    EXPECT_EQ(reader.ReadAt(4096, &byte, 1, &error), c.kept == 0) << WideToUtf8(error);
    if (c.kept == 0) {
      EXPECT_EQ(byte, Drive().storage[4096]);
    } else {
      EXPECT_EQ(error, DeviceNotRespondingText());
    }
  }
}

TEST_F(RawDeviceReaderTest, ADriveThatNeverAnswersAQueryDoesNotOpen) {
  // The rule matches the length query alone. A single control call in total, checked below, shows
  // that this query comes first and that nothing follows it.
  platform_.rules = {PendCall(FakeCall::StartControl, FakeAsync::PendingThroughCancel, 1,
                              win32::kIoctlDiskGetLengthInfo)};
  RawDeviceReader reader(platform_);
  const std::uint64_t start = platform_.clock_ms;
  std::wstring error;
  EXPECT_FALSE(reader.Open(kDrive, 1500, &error));
  EXPECT_EQ(error, DeviceNotRespondingText());
  EXPECT_EQ(platform_.clock_ms - start, 1500u + kCancelDrainMs) << "no query after the one that hung";
  EXPECT_EQ(platform_.CallCount(FakeCall::StartControl), 1);
  // Ends the one hung request before TearDown checks for requests freed while running.
  EXPECT_EQ(platform_.FinishStuckRequests(), 1u);
}

}  // namespace
}  // namespace qorvex

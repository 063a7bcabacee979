// The standard system of the device tests: a SATA system disk and a USB
// stick with two volumes, a CD-ROM and a network share.
#include "tests/support/fake_device_platform.h"
#include "tests/support/ioctl_buffers.h"

namespace qorvex::testing {

namespace {

// Fills a platform with the default machine and supplies the target and write options that go with
// it. The constants here feed both the stick's disk entry and StandardStickTarget, so the identity
// a test expects stays equal to the one the platform reports. Tests can change the public tables
// after BuildStandardSystem, which replaces the disks, volumes and mount points as a whole.
const wchar_t kSystemVolumeName[] = L"\\\\?\\Volume{5a1e0000-0000-0000-0000-00000000c0de}\\";
const wchar_t kStickVolumeEName[] = L"\\\\?\\Volume{b0000000-0000-0000-0000-0000000000e1}\\";
const wchar_t kCdromVolumeName[] = L"\\\\?\\Volume{cd000000-0000-0000-0000-0000000000cd}\\";
const wchar_t kStickVolumeFName[] = L"\\\\?\\Volume{a0000000-0000-0000-0000-0000000000f1}\\";
const wchar_t kStickInterface[] =
    L"\\\\?\\usbstor#disk&ven_qorvex&prod_stick&rev_1.00#0001&0#{53f56307-b6bf-11d0-94f2-00a0c91efb8b}";
const wchar_t kStickInstance[] = L"USBSTOR\\DISK&VEN_QORVEX&PROD_STICK&REV_1.00\\0001&0";
constexpr std::uint64_t kStickArrival = 133600000000000000ull;
constexpr std::uint64_t kStickBytes = 1048576;

}  // namespace

void BuildStandardSystem(FakeDevicePlatform& platform) {
  FakeDisk system;
  system.number = 0;
  system.interface_path =
      L"\\\\?\\scsi#disk&ven_sata&prod_system#4&1a2b3c&0&000000#{53f56307-b6bf-11d0-94f2-00a0c91efb8b}";
  system.instance_id = L"SCSI\\DISK&VEN_SATA&PROD_SYSTEM\\4&1A2B3C&0&000000";
  system.arrival_time = 132000000000000000ull;
  // 64 GiB with no storage behind it: reads give zeros, and writes are recorded but not kept.
  system.length = 68719476736ull;
  system.descriptor = StorageDescriptorBytes("SATA", "System Disk", "S1", 11);
  system.alignment = AccessAlignmentBytes(512, 4096);
  // Must agree with the alignment descriptor above: the descriptor is what callers are told, this
  // field is what transfers check buffer addresses against.
  system.physical_sector = 4096;
  system.layout = GptLayoutBytes({kEfiSystemType, kMsReservedType, kBasicDataType});

  FakeDisk stick;
  stick.number = kStickNumber;
  stick.interface_path = kStickInterface;
  stick.instance_id = kStickInstance;
  stick.arrival_time = kStickArrival;
  stick.length = kStickBytes;
  // A nonzero fill tells untouched bytes apart from the zeros that reads give where nothing is
  // stored.
  stick.storage.assign(kStickBytes, 0xA5);
  stick.descriptor = StorageDescriptorBytes("Qorvex  ", "Stick   ", "0001", 7);
  stick.alignment = AccessAlignmentBytes(512, 512);
  stick.layout = MbrLayoutBytes({{0x0C, false}, {0x07, false}, {0, false}, {0, false}});
  // The position differs from the disk number: the stick is entry 1 but number 3, so look it up by
  // number.
  platform.disks = {system, stick};

  FakeVolume c;
  c.name = kSystemVolumeName;
  c.drive_type = win32::kDriveFixed;
  c.extents = VolumeExtentsBytes({{0, 1048576, 68000000000ull}});
  FakeVolume e;
  e.name = kStickVolumeEName;
  // E runs from 65536 to 524288, exactly where F begins. F ends at 983040, which leaves the last
  // 65536 bytes of the stick outside both volumes.
  e.extents = VolumeExtentsBytes({{kStickNumber, 65536, 458752}});
  FakeVolume cdrom;
  cdrom.name = kCdromVolumeName;
  cdrom.drive_type = win32::kDriveCdrom;
  cdrom.openable = false;  // skipped before it would be opened
  FakeVolume f;
  f.name = kStickVolumeFName;
  f.extents = VolumeExtentsBytes({{kStickNumber, 524288, 458752}});
  // This order must match the volume index constants in the header, which tests use to reach these
  // entries.
  platform.volumes = {c, e, cdrom, f};

  // The stick's volumes have no mount point here, so they are found by volume name only.
  platform.mount_points = {{L"C:\\", kSystemVolumeName, win32::kDriveFixed},
                           {L"\\\\server\\share\\", L"", win32::kDriveRemote}};
}

CapacityTestTarget StandardStickTarget() {
  CapacityTestTarget target;
  target.disk_number = kStickNumber;
  target.device_path = kStickInterface;
  target.device_instance_id = kStickInstance;
  // The descriptor's vendor and product texts are padded with spaces; the expected model has them
  // trimmed and joined by one space.
  target.model = L"Qorvex Stick";
  target.serial = L"0001";
  target.declared_bytes = kStickBytes;
  target.logical_sector_size = 512;
  target.physical_sector_size = 512;
  // Sorted ignoring case: F's GUID name comes before E's.
  target.volume_paths = {kStickVolumeFName, kStickVolumeEName};
  target.arrival_time = kStickArrival;
  return target;
}

CapacityWriteOptions StandardWriteOptions(const std::atomic<bool>* cancel) {
  CapacityWriteOptions options;
  options.confirmed_overwrite = true;
  // The 1 MiB stick makes 16 blocks of this size.
  options.block_bytes = 65536;
  options.io_timeout_ms = 5000;
  // Only the pointer is kept, so the flag must live as long as the options are used.
  options.cancel = cancel;
  return options;
}

}  // namespace qorvex::testing

/*
 * Checks the texts of a device card: the disk's kind, its bus name, and the title, subtitle,
 * volume list and sector size that DescribeDeviceCard puts together. Disk and Volume build list
 * items by hand, so no real device is needed. The tests share the constant list kVolumes, and the
 * disk number is what ties a volume to a disk. Some tests take a volume from that list by index,
 * so its order matters as well as its content.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/cards/device_card.h"

namespace {

using qorvex::DiskListItem;
using qorvex::VolumeListItem;

// The defaults describe an ordinary disk; tests override the serial and sector size to reach the
// placeholders for an empty serial and a sector size of 0.
DiskListItem Disk(std::uint32_t number, const wchar_t* name, bool removable, std::uint32_t bus,
                  const wchar_t* serial = L"SN1", std::uint32_t sector = 512) {
  DiskListItem disk;
  disk.disk_number = number;
  disk.name = name;
  disk.serial = serial;
  disk.size_bytes = 64ull << 30;
  disk.removable = removable;
  disk.sector_size = sector;
  disk.bus_type = bus;
  return disk;
}

VolumeListItem Volume(wchar_t letter, std::uint32_t disk, const wchar_t* label, const wchar_t* fs,
                      bool multi_extent = false) {
  VolumeListItem volume;
  volume.letter = letter;
  volume.disk_number = disk;
  volume.label = label;
  volume.file_system = fs;
  volume.total_bytes = 32ull << 30;
  volume.multi_extent = multi_extent;
  return volume;
}

// Disk 1 carries two letters, one without a label, to test joining and blanks. Disk 2 has only a
// multi-extent volume. Disks 7 and 9 are left out on purpose, as tests use them for disks without
// volumes. Indexes 0, 1 and 2 (C, E and F) are used directly below, so new entries belong at the
// end.
const std::vector<VolumeListItem> kVolumes = {
    Volume(L'C', 0, L"Windows", L"NTFS"),
    Volume(L'E', 1, L"DATA", L"FAT32"),
    Volume(L'F', 1, L"", L"exFAT"),
    Volume(L'G', 2, L"Span", L"NTFS", true),
    Volume(L'H', 3, L"Stick", L"FAT32"),
};

// One disk, given by number and removable flag, with the letter of the Windows volume; 0 means
// that this letter is not known.
struct KindCase {
  const char* name;
  std::uint32_t disk;
  bool removable;
  wchar_t system_letter;
  const wchar_t* english;
  const wchar_t* chinese;
};

// The rows fix the precedence: a single-extent volume with the system letter on this disk decides
// first, and only then does the removable flag choose between the other two kinds. With letter H,
// disk 1 stays removable because H lies on disk 3.
TEST(DeviceKind, Table) {
  const KindCase cases[] = {
      {"system disk", 0, false, L'C', L"System disk · read-only", L"系统盘 · 仅只读"},
      // The Windows volume makes a removable disk a system disk too.
      {"removable system disk", 0, true, L'C', L"System disk · read-only", L"系统盘 · 仅只读"},
      {"letters compared ignoring case", 0, false, L'c', L"System disk · read-only", L"系统盘 · 仅只读"},
      {"fixed", 1, false, L'C', L"Fixed disk", L"固定磁盘"},
      {"removable", 3, true, L'C', L"Removable", L"可移动设备"},
      // A volume of several extents never makes its disk a system disk.
      {"multi-extent Windows volume", 2, false, L'G', L"Fixed disk", L"固定磁盘"},
      {"no system letter", 0, false, 0, L"Fixed disk", L"固定磁盘"},
      {"system letter on another disk", 1, true, L'H', L"Removable", L"可移动设备"},
      {"disk without volumes", 9, true, L'C', L"Removable", L"可移动设备"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DescribeDeviceKind(c.disk, c.removable, kVolumes, c.system_letter, true), c.english);
    EXPECT_EQ(DescribeDeviceKind(c.disk, c.removable, kVolumes, c.system_letter, false), c.chinese);
  }
}

// Codes without a name of their own, here 0 and 3, share one fallback text, so an unknown bus is
// reported as not provided instead of as a bare number.
TEST(DeviceCard, BusNames) {
  struct BusCase {
    std::uint32_t bus;
    const wchar_t* english;
    const wchar_t* chinese;
  };
  const BusCase cases[] = {
      {7, L"USB", L"USB"},   {11, L"SATA", L"SATA"}, {12, L"SD", L"SD"}, {13, L"MMC", L"MMC"},
      {17, L"NVMe", L"NVMe"}, {0, L"Bus not reported", L"接口未提供"}, {3, L"Bus not reported", L"接口未提供"},
  };
  for (const BusCase& c : cases) {
    EXPECT_EQ(DeviceBusName(c.bus, true), c.english) << c.bus;
    EXPECT_EQ(DeviceBusName(c.bus, false), c.chinese) << c.bus;
  }
}

TEST(DeviceCard, WholeCard) {
  // A null selected volume means that the card lists all letters of the disk, here E and F of disk
  // 1.
  const DeviceCardText english = DescribeDeviceCard(Disk(1, L"Kingston DataTraveler", true, 7), kVolumes, nullptr,
                                                    true, L'C');
  EXPECT_EQ(english.title, L"Kingston DataTraveler");
  EXPECT_EQ(english.kind, L"Removable");
  EXPECT_EQ(english.subtitle, L"Disk 1 · USB · SN: SN1");
  // Every letter of the disk, in list order; an empty label leaves two blanks.
  EXPECT_EQ(english.volumes, L"E: DATA FAT32 / F:  exFAT");
  EXPECT_EQ(english.sector, L"512 B");

  // The empty serial must give a placeholder after "SN:", not a blank. The sector size of 4096
  // shows that the value comes from the disk item and is not fixed at 512.
  const DeviceCardText chinese = DescribeDeviceCard(Disk(0, L"Samsung SSD", false, 17, L"", 4096), kVolumes,
                                                    nullptr, false, L'C');
  EXPECT_EQ(chinese.kind, L"系统盘 · 仅只读");
  EXPECT_EQ(chinese.subtitle, L"磁盘 0 · NVMe · SN: 未提供");
  EXPECT_EQ(chinese.volumes, L"C: Windows NTFS");
  EXPECT_EQ(chinese.sector, L"4096 B");
}

TEST(DeviceCard, OnlyTheSelectedLetterInDriveLetterMode) {
  // The third argument points to the selected volume and narrows the list to that letter, although
  // disk 1 also holds F. The next call selects F and must drop E in the same way.
  const DeviceCardText card = DescribeDeviceCard(Disk(1, L"Stick", true, 7), kVolumes, &kVolumes[1], true, 0);
  EXPECT_EQ(card.volumes, L"E: DATA FAT32");
  const DeviceCardText second = DescribeDeviceCard(Disk(1, L"Stick", true, 7), kVolumes, &kVolumes[2], true, 0);
  EXPECT_EQ(second.volumes, L"F:  exFAT");
}

TEST(DeviceCard, NothingMountedAndNothingRead) {
  // Disk 7 matches no volume, bus 99 has no name and sector size 0 means not read, so three
  // fallbacks meet in one card.
  const DeviceCardText english = DescribeDeviceCard(Disk(7, L"Blank", true, 99, L"X", 0), kVolumes, nullptr, true, 0);
  EXPECT_EQ(english.volumes, L"No mounted volume found");
  EXPECT_EQ(english.sector, L"Not read");
  EXPECT_EQ(english.subtitle, L"Disk 7 · Bus not reported · SN: X");
  // An empty volume list must give the same placeholder as a list without a match.
  const DeviceCardText chinese = DescribeDeviceCard(Disk(7, L"Blank", true, 7, L"X", 0), {}, nullptr, false, 0);
  EXPECT_EQ(chinese.volumes, L"未发现已挂载卷");
  EXPECT_EQ(chinese.sector, L"未读取");
  // A selected letter of another disk lists nothing of this one.
  const DeviceCardText other = DescribeDeviceCard(Disk(1, L"Stick", true, 7), kVolumes, &kVolumes[0], true, 0);
  EXPECT_EQ(other.volumes, L"No mounted volume found");
}

}  // namespace

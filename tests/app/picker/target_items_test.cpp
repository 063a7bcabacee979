/*
 * Builds picker rows from two shared constant device lists and compares their ids and texts with
 * exact strings. The third argument of BuildTargetItems chooses one row per disk (false) or per
 * drive letter (true), and the last one English or Chinese. Volumes name their disk by number, so
 * the two lists must agree for the joined subtitles to hold. GetTargetIdAt then maps a list
 * position back to the id stored in the row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/picker/target_items.h"
#include "tests/app/sample_target.h"

namespace {

using qorvex::DiskListItem;
using qorvex::VolumeListItem;

using app_testing::SampleDisk;
using app_testing::SampleVolume;

// Disk number 3 sits at index 1, so an id taken from the position would be noticed.
const std::vector<DiskListItem> kDisks = {
    SampleDisk(0, L"WDC WD10EZEX", 1000204886016ull, false),
    SampleDisk(3, L"SanDisk Cruzer", 0, true),
};
// C is exactly 931 x 2^30 bytes, hence 931.00 GiB; E lacks label, file system and size to reach
// the fallback texts.
const std::vector<VolumeListItem> kVolumes = {
    SampleVolume(L'C', 0, L"System", L"NTFS", 999653638144ull, false),
    SampleVolume(L'E', 3, L"", L"", 0, true),
    SampleVolume(L'F', 3, L"DATA", L"FAT32", 16ull << 30, true),
};

TEST(TargetItems, PhysicalDisks) {
  const std::vector<TargetListItem> items = BuildTargetItems(kDisks, kVolumes, false, L'C', true);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].id, 0u);
  EXPECT_EQ(items[0].title, L"WDC WD10EZEX");
  EXPECT_EQ(items[0].subtitle, L"Disk 0 · C: System NTFS · 931.51 GiB");
  EXPECT_EQ(items[0].badge, L"System disk · read-only");
  // The id is the disk number, not the list index.
  EXPECT_EQ(items[1].id, 3u);
  // The empty label and file system keep their separating blanks, so three blanks follow E: before
  // the slash.
  EXPECT_EQ(items[1].subtitle, L"Disk 3 · E:   / F: DATA FAT32 · Capacity not reported");
  EXPECT_EQ(items[1].badge, L"Removable");

  // With no volumes and system letter 0, disk 0 gets the plain fixed-disk badge.
  const std::vector<TargetListItem> chinese = BuildTargetItems(kDisks, {}, false, 0, false);
  EXPECT_EQ(chinese[0].subtitle, L"磁盘 0 · 未发现已挂载卷 · 931.51 GiB");
  EXPECT_EQ(chinese[0].badge, L"固定磁盘");
  EXPECT_EQ(chinese[1].subtitle, L"磁盘 3 · 未发现已挂载卷 · 容量未提供");
  EXPECT_EQ(chinese[1].badge, L"可移动设备");
}

TEST(TargetItems, DriveLetters) {
  const std::vector<TargetListItem> items = BuildTargetItems(kDisks, kVolumes, true, L'C', true);
  ASSERT_EQ(items.size(), 3u);
  // Ids are indexes into the drive letters.
  EXPECT_EQ(items[0].id, 0u);
  EXPECT_EQ(items[1].id, 1u);
  EXPECT_EQ(items[2].id, 2u);
  EXPECT_EQ(items[0].title, L"C: System");
  EXPECT_EQ(items[0].subtitle, L"Disk 0 · NTFS · 931.00 GiB");
  EXPECT_EQ(items[0].badge, L"System disk · read-only");
  // An empty label leaves the letter, the colon and a blank.
  EXPECT_EQ(items[1].title, L"E: ");
  EXPECT_EQ(items[1].subtitle, L"Disk 3 · Unknown file system · Capacity not reported");
  EXPECT_EQ(items[1].badge, L"Removable");
  EXPECT_EQ(items[2].subtitle, L"Disk 3 · FAT32 · 16.00 GiB");

  const std::vector<TargetListItem> chinese = BuildTargetItems(kDisks, kVolumes, true, L'C', false);
  EXPECT_EQ(chinese[1].subtitle, L"磁盘 3 · 文件系统未提供 · 容量未提供");
  EXPECT_EQ(chinese[0].badge, L"系统盘 · 仅只读");
}

TEST(TargetItems, NoDevices) {
  EXPECT_TRUE(BuildTargetItems({}, {}, false, L'C', true).empty());
  // Drive-letter rows come from the volumes, so disks alone give an empty list.
  EXPECT_TRUE(BuildTargetItems(kDisks, {}, true, L'C', true).empty());
}

TEST(TargetItems, FormatCapacityGiB) {
  EXPECT_EQ(FormatCapacityGiB(true, 1000204886016ull), L"931.51 GiB");
  EXPECT_EQ(FormatCapacityGiB(false, 1ull << 30), L"1.00 GiB");
  // One byte counts as a reported size although it rounds to zero.
  EXPECT_EQ(FormatCapacityGiB(true, 1), L"0.00 GiB");
  EXPECT_EQ(FormatCapacityGiB(true, 0), L"Capacity not reported");
  EXPECT_EQ(FormatCapacityGiB(false, 0), L"容量未提供");
  // 2^64 - 1 bytes is just under 2^34 GiB and rounds up to it.
  EXPECT_EQ(FormatCapacityGiB(true, ~0ull), L"17179869184.00 GiB");
}

TEST(TargetItems, GetTargetIdAt) {
  const std::vector<TargetListItem> items = BuildTargetItems(kDisks, kVolumes, false, 0, true);
  EXPECT_EQ(GetTargetIdAt(items, 0), 0u);
  EXPECT_EQ(GetTargetIdAt(items, 1), 3u);
  EXPECT_FALSE(GetTargetIdAt(items, 2).has_value());
  EXPECT_FALSE(GetTargetIdAt(items, -1).has_value());  // LB_ERR: no selection
  EXPECT_FALSE(GetTargetIdAt({}, 0).has_value());
}

}  // namespace

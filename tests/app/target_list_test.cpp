// The target combo's entries, its default pick and selection, and the image line.
#include <gtest/gtest.h>

#include "app/targets/target_list.h"

namespace {

using qorvex::DiskListItem;
using qorvex::VolumeListItem;

// Builds a volume for the tests below. Label and size are fixed, and 16ull << 30 is exactly 16
// GiB, which is why the volume texts read "[DATA]" and "16.000 GiB"; changing either here breaks
// those strings. The default slot 0 is a real partition number; an unknown slot is -1.
VolumeListItem Volume(wchar_t letter, const wchar_t* fs, std::uint32_t disk, bool removable, std::int32_t slot = 0) {
  VolumeListItem volume;
  volume.letter = letter;
  volume.label = L"DATA";
  volume.file_system = fs;
  volume.total_bytes = 16ull << 30;
  volume.disk_number = disk;
  volume.mbr_slot = slot;
  volume.removable = removable;
  return volume;
}

TEST(TargetList, GibTextHasThreeDecimals) {
  EXPECT_EQ(FormatGiB(0).str(), L"0.000 GiB");
  // 64023257088 / 1073741824 is 59.6263, so three decimals give 59.626. The zero and the exact 1
  // GiB around it show that trailing zeros are kept.
  EXPECT_EQ(FormatGiB(64023257088ull).str(), L"59.626 GiB");
  EXPECT_EQ(FormatGiB(1ull << 30).str(), L"1.000 GiB");
}

TEST(TargetList, DiskEntries) {
  DiskListItem disk;
  disk.disk_number = 1;
  disk.name = L"Example Stick";
  // 1ull << 31 bytes is 2 GiB; the expected texts have two spaces before the size.
  disk.size_bytes = 1ull << 31;
  disk.removable = true;
  EXPECT_EQ(FormatDiskTargetText(disk, true), L"Disk 1: Example Stick  2.000 GiB [removable]");
  EXPECT_EQ(FormatDiskTargetText(disk, false), L"磁盘 1: Example Stick  2.000 GiB [可移动]");
  disk.removable = false;
  EXPECT_EQ(FormatDiskTargetText(disk, true), L"Disk 1: Example Stick  2.000 GiB");
}

TEST(TargetList, VolumeEntries) {
  VolumeListItem volume = Volume(L'E', L"FAT32", 2, true, 0);
  EXPECT_EQ(FormatVolumeTargetText(volume, true), L"E: [DATA] FAT32  16.000 GiB  -> Disk 2 / Partition 0");
  EXPECT_EQ(FormatVolumeTargetText(volume, false), L"E: [DATA] FAT32  16.000 GiB  → 磁盘 2 / 分区 0");
  // A slot of -1 means the partition is not known and reads "auto", while slot 0 above is printed
  // as a number, so a test for "not positive" would be wrong here.
  volume.mbr_slot = -1;
  EXPECT_EQ(FormatVolumeTargetText(volume, true), L"E: [DATA] FAT32  16.000 GiB  -> Disk 2 / Partition auto");
  EXPECT_EQ(FormatVolumeTargetText(volume, false), L"E: [DATA] FAT32  16.000 GiB  → 磁盘 2 / 分区 自动");
}

TEST(TargetList, EntriesCarryDiskNumbersOrVolumeIndexes) {
  DiskListItem d0, d3;
  d0.disk_number = 0;
  d3.disk_number = 3;
  const std::vector<VolumeListItem> volumes = {Volume(L'C', L"NTFS", 0, false), Volume(L'E', L"FAT32", 3, true)};
  // In disk mode an entry's data is the disk number, not its position: the second entry sits at
  // index 1 but carries 3.
  const auto disks = BuildTargetEntries(TargetSelectMode::PhysicalDisk, {d0, d3}, volumes, true);
  ASSERT_EQ(disks.size(), 2u);
  EXPECT_EQ(disks[1].data, 3u);
  // In letter mode the data is the index into the volumes passed in. E: lies on disk 3, yet its
  // entry carries 1, so the number has a meaning only together with the mode and the same volume
  // list.
  const auto letters = BuildTargetEntries(TargetSelectMode::DriveLetter, {d0, d3}, volumes, true);
  ASSERT_EQ(letters.size(), 2u);
  EXPECT_EQ(letters[0].data, 0u);
  EXPECT_EQ(letters[1].data, 1u);
  EXPECT_EQ(letters[1].text.substr(0, 2), L"E:");
}

TEST(TargetList, DefaultPick) {
  // Both modes pick the same volume and differ in what they return: its disk number or its index.
  // With D: on disk 4 at index 1 that is 4 against 1. A removable FAT32 volume goes before a fixed
  // NTFS one. Among two sticks the later wins, among fixed NTFS volumes the earlier. The
  // lower-case "fat32" and "ntfs" rows need a comparison that ignores case.
  const struct {
    const char* name;
    std::vector<VolumeListItem> volumes;
    std::optional<std::uint64_t> disk_mode, letter_mode;
  } cases[] = {
      {"fixed NTFS and a FAT32 stick: the stick",
       {Volume(L'C', L"NTFS", 0, false), Volume(L'E', L"FAT32", 1, true)}, 1, 1},
      {"two removable FAT32 letters: the later one",
       {Volume(L'E', L"FAT32", 1, true), Volume(L'F', L"fat32", 2, true)}, 2, 1},
      {"only fixed volumes: the first qualifying",
       {Volume(L'C', L"exFAT", 0, false), Volume(L'D', L"ntfs", 4, false), Volume(L'G', L"NTFS", 5, false)}, 4, 1},
      {"exFAT only: none", {Volume(L'E', L"exFAT", 1, true)}, std::nullopt, std::nullopt},
      {"no letters: none", {}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DefaultTargetData(TargetSelectMode::PhysicalDisk, c.volumes), c.disk_mode) << c.name;
    EXPECT_EQ(DefaultTargetData(TargetSelectMode::DriveLetter, c.volumes), c.letter_mode) << c.name;
  }
}

TEST(TargetList, ChoosingTheEntryToSelect) {
  // The data values differ from the positions on purpose: the function returns a position for the
  // combo, so asking for data 7 gives 2.
  const std::vector<TargetEntry> entries = {{L"a", 0}, {L"b", 3}, {L"c", 7}};
  EXPECT_EQ(ChooseTargetEntry(entries, 7, 3), 2) << "the preference wins";
  EXPECT_EQ(ChooseTargetEntry(entries, kNoTargetData, 3), 1) << "no preference: the default pick";
  // A preference that is given but not found does not fall back to the default pick; data 3 would
  // have given position 1.
  EXPECT_EQ(ChooseTargetEntry(entries, 9, 3), 0) << "a preference no entry carries: entry 0";
  EXPECT_EQ(ChooseTargetEntry(entries, kNoTargetData, std::nullopt), 0);
  // Without entries there is no position to select, whatever was asked for, and -1 says so.
  EXPECT_EQ(ChooseTargetEntry({}, 3, 3), -1);
}

TEST(TargetList, VolumeOfAnItemData) {
  const std::vector<VolumeListItem> volumes = {Volume(L'E', L"FAT32", 1, true)};
  ASSERT_TRUE(VolumeForTargetData(volumes, 0).has_value());
  EXPECT_EQ(VolumeForTargetData(volumes, 0)->letter, L'E');
  // One volume means index 0 alone is valid; index 1 and the "no data" value must give an empty
  // optional instead of reading past the list.
  EXPECT_FALSE(VolumeForTargetData(volumes, 1).has_value());
  EXPECT_FALSE(VolumeForTargetData(volumes, kNoTargetData).has_value());
}

TEST(TargetList, ImageLine) {
  EXPECT_EQ(ImageLineText(false, L"", true), L"Image: (none)");
  // The flag decides, not the path: a path left over from an earlier choice is not shown while no
  // image is in use.
  EXPECT_EQ(ImageLineText(false, L"C:\\x.img", false), L"镜像: (无)");
  EXPECT_EQ(ImageLineText(true, L"C:\\x.img", true), L"Image: C:\\x.img");
  EXPECT_EQ(ImageLineText(true, L"C:\\x.img", false), L"镜像: C:\\x.img");
}

TEST(TargetList, SystemDriveLetter) {
  EXPECT_EQ(DriveLetterOfDirectory(L"C:\\Windows", 10), L'C');
  EXPECT_EQ(DriveLetterOfDirectory(L"C:\\", 3), L'C');
  // Two characters are too short: a drive needs its letter, colon and backslash, as in the line
  // above with length 3.
  EXPECT_EQ(DriveLetterOfDirectory(L"C:", 2), 0);
  EXPECT_EQ(DriveLetterOfDirectory(L"\\\\server\\share", 14), 0);
  // The second argument is the reported length. 260 for a text of 4 characters stands for a buffer
  // that was too small, so the text must not be used even though it starts like a drive path.
  EXPECT_EQ(DriveLetterOfDirectory(L"C:\\x", 260), 0) << "a truncated answer";
  const wchar_t letter = GetSystemDriveLetter();
  // The letter depends on the machine running the test, so its range is checked and its code
  // printed on failure.
  EXPECT_TRUE(letter >= L'A' && letter <= L'Z') << static_cast<int>(letter);
}

}  // namespace

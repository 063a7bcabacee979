/*
 * Checks how drives and lettered volumes are turned into list items, using scripted answers in
 * place of real disks. The small steps come first: trimming, naming, splitting the drive strings,
 * decoding extents and finding the partition entry of an offset. The two enumerations then combine
 * them: disks come from an opener called per number, volumes from a source that is asked for the
 * letters, their type, their extents and the partition table of the disk below. The results are
 * lists that are emptied before they are filled, and a drive that does not open is left out
 * without turning the call into a failure.
 */
#include "engine/device/enumeration.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/sorvader.h"
#include "tests/support/bytes_writer.h"

namespace qorvex {
namespace {

using testing::PutLe32;
using testing::PutLe64;

// Blank means space, tab, carriage return and line feed here. Blanks between words stay as they
// are, even doubled ones.
TEST(TrimWhitespace, RemovesBlanksAtBothEndsOnly) {
  struct Case {
    std::wstring in;
    std::wstring out;
  };
  const Case cases[] = {
      {L"", L""},
      {L" \t\r\n", L""},
      {L"  Kingston  DataTraveler \r\n", L"Kingston  DataTraveler"},
      {L"\tx", L"x"},
      {L"x\n", L"x"},
      // Other blanks are not trimmed.
      {L"\u3000x\v", L"\u3000x\v"},
  };
  for (const Case& c : cases) EXPECT_EQ(TrimWhitespace(c.in), c.out);
}

// The parts are joined with one blank and trimmed afterwards, not before. "SanDisk " and " Ultra
// " therefore keep three blanks between them: one from each part and the joining one. With one
// part empty, the joining blank falls to the trimming; with nothing left, the number gives the
// name.
TEST(DiskDisplayName, JoinsVendorAndProductOrFallsBackToTheNumber) {
  EXPECT_EQ(DiskDisplayName(1, L"SanDisk ", L" Ultra   "), L"SanDisk   Ultra");
  EXPECT_EQ(DiskDisplayName(2, L"", L"WDC WD10"), L"WDC WD10");
  EXPECT_EQ(DiskDisplayName(3, L"ATA", L""), L"ATA");
  EXPECT_EQ(DiskDisplayName(4, L"", L""), L"PhysicalDrive4");
  EXPECT_EQ(DiskDisplayName(17, L" \t", L"\r\n"), L"PhysicalDrive17");
}

TEST(DiskListItemOf, CopiesTheDescriptorFields) {
  DiskInfo info;
  info.disk_number = 5;
  info.vendor = L"Generic";
  info.product = L"Flash Disk";
  info.serial = L" 0123 ";
  // Larger than 32 bits can hold, so a size narrowed on the way would not compare equal.
  info.size_bytes = 8004304896ull;
  info.logical_sector_size = 4096;
  info.physical_sector_size = 4096;
  info.bus_type = 7;
  info.removable = true;
  const DiskListItem item = DiskListItemOf(info);
  EXPECT_EQ(item.disk_number, 5u);
  EXPECT_EQ(item.name, L"Generic Flash Disk");
  EXPECT_EQ(item.serial, L" 0123 ");  // as reported
  EXPECT_EQ(item.size_bytes, 8004304896ull);
  EXPECT_EQ(item.sector_size, 4096u);
  EXPECT_EQ(item.bus_type, 7u);
  EXPECT_TRUE(item.removable);
}

TEST(IsListedDriveType, OnlyRemovableAndFixed) {
  // DRIVE_UNKNOWN, NO_ROOT_DIR, REMOVABLE, FIXED, REMOTE, CDROM, RAMDISK
  const bool expected[] = {false, false, true, true, false, false, false};
  // The drive type is the index into the table, so the order of the entries above matters.
  for (std::uint32_t type = 0; type < 7; ++type) EXPECT_EQ(IsListedDriveType(type), expected[type]) << type;
}

TEST(SplitDriveStrings, SkipsShortStringsAndStopsAtTheEmptyOne) {
  // The length has to be given, since the text contains NULs and would otherwise end at the first.
  // It is 4 + 4 for C and D, 2 for X, 4 for E, 1 for the empty string, 4 for F and 1 for the
  // literal's own terminator, 20 in all. X is too short for a root and is passed over; F lies
  // behind the empty string and is not reached.
  const std::wstring buffer(L"C:\\\0D:\\\0X\0E:\\\0\0F:\\\0", 20);
  const std::vector<std::wstring> roots = SplitDriveStrings(buffer);
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(roots[0], L"C:\\");
  EXPECT_EQ(roots[1], L"D:\\");
  EXPECT_EQ(roots[2], L"E:\\");
  EXPECT_TRUE(SplitDriveStrings(std::wstring()).empty());
  // A buffer without its final NUL still yields its last string.
  EXPECT_EQ(SplitDriveStrings(std::wstring(L"C:\\")).size(), 1u);
}

// Encodes an answer as the system lays it out: the count at byte 0, then records of 24 bytes from
// byte 8, with the disk number at 0, the offset at 8 and the length at 16 of each. The second
// record thus starts at byte 32. The count is a separate argument so that it can disagree with the
// records present.
std::vector<std::uint8_t> ExtentAnswer(std::uint32_t count, const std::vector<DiskExtent>& extents) {
  std::vector<std::uint8_t> bytes(ExtentBufferBytes(extents.size()), 0);
  PutLe32(bytes, 0, count);
  for (std::size_t i = 0; i < extents.size(); ++i) {
    PutLe32(bytes, 8 + 24 * i, extents[i].disk_number);
    PutLe64(bytes, 8 + 24 * i + 8, extents[i].starting_offset);
    PutLe64(bytes, 8 + 24 * i + 16, extents[i].length);
  }
  return bytes;
}

TEST(ParseVolumeDiskExtents, DecodesEveryExtent) {
  // 224 = 8 + 9 × 24, the header and nine records.
  EXPECT_EQ(kInitialExtentBufferBytes, 224u);
  // The values of the two records differ in each field, so a wrong stride or a swapped field
  // shows.
  const auto bytes = ExtentAnswer(2, {{1, 1048576, 500}, {3, 7340032, 900}});
  VolumeDiskExtents answer;
  ASSERT_TRUE(ParseVolumeDiskExtents(bytes, &answer));
  EXPECT_EQ(answer.count, 2u);
  const std::vector<DiskExtent>& extents = answer.extents;
  ASSERT_EQ(extents.size(), 2u);
  EXPECT_EQ(extents[0].disk_number, 1u);
  EXPECT_EQ(extents[0].starting_offset, 1048576u);
  EXPECT_EQ(extents[0].length, 500u);
  EXPECT_EQ(extents[1].disk_number, 3u);
  EXPECT_EQ(extents[1].starting_offset, 7340032u);
}

TEST(ParseVolumeDiskExtents, RefusesShortOrEmptyAnswers) {
  VolumeDiskExtents answer;
  const auto one = ExtentAnswer(1, {{0, 0, 1}});
  // One record needs 8 + 24 = 32 bytes, so 31 is the longest answer that must still be refused.
  EXPECT_FALSE(ParseVolumeDiskExtents(ByteSpan(one.data(), 31), &answer));
  EXPECT_TRUE(ParseVolumeDiskExtents(ByteSpan(one.data(), 32), &answer));
  // There is room for a record, but the count says none. The answer still holds the result of the
  // successful call before, so the two checks below also prove that a refusal clears it.
  EXPECT_FALSE(ParseVolumeDiskExtents(ExtentAnswer(0, {{0, 0, 1}}), &answer));
  EXPECT_EQ(answer.count, 0u);
  EXPECT_TRUE(answer.extents.empty());
}

TEST(ParseVolumeDiskExtents, ACountBeyondTheBytesIsKeptAsReported) {
  // Only the first record came back: the volume still spans two extents, and
  // nothing past the answer is read.
  const auto bytes = ExtentAnswer(2, {{2, 512, 1}});
  VolumeDiskExtents answer;
  ASSERT_TRUE(ParseVolumeDiskExtents(bytes, &answer));
  // The count and the number of decoded records may differ. Whoever asks whether a volume spans
  // several extents has to use the count.
  EXPECT_EQ(answer.count, 2u);
  ASSERT_EQ(answer.extents.size(), 1u);
  EXPECT_EQ(answer.extents[0].disk_number, 2u);
  EXPECT_EQ(answer.extents[0].starting_offset, 512u);
}

// The size is the same for each entry, since the matching under test goes by the start.
PartitionEntry Entry(std::uint32_t index, std::uint64_t start) {
  PartitionEntry entry;
  entry.index = index;
  entry.start_offset_bytes = start;
  entry.size_bytes = 1048576;
  return entry;
}

// The result is the index stored in the entry, not its position in the list: the entry at position
// 1 carries index 2, and 2 is returned. No match gives -1.
TEST(MatchMbrSlot, ByStartingOffset) {
  const std::vector<PartitionEntry> entries = {Entry(0, 1048576), Entry(2, 34603008), Entry(3, 34603008)};
  EXPECT_EQ(MatchMbrSlot(entries, 1048576), 0);
  EXPECT_EQ(MatchMbrSlot(entries, 34603008), 2);  // the first that matches
  EXPECT_EQ(MatchMbrSlot(entries, 512), -1);
  // A volume at offset 0 of a disk without partition table: the whole-device entry.
  EXPECT_EQ(MatchMbrSlot({Entry(0, 0)}, 0), 0);
  // No entry starts at 0 here, yet offset 0 still gives 0. With an empty table even offset 0 gives
  // -1, as the next line shows.
  EXPECT_EQ(MatchMbrSlot(entries, 0), 0);
  EXPECT_EQ(MatchMbrSlot({}, 0), -1);
  EXPECT_EQ(MatchMbrSlot({}, 1048576), -1);
}

// Drive numbers can have gaps, so a number that does not open must not end the search: 0 to 31 are
// all tried, 32 calls.
TEST(EnumerateDisksFrom, ListsTheDrivesThatOpenInOrder) {
  std::vector<std::uint32_t> tried;
  // Fills in the description but leaves the disk number alone, so the numbers expected below have
  // to come from the enumeration.
  const DiskOpener open_disk = [&](std::uint32_t number, DiskInfo* info) {
    tried.push_back(number);
    if (number != 0 && number != 3 && number != 31) return false;
    // Drive 3 reports neither vendor nor product, which forces the name made from its number.
    info->vendor = number == 3 ? L"" : L"ATA";
    info->product = number == 3 ? L"" : L"Disk";
    info->serial = L"S" + std::to_wstring(number);
    info->size_bytes = 1000 + number;
    info->logical_sector_size = 512;
    info->removable = number == 31;
    return true;
  };
  std::vector<DiskListItem> disks(4);  // emptied first
  ASSERT_TRUE(EnumerateDisksFrom(open_disk, &disks, nullptr));
  EXPECT_EQ(tried.size(), 32u);
  EXPECT_EQ(tried.back(), 31u);
  ASSERT_EQ(disks.size(), 3u);
  EXPECT_EQ(disks[0].disk_number, 0u);
  EXPECT_EQ(disks[0].name, L"ATA Disk");
  EXPECT_EQ(disks[1].disk_number, 3u);
  EXPECT_EQ(disks[1].name, L"PhysicalDrive3");
  EXPECT_EQ(disks[1].serial, L"S3");
  EXPECT_EQ(disks[2].disk_number, 31u);
  EXPECT_EQ(disks[2].size_bytes, 1031u);
  EXPECT_TRUE(disks[2].removable);
}

// A system where nothing opens, for instance for lack of rights, is not an error: the caller gets
// an empty list and an unchanged error text.
TEST(EnumerateDisksFrom, NoDriveOpensIsAnEmptySuccess) {
  std::vector<DiskListItem> disks;
  std::wstring error = L"untouched";
  EXPECT_TRUE(EnumerateDisksFrom([](std::uint32_t, DiskInfo*) { return false; }, &disks, &error));
  EXPECT_TRUE(disks.empty());
  EXPECT_EQ(error, L"untouched");
}

// The opener would succeed for each number, so the refusal can come from nothing but the missing
// list. The public function must give the same text.
TEST(EnumerateDisksFrom, NullList) {
  std::wstring error;
  EXPECT_FALSE(EnumerateDisksFrom([](std::uint32_t, DiskInfo*) { return true; }, nullptr, &error));
  EXPECT_EQ(error, L"EnumerateDisks: disks 为空");
  EXPECT_FALSE(Sorvader::EnumerateDisks(nullptr, &error));
  EXPECT_EQ(error, L"EnumerateDisks: disks 为空");
}

// A system of drive letters described by a table.
class FakeVolumes : public IVolumeSource {
 public:
  // The tests fill this by position in braces, so the order of the fields is part of its use;
  // inserting one in the middle would shift the values behind it. Fields left out at the end keep
  // their defaults.
  struct Letter {
    std::uint32_t drive_type = win32::kDriveFixed;
    std::wstring label;
    std::wstring file_system;
    std::uint64_t total_bytes = 0;
    bool opens = true;
    std::vector<DiskExtent> extents;
    // The count the system reports; 0: as many as listed.
    std::uint32_t reported_count = 0;
  };

  // The raw block of roots, each closed by a NUL and the whole by an empty string, as
  // SplitDriveStrings expects it.
  std::wstring drive_strings;
  std::map<wchar_t, Letter> letters;
  // Per disk: the answers of successive PartitionTable calls (false = fails).
  std::map<std::uint32_t, std::vector<bool>> table_answers;
  std::map<std::uint32_t, std::vector<PartitionEntry>> tables;
  // Counts failed reads too, and serves as the position in table_answers.
  std::map<std::uint32_t, int> table_reads;
  // The letters in the order they were asked for, including those that then fail.
  std::vector<wchar_t> extent_queries;

  std::wstring LogicalDriveStrings() override { return drive_strings; }
  // A letter that is not in the table is created here with its defaults and counts as a fixed
  // drive. The root must not be empty, as its first character is read.
  std::uint32_t DriveType(const std::wstring& root) override { return letters[root[0]].drive_type; }
  void VolumeInformation(const std::wstring& root, std::wstring* label, std::wstring* file_system) override {
    *label = letters[root[0]].label;
    *file_system = letters[root[0]].file_system;
  }
  std::uint64_t TotalBytes(const std::wstring& root) override { return letters[root[0]].total_bytes; }
  // Recorded before the outcome is known, so a test can tell a volume that was asked and failed
  // from one that was never asked. A letter without extents fails as well, which keeps a
  // successful answer from being empty.
  bool VolumeExtents(wchar_t letter, VolumeDiskExtents* extents) override {
    extent_queries.push_back(letter);
    const Letter& l = letters[letter];
    if (!l.opens || l.extents.empty()) return false;
    // A reported count that differs from the list imitates an answer with fewer records than the
    // volume has.
    extents->count = l.reported_count != 0 ? l.reported_count : static_cast<std::uint32_t>(l.extents.size());
    extents->extents = l.extents;
    return true;
  }
  bool PartitionTable(std::uint32_t disk, std::vector<PartitionEntry>* entries) override {
    // The old value picks the scripted answer; calls beyond the end of the script succeed. With
    // {false, true}, call 0 fails while calls 1 and 2 deliver the table.
    const int call = table_reads[disk]++;
    const auto& answers = table_answers[disk];
    const bool ok = call < static_cast<int>(answers.size()) ? answers[call] : true;
    if (!ok) return false;
    *entries = tables[disk];
    return true;
  }
};

// Six letters go in and four items come out: D is dropped for its type and F because it does not
// open. The rest keep the order of the drive strings.
TEST(EnumerateVolumesFrom, BuildsItemsFromTheSystemsAnswers) {
  FakeVolumes system;
  // Six roots of 4 characters and the closing NUL make 25.
  system.drive_strings = std::wstring(L"C:\\\0D:\\\0E:\\\0F:\\\0G:\\\0H:\\\0\0", 25);
  // Label and file system carry blanks at their ends that must be gone in the item.
  system.letters[L'C'] = {win32::kDriveFixed, L" System ", L"NTFS\t", 250000000000ull, true, {{0, 1048576, 1}}};
  system.letters[L'D'] = {5, L"DVD", L"CDFS", 0, true, {{1, 0, 1}}};  // optical: not listed
  system.letters[L'E'] = {win32::kDriveRemovable, L"STICK", L"FAT32", 32000000, true, {{2, 0, 1}}};
  system.letters[L'F'] = {win32::kDriveFixed, L"", L"", 0, false, {}};  // does not open
  // The second extent lies on disk 1, for which there is no table. None is needed, because the
  // slot comes from the first extent.
  system.letters[L'G'] = {win32::kDriveFixed, L"Span", L"NTFS", 9, true, {{0, 34603008, 1}, {1, 1048576, 1}}};
  system.letters[L'H'] = {win32::kDriveFixed, L"", L"NTFS", 0, true, {{0, 999424, 1}}};  // no entry there
  system.tables[0] = {Entry(0, 1048576), Entry(1, 34603008)};
  system.tables[2] = {Entry(0, 0)};

  std::vector<VolumeListItem> volumes(3);
  ASSERT_TRUE(EnumerateVolumesFrom(system, &volumes, nullptr));
  ASSERT_EQ(volumes.size(), 4u);

  EXPECT_EQ(volumes[0].letter, L'C');
  EXPECT_EQ(volumes[0].label, L"System");
  EXPECT_EQ(volumes[0].file_system, L"NTFS");
  EXPECT_EQ(volumes[0].total_bytes, 250000000000ull);
  EXPECT_EQ(volumes[0].disk_number, 0u);
  EXPECT_EQ(volumes[0].starting_offset, 1048576u);
  EXPECT_EQ(volumes[0].mbr_slot, 0);
  EXPECT_FALSE(volumes[0].multi_extent);
  EXPECT_FALSE(volumes[0].removable);

  // A superfloppy stick: volume at offset 0, whole-device entry.
  EXPECT_EQ(volumes[1].letter, L'E');
  EXPECT_EQ(volumes[1].disk_number, 2u);
  EXPECT_EQ(volumes[1].mbr_slot, 0);
  EXPECT_TRUE(volumes[1].removable);

  // A volume over two disks keeps its first extent's disk and offset.
  EXPECT_EQ(volumes[2].letter, L'G');
  EXPECT_TRUE(volumes[2].multi_extent);
  EXPECT_EQ(volumes[2].disk_number, 0u);
  EXPECT_EQ(volumes[2].starting_offset, 34603008u);
  // The first extent starts at 34603008 on disk 0, which is where the entry with index 1 begins.
  EXPECT_EQ(volumes[2].mbr_slot, 1);

  EXPECT_EQ(volumes[3].letter, L'H');
  // A volume without a matching entry is still listed; just its slot is unknown.
  EXPECT_EQ(volumes[3].mbr_slot, -1);

  // Each disk's table is read once per call; the optical drive is never opened.
  EXPECT_EQ(system.table_reads[0], 1);
  EXPECT_EQ(system.table_reads[2], 1);
  // F is in the list although it yields no item: it was asked and failed. D is missing because its
  // type rules it out before that.
  EXPECT_EQ(system.extent_queries, (std::vector<wchar_t>{L'C', L'E', L'F', L'G', L'H'}));
}

TEST(EnumerateVolumesFrom, AVolumeCountingMoreExtentsThanItsAnswerHoldsIsMultiExtent) {
  FakeVolumes system;
  system.drive_strings = std::wstring(L"K:\\\0\0", 5);
  // The last value makes the system report three extents while the answer holds one.
  system.letters[L'K'] = {win32::kDriveFixed, L"", L"NTFS", 0, true, {{6, 1048576, 1}}, 3};
  system.tables[6] = {Entry(0, 1048576)};

  std::vector<VolumeListItem> volumes;
  ASSERT_TRUE(EnumerateVolumesFrom(system, &volumes, nullptr));
  ASSERT_EQ(volumes.size(), 1u);
  EXPECT_EQ(volumes[0].letter, L'K');
  // Decided by the reported count of 3. Judged by the single record, the volume would look like an
  // ordinary one.
  EXPECT_TRUE(volumes[0].multi_extent);
  EXPECT_EQ(volumes[0].disk_number, 6u);
  EXPECT_EQ(volumes[0].starting_offset, 1048576u);
  EXPECT_EQ(volumes[0].mbr_slot, 0);
}

// A table that was read is kept for the following letters, a failed read is not. A passing failure
// therefore costs one letter its slot and not all the letters of that disk.
TEST(EnumerateVolumesFrom, AnUnreadableTableIsTriedAgainByTheNextLetter) {
  FakeVolumes system;
  system.drive_strings = std::wstring(L"C:\\\0D:\\\0E:\\\0\0", 13);
  system.letters[L'C'] = {win32::kDriveFixed, L"", L"", 0, true, {{4, 1048576, 1}}};
  system.letters[L'D'] = {win32::kDriveFixed, L"", L"", 0, true, {{4, 34603008, 1}}};
  system.letters[L'E'] = {win32::kDriveFixed, L"", L"", 0, true, {{4, 1048576, 1}}};
  system.tables[4] = {Entry(0, 1048576), Entry(1, 34603008)};
  // C meets the failure and gets -1. D reads again, succeeds and finds index 1. E starts where the
  // first entry does and uses the kept table, which leaves the total at two reads.
  system.table_answers[4] = {false, true};

  std::vector<VolumeListItem> volumes;
  ASSERT_TRUE(EnumerateVolumesFrom(system, &volumes, nullptr));
  ASSERT_EQ(volumes.size(), 3u);
  EXPECT_EQ(volumes[0].mbr_slot, -1);  // like a GPT disk, whose MBR does not parse
  EXPECT_EQ(volumes[1].mbr_slot, 1);
  EXPECT_EQ(volumes[2].mbr_slot, 0);
  EXPECT_EQ(system.table_reads[4], 2);
}

// An empty drive string block is an empty success, and the two items put in beforehand must be
// gone. A null list is refused with a text naming the parameter.
TEST(EnumerateVolumesFrom, NoDriveStringsAndNullList) {
  FakeVolumes system;
  std::vector<VolumeListItem> volumes(2);
  EXPECT_TRUE(EnumerateVolumesFrom(system, &volumes, nullptr));
  EXPECT_TRUE(volumes.empty());

  std::wstring error;
  EXPECT_FALSE(EnumerateVolumesFrom(system, nullptr, &error));
  EXPECT_EQ(error, L"EnumerateVolumes: volumes 为空");
}

}  // namespace
}  // namespace qorvex

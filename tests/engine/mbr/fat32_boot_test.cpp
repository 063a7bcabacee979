/*
 * Checks how a FAT32 boot sector, its backup, FSInfo and the FAT copies are parsed, and which
 * findings each kind of damage raises. The synthetic tests build an image from a Fat32Layout,
 * change chosen bytes and hand the boot sector to ParseFat32 with a reader for the other sectors.
 * The image tests run the whole sequence: detection supplies the boot sector, ParseFat32 fills the
 * volume, and ReadFatTables then needs that filled volume to load and compare the FATs. Results
 * are compared with peer tool reports or with exact finding codes and texts. Fatal damage makes
 * the parse return false, while lesser damage leaves it true and appears only in the issue list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/bytes.h"
#include "engine/io/file_reader.h"
#include "engine/mbr/boot_structures.h"
#include "tests/engine/mbr/boot_images.h"
#include "tests/support/memory_reader.h"

namespace qorvex {
namespace {

using testing::Fat32Layout;
using testing::FaultyReader;
using testing::MemoryReader;
using testing::PutLe16;
using testing::PutLe32;

// Keeps the order of the findings, so comparing the result with an expected list also checks the
// sequence in which they were raised.
std::vector<IssueCode> Codes(const std::vector<Issue>& issues) {
  std::vector<IssueCode> codes;
  for (const Issue& issue : issues) codes.push_back(issue.code);
  return codes;
}

// Joins the two steps: ParseFat32 does not fetch the boot sector itself but takes the one
// detection read. If detection fails, volume and issues are left untouched.
bool ParseImage(IRandomReader& reader, std::uint64_t start, Fat32Volume* volume, std::vector<Issue>* issues,
                std::wstring* error) {
  FsDetection detection;
  if (!DetectFileSystem(reader, start, &detection, error)) return false;
  return ParseFat32(reader, detection.boot_sector, start, volume, issues, error);
}

TEST(ParseFat32, FillsTheVolumeFromTheBpb) {
  Fat32Layout layout;
  layout.bytes_per_sector = 1024;
  layout.sectors_per_cluster = 4;
  layout.reserved_sectors = 16;
  layout.fat_size_sectors = 3;
  // Far more sectors than the image holds: it stops four sectors after the FATs. Parsing succeeds
  // all the same, so it does not depend on the data area being readable.
  layout.total_sectors = 100000;
  layout.root_cluster = 5;
  layout.serial = 0xDEADBEEF;
  layout.label = "MY DISK    ";
  layout.free_count = 0xFFFFFFFF;  // "unknown", kept as stored
  layout.next_free = 0xFFFFFFFF;
  // Three sectors in, so an offset that forgets the partition start gives a wrong result.
  const std::uint64_t start = 3 * 1024;
  MemoryReader reader(testing::MakeFat32Image(layout, start));
  Fat32Volume volume;
  std::vector<Issue> issues;
  std::wstring error;
  ASSERT_TRUE(ParseImage(reader, start, &volume, &issues, &error)) << WideToUtf8(error);
  EXPECT_TRUE(issues.empty());

  // 16 reserved sectors and two FATs of 3 give 22. Data therefore starts at 3072 + 22 * 1024 =
  // 25600, and the cluster count is 99978 / 4 = 24994, with the two sectors left over dropped.
  const std::uint64_t meta = 16 + 2 * 3;
  EXPECT_EQ(volume.partition_start, start);
  EXPECT_EQ(volume.reserved_sectors, 16u);
  EXPECT_EQ(volume.volume.type, FileSystemKind::Fat32);
  EXPECT_EQ(volume.volume.partition_start, start);
  EXPECT_EQ(volume.volume.bytes_per_sector, 1024u);
  EXPECT_EQ(volume.volume.sectors_per_cluster, 4u);
  EXPECT_EQ(volume.volume.cluster_bytes, 4096u);
  EXPECT_EQ(volume.volume.total_sectors, 100000u);
  EXPECT_EQ(volume.volume.volume_bytes, 100000u * 1024);
  EXPECT_EQ(volume.volume.total_clusters, (100000 - meta) / 4);
  // The stored label is padded to 11 bytes; the trailing blanks are removed.
  EXPECT_EQ(volume.volume.volume_label, L"MY DISK");
  EXPECT_EQ(volume.volume.volume_serial, 0xDEADBEEFu);
  EXPECT_TRUE(volume.volume.structurally_valid);
  EXPECT_TRUE(volume.volume.windows_compatible);
  EXPECT_EQ(volume.fat32.media, 0xF8);
  EXPECT_EQ(volume.fat32.fat_size_sectors, 3u);
  EXPECT_EQ(volume.fat32.num_fats, 2u);
  EXPECT_EQ(volume.fat32.root_cluster, 5u);
  EXPECT_EQ(volume.fat32.fsinfo_sector, 1u);
  EXPECT_EQ(volume.fat32.backup_boot_sector, 6u);
  EXPECT_EQ(volume.fat32.cluster_count, volume.volume.total_clusters);
  EXPECT_EQ(volume.fat32.data_start_offset, start + meta * 1024);
  EXPECT_EQ(volume.fat32.fsinfo_free_count, 0xFFFFFFFFu);
  EXPECT_EQ(volume.fat32.fsinfo_next_free, 0xFFFFFFFFu);
  EXPECT_TRUE(volume.fat32.fsinfo_valid);
  EXPECT_TRUE(volume.fat32.backup_boot_equal);
  // ParseFat32 leaves the tables unloaded; that is the work of ReadFatTables.
  EXPECT_TRUE(volume.fat1.empty());
}

TEST(ParseFat32, RejectsUnusableBootSectors) {
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    // The finding and the returned error are held apart because their texts differ for the missing
    // signature.
    std::wstring finding;
    std::wstring error;
  };
  const std::wstring bad_bpb = L"FAT32 BPB 关键字段不合法";
  // With 255 FATs of 0xFFFFFFFF sectors the product needs more than 32 bits. Cut to 32 bits it
  // would be 4294967041, and with the 32 reserved sectors 4294967073, which is below the total of
  // 4294967295 and would pass as fitting.
  const std::wstring too_big = L"FAT32 保留区 + FAT 区超过总扇区数";
  // Each row breaks one rule on an otherwise valid sector. Metadata equal to the total is already
  // too big: 32 + 2 * 4 = 40 sectors would leave none for data.
  const Case cases[] = {
      {"no signature", [](auto& s) { s[510] = 0; }, L"FAT32 引导扇区缺少 0x55AA 签名", L"FAT32 引导扇区签名无效"},
      {"8192-byte sectors", [](auto& s) { PutLe16(s, 11, 8192); }, bad_bpb, bad_bpb},
      {"no sectors per cluster", [](auto& s) { s[13] = 0; }, bad_bpb, bad_bpb},
      {"no reserved sectors", [](auto& s) { PutLe16(s, 14, 0); }, bad_bpb, bad_bpb},
      {"no FATs", [](auto& s) { s[16] = 0; }, bad_bpb, bad_bpb},
      {"root entries", [](auto& s) { PutLe16(s, 17, 512); }, bad_bpb, bad_bpb},
      {"no 32-bit total", [](auto& s) { PutLe32(s, 32, 0); }, bad_bpb, bad_bpb},
      {"no 32-bit FAT size", [](auto& s) { PutLe32(s, 36, 0); }, bad_bpb, bad_bpb},
      {"root cluster 1", [](auto& s) { PutLe32(s, 44, 1); }, bad_bpb, bad_bpb},
      {"metadata fills the volume", [](auto& s) { PutLe32(s, 32, 32 + 2 * 4); }, too_big, too_big},
      // 255 FATs of 0xFFFFFFFF sectors: the sum must not wrap.
      {"huge FATs", [](auto& s) { s[16] = 255, PutLe32(s, 36, 0xFFFFFFFF), PutLe32(s, 32, 0xFFFFFFFF); }, too_big,
       too_big},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fat32Layout layout;
    std::vector<std::uint8_t> image = testing::MakeFat32Image(layout, 0);
    std::vector<std::uint8_t> boot(image.begin(), image.begin() + 512);
    // Only the copy is damaged and the image behind the reader stays intact, so the refusal must
    // come from the sector passed in.
    c.damage(boot);
    MemoryReader reader(image);
    Fat32Volume volume;
    // A stale value, to show that the volume is reset even when parsing fails.
    volume.fat32.media = 1;
    std::vector<Issue> issues;
    std::wstring error;
    EXPECT_FALSE(ParseFat32(reader, boot, 4096, &volume, &issues, &error));
    EXPECT_EQ(error, c.error);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].code, IssueCode::InvalidBootSector);
    EXPECT_EQ(issues[0].severity, Severity::Error);
    EXPECT_EQ(issues[0].detail, c.finding);
    // Reset, with start and reserved sectors taken before validation.
    EXPECT_EQ(volume.fat32.media, 0);
    EXPECT_EQ(volume.partition_start, 4096u);
    // Compared with the damaged sector, so the row without reserved sectors expects 0 here.
    EXPECT_EQ(volume.reserved_sectors, ReadLe16(ByteSpan(boot), 14));
    // The type is set only after validation, so a refused volume does not pass for FAT32.
    EXPECT_EQ(volume.volume.type, FileSystemKind::Unknown);
  }
}

TEST(ParseFat32, FindingsThatLeaveTheVolumeUsable) {
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>& boot)> change;
    std::vector<IssueCode> codes;
    std::wstring detail;  // of the last finding
  };
  // NUL is accepted in the OEM field only as padding at its end: byte 10 is the last of the field,
  // while a NUL in byte 9 still has a letter after it. EB needs 0x58 or 0x76 as its second byte,
  // but E9 is accepted with 0x00 there. The last row fixes the order of the findings: OEM, jump,
  // reserved byte.
  const Case cases[] = {
      {"clean", [](auto&) {}, {}, L""},
      {"OEM byte 0x80", [](auto& s) { s[5] = 0x80, s[6] = 0x01; }, {IssueCode::OemNonAscii},
       L"FAT32 OEM 字段不是可打印 ASCII（可能有非标准格式化工具）"},
      // Old mkdosfs and busybox: "mkdosfs" and one NUL of padding.
      {"OEM padded with NUL", [](auto& s) { s[10] = 0x00; }, {}, L""},
      {"OEM all NUL", [](auto& s) { std::fill(s.begin() + 3, s.begin() + 11, 0); }, {}, L""},
      {"OEM NUL before a letter", [](auto& s) { s[9] = 0x00; }, {IssueCode::OemNonAscii},
       L"FAT32 OEM 字段不是可打印 ASCII（可能有非标准格式化工具）"},
      {"jump EB 3C", [](auto& s) { s[1] = 0x3C; }, {IssueCode::NonStandardJump},
       L"FAT32 引导扇区跳转目标不是常见的 0x58/0x76"},
      {"jump EB 76", [](auto& s) { s[1] = 0x76; }, {}, L""},
      {"jump E9", [](auto& s) { s[0] = 0xE9, s[1] = 0x00; }, {}, L""},
      {"jump 00", [](auto& s) { s[0] = 0x00; }, {IssueCode::NonStandardJump}, L"FAT32 引导扇区跳转指令不是 EB/E9"},
      {"reserved byte", [](auto& s) { s[65] = 1; }, {IssueCode::ReservedByteNonZero},
       L"FAT32 引导扇区偏移 0x41 的保留字节非 0"},
      {"in order", [](auto& s) { s[3] = 0x01, s[0] = 0x00, s[65] = 1; },
       {IssueCode::OemNonAscii, IssueCode::NonStandardJump, IssueCode::ReservedByteNonZero},
       L"FAT32 引导扇区偏移 0x41 的保留字节非 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fat32Layout layout;
    std::vector<std::uint8_t> image = testing::MakeFat32Image(layout, 0);
    std::vector<std::uint8_t> boot(image.begin(), image.begin() + 512);
    c.change(boot);
    // The backup holds the changed sector too, so only the change itself shows.
    std::copy(boot.begin(), boot.end(), image.begin() + 6 * 512);
    MemoryReader reader(image);
    Fat32Volume volume;
    std::vector<Issue> issues;
    ASSERT_TRUE(ParseFat32(reader, boot, 0, &volume, &issues, nullptr));
    EXPECT_EQ(Codes(issues), c.codes);
    // Rows without findings have no last element to look at, and back() on an empty vector is
    // undefined.
    if (!issues.empty()) {
      EXPECT_EQ(issues.back().detail, c.detail);
    }
    // The image's own first sector still holds the old bytes, so this also shows that the backup
    // is compared with the sector passed in.
    EXPECT_TRUE(volume.fat32.backup_boot_equal);
    EXPECT_TRUE(volume.volume.structurally_valid);
  }
}

TEST(ParseFat32, BackupBootAndFsInfoSectors) {
  struct Case {
    const char* name;
    std::uint16_t fsinfo_sector;
    std::uint16_t backup_sector;
    std::function<void(std::vector<std::uint8_t>& image)> damage;
    std::vector<IssueCode> codes;
    bool fsinfo_valid;
    bool backup_equal;
  };
  // A damaged sector raises a finding, but one that is absent only clears its flag. Numbers 0,
  // 0xFFFF and anything from the reserved count up mean absent: with 32 reserved sectors the last
  // valid number is 31. Byte 511 of FSInfo is the top byte, 0xAA, of its trail signature, and the
  // flips with ^= 1 change a byte whatever it held.
  const Case cases[] = {
      {"both present", 1, 6, [](auto&) {}, {}, true, true},
      {"backup differs", 1, 6, [](auto& i) { i[6 * 512 + 300] ^= 1; }, {IssueCode::BackupBootMismatch}, true, false},
      {"FSInfo lead signature", 1, 6, [](auto& i) { i[512] = 0; }, {IssueCode::FsInfoInvalid}, false, true},
      {"FSInfo trail signature", 1, 6, [](auto& i) { i[512 + 511] = 0; }, {IssueCode::FsInfoInvalid}, false, true},
      {"both damaged, backup first", 1, 6, [](auto& i) { i[6 * 512 + 3] ^= 1, i[512 + 484] = 0; },
       {IssueCode::BackupBootMismatch, IssueCode::FsInfoInvalid}, false, false},
      {"FSInfo sector 0xFFFF", 0xFFFF, 6, [](auto&) {}, {}, false, true},
      {"FSInfo sector 0", 0, 6, [](auto&) {}, {}, false, true},
      {"FSInfo sector at the reserved count", 32, 6, [](auto&) {}, {}, false, true},
      {"no backup", 1, 0, [](auto&) {}, {}, true, false},
      {"backup beyond the reserved area", 1, 40, [](auto&) {}, {}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fat32Layout layout;
    // Set before the image is built, so both boot sectors carry the same number and a backup
    // mismatch can come only from the damage.
    layout.fsinfo_sector = c.fsinfo_sector;
    layout.backup_boot_sector = c.backup_sector;
    std::vector<std::uint8_t> image = testing::MakeFat32Image(layout, 0);
    c.damage(image);
    MemoryReader reader(image);
    Fat32Volume volume;
    std::vector<Issue> issues;
    // Copied after the damage, which touches only the backup and FSInfo sectors, so the boot
    // sector passed in is sound in each row.
    const std::vector<std::uint8_t> boot(image.begin(), image.begin() + 512);
    ASSERT_TRUE(ParseFat32(reader, boot, 0, &volume, &issues, nullptr));
    EXPECT_EQ(Codes(issues), c.codes);
    for (const Issue& issue : issues) EXPECT_EQ(issue.severity, Severity::Warning);
    EXPECT_EQ(volume.fat32.fsinfo_valid, c.fsinfo_valid);
    EXPECT_EQ(volume.fat32.backup_boot_equal, c.backup_equal);
  }
}

TEST(ParseFat32, UnreadableBackupAndFsInfoAreFindings) {
  Fat32Layout layout;
  // With 4096-byte sectors the backup lies at 24576 and FSInfo at 4096. A parser counting in
  // 512-byte units would read 3072 and 512, miss both faults below and not report these read
  // failures.
  layout.bytes_per_sector = 4096;  // sector numbers count in the volume's own sectors
  MemoryReader memory(testing::MakeFat32Image(layout, 0));
  FaultyReader reader(memory);
  reader.FailAt(6 * 4096, 512);
  reader.FailAt(1 * 4096, 512);
  std::vector<std::uint8_t> boot(512);
  ASSERT_TRUE(memory.ReadAt(0, boot.data(), 512, nullptr));
  Fat32Volume volume;
  std::vector<Issue> issues;
  // Neither sector is needed to use the volume, so two failed reads still give true, with warnings
  // instead of an error.
  ASSERT_TRUE(ParseFat32(reader, boot, 0, &volume, &issues, nullptr));
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_EQ(issues[0].code, IssueCode::ReadFailed);
  EXPECT_EQ(issues[0].severity, Severity::Warning);
  // The reader's own error text is appended to the description of the step.
  EXPECT_EQ(issues[0].detail, L"读取 FAT32 备份引导扇区失败: 模拟读取失败");
  EXPECT_EQ(issues[1].code, IssueCode::ReadFailed);
  EXPECT_EQ(issues[1].detail, L"读取 FAT32 FSInfo 失败: 模拟读取失败");
  EXPECT_FALSE(volume.fat32.backup_boot_equal);
  EXPECT_FALSE(volume.fat32.fsinfo_valid);
  EXPECT_TRUE(volume.volume.structurally_valid);
}

TEST(ParseFat32, NullVolume) {
  MemoryReader reader(std::uint64_t{4096});
  std::wstring error;
  // A null volume is refused before anything is written, and a null issue list is accepted along
  // with it.
  EXPECT_FALSE(ParseFat32(reader, std::vector<std::uint8_t>(512, 0), 0, nullptr, nullptr, &error));
  EXPECT_EQ(error, L"ParseFat32: volume 为空");
}

TEST(ParseFat32, ShortBootSectorIsUnsigned) {
  MemoryReader reader(std::uint64_t{4096});
  Fat32Volume volume;
  std::vector<Issue> issues;
  std::wstring error;
  // All 100 bytes are 0xFF, but the signature belongs at offset 510. A sector too short to hold it
  // is treated as unsigned, not read past its end.
  EXPECT_FALSE(ParseFat32(reader, std::vector<std::uint8_t>(100, 0xFF), 0, &volume, &issues, &error));
  EXPECT_EQ(error, L"FAT32 引导扇区签名无效");
}

TEST(BootLabelToString, PrintableAsciiWithTrailingSpacesRemoved) {
  const std::uint8_t no_name[] = {'N', 'O', ' ', 'N', 'A', 'M', 'E', ' ', ' ', ' ', ' '};
  EXPECT_EQ(BootLabelToString(no_name, sizeof no_name), L"NO NAME");
  const std::uint8_t odd[] = {'A', 0xA0, 'B', 0x00, 0x7F, ' '};
  // A NUL does not end the label: it becomes a question mark like any other unprintable byte. Only
  // blanks are trimmed, so the last two marks stay.
  EXPECT_EQ(BootLabelToString(odd, sizeof odd), L"A?B??");
  const std::uint8_t blank[] = {' ', ' '};
  EXPECT_EQ(BootLabelToString(blank, sizeof blank), L"");
  EXPECT_EQ(BootLabelToString(nullptr, 11), L"");
}

// FAT32 volumes made by mkfs.fat, compared with what fsstat and fsck.fat
// report for the same image.
struct PeerCase {
  const wchar_t* image;
  // Byte offset of the volume in the image; detection and parsing take it as the partition start.
  std::uint64_t start;
  const wchar_t* report;  // prefix of the .fsstat.txt and .fsck.txt files
};

// The last image holds a partition table, and its volume begins at sector 2048, byte 1048576. Its
// reports count from the start of that partition, not of the image.
const PeerCase kPeerCases[] = {
    {L"mbr_fat32_s512.img", 0, L"mbr_fat32_s512"},
    {L"mbr_fat32_s4096.img", 0, L"mbr_fat32_s4096"},
    {L"mbr_fat32_c8.img", 0, L"mbr_fat32_c8"},
    {L"mbr_table.img", 2048 * 512, L"mbr_table.p1"},
};

TEST(Fat32OnImages, BootStructuresAgreeWithFsstatAndFsck) {
  for (const PeerCase& c : kPeerCases) {
    SCOPED_TRACE(WideToUtf8(c.report));
    ASSERT_TRUE(testing::FixtureExists(c.image));
    testing::PeerReport fsstat;
    testing::PeerReport fsck;
    ASSERT_TRUE(fsstat.Load(std::wstring(c.report) + L".fsstat.txt"));
    ASSERT_TRUE(fsck.Load(std::wstring(c.report) + L".fsck.txt"));
    FileReader reader;
    ASSERT_TRUE(reader.Open(testing::FixturePath(c.image), nullptr));

    Fat32Volume volume;
    std::vector<Issue> issues;
    std::wstring error;
    ASSERT_TRUE(ParseImage(reader, c.start, &volume, &issues, &error)) << WideToUtf8(error);
    // Has to follow the parse, since it locates the FATs from the geometry stored in the volume.
    ASSERT_TRUE(ReadFatTables(reader, &volume, AnalyzeOptions{}.max_fat_bytes, &issues, &error))
        << WideToUtf8(error);
    EXPECT_TRUE(issues.empty()) << WideToUtf8(issues.empty() ? L"" : issues[0].detail);

    const VolumeInfo& info = volume.volume;
    const Fat32Info& fat32 = volume.fat32;
    const std::uint64_t spc = info.sectors_per_cluster;
    // The report lookups return UINT64_MAX for a line that is not there, so a missing line fails
    // the comparison instead of passing unnoticed.
    EXPECT_EQ(info.volume_serial, fsstat.Number("Volume ID:"));
    EXPECT_EQ(WideToUtf8(info.volume_label), fsstat.After("Volume Label (Boot Sector): ").value_or("?"));
    EXPECT_EQ(info.bytes_per_sector, fsstat.Number("Sector Size:"));
    EXPECT_EQ(info.bytes_per_sector, fsck.Leading("bytes per logical sector"));
    EXPECT_EQ(info.cluster_bytes, fsstat.Number("Cluster Size:"));
    EXPECT_EQ(info.cluster_bytes, fsck.Leading("bytes per cluster"));
    EXPECT_EQ(info.total_sectors, fsck.Leading("sectors total"));
    // fsstat prints ranges by their last sector, counted from 0, so the count is one more: a range
    // of 0 - 2047 means 2048 sectors.
    EXPECT_EQ(info.total_sectors, fsstat.RangeEnd("Total Range:") + 1);
    EXPECT_EQ(info.volume_bytes, info.total_sectors * info.bytes_per_sector);
    EXPECT_EQ(volume.reserved_sectors, fsck.Leading("reserved sectors"));
    EXPECT_EQ(volume.reserved_sectors, fsstat.RangeEnd("* Reserved:") + 1);
    EXPECT_EQ(fat32.num_fats, fsck.Leading("FATs,"));
    // Widened before the multiplication, so the byte size of a large FAT does not wrap at 32 bits.
    EXPECT_EQ(std::uint64_t{fat32.fat_size_sectors} * info.bytes_per_sector, fsck.Leading("bytes per FAT"));
    EXPECT_EQ(volume.reserved_sectors + fat32.fat_size_sectors, fsstat.RangeEnd("* FAT 0:") + 1);
    if (fat32.num_fats == 2) {
      EXPECT_EQ(volume.reserved_sectors + 2 * fat32.fat_size_sectors, fsstat.RangeEnd("* FAT 1:") + 1);
    } else {
      // With a single FAT the report has no line for a second one.
      EXPECT_FALSE(fsstat.After("* FAT 1:").has_value());
    }
    // The parser's offset counts from the start of the image but the tools count from the
    // partition, so the start is taken off.
    EXPECT_EQ(fat32.data_start_offset - c.start, fsck.Number("Data area starts at byte"));
    EXPECT_EQ(fat32.data_start_offset - c.start, fsstat.Number("* Data Area:") * info.bytes_per_sector);
    EXPECT_EQ(fat32.cluster_count, fsck.Leading("data clusters"));
    // Data clusters are numbered from 2, so the last number is the count plus one: 100 clusters
    // run from 2 to 101.
    EXPECT_EQ(fat32.cluster_count, fsstat.RangeEnd("Total Cluster Range:") - 1);
    EXPECT_EQ(info.total_clusters, fat32.cluster_count);
    EXPECT_EQ(fat32.root_cluster, fsck.Number("Root directory start at cluster"));
    EXPECT_EQ(fat32.media, fsck.Number("Media byte"));
    EXPECT_EQ(fat32.fsinfo_sector, fsstat.Number("** FS Info Sector:"));
    EXPECT_EQ(fat32.backup_boot_sector, fsstat.Number("** Backup Boot Sector:"));
    // fsstat shows the FSInfo figures in sectors.
    EXPECT_EQ(fat32.fsinfo_free_count * spc, fsstat.Number("Free Sector Count (FS Info):"));
    // Turns a cluster number into a sector: cluster 2 is the first of the data area, so with 8
    // sectors per cluster a next free cluster of 3 lies 8 sectors into it.
    EXPECT_EQ(fsstat.Number("* Data Area:") + (fat32.fsinfo_next_free - 2) * spc,
              fsstat.Number("Next Free Sector (FS Info):"));
    EXPECT_TRUE(fat32.fsinfo_valid);
    EXPECT_TRUE(fat32.backup_boot_equal);
    EXPECT_TRUE(fat32.fat_mirror_equal);
    EXPECT_EQ(fat32.fat_mismatch_bytes, 0u);
    EXPECT_TRUE(info.windows_compatible);
    EXPECT_EQ(volume.fat1.size(), std::uint64_t{fat32.fat_size_sectors} * info.bytes_per_sector);
    // A volume with one FAT leaves the second table empty.
    EXPECT_EQ(volume.fat2.size(), fat32.num_fats == 2 ? volume.fat1.size() : 0u);
    // Each FAT32 entry takes 4 bytes.
    EXPECT_EQ(volume.fat_entry_count, volume.fat1.size() / 4);
    // The low byte of FAT[0] repeats the media byte of the boot sector; the other bits of the
    // entry are set.
    EXPECT_EQ(fat32.fat0, 0x0FFFFF00u | fat32.media);
  }
}

// Single bytes patched over the mkfs.fat volume, each showing one finding.
TEST(Fat32OnImages, PatchedBytesRaiseTheirFindings) {
  ASSERT_TRUE(testing::FixtureExists(L"mbr_fat32_s512.img"));
  FileReader file;
  ASSERT_TRUE(file.Open(testing::FixturePath(L"mbr_fat32_s512.img"), nullptr));
  Fat32Volume clean;
  // The untouched volume is parsed first to learn where its structures lie, so the patch offsets
  // follow the geometry of the image. The finding list and error text may both be null.
  ASSERT_TRUE(ParseImage(file, 0, &clean, nullptr, nullptr));
  const std::uint64_t bps = clean.volume.bytes_per_sector;
  const std::uint64_t backup = clean.fat32.backup_boot_sector * bps;
  const std::uint64_t fat1 = clean.reserved_sectors * bps;
  const std::uint64_t fat2 = fat1 + clean.fat32.fat_size_sectors * bps;

  struct Case {
    const char* name;
    std::vector<std::pair<std::uint64_t, std::uint8_t>> patches;
    IssueCode code;
    Severity severity;
    std::wstring detail;
  };
  // Each row must raise exactly one finding, so a change that also exists in a second copy is made
  // in both. Patching FAT[0] in one table would add a mirror mismatch, and patching the media byte
  // in one boot sector a backup mismatch. The mirror finding counts differing bytes, not entries,
  // and the hexadecimal values are printed without leading zeros, so 0x0F appears as 0xF.
  const Case cases[] = {
      {"backup boot sector", {{backup + 67, 0x00}}, IssueCode::BackupBootMismatch, Severity::Warning,
       L"FAT32 主引导扇区与备份引导扇区不一致"},
      {"FSInfo structure signature", {{clean.fat32.fsinfo_sector * bps + 484, 0x00}}, IssueCode::FsInfoInvalid,
       Severity::Warning, L"FAT32 FSInfo 签名无效"},
      {"three FAT2 bytes", {{fat2 + 12, 0x07}, {fat2 + 100, 0x01}, {fat2 + 5000, 0xFF}},
       IssueCode::FatMirrorMismatch, Severity::Warning, L"FAT1 与 FAT2 不一致，差异字节数: 3"},
      {"FAT[0] of both FATs", {{fat1, 0xF0}, {fat2, 0xF0}}, IssueCode::MediaFat0Mismatch, Severity::Error,
       L"BPB Media=0xF8，但 FAT[0] 低字节=0xF0；Windows FastFAT 可能因此拒绝挂载"},
      {"media byte of both boot sectors", {{21, 0x0F}, {backup + 21, 0x0F}}, IssueCode::MediaFat0Mismatch,
       Severity::Error, L"BPB Media=0xF，但 FAT[0] 低字节=0xF8；Windows FastFAT 可能因此拒绝挂载"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each row, so patches do not add up; the image file itself is never changed.
    testing::PatchedReader reader(file);
    for (const auto& [offset, value] : c.patches) reader.Patch(offset, value);
    Fat32Volume volume;
    std::vector<Issue> issues;
    std::wstring error;
    ASSERT_TRUE(ParseImage(reader, 0, &volume, &issues, &error)) << WideToUtf8(error);
    // The findings about the FATs come from this step, those about the backup and FSInfo from the
    // parse before it; both append to the same list.
    ASSERT_TRUE(ReadFatTables(reader, &volume, AnalyzeOptions{}.max_fat_bytes, &issues, &error));
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].code, c.code);
    EXPECT_EQ(issues[0].severity, c.severity);
    EXPECT_EQ(issues[0].detail, c.detail);
    // Of these findings only the media mismatch clears the flag, and it is also the one reported
    // as an error; the warnings leave it set.
    EXPECT_EQ(volume.volume.windows_compatible, c.code != IssueCode::MediaFat0Mismatch);
  }
}

}  // namespace
}  // namespace qorvex

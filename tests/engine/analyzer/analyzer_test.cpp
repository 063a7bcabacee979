// The analyzer's decisions on small images built in memory: partitions that
// never reach a scanner (foreign, damaged, out of bounds, refused), the
// drive-letter match, the run's texts, progress and cancellation.
#include "engine/analyzer/analyzer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "engine/io/raw_device_reader.h"
#include "tests/support/bytes_writer.h"
#include "tests/support/memory_reader.h"

namespace qorvex {
namespace {

using testing::FaultyReader;
using testing::MemoryReader;
using testing::PutBytes;
using testing::PutLe16;
using testing::PutLe32;
using testing::PutLe64;

constexpr std::uint64_t kMiB = 1048576;
// An MBR entry counts 512-byte sectors, so 2048 of them are 1,048,576 bytes. A slot that starts at
// LBA 2048 therefore begins at exactly 1 * kMiB, and the tests mix sector numbers and byte offsets
// on that basis.
constexpr std::uint32_t kSlotSectors = 2048;  // 1 MiB slots

// Used twice for a skipped partition: as the detail of its issue and as the partition's own error
// text.
const wchar_t kUnsupported[] = L"不支持的文件系统";
// Run-level text when partitions were skipped but none failed. A skipped partition does not count
// as completed, so the run still returns false.
const wchar_t kNoneCompleted[] =
    L"没有完成检测的 FAT32 / NTFS 分区 / No FAT32 / NTFS partition was successfully analyzed";
// Run-level text as soon as one partition has failed, even when its neighbours were merely
// skipped.
const wchar_t kSomeFailed[] = L"部分分区检测失败，请查看分区结果 / Some partitions failed; review partition results";
// Run-level text once the cancel flag was seen. It replaces the two texts above even if earlier
// partitions were already skipped.
const wchar_t kRunCancelled[] = L"检测已取消，结果不完整 / Cancelled; results are incomplete";
// Covers both ways a drive letter can fail to match: no partition starts at the volume's offset,
// or more than one does.
const wchar_t kNoUniqueMatch[] =
    L"无法唯一匹配盘符对应分区，请刷新设备列表 / Cannot uniquely match the selected volume; refresh devices";
// Expected for the types 0x07, 0x0B and 0x0C over a blank boot sector. The same blank sector under
// type 0x83 is skipped instead, because that type does not promise FAT32 or NTFS.
const wchar_t kUnrecognizable[] =
    L"无法识别声明的文件系统，引导扇区可能损坏 / Declared file system is unrecognizable; boot sector may be damaged";
// Raised from the table entry and the device size alone, so the detected file system is still
// Unknown in these cases.
const wchar_t kExceedsDevice[] = L"分区范围超出设备 / Partition exceeds device";
// Raised after the boot sector was recognised, so the detected type is known here, unlike with
// kExceedsDevice.
const wchar_t kFsExceedsPartition[] = L"文件系统声明容量超出分区 / File system exceeds partition";

// The fields of an MBR entry that the tests vary. Start and length are in sectors, not bytes;
// MbrImage writes them unchanged, which lets a case describe ranges that do not fit the image.
struct Slot {
  std::uint8_t type;
  std::uint32_t start_lba;
  std::uint32_t sectors;
};

// An image of `size` bytes whose MBR lists the slots in order (slot i of the
// table is slots[i]; a type of 0 leaves the slot empty).
std::vector<std::uint8_t> MbrImage(std::uint64_t size, const std::vector<Slot>& slots) {
  // The image starts as zeros, so whatever a test does not write reads as blank. The size must be
  // at least 512 bytes to hold the table and its signature.
  std::vector<std::uint8_t> bytes(size, 0);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // The table begins at byte 446 and has 16 bytes per entry: slot 1 is at 462, slot 3 at 494,
    // ending just before the signature at 510. A fifth slot would fall outside the table.
    const std::size_t at = 446 + 16 * i;
    bytes[at + 4] = slots[i].type;
    PutLe32(bytes, at + 8, slots[i].start_lba);
    PutLe32(bytes, at + 12, slots[i].sectors);
  }
  // Written little-endian, so byte 510 is 0x55 and byte 511 is 0xAA. An image with an empty slot
  // list still gets this signature and is a valid but empty table.
  PutLe16(bytes, 510, 0xAA55);
  return bytes;
}

// Writes just the name at byte 3 and the signature. That is enough for detection to answer ExFat,
// and since exFAT is not analysed further, no geometry is needed.
void PutExFatBoot(std::vector<std::uint8_t>& bytes, std::uint64_t at) {
  PutBytes(bytes, at + 3, "EXFAT   ");
  PutLe16(bytes, at + 510, 0xAA55);
}

// Adds the geometry that the size check needs: 512-byte sectors, 8 sectors per cluster and the
// 64-bit total at byte 40. The caller picks total_sectors to fit the slot or to exceed it.
void PutNtfsBoot(std::vector<std::uint8_t>& bytes, std::uint64_t at, std::uint64_t total_sectors) {
  PutBytes(bytes, at + 3, "NTFS    ");
  PutLe16(bytes, at + 11, 512);
  bytes[at + 13] = 8;
  PutLe64(bytes, at + 40, total_sectors);
  PutLe16(bytes, at + 510, 0xAA55);
}

// Unlike the two helpers above, the file system name sits at byte 82, and the jump bytes and
// geometry are filled in as well: 512-byte sectors, one per cluster, 32 reserved sectors, two FATs
// of 16 sectors, root directory at cluster 2.
void PutFat32Boot(std::vector<std::uint8_t>& bytes, std::uint64_t at, std::uint32_t total_sectors) {
  bytes[at] = 0xEB;
  bytes[at + 1] = 0x58;
  bytes[at + 2] = 0x90;
  PutLe16(bytes, at + 11, 512);
  bytes[at + 13] = 1;
  PutLe16(bytes, at + 14, 32);
  bytes[at + 16] = 2;
  // The 32-bit sector total, which is compared with the length of the slot. A value of
  // kSlotSectors + 1 makes the volume one sector too large.
  PutLe32(bytes, at + 32, total_sectors);
  PutLe32(bytes, at + 36, 16);
  PutLe32(bytes, at + 44, 2);
  PutBytes(bytes, at + 82, "FAT32   ");
  PutLe16(bytes, at + 510, 0xAA55);
}

// An extended partition starts with an EBR: a partition table, no boot sector.
void PutEbr(std::vector<std::uint8_t>& bytes, std::uint64_t at) {
  // The first entry of the nested table. The sector carries the same 0xAA55 signature as a boot
  // sector but no file system name, so detection has to leave the type Unknown.
  bytes[at + 446 + 4] = 0x83;
  PutLe32(bytes, at + 446 + 8, 2048);
  PutLe32(bytes, at + 446 + 12, 100);
  PutLe16(bytes, at + 510, 0xAA55);
}

// Three exFAT partitions, in slots 0, 1 and 2 at 1, 2 and 3 MiB.
std::vector<std::uint8_t> ThreeExFat() {
  // The last slot ends at sector 6144 + 2048 = 8192, which is exactly 4 MiB, so all three slots
  // touch but stay inside the device.
  auto bytes = MbrImage(4 * kMiB, {{0x07, 2048, kSlotSectors}, {0x07, 4096, kSlotSectors}, {0x07, 6144, kSlotSectors}});
  for (std::uint64_t start : {1 * kMiB, 2 * kMiB, 3 * kMiB}) PutExFatBoot(bytes, start);
  return bytes;
}

// Code, severity and detail must agree on one and the same issue. Further issues in the list do no
// harm, so tests that need an exact list check its size separately.
bool HasIssue(const AnalysisReport& analysis, IssueCode code, Severity severity, const std::wstring& detail) {
  for (const Issue& issue : analysis.issues) {
    if (issue.code == code && issue.severity == severity && issue.detail == detail) return true;
  }
  return false;
}

// One image with a single used slot and the outcome expected for it. The wording of the issue and
// of the partition error can differ, hence two text fields.
struct PartitionCase {
  const char* name;
  std::vector<std::uint8_t> image;
  FileSystemKind requested;
  PartitionStatus status;
  FileSystemKind detected;
  IssueCode code;
  std::wstring issue_detail;
  std::wstring error;
};

std::vector<PartitionCase> PartitionCases() {
  std::vector<PartitionCase> cases;
  {
    // The same image runs twice. With Auto the foreign file system is skipped; with an explicit
    // Fat32 request it is a failure, and the partition error names the --fs option while the issue
    // detail does not.
    auto image = MbrImage(2 * kMiB, {{0x07, 2048, kSlotSectors}});
    PutExFatBoot(image, kMiB);
    cases.push_back({"exfat", image, FileSystemKind::Auto, PartitionStatus::Skipped, FileSystemKind::ExFat,
                     IssueCode::UnsupportedFileSystem, kUnsupported, kUnsupported});
    cases.push_back({"exfat, fat32 requested", image, FileSystemKind::Fat32, PartitionStatus::Failed,
                     FileSystemKind::ExFat, IssueCode::UnsupportedFileSystem, L"检测到的文件系统与指定类型不一致",
                     L"检测到的文件系统与指定 --fs 类型不一致"});
  }
  {
    // Type 0x05 follows the same rule as exFAT, except that the detected type stays Unknown
    // because the EBR names no file system.
    auto image = MbrImage(2 * kMiB, {{0x05, 2048, kSlotSectors}});
    PutEbr(image, kMiB);
    cases.push_back({"extended", image, FileSystemKind::Auto, PartitionStatus::Skipped, FileSystemKind::Unknown,
                     IssueCode::UnsupportedFileSystem, kUnsupported, kUnsupported});
    cases.push_back({"extended, ntfs requested", image, FileSystemKind::Ntfs, PartitionStatus::Failed,
                     FileSystemKind::Unknown, IssueCode::UnsupportedFileSystem, L"检测到的文件系统与指定类型不一致",
                     L"检测到的文件系统与指定 --fs 类型不一致"});
  }
  // These three types declare NTFS/exFAT or FAT32, so a blank boot sector contradicts the table
  // and counts as damage, not as something foreign.
  for (std::uint8_t type : {0x07, 0x0B, 0x0C}) {
    cases.push_back({"declared type, zero boot sector", MbrImage(2 * kMiB, {{type, 2048, kSlotSectors}}),
                     FileSystemKind::Auto, PartitionStatus::Failed, FileSystemKind::Unknown,
                     IssueCode::InvalidBootSector, kUnrecognizable, kUnrecognizable});
  }
  // The counterpart to the loop above: the boot sector is equally blank, but the type makes no
  // promise, so the result is Skipped.
  cases.push_back({"linux type, zero boot sector", MbrImage(2 * kMiB, {{0x83, 2048, kSlotSectors}}),
                   FileSystemKind::Auto, PartitionStatus::Skipped, FileSystemKind::Unknown,
                   IssueCode::UnsupportedFileSystem, kUnsupported, kUnsupported});
  // Sectors 2048 to 4096 are claimed on a device of 4096 sectors numbered from 0, so the range is
  // too long by exactly one sector.
  cases.push_back({"reaches past the end", MbrImage(2 * kMiB, {{0x07, 2048, kSlotSectors + 1}}),
                   FileSystemKind::Auto, PartitionStatus::Failed, FileSystemKind::Unknown,
                   IssueCode::InvalidBootSector, kExceedsDevice, kExceedsDevice});
  // Here even the start, 8192 * 512 = 4 MiB, lies beyond the 2 MiB device.
  cases.push_back({"starts past the end", MbrImage(2 * kMiB, {{0x07, 8192, 16}}), FileSystemKind::Auto,
                   PartitionStatus::Failed, FileSystemKind::Unknown, IssueCode::InvalidBootSector, kExceedsDevice,
                   kExceedsDevice});
  {
    auto image = MbrImage(2 * kMiB, {{0x07, 2048, kSlotSectors}});
    // 2049 sectors are declared inside a slot of 2048, the smallest excess that must be refused.
    PutNtfsBoot(image, kMiB, kSlotSectors + 1);
    cases.push_back({"ntfs larger than its slot", image, FileSystemKind::Auto, PartitionStatus::Failed,
                     FileSystemKind::Ntfs, IssueCode::InvalidBootSector, kFsExceedsPartition, kFsExceedsPartition});
  }
  {
    auto image = MbrImage(2 * kMiB, {{0x0C, 2048, kSlotSectors}});
    PutFat32Boot(image, kMiB, kSlotSectors + 1);
    cases.push_back({"fat32 larger than its slot", image, FileSystemKind::Auto, PartitionStatus::Failed,
                     FileSystemKind::Fat32, IssueCode::InvalidBootSector, kFsExceedsPartition, kFsExceedsPartition});
  }
  return cases;
}

TEST(AnalyzePartitions, PartitionsThatNeverReachAScanner) {
  for (const PartitionCase& c : PartitionCases()) {
    SCOPED_TRACE(c.name);
    MemoryReader reader(c.image);
    AnalyzeOptions options;
    options.requested_fs = c.requested;
    PartitionAnalysisReport report;
    // A leftover text from an earlier call must be replaced by this run's text.
    std::wstring error = L"old";
    EXPECT_FALSE(AnalyzePartitionsOn(&reader, options, nullptr, &report, &error));
    ASSERT_EQ(report.partitions.size(), 1u);
    const PartitionAnalysis& partition = report.partitions[0];
    EXPECT_EQ(partition.status, c.status);
    EXPECT_EQ(partition.error, c.error);
    EXPECT_EQ(partition.analysis.volume.type, c.detected);
    // Exactly one issue is required, so a refusal may not be reported twice or followed by
    // findings of a scanner.
    ASSERT_EQ(partition.analysis.issues.size(), 1u);
    EXPECT_TRUE(HasIssue(partition.analysis, c.code, Severity::Error, c.issue_detail));
    // With a single partition its status fixes the run's text: Skipped gives kNoneCompleted and
    // Failed gives kSomeFailed. The report and the error argument must both carry it.
    const std::wstring run_text = c.status == PartitionStatus::Skipped ? kNoneCompleted : kSomeFailed;
    EXPECT_EQ(report.error, run_text);
    EXPECT_EQ(error, run_text);
    EXPECT_FALSE(report.completed);
    EXPECT_FALSE(report.cancelled);
    EXPECT_FALSE(report.selected_volume);
  }
}

TEST(AnalyzePartitions, EveryPartitionCarriesTheRunsRecords) {
  // Slot 0 is empty, so the used slots are 1 and 2 while their positions in the report are 0 and
  // 1. This separates the slot index from the list position.
  auto image = MbrImage(4 * kMiB, {{0, 0, 0}, {0x07, 2048, kSlotSectors}, {0x83, 4096, kSlotSectors}});
  PutExFatBoot(image, kMiB);
  MemoryReader reader(image, 512, L"disk.img");
  PartitionAnalysisReport report;
  ASSERT_FALSE(AnalyzePartitionsOn(&reader, AnalyzeOptions{}, nullptr, &report, nullptr));
  EXPECT_EQ(report.disk.device_path, L"disk.img");
  EXPECT_EQ(report.disk.size_bytes, 4 * kMiB);
  ASSERT_EQ(report.partitions.size(), 2u);
  // Each partition's analysis holds its own copy of the disk record and of the whole partition
  // list, so it can be shown or stored without the surrounding report.
  for (const PartitionAnalysis& partition : report.partitions) {
    EXPECT_EQ(partition.analysis.disk.device_path, L"disk.img");
    ASSERT_EQ(partition.analysis.partitions.size(), 2u);
    EXPECT_EQ(partition.analysis.partitions[0].index, 1u);
    EXPECT_EQ(partition.analysis.partitions[1].index, 2u);
  }
  EXPECT_EQ(report.partitions[0].analysis.partition.index, 1u);
  EXPECT_EQ(report.partitions[0].analysis.partition.start_offset_bytes, kMiB);
  EXPECT_EQ(report.partitions[1].analysis.partition.index, 2u);
  EXPECT_EQ(report.partitions[1].analysis.partition.type, 0x83);
}

TEST(AnalyzePartitions, ABootSectorThatCannotBeReadFailsItsPartitionOnly) {
  MemoryReader image(ThreeExFat());
  FaultyReader reader(image);
  // Fails the boot sector of slot 1, which starts at 2 MiB. The reader's own message has to arrive
  // unchanged as the partition error and as the detail of a ReadFailed issue.
  reader.FailAt(2 * kMiB, 512);
  PartitionAnalysisReport report;
  std::wstring error;
  EXPECT_FALSE(AnalyzePartitionsOn(&reader, AnalyzeOptions{}, nullptr, &report, &error));
  ASSERT_EQ(report.partitions.size(), 3u);
  EXPECT_EQ(report.partitions[0].status, PartitionStatus::Skipped);
  EXPECT_EQ(report.partitions[1].status, PartitionStatus::Failed);
  EXPECT_EQ(report.partitions[1].error, L"模拟读取失败");
  EXPECT_TRUE(HasIssue(report.partitions[1].analysis, IssueCode::ReadFailed, Severity::Error, L"模拟读取失败"));
  EXPECT_EQ(report.partitions[2].status, PartitionStatus::Skipped);
  // Two skipped partitions and one failed: the failure decides the text of the run.
  EXPECT_EQ(error, kSomeFailed);
}

TEST(AnalyzePartitions, AnExceptionInsideAPartitionFailsThatPartitionOnly) {
  MemoryReader image(ThreeExFat());
  FaultyReader reader(image);
  // Throws when a read starts exactly at 2 MiB, the boot sector of slot 1. The exception must be
  // caught per partition, or slot 2 would not be reached.
  reader.on_read = [](std::uint64_t offset, std::uint64_t) {
    if (offset == 2 * kMiB) throw std::runtime_error("boom");
  };
  PartitionAnalysisReport report;
  EXPECT_FALSE(AnalyzePartitionsOn(&reader, AnalyzeOptions{}, nullptr, &report, nullptr));
  ASSERT_EQ(report.partitions.size(), 3u);
  EXPECT_EQ(report.partitions[0].status, PartitionStatus::Skipped);
  EXPECT_EQ(report.partitions[1].status, PartitionStatus::Failed);
  // The text of what() is appended to a fixed prefix and reported with code InternalError, which
  // keeps it apart from an ordinary read failure.
  EXPECT_EQ(report.partitions[1].error, L"分区分析发生内部错误: boom");
  EXPECT_TRUE(HasIssue(report.partitions[1].analysis, IssueCode::InternalError, Severity::Error,
                       L"分区分析发生内部错误: boom"));
  EXPECT_EQ(report.partitions[2].status, PartitionStatus::Skipped);
  EXPECT_EQ(report.error, kSomeFailed);
}

TEST(AnalyzePartitions, APartitionTableThatDoesNotParseFailsTheRun) {
  // A protective MBR alone: GPT is not analysed.
  MemoryReader reader(MbrImage(2 * kMiB, {{0xEE, 1, 4095}}));
  PartitionAnalysisReport report;
  std::wstring error;
  EXPECT_FALSE(AnalyzePartitionsOn(&reader, AnalyzeOptions{}, nullptr, &report, &error));
  EXPECT_EQ(error, L"检测到 GPT 保护性 MBR；v1 暂不支持 GPT");
  EXPECT_EQ(report.error, error);
  EXPECT_TRUE(report.partitions.empty());
  // The disk record is filled before the table is parsed, so a run that fails here still tells how
  // large the device is.
  EXPECT_EQ(report.disk.size_bytes, 2 * kMiB);
}

TEST(AnalyzePartitions, NoReaderOrNoReport) {
  // Both missing arguments share one text. Without a report, the error argument is the sole place
  // where it can go.
  const std::wstring text = L"分析器未打开或结果为空 / Analyzer or result unavailable";
  MemoryReader reader(ThreeExFat());
  std::wstring error;
  EXPECT_FALSE(AnalyzePartitionsOn(&reader, AnalyzeOptions{}, nullptr, nullptr, &error));
  EXPECT_EQ(error, text);
  PartitionAnalysisReport report;
  report.completed = true;
  error.clear();
  EXPECT_FALSE(AnalyzePartitionsOn(nullptr, AnalyzeOptions{}, nullptr, &report, &error));
  EXPECT_EQ(error, text);
}

TEST(AnalyzePartitions, AReportIsResetBeforeARun) {
  MemoryReader reader(ThreeExFat());
  PartitionAnalysisReport report;
  report.completed = true;
  report.cancelled = true;
  // More entries than the image has partitions: if the run appended to the list, the size would be
  // 10 instead of 3.
  report.partitions.resize(7);
  AnalyzePartitionsOn(&reader, AnalyzeOptions{}, nullptr, &report, nullptr);
  EXPECT_EQ(report.partitions.size(), 3u);
  EXPECT_FALSE(report.cancelled);
  EXPECT_FALSE(report.completed);
}

// --- drive-letter selection ------------------------------------------------

VolumeListItem VolumeAt(std::uint64_t offset) {
  VolumeListItem volume;
  // The slot below is deliberately unhelpful: ThreeExFat fills slots 0 to 2, so a match by slot 3
  // would find nothing, while a match by offset succeeds.
  volume.letter = L'E';
  volume.starting_offset = offset;
  volume.disk_number = 9;  // not consulted: the caller opened the volume's disk
  volume.mbr_slot = 3;
  return volume;
}

TEST(AnalyzePartitions, ADriveLetterSelectsThePartitionAtItsOffset) {
  MemoryReader reader(ThreeExFat());
  const VolumeListItem volume = VolumeAt(2 * kMiB);
  PartitionAnalysisReport report;
  std::wstring error;
  EXPECT_FALSE(AnalyzePartitionsOn(&reader, AnalyzeOptions{}, &volume, &report, &error));
  EXPECT_TRUE(report.selected_volume);
  // The other partitions are left out of the report altogether instead of being listed as NotRun.
  // Offset 2 MiB belongs to slot 1, and that index is kept.
  ASSERT_EQ(report.partitions.size(), 1u);
  EXPECT_EQ(report.partitions[0].analysis.partition.index, 1u);
  EXPECT_EQ(report.partitions[0].status, PartitionStatus::Skipped);
  // The partition list of the analysis is the one the run worked from.
  ASSERT_EQ(report.partitions[0].analysis.partitions.size(), 1u);
  EXPECT_EQ(report.partitions[0].analysis.partitions[0].index, 1u);
  EXPECT_EQ(error, kNoneCompleted);
}

TEST(AnalyzePartitions, ADriveLetterWithoutAUniquePartitionIsRefused) {
  // Slots 0 and 1 share a start LBA and differ in length. The offset alone cannot decide between
  // them, and the length is not used as a tie-breaker.
  auto twice = MbrImage(4 * kMiB, {{0x07, 2048, kSlotSectors}, {0x07, 2048, 1024}});
  PutExFatBoot(twice, kMiB);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> image;
    std::uint64_t offset;
  };
  // Offset 1536 KiB lies inside the first partition, which spans 1 to 2 MiB, but is not its start;
  // lying inside is no match. Offset 0 is not taken to mean the whole disk when the disk has a
  // table.
  const Case cases[] = {{"no partition there", ThreeExFat(), 1536 * 1024},
                        {"offset 0 on a partitioned disk", ThreeExFat(), 0},
                        {"two partitions there", twice, kMiB}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryReader reader(c.image);
    const VolumeListItem volume = VolumeAt(c.offset);
    PartitionAnalysisReport report;
    std::wstring error;
    EXPECT_FALSE(AnalyzePartitionsOn(&reader, AnalyzeOptions{}, &volume, &report, &error));
    EXPECT_EQ(error, kNoUniqueMatch);
    EXPECT_EQ(report.error, kNoUniqueMatch);
    // This flag records that a drive letter was asked for, not that one was found.
    EXPECT_TRUE(report.selected_volume);
    EXPECT_TRUE(report.partitions.empty());
  }
}

TEST(AnalyzePartitions, AMultiExtentVolumeIsRefusedAtOnce) {
  MemoryReader image(ThreeExFat());
  FaultyReader reader(image);
  // The offset by itself would match slot 0, so the refusal must come from the multi_extent flag.
  VolumeListItem volume = VolumeAt(kMiB);
  volume.multi_extent = true;
  PartitionAnalysisReport report;
  std::wstring error;
  EXPECT_FALSE(AnalyzePartitionsOn(&reader, AnalyzeOptions{}, &volume, &report, &error));
  EXPECT_EQ(error, L"不支持跨多个区段的卷 / Multi-extent volumes are unsupported");
  EXPECT_EQ(report.error, error);
  EXPECT_TRUE(report.partitions.empty());
  // Zero reads shows that the flag is tested before the partition table is loaded.
  EXPECT_EQ(reader.Calls(), 0u);
}

// --- progress and cancellation --------------------------------------------

TEST(AnalyzePartitions, SendsOnePartitionTextPerPartition) {
  MemoryReader reader(ThreeExFat());
  std::vector<std::wstring> texts;
  AnalyzeOptions options;
  options.progress = [&](const std::wstring& text) { texts.push_back(text); };
  PartitionAnalysisReport report;
  AnalyzePartitionsOn(&reader, options, nullptr, &report, nullptr);
  // The number after # is the slot index counted from 0; the bracket counts partitions from 1. The
  // texts arrive in table order, one before each partition.
  const std::vector<std::wstring> expected = {L"检测分区 / Partition #0 (1/3)", L"检测分区 / Partition #1 (2/3)",
                                              L"检测分区 / Partition #2 (3/3)"};
  EXPECT_EQ(texts, expected);
}

void ExpectStatuses(const PartitionAnalysisReport& report, const std::vector<PartitionStatus>& expected) {
  // ASSERT_EQ returns from this helper on a size mismatch, which keeps the loop below inside both
  // lists.
  ASSERT_EQ(report.partitions.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(report.partitions[i].status, expected[i]) << i;
}

TEST(AnalyzePartitions, CancelledBeforeTheRun) {
  MemoryReader image(ThreeExFat());
  FaultyReader reader(image);
  std::vector<std::uint64_t> offsets;
  reader.on_read = [&](std::uint64_t offset, std::uint64_t) { offsets.push_back(offset); };
  std::atomic<bool> cancel{true};
  AnalyzeOptions options;
  options.cancel = &cancel;
  int texts = 0;
  options.progress = [&](const std::wstring&) { ++texts; };
  PartitionAnalysisReport report;
  std::wstring error;
  EXPECT_FALSE(AnalyzePartitionsOn(&reader, options, nullptr, &report, &error));
  // The partitions are still listed although nothing ran on them, because the table is read before
  // the flag is honoured.
  ExpectStatuses(report, {PartitionStatus::NotRun, PartitionStatus::NotRun, PartitionStatus::NotRun});
  EXPECT_TRUE(report.cancelled);
  EXPECT_FALSE(report.completed);
  EXPECT_EQ(error, kRunCancelled);
  EXPECT_EQ(report.error, kRunCancelled);
  EXPECT_EQ(texts, 0);
  // Only the partition table is read: the run shows what it would have done.
  EXPECT_FALSE(offsets.empty());
  for (std::uint64_t offset : offsets) EXPECT_EQ(offset, 0u);
}

TEST(AnalyzePartitions, CancelledAtEachBoundaryOfTheSecondPartition) {
  struct Case {
    const char* name;
    bool at_text;         // raised by the second partition's status text
    bool at_boot_sector;  // raised while the second boot sector is read
  };
  const Case cases[] = {{"at its status text", true, false}, {"while it is analysed", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryReader image(ThreeExFat());
    FaultyReader reader(image);
    std::atomic<bool> cancel{false};
    // The flag goes up during the read itself, so the partition has already begun and has to end
    // as Cancelled, not as Skipped.
    if (c.at_boot_sector) reader.CancelAt(&cancel, 2 * kMiB, 512);
    AnalyzeOptions options;
    options.cancel = &cancel;
    options.progress = [&](const std::wstring& text) {
      // Sets the flag from inside the progress callback, between the announcement of a partition
      // and its first read.
      if (c.at_text && text.find(L"(2/3)") != std::wstring::npos) cancel = true;
    };
    PartitionAnalysisReport report;
    std::wstring error;
    EXPECT_FALSE(AnalyzePartitionsOn(&reader, options, nullptr, &report, &error));
    // One partition of each kind: finished before the flag, interrupted by it, and not started
    // after it.
    ExpectStatuses(report, {PartitionStatus::Skipped, PartitionStatus::Cancelled, PartitionStatus::NotRun});
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(error, kRunCancelled);
    // What the first partition produced is kept.
    EXPECT_EQ(report.partitions[0].analysis.volume.type, FileSystemKind::ExFat);
    // When the flag is raised at the text, nothing of the partition was examined, so it cannot
    // have findings.
    if (c.at_text) {
      EXPECT_TRUE(report.partitions[1].analysis.issues.empty());
    }
  }
}

TEST(AnalyzePartitions, CancelledAfterTheLastPartition) {
  MemoryReader image(ThreeExFat());
  FaultyReader reader(image);
  std::atomic<bool> cancel{false};
  // Raised in the last boot sector read, when no partition is left to prevent. The run must still
  // look at the flag afterwards, or the third partition would end as Skipped and the run would not
  // count as cancelled.
  reader.CancelAt(&cancel, 3 * kMiB, 512);
  AnalyzeOptions options;
  options.cancel = &cancel;
  PartitionAnalysisReport report;
  EXPECT_FALSE(AnalyzePartitionsOn(&reader, options, nullptr, &report, nullptr));
  ExpectStatuses(report, {PartitionStatus::Skipped, PartitionStatus::Skipped, PartitionStatus::Cancelled});
  EXPECT_EQ(report.error, kRunCancelled);
}

// --- partition list, capacity, device time-out ----------------------------

TEST(ListPartitions, ListsTheTableInSlotOrder) {
  MemoryReader reader(ThreeExFat());
  // Five stale entries must be replaced by the three real ones. On success the error text is left
  // as the caller had it.
  std::vector<PartitionEntry> partitions(5);
  std::wstring error = L"untouched";
  ASSERT_TRUE(ListPartitionsOn(&reader, &partitions, &error));
  EXPECT_EQ(error, L"untouched");
  ASSERT_EQ(partitions.size(), 3u);
  for (std::uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(partitions[i].index, i);
    // The slots begin at 1, 2 and 3 MiB, so slot i is expected at (i + 1) MiB; byte values are
    // returned, converted from sectors.
    EXPECT_EQ(partitions[i].start_offset_bytes, (i + 1) * kMiB);
    EXPECT_EQ(partitions[i].size_bytes, kMiB);
  }
}

TEST(ListPartitions, Failures) {
  std::wstring error;
  MemoryReader reader(ThreeExFat());
  EXPECT_FALSE(ListPartitionsOn(&reader, nullptr, &error));
  EXPECT_EQ(error, L"ListPartitions: partitions 为空");

  // The list is filled beforehand so that the failure has something to clear; a caller does not
  // see old partitions after an error.
  std::vector<PartitionEntry> partitions(2);
  EXPECT_FALSE(ListPartitionsOn(nullptr, &partitions, &error));
  EXPECT_EQ(error, L"ListPartitions: 分析器未打开");
  EXPECT_TRUE(partitions.empty());

  // The signature is present and every slot is empty: the table is readable, yet having no
  // partition counts as a failure.
  MemoryReader empty_table(MbrImage(kMiB, {}));
  partitions.resize(2);
  EXPECT_FALSE(ListPartitionsOn(&empty_table, &partitions, &error));
  EXPECT_EQ(error, L"MBR 中没有可用分区");
  EXPECT_TRUE(partitions.empty());
}

TEST(CheckCapacity, ScreensTheWholeDevice) {
  MemoryReader reader(ThreeExFat());
  CapacityScreenResult result;
  result.detail = L"old";
  std::vector<Issue> issues(3);
  std::wstring error;
  ASSERT_TRUE(CheckCapacityOn(&reader, AnalyzeOptions{}, &result, &issues, &error));
  // The scope runs from offset 0 over the full reader size, not over a partition, and no
  // free-space figure is known at this level.
  EXPECT_EQ(result.declared_bytes, 4 * kMiB);
  EXPECT_EQ(result.scope_start_bytes, 0u);
  EXPECT_EQ(result.reported_free_bytes, 0u);
  EXPECT_NE(result.status, CapacityScreenStatus::NotRun);
}

TEST(CheckCapacity, NoReaderOrNoResult) {
  const std::wstring text = L"CheckCapacity: 分析器未打开或结果指针为空";
  std::vector<Issue> issues(2);
  std::wstring error;
  MemoryReader reader(ThreeExFat());
  EXPECT_FALSE(CheckCapacityOn(&reader, AnalyzeOptions{}, nullptr, &issues, &error));
  EXPECT_EQ(error, text);
  // The issue list is cleared even though the call is refused for its null result.
  EXPECT_TRUE(issues.empty());

  CapacityScreenResult result;
  // An old verdict must not survive a refused call: Suspected has to fall back to NotRun.
  result.status = CapacityScreenStatus::Suspected;
  error.clear();
  EXPECT_FALSE(CheckCapacityOn(nullptr, AnalyzeOptions{}, &result, nullptr, &error));
  EXPECT_EQ(error, text);
  EXPECT_EQ(result.status, CapacityScreenStatus::NotRun);
}

TEST(AnalyzePartitions, ADeviceTakesTheReadTimeOutOfTheOptions) {
  // An unopened device reader: nothing can be read, but the time-out is set
  // before the first read.
  RawDeviceReader device;
  AnalyzeOptions options;
  options.read_timeout_ms = 1234;
  PartitionAnalysisReport report;
  std::wstring error;
  EXPECT_FALSE(AnalyzePartitionsOn(&device, options, nullptr, &report, &error));
  EXPECT_EQ(device.read_timeout_ms, 1234u);
  EXPECT_EQ(error, L"设备未打开");

  // A second, different value shows that CheckCapacityOn copies the time-out itself and does not
  // rely on what the analysis left in the device.
  options.read_timeout_ms = 250;
  CapacityScreenResult result;
  CheckCapacityOn(&device, options, &result, nullptr, nullptr);
  EXPECT_EQ(device.read_timeout_ms, 250u);
}

}  // namespace
}  // namespace qorvex

// The engine object on disk images partitioned with sfdisk and formatted
// with mkfs.fat, mkntfs and mkfs.exfat (tests/fixtures/make_analyzer.sh).
#include <gtest/gtest.h>

#include <atomic>

#include "engine/analyzer/analyzer.h"
#include "engine/core/text.h"
#include "engine/io/file_reader.h"
#include "engine/paths/protection_markers.h"
#include "engine/sorvader.h"
#include "tests/support/fixtures.h"
#include "tests/support/memory_reader.h"

namespace qorvex {
namespace {

using testing::FaultyReader;
using testing::FixtureExists;
using testing::FixturePath;

// Partition starts of analyzer_multi.img and analyzer_damaged.img, as laid
// out by make_analyzer.sh.
constexpr std::uint64_t kMultiFat32 = 2048ull * 512;
// Sector numbers times 512 bytes: NTFS starts at 35 MiB, exFAT at 43 MiB and the extended
// partition at 47 MiB. The 8 MiB between NTFS and exFAT also bound the range in which the cancel
// test raises its flag.
constexpr std::uint64_t kMultiNtfs = 71680ull * 512;
constexpr std::uint64_t kMultiExFat = 88064ull * 512;
constexpr std::uint64_t kMultiExtended = 96256ull * 512;
constexpr std::uint64_t kMultiBytes = 64ull * 1048576;

// The text for the run as a whole, expected as soon as one partition failed; the reason for each
// failure is in that partition's own error.
const wchar_t kSomeFailed[] = L"部分分区检测失败，请查看分区结果 / Some partitions failed; review partition results";
const wchar_t kMismatchError[] = L"检测到的文件系统与指定 --fs 类型不一致";

// Uses EXPECT because gtest's ASSERT macros return without a value and so do not compile here. A
// failed open therefore comes back as null, and each caller asserts the pointer before using it.
std::unique_ptr<Sorvader> OpenFixture(const std::wstring& name) {
  EXPECT_TRUE(FixtureExists(name)) << "fixture missing: " << WideToUtf8(name);
  std::wstring error;
  auto engine = Sorvader::OpenImage(FixturePath(name), &error);
  EXPECT_TRUE(engine) << WideToUtf8(error);
  return engine;
}

// Keeps the report's partition order. Comparing the whole vector checks the number of partitions
// as well, so an ASSERT_EQ on it also guards the indexed accesses that follow.
std::vector<PartitionStatus> Statuses(const PartitionAnalysisReport& report) {
  std::vector<PartitionStatus> statuses;
  for (const PartitionAnalysis& partition : report.partitions) statuses.push_back(partition.status);
  return statuses;
}

// Two partitions complete and two are skipped, yet the run counts as completed: a file system that
// is not supported is no failure as long as no particular one was requested.
TEST(AnalyzerImage, AnalysesEveryPartitionOfAMultiPartitionDisk) {
  auto engine = OpenFixture(L"analyzer_multi.img");
  ASSERT_TRUE(engine);
  PartitionAnalysisReport report;
  // Starts with old text so that the check for an empty error proves that a successful run clears
  // it.
  std::wstring error = L"old";
  ASSERT_TRUE(engine->AnalyzePartitions(AnalyzeOptions{}, nullptr, &report, &error));
  EXPECT_TRUE(error.empty());
  EXPECT_TRUE(report.error.empty());
  EXPECT_TRUE(report.completed);
  EXPECT_FALSE(report.cancelled);
  EXPECT_FALSE(report.selected_volume);
  EXPECT_EQ(report.disk.vendor, L"Image");
  EXPECT_EQ(report.disk.product, FixturePath(L"analyzer_multi.img"));
  EXPECT_EQ(report.disk.size_bytes, kMultiBytes);

  ASSERT_EQ(Statuses(report), (std::vector<PartitionStatus>{PartitionStatus::Completed, PartitionStatus::Completed,
                                                             PartitionStatus::Skipped, PartitionStatus::Skipped}));
  const AnalysisReport& fat32 = report.partitions[0].analysis;
  EXPECT_EQ(fat32.partition.start_offset_bytes, kMultiFat32);
  EXPECT_EQ(fat32.volume.type, FileSystemKind::Fat32);
  EXPECT_EQ(fat32.volume.partition_start, kMultiFat32);
  EXPECT_EQ(fat32.volume.volume_label, L"MULTIFAT");
  // The details are a variant, so the alternative it holds must agree with the volume type found.
  EXPECT_TRUE(std::holds_alternative<Fat32Info>(fat32.fs_details));
  EXPECT_EQ(fat32.file_count, 2u);
  // The analysis of a partition includes a capacity screening; which verdict it reaches is left
  // open here.
  EXPECT_NE(fat32.capacity.status, CapacityScreenStatus::NotRun);
  EXPECT_TRUE(report.partitions[0].error.empty());

  const AnalysisReport& ntfs = report.partitions[1].analysis;
  EXPECT_EQ(ntfs.partition.start_offset_bytes, kMultiNtfs);
  EXPECT_EQ(ntfs.volume.type, FileSystemKind::Ntfs);
  EXPECT_TRUE(std::holds_alternative<NtfsInfo>(ntfs.fs_details));
  EXPECT_GE(ntfs.file_count, 1u);

  // A skipped partition still reports where it starts and what was recognized. Its reason stands
  // in its own error, while the error of the run stays empty.
  const PartitionAnalysis& exfat = report.partitions[2];
  EXPECT_EQ(exfat.analysis.partition.start_offset_bytes, kMultiExFat);
  EXPECT_EQ(exfat.analysis.volume.type, FileSystemKind::ExFat);
  EXPECT_EQ(exfat.error, L"不支持的文件系统");

  // Type 0x05 is an extended partition, a container for further partitions and not a volume, so no
  // file system is recognized at its start.
  const PartitionAnalysis& extended = report.partitions[3];
  EXPECT_EQ(extended.analysis.partition.start_offset_bytes, kMultiExtended);
  EXPECT_EQ(extended.analysis.partition.type, 0x05);
  EXPECT_EQ(extended.analysis.volume.type, FileSystemKind::Unknown);
  EXPECT_EQ(extended.error, L"不支持的文件系统");

  // Each partition's report repeats the facts of the whole disk: the size is that of the image,
  // not of the partition, and the table has all four slots, the skipped ones included.
  for (const PartitionAnalysis& partition : report.partitions) {
    EXPECT_EQ(partition.analysis.disk.size_bytes, kMultiBytes);
    EXPECT_EQ(partition.analysis.partitions.size(), 4u);
    EXPECT_TRUE(partition.analysis.protected_folders.empty());
  }
}

// Replays the progress texts in the order they came. A partition text sets the current slot, and
// every other text up to the next one must begin with that slot's number.
TEST(AnalyzerImage, ScannerTextsCarryTheirSlot) {
  auto engine = OpenFixture(L"analyzer_multi.img");
  ASSERT_TRUE(engine);
  std::vector<std::wstring> texts;
  AnalyzeOptions options;
  options.progress = [&](const std::wstring& text) { texts.push_back(text); };
  PartitionAnalysisReport report;
  ASSERT_TRUE(engine->AnalyzePartitions(options, nullptr, &report, nullptr));

  const std::wstring partition_text = L"检测分区 / Partition #";
  std::vector<std::wstring> partition_texts;
  // One character is enough because the slots run from 0 to 3: "Partition #2 (3/4)" gives "2". The
  // slot counts from 0, the position in brackets from 1.
  std::wstring slot;  // the slot whose partition text came last
  bool screening_in_slot_1 = false;
  for (const std::wstring& text : texts) {
    if (text.rfind(partition_text, 0) == 0) {
      partition_texts.push_back(text);
      slot = text.substr(partition_text.size(), 1);
      continue;
    }
    // rfind with position 0 matches only at the start of the text. A text that came before the
    // first partition text would be compared with "#" and no number, and so fail too.
    EXPECT_EQ(text.rfind(L"#" + slot + L" · ", 0), 0u) << WideToUtf8(text);
    if (text == L"#1 · 只读容量筛查（不写入设备）") screening_in_slot_1 = true;
  }
  EXPECT_EQ(partition_texts, (std::vector<std::wstring>{L"检测分区 / Partition #0 (1/4)", L"检测分区 / Partition #1 (2/4)",
                                                          L"检测分区 / Partition #2 (3/4)", L"检测分区 / Partition #3 (4/4)"}));
  EXPECT_TRUE(screening_in_slot_1);
}

// With a requested file system, every partition of another kind fails. That includes the exFAT and
// extended partitions, which are merely skipped when nothing is requested.
TEST(AnalyzerImage, ARequestedFileSystemFailsTheOthers) {
  struct Case {
    FileSystemKind requested;
    std::vector<PartitionStatus> statuses;
  };
  const Case cases[] = {
      {FileSystemKind::Fat32,
       {PartitionStatus::Completed, PartitionStatus::Failed, PartitionStatus::Failed, PartitionStatus::Failed}},
      {FileSystemKind::Ntfs,
       {PartitionStatus::Failed, PartitionStatus::Completed, PartitionStatus::Failed, PartitionStatus::Failed}},
  };
  auto engine = OpenFixture(L"analyzer_multi.img");
  ASSERT_TRUE(engine);
  // Both cases run on the same engine object, each with a fresh report, so the second also shows
  // that the first request does not stick.
  for (const Case& c : cases) {
    AnalyzeOptions options;
    options.requested_fs = c.requested;
    PartitionAnalysisReport report;
    std::wstring error;
    EXPECT_FALSE(engine->AnalyzePartitions(options, nullptr, &report, &error));
    EXPECT_EQ(error, kSomeFailed);
    ASSERT_EQ(Statuses(report), c.statuses);
    for (const PartitionAnalysis& partition : report.partitions) {
      if (partition.status == PartitionStatus::Failed) {
        EXPECT_EQ(partition.error, kMismatchError);
      }
    }
  }
}

// One good partition does not save the run: the call returns false and the report is not
// completed, but the good partition keeps its own Completed status. The two others fail for
// different reasons, an unreadable boot sector and a range that ends past the device.
TEST(AnalyzerImage, DamagedSlotsFailWhileTheGoodOneCompletes) {
  auto engine = OpenFixture(L"analyzer_damaged.img");
  ASSERT_TRUE(engine);
  PartitionAnalysisReport report;
  std::wstring error;
  EXPECT_FALSE(engine->AnalyzePartitions(AnalyzeOptions{}, nullptr, &report, &error));
  EXPECT_EQ(error, kSomeFailed);
  EXPECT_EQ(report.error, kSomeFailed);
  EXPECT_FALSE(report.completed);
  ASSERT_EQ(Statuses(report), (std::vector<PartitionStatus>{PartitionStatus::Completed, PartitionStatus::Failed,
                                                             PartitionStatus::Failed}));
  EXPECT_EQ(report.partitions[1].error,
            L"无法识别声明的文件系统，引导扇区可能损坏 / Declared file system is unrecognizable; boot sector may be "
            L"damaged");
  EXPECT_EQ(report.partitions[2].error, L"分区范围超出设备 / Partition exceeds device");
  // The partition outside the device also leaves exactly one issue; the size is asserted first
  // because the next line reads element 0.
  ASSERT_EQ(report.partitions[2].analysis.issues.size(), 1u);
  EXPECT_EQ(report.partitions[2].analysis.issues[0].code, IssueCode::InvalidBootSector);
}

// Cancels from inside a read instead of from a second thread, so the moment does not depend on
// timing. The range starts 4096 bytes into the NTFS volume and ends where exFAT begins, so reads
// of the FAT32 volume before it do not raise the flag.
TEST(AnalyzerImage, CancelWhileTheSecondPartitionIsScanned) {
  ASSERT_TRUE(FixtureExists(L"analyzer_multi.img"));
  // Opened as a plain reader, not through OpenImage, so that the faulty reader can be put between
  // the image and AnalyzePartitionsOn.
  FileReader image;
  ASSERT_TRUE(image.Open(FixturePath(L"analyzer_multi.img"), nullptr));
  FaultyReader reader(image);
  std::atomic<bool> cancel{false};
  // Raised by a read inside the NTFS volume, past its boot sector.
  reader.CancelAt(&cancel, kMultiNtfs + 4096, kMultiExFat - kMultiNtfs - 4096);
  AnalyzeOptions options;
  // The same flag the reader raises; the analysis sees the cancellation through this pointer.
  options.cancel = &cancel;
  PartitionAnalysisReport report;
  std::wstring error;
  EXPECT_FALSE(AnalyzePartitionsOn(&reader, options, nullptr, &report, &error));
  EXPECT_TRUE(report.cancelled);
  EXPECT_EQ(error, L"检测已取消，结果不完整 / Cancelled; results are incomplete");
  // What was finished before the cancellation stays Completed, the partition being scanned becomes
  // Cancelled, and those not reached stay NotRun.
  ASSERT_EQ(Statuses(report), (std::vector<PartitionStatus>{PartitionStatus::Completed, PartitionStatus::Cancelled,
                                                             PartitionStatus::NotRun, PartitionStatus::NotRun}));
  EXPECT_EQ(report.partitions[0].analysis.file_count, 2u);
}

// Only the text is lowered, so the needles must already be in lower case: "Docs\Big.BIN" is found
// by "docs", but would not be by "Docs". An empty list of needles matches nothing.
bool MentionsAny(const std::wstring& text, const std::vector<std::wstring>& needles) {
  const std::wstring lower = ToLowerCopy(text);
  for (const std::wstring& needle : needles) {
    if (lower.find(needle) != std::wstring::npos) return true;
  }
  return false;
}

// Searches the texts and file lists of a finished run for the names of protected files. Such files
// must still be listed, but under an alias in place of their path.
TEST(AnalyzerImage, NoProtectedPathLeavesTheRun) {
  // Pretend the FAT32 volume's "Read me first.txt" marks its folder and that
  // ".bin" files are containers of a protection tool.
  ProtectionMarkers markers = BuiltInProtectionMarkers();
  markers.marker_file_name = L"read me first.txt";
  markers.protected_extensions.push_back(L".bin");
  // A named local, so that it lives until the test ends; an unnamed temporary would be destroyed
  // before the analysis starts.
  const ScopedProtectionMarkers scoped(markers);
  // In lower case, as MentionsAny requires. The folder, the marker file and the container are each
  // looked for by name.
  const std::vector<std::wstring> hidden = {L"docs", L"read me first", L"big.bin"};

  auto engine = OpenFixture(L"analyzer_multi.img");
  ASSERT_TRUE(engine);
  AnalyzeOptions options;
  // Without this option there is no inventory to check, and the aliases of its files could not be
  // counted.
  options.collect_file_list = true;
  PartitionAnalysisReport report;
  std::wstring error;
  ASSERT_TRUE(engine->AnalyzePartitions(options, nullptr, &report, &error));
  EXPECT_FALSE(MentionsAny(error, hidden));
  EXPECT_FALSE(MentionsAny(report.error, hidden));

  // Counts the aliases over all lists, so a file that is in two of them counts twice. Without this
  // count, a run that dropped the protected files altogether would pass.
  std::size_t aliases = 0;
  for (const PartitionAnalysis& partition : report.partitions) {
    const AnalysisReport& analysis = partition.analysis;
    EXPECT_FALSE(MentionsAny(partition.error, hidden));
    EXPECT_TRUE(analysis.protected_folders.empty());
    const IntegrityStats& integrity = analysis.integrity;
    // Holds pointers, so the six lists are walked in one loop without being copied.
    for (const std::vector<FileEntry>* list :
         {&analysis.file_list, &analysis.largest_files, &integrity.truncated_list, &integrity.over_allocated_list,
          &integrity.bad_cluster_list, &integrity.no_eoc_list}) {
      for (const FileEntry& file : *list) {
        EXPECT_FALSE(MentionsAny(file.path, hidden)) << WideToUtf8(file.path);
        if (file.path.rfind(L"[protected path 0:", 0) == 0) ++aliases;
      }
    }
    for (const Issue& issue : analysis.issues) EXPECT_FALSE(MentionsAny(issue.detail, hidden));
    for (const std::wstring& text : integrity.cross_link_details) EXPECT_FALSE(MentionsAny(text, hidden));
    for (const std::wstring& text : integrity.directory_errors) EXPECT_FALSE(MentionsAny(text, hidden));
  }
  // Both FAT32 files are in the inventory, and big.bin among the largest files.
  EXPECT_GE(aliases, 3u);
  // The NTFS volume's file is not protected.
  bool notes_listed = false;
  // The comparison binds tighter than |=, so one exact match sets the flag. This is the opposite
  // check: hiding the path of an unprotected file would be an error too.
  for (const FileEntry& file : report.partitions[1].analysis.file_list) notes_listed |= file.path == L"notes.txt";
  EXPECT_TRUE(notes_listed);
}

// The volume is described by its start and its slot, both those of the NTFS partition. The report
// then holds a single partition, whose index is still its slot in the table, 1, and not its
// position in the report, 0.
TEST(AnalyzerImage, ADriveLetterAnalysesOnlyItsPartition) {
  auto engine = OpenFixture(L"analyzer_multi.img");
  ASSERT_TRUE(engine);
  VolumeListItem volume;
  volume.letter = L'F';
  volume.starting_offset = kMultiNtfs;
  volume.mbr_slot = 1;
  PartitionAnalysisReport report;
  std::wstring error;
  ASSERT_TRUE(engine->AnalyzePartitions(AnalyzeOptions{}, &volume, &report, &error));
  EXPECT_TRUE(report.selected_volume);
  EXPECT_TRUE(report.completed);
  ASSERT_EQ(report.partitions.size(), 1u);
  EXPECT_EQ(report.partitions[0].analysis.partition.index, 1u);
  EXPECT_EQ(report.partitions[0].status, PartitionStatus::Completed);
}

// A disk without a partition table is listed as a single entry that starts at offset 0, so the
// analysis treats it like any other partition.
TEST(AnalyzerImage, ASuperfloppyIsOneWholeDeviceVolume) {
  auto engine = OpenFixture(L"analyzer_superfloppy.img");
  ASSERT_TRUE(engine);
  std::vector<PartitionEntry> partitions;
  ASSERT_TRUE(engine->ListPartitions(&partitions, nullptr));
  ASSERT_EQ(partitions.size(), 1u);
  EXPECT_EQ(partitions[0].start_offset_bytes, 0u);

  // Selected by the drive letter of a stick formatted without partition table.
  VolumeListItem volume;
  volume.letter = L'G';
  volume.starting_offset = 0;
  volume.mbr_slot = 0;
  // Null analyses the whole device, the pointer only the selected volume. Both must reach the same
  // single partition; just selected_volume tells them apart.
  const VolumeListItem* const selections[] = {nullptr, &volume};
  for (const VolumeListItem* selected : selections) {
    PartitionAnalysisReport report;
    std::wstring error;
    ASSERT_TRUE(engine->AnalyzePartitions(AnalyzeOptions{}, selected, &report, &error));
    ASSERT_EQ(report.partitions.size(), 1u);
    EXPECT_EQ(report.partitions[0].status, PartitionStatus::Completed);
    EXPECT_EQ(report.partitions[0].analysis.volume.type, FileSystemKind::Fat32);
    EXPECT_EQ(report.partitions[0].analysis.file_count, 1u);
    EXPECT_EQ(report.selected_volume, selected != nullptr);
  }
}

TEST(AnalyzerImage, TablelessWindowsVolumesAreOneWholeDeviceVolume) {
  // Windows leaves its boot-code messages where a partition table has its
  // slots; read as slots they would start past the end of the image.
  struct Case {
    const wchar_t* image;
    FileSystemKind kind;
  };
  for (const Case& c : {Case{L"analyzer_windows_fat32.img", FileSystemKind::Fat32},
                        Case{L"analyzer_windows_ntfs.img", FileSystemKind::Ntfs}}) {
    // Names the image in a failure message, since both cases run through the same checks.
    SCOPED_TRACE(WideToUtf8(c.image));
    auto engine = OpenFixture(c.image);
    ASSERT_TRUE(engine);
    std::vector<PartitionEntry> partitions;
    ASSERT_TRUE(engine->ListPartitions(&partitions, nullptr));
    ASSERT_EQ(partitions.size(), 1u);
    EXPECT_EQ(partitions[0].start_offset_bytes, 0u);
    // Type 0 because the entry stands for the whole device and was not read from a slot.
    EXPECT_EQ(partitions[0].type, 0);

    PartitionAnalysisReport report;
    std::wstring error;
    ASSERT_TRUE(engine->AnalyzePartitions(AnalyzeOptions{}, nullptr, &report, &error)) << WideToUtf8(error);
    ASSERT_EQ(report.partitions.size(), 1u);
    EXPECT_EQ(report.partitions[0].status, PartitionStatus::Completed);
    EXPECT_EQ(report.partitions[0].analysis.volume.type, c.kind);
    EXPECT_GE(report.partitions[0].analysis.file_count, 1u);
  }
}

TEST(AnalyzerImage, ListsThePartitionTable) {
  auto engine = OpenFixture(L"analyzer_multi.img");
  ASSERT_TRUE(engine);
  std::vector<PartitionEntry> partitions;
  ASSERT_TRUE(engine->ListPartitions(&partitions, nullptr));
  ASSERT_EQ(partitions.size(), 4u);
  // NTFS and exFAT share type 0x07, so the table alone cannot tell them apart. The analysis has to
  // take the file system from the volume itself.
  const std::uint8_t types[] = {0x0C, 0x07, 0x07, 0x05};
  const std::uint64_t starts[] = {kMultiFat32, kMultiNtfs, kMultiExFat, kMultiExtended};
  for (std::uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(partitions[i].index, i);
    EXPECT_EQ(partitions[i].type, types[i]);
    EXPECT_EQ(partitions[i].start_offset_bytes, starts[i]);
  }
  EXPECT_TRUE(partitions[0].fat32_type);

  std::wstring error;
  // A null output list is refused with an error text that names the parameter.
  EXPECT_FALSE(engine->ListPartitions(nullptr, &error));
  EXPECT_EQ(error, L"ListPartitions: partitions 为空");
}

// Screens the device as a whole: the scope starts at byte 0 and the declared size is the full 64
// MiB, not that of one partition.
TEST(AnalyzerImage, ScreensTheWholeImage) {
  auto engine = OpenFixture(L"analyzer_multi.img");
  ASSERT_TRUE(engine);
  CapacityScreenResult result;
  std::vector<Issue> issues(2);
  std::wstring error;
  ASSERT_TRUE(engine->CheckCapacity(AnalyzeOptions{}, &result, &issues, &error));
  EXPECT_EQ(result.declared_bytes, kMultiBytes);
  EXPECT_EQ(result.scope_start_bytes, 0u);
  // An ordinary image must be screened and must not come out as suspected; the remaining verdicts
  // are all accepted.
  EXPECT_NE(result.status, CapacityScreenStatus::Suspected);
  EXPECT_NE(result.status, CapacityScreenStatus::NotRun);
}

// A failed open returns null and names the path in the error. Only the beginning of the text is
// compared, so the reason after the colon may vary.
TEST(AnalyzerImage, OpeningAMissingImageFails) {
  std::wstring error;
  const std::wstring path = testing::TempPath(L"missing.img");
  EXPECT_EQ(Sorvader::OpenImage(path, &error), nullptr);
  EXPECT_EQ(error.rfind(L"打开镜像 " + path + L" 失败: ", 0), 0u);
  // The error pointer is optional: the failure is then reported by the null result alone.
  EXPECT_EQ(Sorvader::OpenImage(path, nullptr), nullptr);
}

}  // namespace
}  // namespace qorvex

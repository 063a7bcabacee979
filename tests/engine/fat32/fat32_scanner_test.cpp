/*
 * Builds small FAT32 volumes in memory, damages some of them on purpose, runs the scanner over
 * them and compares the report with exact expected values. A builder lays out directories, entries
 * and FAT links first; its image is then loaded (boot sector, then FAT tables) and walked by
 * ScanFat32, which fills the report. Where a test needs a read to fail or a flag to change midway,
 * a wrapping reader is handed to the scan instead of the plain image. Damage inside a directory is
 * expected as an issue in a scan that still succeeds, while cancellation, a bad root cluster or a
 * failed screening makes the scan itself return false.
 */
#include "engine/fat32/fat32_scanner.h"

#include <gtest/gtest.h>

#include <atomic>

#include "engine/core/text.h"
#include "engine/io/partition_reader.h"
#include "tests/engine/fat32/fat32_test_volume.h"
#include "tests/support/fat32_builder.h"
#include "tests/support/memory_reader.h"

namespace qorvex {
namespace {

using testing::Fat32Builder;
using testing::Fat32Scan;
using testing::FindFile;
using testing::IssueDetails;
using testing::LoadAndScan;
using testing::MemoryReader;
using testing::ScanOptions;
using testing::Scan;
// A namespace-scope constant, so the captureless lambdas further down can return it and still
// convert to plain function pointers.
constexpr std::uint32_t kRoot = Fat32Builder::kRoot;

// Keeps the order of the list, so comparisons against it check the order in which the scanner
// reports files as well as their names.
std::vector<std::wstring> Paths(const std::vector<FileEntry>& files) {
  std::vector<std::wstring> paths;
  for (const FileEntry& file : files) paths.push_back(file.path);
  return paths;
}

// With 512-byte clusters the builder's allocations run without gaps from cluster 2 (the root) to
// cluster 13 (deep.bin), and the used-cluster and end-offset figures below rest on that. Adding a
// file or changing a size here shifts most of the expected numbers.
TEST(ScanFat32, WalksTheTreeWithLongAndShortNames) {
  Fat32Builder b;
  b.AddEntry(kRoot, {L"", "MYVOLUME   ", 0x08, 0, 0, 0});
  const std::uint32_t docs = b.AddDirectory(kRoot, L"Documents");
  const std::uint32_t readme = b.AddFile(kRoot, L"README", 10);
  const std::uint32_t lower = b.AddFile(kRoot, L"lower.txt", 600);  // 8.3 with case flags, no long name
  const std::uint32_t pdf = b.AddFile(docs, L"A much longer file name.Report.PDF", 1500);
  b.AddFile(docs, L"Ünïcödé Ñame.txt", 5);
  b.AddFile(docs, L"emoji \xD83D\xDE00.txt", 7);  // a surrogate pair
  b.AddFile(docs, L"empty.dat", 0);
  const std::uint32_t sub = b.AddDirectory(docs, L"SUB");
  const std::uint32_t deep = b.AddFile(sub, L"deep.bin", 512);

  AnalyzeOptions options = ScanOptions();
  // There are seven files, so a limit of three shows that the largest-files list is cut.
  options.largest_files_count = 3;
  const Fat32Scan scan = Scan(b, options);
  ASSERT_TRUE(scan.ok) << WideToUtf8(scan.error);
  const AnalysisReport& r = scan.report;
  EXPECT_TRUE(r.issues.empty());

  // A directory's own files come before the contents of its subdirectories: both root files
  // precede Documents, though Documents was added first.
  EXPECT_EQ(Paths(r.file_list),
            (std::vector<std::wstring>{L"README", L"lower.txt", L"Documents\\A much longer file name.Report.PDF",
                                       L"Documents\\Ünïcödé Ñame.txt", L"Documents\\emoji \xD83D\xDE00.txt",
                                       L"Documents\\empty.dat", L"Documents\\SUB\\deep.bin"}));
  EXPECT_EQ(r.file_count, 7u);
  EXPECT_EQ(r.dir_count, 2u);
  // 10 + 600 + 1500 + 5 + 7 + 0 + 512 = 2634.
  EXPECT_EQ(r.total_bytes, 2634u);
  // Sizes are rounded up to whole clusters per file: 1 + 2 + 3 + 1 + 1 + 0 + 1 = 9. The empty file
  // takes no cluster, and directory clusters are not part of this sum.
  EXPECT_EQ(r.allocated_bytes, 9u * 512);
  EXPECT_EQ(FindFile(r.file_list, L"README")->first_cluster, readme);
  EXPECT_EQ(FindFile(r.file_list, L"lower.txt")->first_cluster, lower);
  EXPECT_EQ(FindFile(r.file_list, L"lower.txt")->chain_clusters, 2u);
  const FileEntry* report_pdf = FindFile(r.file_list, L"Documents\\A much longer file name.Report.PDF");
  EXPECT_EQ(report_pdf->first_cluster, pdf);
  EXPECT_EQ(report_pdf->size_bytes, 1500u);
  // 1500 bytes need three 512-byte clusters, since two hold just 1024; the allocation is therefore
  // 1536.
  EXPECT_EQ(report_pdf->expected_clusters, 3u);
  EXPECT_EQ(report_pdf->allocated_bytes, 1536u);
  EXPECT_EQ(report_pdf->hard_links, 1u);
  EXPECT_EQ(FindFile(r.file_list, L"Documents\\SUB\\deep.bin")->first_cluster, deep);
  (void)sub;

  ASSERT_EQ(r.extensions.size(), 5u);
  const std::pair<std::wstring, std::uint64_t> extensions[] = {
      {L"txt", 3}, {L"(none)", 1}, {L"bin", 1}, {L"dat", 1}, {L"pdf", 1}};
  // The order is by falling count, and the four extensions that occur once follow in text order,
  // where "(" sorts before letters. Their byte totals play no part: pdf has the most bytes and
  // still comes last.
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(r.extensions[i].extension, extensions[i].first);
    EXPECT_EQ(r.extensions[i].count, extensions[i].second);
  }
  // The three txt files together: 600 + 5 + 7.
  EXPECT_EQ(r.extensions[0].bytes, 612u);
  EXPECT_EQ(Paths(r.largest_files), (std::vector<std::wstring>{L"Documents\\A much longer file name.Report.PDF",
                                                               L"lower.txt", L"Documents\\SUB\\deep.bin"}));

  EXPECT_EQ(r.volume.volume_label, L"MYVOLUME");  // the root's label entry wins over the boot sector's
  EXPECT_EQ(r.volume.type, FileSystemKind::Fat32);
  ASSERT_TRUE(std::holds_alternative<Fat32Info>(r.fs_details));
  EXPECT_EQ(std::get<Fat32Info>(r.fs_details).cluster_count, 256u);
  EXPECT_EQ(r.integrity.used_clusters, 12u);  // three directories and nine file clusters
  // The volume has 256 clusters and 12 are in use.
  EXPECT_EQ(r.integrity.free_clusters, 244u);
  EXPECT_EQ(r.integrity.files_checked, 7u);
  EXPECT_EQ(r.integrity.max_used_cluster, 13u);
  // The end offset is exclusive: the start of the highest used cluster plus one 512-byte cluster.
  EXPECT_EQ(r.integrity.max_data_end_offset, b.ClusterOffset(13) + 512);
  EXPECT_EQ(r.capacity.reported_free_bytes, 244u * 512);
}

// Turning off the file list and the integrity check must not disturb the results that do not
// depend on them, namely the label, the largest files and the cluster usage.
TEST(ScanFat32, LabelsAndListsFollowTheOptions) {
  Fat32Builder b;
  b.AddEntry(kRoot, {L"", "NO NAME    ", 0x08, 0, 0, 0});
  b.AddFile(kRoot, L"B.BIN", 100);
  b.AddFile(kRoot, L"A.BIN", 300);
  AnalyzeOptions options = ScanOptions();
  options.collect_file_list = false;
  options.check_integrity = false;
  const Fat32Scan scan = Scan(b, options);
  ASSERT_TRUE(scan.ok);
  EXPECT_EQ(scan.report.volume.volume_label, L"NO NAME");  // from the boot sector: the entry says nothing
  EXPECT_TRUE(scan.report.file_list.empty());
  // Ordered by size, 300 before 100, which is the reverse of the order in which the entries were
  // added.
  EXPECT_EQ(Paths(scan.report.largest_files), (std::vector<std::wstring>{L"A.BIN", L"B.BIN"}));
  EXPECT_EQ(scan.report.integrity.files_checked, 0u);
  EXPECT_EQ(scan.report.allocated_bytes, 0u);
  // The root and one cluster for each of the two files. The count does not come from the per-file
  // check, which is off here.
  EXPECT_EQ(scan.report.integrity.used_clusters, 3u);  // usage is counted either way
}

TEST(ScanFat32, EmptyRootAndUnusableArguments) {
  Fat32Builder b;
  Fat32Scan scan = Scan(b);
  ASSERT_TRUE(scan.ok);
  EXPECT_TRUE(scan.report.issues.empty());
  EXPECT_TRUE(scan.report.file_list.empty());
  EXPECT_TRUE(scan.report.extensions.empty());
  // The root itself is not counted as a directory, so an empty volume gives zero for both.
  EXPECT_EQ(scan.report.file_count + scan.report.dir_count, 0u);

  MemoryReader reader(b.Image());
  std::wstring error;
  // With no report to add an issue to, the error string is the one place where the failure shows.
  EXPECT_FALSE(ScanFat32(reader, scan.volume, ScanOptions(), nullptr, &error));
  EXPECT_EQ(error, L"ScanFat32: report 为空");

  // FAT data clusters are numbered from 2, so 0 and 1 cannot hold a root directory. The volume is
  // copied for each value, so the loaded one stays intact, and the failure must appear both as the
  // error text and as an issue in the report.
  for (std::uint32_t root : {0u, 1u}) {
    Fat32Volume volume = scan.volume;
    volume.fat32.root_cluster = root;
    AnalysisReport report;
    error.clear();
    EXPECT_FALSE(ScanFat32(reader, volume, ScanOptions(), &report, &error));
    EXPECT_EQ(error, L"FAT32 根目录簇号无效");
    ASSERT_EQ(report.issues.size(), 1u);
    EXPECT_EQ(report.issues[0].code, IssueCode::InvalidBootSector);
    EXPECT_EQ(report.issues[0].severity, Severity::Error);
    EXPECT_EQ(report.issues[0].detail, L"FAT32 根目录簇号无效");
  }
}

// Builds one chain of nested directories with a file in each level. The directory at level 33 is
// still counted and named in the finding, but it is not read, so its file is missing: 33
// directories against 32 files.
TEST(ScanFat32, WalksThirtyTwoLevelsAndStopsAtTheThirtyThird) {
  Fat32Builder b;
  std::uint32_t dir = kRoot;
  std::wstring path;
  for (int level = 1; level <= 33; ++level) {
    // Padding to two digits gives every level a three-character name, so each adds four characters
    // to a path with its separator; the length check below depends on it.
    const std::wstring name = std::wstring(L"D") + (level < 10 ? L"0" : L"") + ToWideDecimal(level);
    dir = b.AddDirectory(dir, name);
    path = path.empty() ? name : path + L"\\" + name;
    b.AddFile(dir, L"F.TXT", 1);
  }
  const Fat32Scan scan = Scan(b);
  ASSERT_TRUE(scan.ok);
  EXPECT_EQ(scan.report.dir_count, 33u);
  EXPECT_EQ(scan.report.file_count, 32u);
  // 32 levels of four characters plus the five of "F.TXT" make 133.
  EXPECT_EQ(scan.report.file_list.back().path.size(), 32u * 4 + 5);  // "D01\...\D32\F.TXT"
  EXPECT_EQ(IssueDetails(scan.report, IssueCode::DirectoryChainCycle),
            (std::vector<std::wstring>{L"目录深度超过限制: " + path}));
}

TEST(ScanFat32, LongNameWithAWrongChecksumFallsBackToTheShortName) {
  Fat32Builder b;
  const std::uint32_t dir = b.AddDirectory(kRoot, L"DIR");
  const std::uint64_t short_entry = b.AddEntry(dir, {L"Real long name.txt", "REAL    TXT", 0x20, 0, 0, 0});
  // Directory entries are 32 bytes and a long-name entry keeps its checksum at byte 13. One wrong
  // checksum is enough to reject the long name, although the other entry of this two-entry name
  // still carries the right one.
  b.Write(short_entry - 32 + 13, {0x00});  // the checksum of the entry next to the short one
  const Fat32Scan scan = Scan(b);
  ASSERT_TRUE(scan.ok);
  EXPECT_EQ(Paths(scan.report.file_list), (std::vector<std::wstring>{L"DIR\\REAL.TXT"}));
  ASSERT_EQ(scan.report.issues.size(), 1u);
  EXPECT_EQ(scan.report.issues[0].code, IssueCode::LfnChecksumMismatch);
  EXPECT_EQ(scan.report.issues[0].severity, Severity::Warning);
  EXPECT_EQ(scan.report.issues[0].detail, L"LFN 校验和不匹配，回退短名: DIR\\REAL.TXT");
  // The extension comes from the short name used as the fallback and is folded to lower case, so
  // "TXT" counts under "txt".
  EXPECT_EQ(scan.report.extensions[0].extension, L"txt");
}

// Each case builds the same long name and short entry, then overwrites one byte of the short
// entry: byte 0 for the end marker and the deleted mark, byte 11 for the attributes.
TEST(ScanFat32, LongNamesWithoutTheirShortEntryAreOrphans) {
  // The short entry of a long name turned into the end marker, a deleted
  // entry or a volume label: the run belongs to no file.
  struct Case {
    const char* name;
    std::uint32_t (*directory)(Fat32Builder&);
    std::size_t byte;
    std::uint8_t value;
    std::wstring detail;
  };
  auto root = [](Fat32Builder&) { return kRoot; };
  auto sub = [](Fat32Builder& b) { return b.AddDirectory(kRoot, L"DIR"); };
  const Case cases[] = {
      {"end marker", sub, 0, 0x00, L"LFN 项没有对应的短名项: DIR\\Orphan name.txt"},
      {"deleted entry", sub, 0, 0xE5, L"LFN 项没有对应的短名项: DIR\\Orphan name.txt"},
      {"volume label", root, 11, 0x08, L"LFN 项没有对应的短名项: Orphan name.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fat32Builder b;
    const std::uint32_t dir = c.directory(b);
    const std::uint64_t short_entry = b.AddEntry(dir, {L"Orphan name.txt", "ORPHAN  TXT", 0x20, 0, 0, 0});
    b.AddEntry(dir, {L"", "AFTER   TXT", 0x20, 0, 0, 0});
    b.Write(short_entry + c.byte, {c.value});
    const Fat32Scan scan = Scan(b);
    ASSERT_TRUE(scan.ok);
    ASSERT_EQ(scan.report.issues.size(), 1u);
    EXPECT_EQ(scan.report.issues[0].code, IssueCode::OrphanLfn);
    EXPECT_EQ(scan.report.issues[0].severity, Severity::Warning);
    EXPECT_EQ(scan.report.issues[0].detail, c.detail);
    // The entry after a deleted or label entry is listed under its own name.
    EXPECT_EQ(FindFile(scan.report.file_list, L"DIR\\AFTER.TXT") != nullptr ||
                  FindFile(scan.report.file_list, L"AFTER.TXT") != nullptr,
              c.value != 0x00);
  }
}

// Covers three limits: the length of a name, the number of entries in a run, and a run that
// crosses a cluster boundary. In each rejected case the file must still be listed under its short
// name.
TEST(ScanFat32, LongNameRunsAreCapped) {
  Fat32Builder b;
  const std::wstring longest(255, L'n');
  b.AddEntry(kRoot, {longest, "LONGEST    ", 0x20, 0, 0, 0});  // 20 entries, the most a name has
  // 256 characters also fit in 20 entries of 13, which hold 260, so it is the 255-character limit
  // that rejects this name and not the entry count. The fallback is expected to add no issue.
  b.AddEntry(kRoot, {longest + L"x", "TOOLONG    ", 0x20, 0, 0, 0});
  // A run of long-name entries that never ends in a name: a cluster and a
  // half of them, then a short entry.
  std::vector<std::uint8_t> part(32, 0);
  // 0x41 is sequence number 1 with the flag for the last part, and attribute 0x0F marks a
  // long-name entry. Repeating this same entry makes a run that has no valid numbering.
  part[0] = 0x41;
  part[11] = 0x0F;
  for (std::size_t i = 1; i < 11; i += 2) part[i] = 'z';
  for (int i = 0; i < 24; ++i) b.AddRawEntry(kRoot, part);
  b.AddEntry(kRoot, {L"", "ENDLESS    ", 0x20, 0, 0, 0});
  // 21 short parts that carry the right checksum: too many entries for one name.
  part[13] = testing::ShortNameChecksum11("CAPPED  BIN");
  for (int i = 0; i < 21; ++i) b.AddRawEntry(kRoot, part);
  b.AddEntry(kRoot, {L"", "CAPPED  BIN", 0x20, 0, 0, 0});
  const Fat32Scan scan = Scan(b);
  ASSERT_TRUE(scan.ok);
  EXPECT_EQ(Paths(scan.report.file_list),
            (std::vector<std::wstring>{longest, L"TOOLONG", L"ENDLESS", L"CAPPED.BIN"}));
  // A capped run is still tested against its short entry: one that belongs
  // to another entry is the checksum finding it would be at any length.
  EXPECT_EQ(IssueDetails(scan.report, IssueCode::LfnChecksumMismatch),
            (std::vector<std::wstring>{L"LFN 校验和不匹配，回退短名: ENDLESS"}));
  EXPECT_EQ(scan.report.issues.size(), 1u);
}

// Each directory gets a different broken link in the FAT, and one bad directory must not stop the
// others from being counted and read.
TEST(ScanFat32, DirectoryChainFindings) {
  Fat32Builder b;
  const std::uint32_t loop = b.AddDirectory(kRoot, L"LOOPDIR");
  const std::uint32_t loop2 = b.AllocateChain(1);
  b.SetFat(loop, loop2);
  // The two clusters now point at each other, so following the chain without remembering visited
  // clusters would not end.
  b.SetFat(loop2, loop);
  const std::uint32_t broken = b.AddDirectory(kRoot, L"BROKEN");
  b.SetFat(broken, 0);
  const std::uint32_t bad = b.AddDirectory(kRoot, L"BADDIR");
  b.SetFat(bad, Fat32Builder::kBadCluster);
  const std::uint32_t one = b.AddDirectory(kRoot, L"ONEDIR");
  // A next-cluster value of 1 appears in neither list of findings below, and the directory's first
  // cluster must still be read, since INONE.TXT is expected.
  b.SetFat(one, 1);
  const std::uint32_t sub = b.AddDirectory(kRoot, L"SUB");
  // The fifth value of an entry is its first cluster. Pointing it at the root gives a loop through
  // the tree, as opposed to the loop within one chain made for LOOPDIR.
  b.AddEntry(sub, {L"", "CYCLE      ", 0x10, 0, kRoot, 0});  // a subdirectory that is the root again
  b.AddEntry(kRoot, {L"", "ZERO       ", 0x10, 0, 0, 0});     // counted, nothing to read
  b.AddFile(one, L"INONE.TXT", 3);

  const Fat32Scan scan = Scan(b);
  ASSERT_TRUE(scan.ok);
  // The five directories added directly plus the CYCLE and ZERO entries; an entry is counted even
  // when its target is not read.
  EXPECT_EQ(scan.report.dir_count, 7u);
  EXPECT_NE(FindFile(scan.report.file_list, L"ONEDIR\\INONE.TXT"), nullptr);
  // The order matters: SUB was added to the root after LOOPDIR but is reported first. BADDIR and
  // BROKEN below are reversed in the same way, so the root's subdirectories are taken from the
  // last back to the first.
  EXPECT_EQ(IssueDetails(scan.report, IssueCode::DirectoryChainCycle),
            (std::vector<std::wstring>{L"目录簇重复访问: SUB\\CYCLE", L"目录簇链存在环: LOOPDIR"}));
  EXPECT_EQ(IssueDetails(scan.report, IssueCode::DirectoryChainNoEoc),
            (std::vector<std::wstring>{L"目录簇链包含坏簇: BADDIR", L"目录簇链未以 EOC 结束: BROKEN"}));
}

// Directories whose chains run into one shared cluster full of entries that
// point back at those directories: each shared entry is read once, so the
// work and the findings stay proportional to the volume.
TEST(ScanFat32, DirectoriesSharingClustersAreReadOnce) {
  constexpr std::uint32_t kDirs = 60;
  Fat32Builder b;
  std::vector<std::uint32_t> heads;
  std::vector<std::uint8_t> deleted(32, 0);
  // 0xE5 marks a deleted entry that is skipped. A zero first byte would end the directory in its
  // first cluster, and the shared tail would not be reached.
  deleted[0] = 0xE5;
  for (std::uint32_t i = 0; i < kDirs; ++i) {
    const std::uint32_t head = b.AllocateChain(1);
    for (int e = 0; e < 16; ++e) b.AddRawEntry(head, deleted);  // a full cluster: reading goes on
    heads.push_back(head);
  }
  const std::uint32_t tail = b.AllocateChain(1);
  for (std::uint32_t i = 0; i < kDirs; ++i) {
    b.SetFat(heads[i], tail);
    b.AddEntry(kRoot, {L"", testing::NumberedShortName("DIR", 1000 + i, ""), 0x10, 0, heads[i], 0});
  }
  for (std::uint32_t i = 0; i < kDirs; ++i) {
    b.AddEntry(tail, {L"", testing::NumberedShortName("SUB", 1000 + i, ""), 0x10, 0, heads[i], 0});
  }
  b.AddEntry(tail, {L"", "SHARED  TXT", 0x20, 0, 0, 0});

  const Fat32Scan scan = Scan(b);
  ASSERT_TRUE(scan.ok);
  EXPECT_EQ(scan.report.file_count, 1u);
  // 60 DIR entries in the root and 60 SUB entries in the tail. Reading the tail again for every
  // head would count at least 60 + 60 * 60 = 3660 directories and list SHARED.TXT 60 times.
  EXPECT_EQ(scan.report.dir_count, 2u * kDirs);
  // An upper bound and not an exact count: the number of issues may grow with the number of
  // directories but not with its square.
  EXPECT_LE(scan.report.issues.size(), 3u * kDirs);
}

TEST(ScanFat32, ReadFailuresOfDirectoriesAreFindings) {
  Fat32Builder b;
  const std::uint32_t lost = b.AddDirectory(kRoot, L"LOST");
  b.AddFile(lost, L"GONE.TXT", 1);
  b.AddFile(kRoot, L"KEPT.TXT", 1);
  MemoryReader image(b.Image());
  testing::FaultyReader faulty(image);
  // The failing range covers just the cluster of LOST, so loading the volume through the same
  // reader still works and the error arises during the walk.
  faulty.FailAt(b.ClusterOffset(lost), 512);
  const Fat32Scan scan = LoadAndScan(faulty, ScanOptions());
  ASSERT_TRUE(scan.ok);
  EXPECT_EQ(Paths(scan.report.file_list), (std::vector<std::wstring>{L"KEPT.TXT"}));
  EXPECT_EQ(IssueDetails(scan.report, IssueCode::ReadFailed),
            (std::vector<std::wstring>{L"读取目录簇失败: 模拟读取失败"}));

  // A window that ends before the data: the window's own text.
  PartitionReader window(image, 0, b.DataStartOffset());
  const Fat32Scan outside = LoadAndScan(image, ScanOptions(), 0, &window);
  ASSERT_TRUE(outside.ok);
  EXPECT_EQ(IssueDetails(outside.report, IssueCode::ReadFailed),
            (std::vector<std::wstring>{L"读取目录簇失败: 读取范围超出当前分区 / Read outside partition"}));
}

TEST(ScanFat32, CancelStopsBeforeTheNextDirectory) {
  Fat32Builder b;
  b.AddFile(kRoot, L"A.TXT", 1);
  b.AddDirectory(kRoot, L"SUB");
  MemoryReader image(b.Image());

  // The options hold a pointer to this flag, so it must outlive both scans, and changing it takes
  // effect without touching the options. Loading does not receive the options, so the flag acts on
  // the scan alone.
  std::atomic<bool> cancel{true};
  AnalyzeOptions options = ScanOptions();
  options.cancel = &cancel;
  Fat32Scan scan = LoadAndScan(image, options);
  EXPECT_FALSE(scan.ok);
  EXPECT_EQ(scan.error, L"分析已取消");
  ASSERT_FALSE(scan.report.issues.empty());
  EXPECT_EQ(scan.report.issues.back().code, IssueCode::Cancelled);
  EXPECT_EQ(scan.report.issues.back().severity, Severity::Warning);
  EXPECT_EQ(scan.report.issues.back().detail, L"分析已取消");

  // Raised while the root is read: the root is finished, SUB is not taken.
  cancel = false;
  testing::FaultyReader faulty(image);
  faulty.CancelAt(&cancel, b.ClusterOffset(kRoot), 512);
  scan = LoadAndScan(faulty, options);
  EXPECT_FALSE(scan.ok);
  EXPECT_EQ(scan.error, L"分析已取消");
  // A.TXT was in the root that had been read, yet it is not reported: a cancelled scan hands over
  // no partial counts.
  EXPECT_EQ(scan.report.file_count, 0u);  // nothing after the walk reaches the report
  EXPECT_TRUE(scan.report.file_list.empty());
}

TEST(ScanFat32, ReportsProgressEveryHundredDirectories) {
  // 249 directories need a cluster each, and their 249 entries take 16 clusters of the root. That
  // makes 265, more than the 256 clusters of the default volume.
  Fat32Builder b(testing::Fat32Geometry{512, 1, 32, 2, 600});
  for (int i = 0; i < 249; ++i) b.AddDirectory(kRoot, L"D" + ToWideDecimal(i));
  std::vector<std::wstring> texts;
  AnalyzeOptions options = ScanOptions();
  options.progress = [&](const std::wstring& text) { texts.push_back(text); };
  const Fat32Scan scan = Scan(b, options);
  ASSERT_TRUE(scan.ok);
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"已扫描目录 100", L"已扫描目录 200"}));  // 250 with the root
}

// Stores a free count that differs from the true one by a given offset and checks on both sides of
// the tolerance: a difference of 2 passes and 3 is reported, as an absolute value in either
// direction.
TEST(ScanFat32, FsInfoFreeCount) {
  struct Case {
    std::int64_t offset;  // from the true free count; INT64_MAX for "not kept"
    std::vector<std::wstring> findings;
  };
  // 256 clusters: the tolerance is max(1, 256 / 100) = 2.
  const Case cases[] = {
      {0, {}},
      {2, {}},
      {-2, {}},
      {3, {L"FAT 空闲簇数与 FSInfo 不一致，差异: 3"}},
      {-3, {L"FAT 空闲簇数与 FSInfo 不一致，差异: 3"}},
      {INT64_MAX, {}},  // "not kept" is no mismatch
  };
  for (const Case& c : cases) {
    Fat32Builder b;
    b.AddFile(kRoot, L"A.TXT", 1);
    const std::uint32_t free = b.FreeClusters();
    // 256 clusters less the root and the one cluster of A.TXT. The offsets in the cases are
    // relative to this number.
    ASSERT_EQ(free, 254u);
    // All ones in FSInfo means that the free count is unknown, so the scanner has to fall back on
    // its own count from the FAT.
    b.SetFsInfoFreeCount(c.offset == INT64_MAX ? 0xFFFFFFFF : static_cast<std::uint32_t>(free + c.offset));
    const Fat32Scan scan = Scan(b);
    ASSERT_TRUE(scan.ok);
    EXPECT_EQ(IssueDetails(scan.report, IssueCode::FatFreeCountMismatch), c.findings) << c.offset;
    // The free space handed to the screening is FSInfo's, unless FSInfo keeps none.
    const std::uint64_t reported = c.offset == INT64_MAX ? free : free + c.offset;
    // The stored value is used even when it is reported as a mismatch: an offset of -3 gives 251 *
    // 512 = 128512 bytes, not 254 * 512.
    EXPECT_EQ(scan.report.capacity.reported_free_bytes, reported * 512) << c.offset;
  }
}

// The marker file registers the folder that contains it, not its own path, and the folder name is
// kept in lower case.
TEST(ScanFat32, RegistersMarkerFilesForTheProtectedPathFilter) {
  Fat32Builder b;
  const std::uint32_t vault = b.AddDirectory(kRoot, L"Vault");
  b.AddFile(vault, L"sorvadermark.lock", 1);
  const Fat32Scan scan = Scan(b);
  ASSERT_TRUE(scan.ok);
  EXPECT_EQ(scan.report.protected_folders, (std::vector<std::wstring>{L"vault"}));
}

TEST(ScanFat32, ScreensTheVolumeAndFailsWithTheScreening) {
  Fat32Builder b;
  b.AddFile(kRoot, L"A.TXT", 1);
  MemoryReader image(b.Image());
  AnalyzeOptions options = ScanOptions();
  options.capacity_screening = true;
  Fat32Scan scan = LoadAndScan(image, options);
  ASSERT_TRUE(scan.ok) << WideToUtf8(scan.error);
  EXPECT_EQ(scan.report.capacity.declared_bytes, b.ImageBytes());
  EXPECT_EQ(scan.report.capacity.scope_start_bytes, 0u);
  EXPECT_NE(scan.report.capacity.status, CapacityScreenStatus::NotRun);

  // A screening that cannot run fails the scan, and the walk's results stay out of the report.
  testing::FaultyReader odd(image);
  // The volume is loaded through the plain image and the override affects only the scan, so the
  // failure comes from the screening and not from parsing.
  odd.OverrideSectorSize(100);
  scan = LoadAndScan(image, options, 0, &odd);
  EXPECT_FALSE(scan.ok);
  EXPECT_EQ(scan.error, L"设备扇区大小或采样范围无效");
  EXPECT_EQ(scan.report.capacity.status, CapacityScreenStatus::ReadError);
  // A.TXT was there to be found, so zero shows that the walk's counts are held back when the
  // screening fails.
  EXPECT_EQ(scan.report.file_count, 0u);
  EXPECT_TRUE(scan.report.file_list.empty());
}

TEST(ScanFat32, ClaimedClusterCountBeyondTheFatAllocatesNoMore) {
  Fat32Builder b;
  b.AddFile(kRoot, L"A.TXT", 1);
  MemoryReader image(b.Image());
  Fat32Scan scan;
  ASSERT_TRUE(testing::LoadVolume(image, &scan));
  // Changed after loading, so the FAT held in memory keeps its real size and just the claimed
  // count is wrong. Work sized by the claim would need room for about four billion clusters.
  scan.volume.fat32.cluster_count = 0xFFFFFFF0;  // a tiny FAT that claims four billion clusters
  AnalysisReport report;
  // The error pointer may be null, unlike the report, whose absence makes the scan fail.
  ASSERT_TRUE(ScanFat32(image, scan.volume, ScanOptions(), &report, nullptr));
  ASSERT_EQ(report.file_list.size(), 1u);
  EXPECT_EQ(report.file_list[0].chain_clusters, 1u);
  // The root and A.TXT: clusters beyond the loaded FAT do not count as used.
  EXPECT_EQ(report.integrity.used_clusters, 2u);
}

}  // namespace
}  // namespace qorvex

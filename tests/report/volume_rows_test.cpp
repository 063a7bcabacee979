/*
 * Tests how an analysis becomes rows of key, group, item, result and state. BuildVolumeRows makes
 * the rows of one volume, CheckTable supplies its list of checks, and BuildAnalysisRows puts the
 * volume rows of every partition that has them behind a run row, a status row and a scope row,
 * with a key prefix. The thread through the tests is the difference between a check that found
 * nothing, one that did not run and one whose result cannot be relied on. Sample reports are
 * changed in one or two fields, and rows are then looked up by key.
 */
#include "report/volume_rows.h"

#include <gtest/gtest.h>

#include "engine/core/text.h"
#include "report/capacity_rows.h"
#include "tests/report/row_lookup.h"
#include "tests/report/sample_reports.h"

namespace qorvex {
namespace {

using State = ResultRowState;
constexpr auto kEn = ReportLanguage::English;
using testing::FindRow;
using testing::RowKeys;
// The first flag says that the partition was examined completely; the other two say that optional
// checks were requested. Tests that need doubt or skipped checks clear them one group at a time.
constexpr ResultRunFlags kAll{true, true, true};

// The pointers lead into the vector passed in, so it has to outlive the result and must not be
// changed meanwhile; callers keep it in a named variable. An empty prefix would match every row.
std::vector<const ResultRow*> RowsWithPrefix(const std::vector<ResultRow>& rows, const std::wstring& prefix) {
  std::vector<const ResultRow*> found;
  for (const ResultRow& row : rows) {
    if (row.key.compare(0, prefix.size(), prefix) == 0) found.push_back(&row);
  }
  return found;
}

// Severity is not part of the table, so tests that care about it look the row up separately.
struct CheckExpectation {
  const wchar_t* key;
  State state;
  const wchar_t* result;
};

// Compares by position and not by key, so a check that is missing, added or moved makes the rows
// behind it fail as well. A failed ASSERT in here leaves only this function, and the calling test
// goes on.
void ExpectChecks(const std::vector<ResultRow>& rows, const std::vector<CheckExpectation>& expected) {
  const auto checks = RowsWithPrefix(rows, L"check.");
  // check.execution first, check.full_surface_scan and the capacity checks after the table.
  ASSERT_GE(checks.size(), expected.size() + 1);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Shifted by one to pass over check.execution: expected[0] is compared with checks[1].
    const ResultRow& row = *checks[i + 1];
    EXPECT_EQ(row.key, expected[i].key) << i;
    EXPECT_EQ(row.state, expected[i].state) << row.key;
    EXPECT_EQ(row.result, expected[i].result) << row.key;
    EXPECT_EQ(row.group, L"Checks") << row.key;
  }
  EXPECT_EQ(checks[expected.size() + 1]->key, L"check.full_surface_scan");
}

// The complete key list is fixed because the order is what the user sees: execution, volume facts,
// checks, capacity, and the single records last. The sample starts at sector 2048, which is
// 1048576 bytes or 0x100000. Sizes have two decimals here, so 524288000 bytes read 0.49 GiB where
// the text report writes 0.488.
TEST(BuildVolumeRows, Fat32RowOrderAndCheckTable) {
  const AnalysisReport report = testing::SampleFat32Report();
  const auto rows = BuildVolumeRows(report, &kAll, kEn);
  const std::vector<std::wstring> expected_keys = {
      L"check.execution", L"volume.type", L"volume.label", L"volume.partition", L"volume.start",
      L"volume.cluster_size", L"check.structure", L"check.boot_parameters", L"check.fat_mirror", L"check.fsinfo",
      L"check.backup_boot", L"check.long_names", L"check.directory_chains", L"check.truncated",
      L"check.over_allocated", L"check.bad_clusters", L"check.bad_cluster_files", L"check.missing_eoc",
      L"check.cross_links", L"check.data_samples", L"check.read_errors", L"check.other", L"check.full_surface_scan",
      L"check.capacity", L"record.capacity_read.1", L"record.capacity_duplicate.2", L"check.sample_reads",
      L"check.tail_reads", L"record.unreadable_sector.0", L"capacity.scope", L"capacity.limit", L"record.issue.0",
      L"record.issue.1"};
  EXPECT_EQ(RowKeys(rows), expected_keys);

  EXPECT_EQ(rows[0].group, L"Execution");
  EXPECT_EQ(rows[0].item, L"Current run");
  EXPECT_EQ(rows[0].result, L"Completed");
  EXPECT_EQ(rows[0].state, State::Information);
  EXPECT_EQ(FindRow(rows, L"volume.type").result, L"FAT32");
  EXPECT_EQ(FindRow(rows, L"volume.type").group, L"File system");
  EXPECT_EQ(FindRow(rows, L"volume.partition").result, L"#0 / 0.49 GiB (524288000 bytes)");
  EXPECT_EQ(FindRow(rows, L"volume.start").result, L"1048576 bytes / 0x100000 / LBA 2048");
  EXPECT_EQ(FindRow(rows, L"volume.cluster_size").result, L"4096 B");

  // The only finding comes from the OEM issue of the sample: the row counts it and quotes its
  // message after a full-width semicolon, in English as well.
  const ResultRow& boot = FindRow(rows, L"check.boot_parameters");
  EXPECT_EQ(boot.item, L"Boot parameter anomalies");
  EXPECT_EQ(boot.state, State::Problem);
  EXPECT_EQ(boot.severity, Severity::Warning);
  EXPECT_EQ(boot.result, L"Found 1 item(s)；OEM field is not ASCII (OEM=\"MSWIN\xFFFD\")");
  // check.other belongs here although the sample also holds an NtfsSystemFileSkipped issue: a mere
  // note about a skipped system file is not a finding.
  for (const wchar_t* key : {L"check.structure", L"check.fat_mirror", L"check.fsinfo", L"check.backup_boot",
                             L"check.long_names", L"check.directory_chains", L"check.truncated",
                             L"check.over_allocated", L"check.bad_clusters", L"check.bad_cluster_files",
                             L"check.missing_eoc", L"check.cross_links", L"check.data_samples", L"check.read_errors",
                             L"check.other"}) {
    EXPECT_EQ(FindRow(rows, key).state, State::Clear) << key;
    EXPECT_EQ(FindRow(rows, key).result, L"None") << key;
  }
  // Stays at not run even with every flag set, so that a clear table is not taken for a scan of
  // the whole surface.
  const ResultRow& surface = FindRow(rows, L"check.full_surface_scan");
  EXPECT_EQ(surface.state, State::NotRun);
  EXPECT_EQ(surface.result, L"Not run (existing bad-cluster and sampled-read results only)");

  const ResultRow& oem = FindRow(rows, L"record.issue.0");
  EXPECT_EQ(oem.group, L"Details");
  EXPECT_EQ(oem.item, L"OemNonAscii");
  EXPECT_EQ(oem.state, State::Problem);
  const ResultRow& skipped = FindRow(rows, L"record.issue.1");
  EXPECT_EQ(skipped.item, L"NtfsSystemFileSkipped");
  EXPECT_EQ(skipped.result, L"NTFS system file skipped");
  EXPECT_EQ(skipped.state, State::Information);
  EXPECT_EQ(skipped.severity, Severity::Info);
  // The skipped-file note is listed among the records as information, but must not appear where
  // problems are collected.
  for (const ResultRow& row : CollectIssueRows(rows)) EXPECT_NE(row.key, L"record.issue.1");
}

// Directory chains, files with bad clusters and missing end marks are reported as not run on NTFS
// although all flags are set. The FAT mirror, FSInfo, backup boot and long name checks have no row
// at all, and six NTFS checks follow check.other.
TEST(BuildVolumeRows, NtfsCheckTable) {
  const auto rows = BuildVolumeRows(testing::SampleNtfsReport(), &kAll, kEn);
  ExpectChecks(rows, {
                         {L"check.structure", State::Clear, L"None"},
                         {L"check.boot_parameters", State::Clear, L"None"},
                         {L"check.directory_chains", State::NotRun, L"Not run"},
                         {L"check.truncated", State::Clear, L"None"},
                         {L"check.over_allocated", State::Clear, L"None"},
                         {L"check.bad_clusters", State::Clear, L"None"},
                         {L"check.bad_cluster_files", State::NotRun, L"Not run"},
                         {L"check.missing_eoc", State::NotRun, L"Not run"},
                         {L"check.cross_links", State::Clear, L"None"},
                         {L"check.data_samples", State::Clear, L"None"},
                         {L"check.read_errors", State::Clear, L"None"},
                         {L"check.other", State::Clear, L"None"},
                         {L"check.mft_records", State::Clear, L"None"},
                         {L"check.mft_mirror", State::Clear, L"None"},
                         {L"check.bitmap", State::Clear, L"None"},
                         {L"check.attribute_lists", State::Clear, L"None"},
                         {L"check.orphans", State::Clear, L"None"},
                         {L"check.dirty_volume", State::Clear, L"None"},
                     });
  // An empty label is shown as not reported instead of a blank cell.
  EXPECT_EQ(FindRow(rows, L"volume.label").result, L"Not reported");
  EXPECT_EQ(FindRow(rows, L"volume.partition").result, L"#1 / 0.98 GiB (1048576000 bytes)");
}

// One failed read casts doubt on everything that is derived from the file records, so those checks
// turn from clear to incomplete. Structure, boot parameters, MFT mirror and bitmap stay clear, and
// checks that did not run stay that way. The read error row itself reports the problem, since a
// finding outranks doubt.
TEST(BuildVolumeRows, NtfsReadFailureMakesTheMftSuspect) {
  AnalysisReport report = testing::SampleNtfsReport();
  report.issues = {{IssueCode::ReadFailed, Severity::Error, L"MFT 记录 12"}};
  const auto rows = BuildVolumeRows(report, &kAll, kEn);
  const wchar_t* unavailable = L"Incomplete or unavailable";
  ExpectChecks(rows, {
                         {L"check.structure", State::Clear, L"None"},
                         {L"check.boot_parameters", State::Clear, L"None"},
                         {L"check.directory_chains", State::NotRun, L"Not run"},
                         {L"check.truncated", State::Incomplete, unavailable},
                         {L"check.over_allocated", State::Incomplete, unavailable},
                         {L"check.bad_clusters", State::Incomplete, unavailable},
                         {L"check.bad_cluster_files", State::NotRun, L"Not run"},
                         {L"check.missing_eoc", State::NotRun, L"Not run"},
                         {L"check.cross_links", State::Incomplete, unavailable},
                         {L"check.data_samples", State::Incomplete, unavailable},
                         {L"check.read_errors", State::Problem, L"Found 1 item(s)；Read failed (MFT 记录 12)"},
                         {L"check.other", State::Clear, L"None"},
                         {L"check.mft_records", State::Incomplete, unavailable},
                         {L"check.mft_mirror", State::Clear, L"None"},
                         {L"check.bitmap", State::Clear, L"None"},
                         {L"check.attribute_lists", State::Incomplete, unavailable},
                         {L"check.orphans", State::Incomplete, unavailable},
                         {L"check.dirty_volume", State::Incomplete, unavailable},
                     });
  EXPECT_EQ(FindRow(rows, L"check.read_errors").severity, Severity::Error);
}

TEST(BuildVolumeRows, NtfsCountersAndDirtyFlag) {
  AnalysisReport report = testing::SampleNtfsReport();
  // Refers to the details inside the report, so later changes through it reach the next
  // BuildVolumeRows call. The rows have to be built again after each change.
  auto& ntfs = std::get<NtfsInfo>(report.fs_details);
  ntfs.orphan_records = 4;
  ntfs.volume_dirty = true;
  report.integrity.bitmap_valid = false;
  auto rows = BuildVolumeRows(report, &kAll, kEn);
  // The count comes from the counter alone. Without a matching issue there is no message to quote
  // and the severity is Warning.
  EXPECT_EQ(FindRow(rows, L"check.orphans").result, L"Found 4 item(s)");
  EXPECT_EQ(FindRow(rows, L"check.orphans").severity, Severity::Warning);
  EXPECT_EQ(FindRow(rows, L"check.dirty_volume").result, L"Found 1 item(s)");
  // An unusable bitmap is no finding; it only means that the comparison has no result.
  EXPECT_EQ(FindRow(rows, L"check.bitmap").state, State::Incomplete);
  // The flag is cleared first, so that the doubt below can come only from the missing version
  // number.
  ntfs.volume_dirty = false;
  ntfs.ntfs_major = 0;  // $Volume never read: the flag is unknown
  rows = BuildVolumeRows(report, &kAll, kEn);
  EXPECT_EQ(FindRow(rows, L"check.dirty_volume").state, State::Incomplete);
}

// The equal flag is derived from the byte count, so a case cannot contradict itself. The issue
// list replaces that of the sample, including its OEM warning.
AnalysisReport Fat32With(std::uint8_t fats, std::uint64_t mismatch, std::vector<Issue> issues) {
  AnalysisReport report = testing::SampleFat32Report();
  auto& fat = std::get<Fat32Info>(report.fs_details);
  fat.num_fats = fats;
  fat.fat_mismatch_bytes = mismatch;
  fat.fat_mirror_equal = mismatch == 0;
  report.issues = std::move(issues);
  return report;
}

// Differing bytes count as one finding, not as 4096. A matching issue adds its text and raises the
// severity, but the count stays 1. With a single FAT there is nothing to compare, so the check did
// not run, unless an issue says otherwise. The severity of rows without a finding is Warning and
// carries no meaning.
TEST(BuildVolumeRows, FatMirrorCases) {
  const Issue mirror{IssueCode::FatMirrorMismatch, Severity::Error, L"4096 字节不同"};
  struct Case {
    AnalysisReport report;
    State state;
    std::wstring result;
    Severity severity;
  } cases[] = {
      {Fat32With(2, 4096, {}), State::Problem, L"Found 1 item(s)", Severity::Warning},
      {Fat32With(2, 4096, {mirror}), State::Problem, L"Found 1 item(s)；FAT1 and FAT2 differ (4096 字节不同)",
       Severity::Error},
      {Fat32With(1, 0, {}), State::NotRun, L"Not run", Severity::Warning},
      {Fat32With(1, 0, {mirror}), State::Problem, L"Found 1 item(s)；FAT1 and FAT2 differ (4096 字节不同)",
       Severity::Error},
      {Fat32With(2, 0, {}), State::Clear, L"None", Severity::Warning},
  };
  for (const Case& c : cases) {
    // Held by value because the vector is a temporary that is gone after this line; a reference
    // into it would dangle.
    const ResultRow row = FindRow(BuildVolumeRows(c.report, &kAll, kEn), L"check.fat_mirror");
    EXPECT_EQ(row.state, c.state) << c.result;
    EXPECT_EQ(row.result, c.result);
    EXPECT_EQ(row.severity, c.severity) << c.result;
  }
}

// Both 0 and 0xFFFF stand for a sector that the volume does not have, so the two checks cannot
// run.
TEST(BuildVolumeRows, FsInfoAndBackupSectorsNotSet) {
  for (const std::uint16_t sector : {std::uint16_t{0}, std::uint16_t{0xFFFF}}) {
    AnalysisReport report = testing::SampleFat32Report();
    auto& fat = std::get<Fat32Info>(report.fs_details);
    fat.fsinfo_sector = sector;
    fat.backup_boot_sector = sector;
    const auto rows = BuildVolumeRows(report, &kAll, kEn);
    EXPECT_EQ(FindRow(rows, L"check.fsinfo").state, State::NotRun) << sector;
    EXPECT_EQ(FindRow(rows, L"check.backup_boot").state, State::NotRun) << sector;
  }
  AnalysisReport report = testing::SampleFat32Report();
  // Here the sector number is set but its content was not valid: the check was tried without a
  // usable result, which is incomplete and not merely not run.
  std::get<Fat32Info>(report.fs_details).fsinfo_valid = false;
  EXPECT_EQ(FindRow(BuildVolumeRows(report, &kAll, kEn), L"check.fsinfo").state, State::Incomplete);
}

// Three issues match but the counter says 5, so 5 is shown; the issue list may hold fewer entries
// than there were hits. The quoted file is the first match, A.TXT, and the Info entry in the
// middle does not lower the severity.
TEST(BuildVolumeRows, CounterWinsOverMatchCountAndFirstMatchIsQuoted) {
  AnalysisReport report = testing::SampleFat32Report();
  report.integrity.truncated = 5;
  report.issues = {{IssueCode::FileTruncated, Severity::Warning, L"A.TXT"},
                   {IssueCode::FileTruncated, Severity::Info, L"B.TXT"},
                   {IssueCode::FileTruncated, Severity::Warning, L"C.TXT"}};
  const ResultRow row = FindRow(BuildVolumeRows(report, &kAll, kEn), L"check.truncated");
  EXPECT_EQ(row.result, L"Found 5 item(s)；File chain is truncated (A.TXT)");
  EXPECT_EQ(row.severity, Severity::Warning);
}

// The issues are added one by one, and the severity goes from Info to Warning to Error. A single
// Info match stays Info, so Warning is not a lower limit. Two different codes feed this check and
// are counted together, giving 3. With an empty detail the message has no brackets.
TEST(BuildVolumeRows, SeverityIsTheHighestAmongMatches) {
  AnalysisReport report = testing::SampleFat32Report();
  report.issues = {{IssueCode::LfnChecksumMismatch, Severity::Info, L""}};
  EXPECT_EQ(FindRow(BuildVolumeRows(report, &kAll, kEn), L"check.long_names").severity, Severity::Info);
  report.issues.push_back({IssueCode::OrphanLfn, Severity::Warning, L""});
  EXPECT_EQ(FindRow(BuildVolumeRows(report, &kAll, kEn), L"check.long_names").severity, Severity::Warning);
  report.issues.push_back({IssueCode::LfnChecksumMismatch, Severity::Error, L""});
  const ResultRow row = FindRow(BuildVolumeRows(report, &kAll, kEn), L"check.long_names");
  EXPECT_EQ(row.severity, Severity::Error);
  EXPECT_EQ(row.result, L"Found 3 item(s)；LFN checksum mismatch");
}

// What was found before the stop remains a problem. What was not found may lie in the unread part,
// so no row may say clear, the capacity rows included.
TEST(BuildVolumeRows, IncompletePartitionKeepsFindingsAndDoubtsTheRest) {
  const ResultRunFlags flags{false, true, true};
  const auto rows = BuildVolumeRows(testing::SampleFat32Report(), &flags, kEn);
  EXPECT_EQ(rows[0].result, L"Incomplete; results cover only the performed portion");
  EXPECT_EQ(rows[0].state, State::Incomplete);
  EXPECT_EQ(FindRow(rows, L"check.boot_parameters").state, State::Problem);
  EXPECT_EQ(FindRow(rows, L"check.structure").state, State::Incomplete);
  EXPECT_EQ(FindRow(rows, L"check.structure").result, L"Incomplete or unavailable");
  for (const ResultRow& row : rows) EXPECT_NE(row.state, State::Clear) << row.key;
}

// The partition counts as complete here, so these rows must say not run: calling them incomplete
// would suggest that an attempt was made.
TEST(BuildVolumeRows, ChecksThatWereNotRequestedDidNotRun) {
  const ResultRunFlags flags{true, false, false};
  const auto rows = BuildVolumeRows(testing::SampleFat32Report(), &flags, kEn);
  for (const wchar_t* key : {L"check.truncated", L"check.over_allocated", L"check.bad_cluster_files",
                             L"check.missing_eoc", L"check.cross_links", L"check.data_samples"}) {
    EXPECT_EQ(FindRow(rows, key).state, State::NotRun) << key;
  }
  // All checks are requested this time, but a volume without files offers nothing to sample.
  AnalysisReport empty = testing::SampleFat32Report();
  empty.file_count = 0;
  EXPECT_EQ(FindRow(BuildVolumeRows(empty, &kAll, kEn), L"check.data_samples").state, State::NotRun);
}

// Without flags it is unknown what was run. The execution row is incomplete, optional checks count
// as not run, and no other row may turn that missing knowledge into a clear result. Both file
// systems are tried because their check lists differ.
TEST(BuildVolumeRows, NullFlagsNeverClaimACleanResult) {
  for (const AnalysisReport& report : {testing::SampleFat32Report(), testing::SampleNtfsReport()}) {
    const auto rows = BuildVolumeRows(report, nullptr, kEn);
    EXPECT_EQ(rows[0].state, State::Incomplete);
    EXPECT_EQ(FindRow(rows, L"check.truncated").state, State::NotRun);
    for (const ResultRow& row : rows) EXPECT_NE(row.state, State::Clear) << row.key;
  }
}

TEST(BuildVolumeRows, UnreliableScanAndVolumesWithoutDetails) {
  AnalysisReport report = testing::SampleFat32Report();
  // A directory that could not be followed may hide long names, so that check loses its clear
  // result. The error also gets a record row of its own.
  report.integrity.directory_errors = {L"DCIM: 簇链损坏"};
  auto rows = BuildVolumeRows(report, &kAll, kEn);
  EXPECT_EQ(FindRow(rows, L"check.long_names").state, State::Incomplete);
  EXPECT_EQ(FindRow(rows, L"check.bad_clusters").state, State::Clear);  // availability: not MFT suspect
  EXPECT_EQ(FindRow(rows, L"record.directory.0").result, L"DCIM: 簇链损坏");

  AnalysisReport unsupported;  // a failed or unsupported partition holds neither record
  unsupported.issues = {{IssueCode::InvalidBootSector, Severity::Error, L""}};
  rows = BuildVolumeRows(unsupported, &kAll, kEn);
  // Looked up by prefix because the rows must be absent. The checks of one file system depend on
  // which details the report holds, and here it holds none.
  EXPECT_TRUE(RowsWithPrefix(rows, L"check.fat_mirror").empty());
  EXPECT_TRUE(RowsWithPrefix(rows, L"check.mft_records").empty());
  // The invalid boot sector is the one thing known about this volume, so it is reported as a
  // problem even though nothing else could be read.
  EXPECT_EQ(FindRow(rows, L"check.structure").state, State::Problem);
  EXPECT_EQ(FindRow(rows, L"check.structure").severity, Severity::Error);
  EXPECT_EQ(FindRow(rows, L"check.directory_chains").state, State::Incomplete);  // ran: not NTFS
  EXPECT_EQ(FindRow(rows, L"volume.type").result, L"Unknown");
  EXPECT_EQ(FindRow(rows, L"volume.partition").result, L"Not reported");
  EXPECT_EQ(FindRow(rows, L"volume.start").result, L"Not reported");
  EXPECT_EQ(FindRow(rows, L"volume.cluster_size").result, L"Not reported");
}

// The groups come in a fixed order and the number in the key starts at 0 again for each list. A
// file that is in two lists, as B.BIN is, gets a row in both. The issues are cleared so that no
// record.issue rows mix in.
TEST(BuildVolumeRows, DetailRecordsInOrder) {
  AnalysisReport report = testing::SampleFat32Report();
  report.issues.clear();
  FileEntry a, b;
  a.path = L"A.BIN";
  b.path = L"B.BIN";
  report.integrity.bad_cluster_list = {a};
  report.integrity.truncated_list = {a, b};
  report.integrity.over_allocated_list = {b};
  report.integrity.no_eoc_list = {a};
  report.integrity.cross_link_details = {L"簇 77: A.BIN, B.BIN"};
  // Kept in a variable of its own because the filtered list below only points into it.
  const auto all_rows = BuildVolumeRows(report, &kAll, ReportLanguage::Chinese);
  const auto rows = RowsWithPrefix(all_rows, L"record.");
  std::vector<std::wstring> keys;
  for (const ResultRow* row : rows) {
    // The capacity screening of the sample adds record rows too; they are left out here, as their
    // order is fixed by the test of all keys.
    if (row->key.find(L"capacity") != std::wstring::npos || row->key.find(L"unreadable") != std::wstring::npos) {
      continue;
    }
    keys.push_back(row->key + L"=" + row->item + L":" + row->result);
    EXPECT_EQ(row->group, L"详细记录");
    EXPECT_EQ(row->state, State::Problem);
    EXPECT_EQ(row->severity, Severity::Warning);
  }
  EXPECT_EQ(keys, (std::vector<std::wstring>{
                      L"record.bad_cluster_file.0=涉及坏簇的文件:A.BIN",
                      L"record.truncated_file.0=截断文件:A.BIN",
                      L"record.truncated_file.1=截断文件:B.BIN",
                      L"record.overallocated_file.0=过度分配文件:B.BIN",
                      L"record.missing_eoc_file.0=无结束标记文件:A.BIN",
                      L"record.cross_link.0=交叉链接明细:簇 77: A.BIN, B.BIN",
                  }));
}

// Each piece of the text is joined by itself: "发现 " with "Found ", then the number once, then " 项"
// with " item(s)". This explains the doubled spaces and why the number stands between two pairs.
// The quoted message is a further pair.
TEST(BuildVolumeRows, BilingualCheckRowJoinsEachPairSeparately) {
  AnalysisReport report = testing::SampleFat32Report();
  report.issues = {{IssueCode::CrossLinkedCluster, Severity::Warning, L""},
                   {IssueCode::CrossLinkedCluster, Severity::Warning, L""}};
  const ResultRow row = FindRow(BuildVolumeRows(report, &kAll, ReportLanguage::Bilingual), L"check.cross_links");
  EXPECT_EQ(row.item, L"交叉链接 / Cross-linked clusters");
  EXPECT_EQ(row.result, L"发现  / Found 2 项 /  item(s)；簇被多个文件共享 / Cluster is cross-linked");
  EXPECT_EQ(row.group, L"检查结果 / Checks");
}

// The screening of this sample was completed, but an incomplete partition still takes the clear
// result away from the capacity row.
TEST(BuildVolumeRows, CapacityRowsFollowTheCompleteFlag) {
  AnalysisReport report = testing::SampleNtfsReport();  // NoEvidence, completed
  EXPECT_EQ(FindRow(BuildVolumeRows(report, &kAll, kEn), L"check.capacity").result, L"None");
  const ResultRunFlags partial{false, true, true};
  EXPECT_EQ(FindRow(BuildVolumeRows(report, &partial, kEn), L"check.capacity").result, L"Incomplete");
  // Sector numbers follow the sector size of the disk: 8192 bytes are sector 2 at 4096 bytes each,
  // while 512 would give 16. The 32 characters compared end after the "0." of the size, whose
  // digits do not matter here.
  report.disk.logical_sector_size = 4096;
  report.capacity.scope_start_bytes = 8192;
  EXPECT_EQ(FindRow(BuildVolumeRows(report, &kAll, kEn), L"capacity.scope").result.substr(0, 32),
            L"8192 bytes / 0x2000 / LBA 2 + 0.");
}

// The sample run has two completed partitions, a skipped one and a failed one, so each kind of
// partition block appears once or more. The first rows are checked by index because they must come
// first: execution, then the error of the run, then partition 0.
TEST(BuildAnalysisRows, RunAndPartitionRows) {
  const PartitionAnalysisReport run = testing::SampleRun();
  const auto rows = BuildAnalysisRows(run, &kAll, kEn);
  EXPECT_EQ(rows[0].key, L"check.execution");
  EXPECT_EQ(rows[0].result, L"Incomplete; review each partition");
  EXPECT_EQ(rows[0].state, State::Incomplete);
  EXPECT_EQ(rows[1].key, L"check.error");
  EXPECT_EQ(rows[1].group, L"Execution");
  EXPECT_EQ(rows[1].item, L"Details");
  EXPECT_EQ(rows[1].result, run.error);
  EXPECT_EQ(rows[1].state, State::Incomplete);

  const ResultRow& status0 = FindRow(rows, L"partition.0.status");
  EXPECT_EQ(status0.group, L"Partition #0");
  EXPECT_EQ(status0.item, L"Status");
  EXPECT_EQ(status0.result, L"Completed");
  EXPECT_EQ(status0.state, State::Information);
  // Status rows carry Error even when the partition was completed or skipped, so a reader must
  // look at the state first and not at the severity alone.
  EXPECT_EQ(status0.severity, Severity::Error);
  EXPECT_EQ(rows[2].key, L"partition.0.status");
  EXPECT_EQ(rows[3].key, L"partition.0.scope");
  EXPECT_EQ(rows[3].result, L"1048576 bytes / 0x100000 / LBA 2048 + 0.49 GiB (524288000 bytes)");
  EXPECT_EQ(rows[4].key, L"partition.0.check.execution");
  EXPECT_EQ(rows[4].group, L"Partition #0 · Execution");
  EXPECT_EQ(rows[4].result, L"Completed");
  EXPECT_EQ(FindRow(rows, L"partition.0.check.fat_mirror").group, L"Partition #0 · Checks");
  EXPECT_EQ(FindRow(rows, L"partition.1.check.mft_mirror").state, State::Clear);

  // The volume rows of partition 0 are those of BuildVolumeRows, prefixed.
  const auto volume = BuildVolumeRows(run.partitions[0].analysis, &kAll, kEn);
  // The dot at the end keeps the prefixes apart: "partition.1." does not match a key that begins
  // with "partition.10.".
  const auto prefixed = RowsWithPrefix(rows, L"partition.0.");
  // The two additional rows are status and scope, which come before the volume rows; the
  // comparison below is shifted by the same two.
  ASSERT_EQ(prefixed.size(), volume.size() + 2);
  for (std::size_t i = 0; i < volume.size(); ++i) {
    EXPECT_EQ(prefixed[i + 2]->key, L"partition.0." + volume[i].key);
    EXPECT_EQ(prefixed[i + 2]->result, volume[i].result);
    EXPECT_EQ(prefixed[i + 2]->state, volume[i].state);
  }

  // A skipped partition ends after its scope row, as there is no analysis to show.
  const auto skipped = RowsWithPrefix(rows, L"partition.2.");
  ASSERT_EQ(skipped.size(), 2u);
  EXPECT_EQ(skipped[0]->state, State::NotApplicable);
  EXPECT_EQ(skipped[0]->severity, Severity::Error);
  EXPECT_EQ(skipped[0]->result, L"Skipped (unsupported file system or partition type)");
  EXPECT_EQ(skipped[1]->key, L"partition.2.scope");

  const ResultRow& failed = FindRow(rows, L"partition.3.status");
  EXPECT_EQ(failed.result, L"Failed · 读取引导扇区失败");
  EXPECT_EQ(failed.state, State::Problem);
  // The flags say complete, yet this execution row is incomplete: the partition's own status also
  // has to be completed.
  const ResultRow& failed_run = FindRow(rows, L"partition.3.check.execution");
  EXPECT_EQ(failed_run.group, L"Partition #3 · Execution");
  EXPECT_EQ(failed_run.state, State::Incomplete);
}

// A run is complete only if its own mark and the flag agree. Cancelled wins over completed, as the
// third case shows, and the flag cannot make up for a run that was not completed. Without
// partitions and without an error text the execution row is the only one.
TEST(BuildAnalysisRows, ExecutionRowAndStatusStates) {
  struct Case {
    bool completed, cancelled, flag_complete;
    const wchar_t* result;
    State state;
  } cases[] = {
      {true, false, true, L"Supported partitions completed", State::Information},
      {true, false, false, L"Incomplete; review each partition", State::Incomplete},
      {true, true, false, L"Cancelled; incomplete", State::Incomplete},
      {false, true, true, L"Cancelled; incomplete", State::Incomplete},
      {false, false, true, L"Incomplete; review each partition", State::Incomplete},
  };
  for (const Case& c : cases) {
    PartitionAnalysisReport run;
    run.completed = c.completed;
    run.cancelled = c.cancelled;
    const ResultRunFlags flags{c.flag_complete, true, true};
    const auto rows = BuildAnalysisRows(run, &flags, kEn);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].result, c.result);
    EXPECT_EQ(rows[0].state, c.state);
  }

  // A row count of 0 stands for "more than two": the volume rows follow. Statuses 0 and 2 end
  // after status and scope. The out-of-range value 8 is treated as incomplete, so an unknown
  // status is neither a success nor a failure.
  struct StatusCase {
    std::uint32_t status;
    State state;
    std::size_t rows;
  } statuses[] = {{0, State::Incomplete, 2}, {1, State::Information, 0}, {2, State::NotApplicable, 2},
                  {3, State::Problem, 0},    {4, State::Incomplete, 0},  {8, State::Incomplete, 0}};
  for (const StatusCase& c : statuses) {
    PartitionAnalysisReport run;
    run.partitions.resize(1);
    run.partitions[0].status = static_cast<PartitionStatus>(c.status);
    const auto rows = BuildAnalysisRows(run, &kAll, kEn);
    EXPECT_EQ(FindRow(rows, L"partition.0.status").state, c.state) << c.status;
    const std::size_t partition_rows = RowsWithPrefix(rows, L"partition.0.").size();
    if (c.rows != 0) {
      EXPECT_EQ(partition_rows, c.rows) << c.status;
    } else {
      EXPECT_GT(partition_rows, 2u) << c.status;  // the volume rows follow
    }
  }
}

TEST(BuildAnalysisRows, NullFlagsNeverClaimACleanResult) {
  PartitionAnalysisReport run = testing::SampleRun();
  // The run is marked completed and its error removed, so the missing flags are the only reason
  // left for the incomplete execution row.
  run.completed = true;
  run.error.clear();
  const auto rows = BuildAnalysisRows(run, nullptr, kEn);
  EXPECT_EQ(rows[0].state, State::Incomplete);
  for (const ResultRow& row : rows) EXPECT_NE(row.state, State::Clear) << row.key;
}

TEST(CheckTable, BlocksFollowTheFileSystem) {
  // Joins the keys with a space after each, the last one included, so that order and content can
  // be compared as one string.
  auto keys = [](const AnalysisReport& report) {
    std::wstring joined;
    for (const CheckRowInput& check : CheckTable(report, kAll)) joined += std::wstring(check.key) + L" ";
    return joined;
  };
  EXPECT_EQ(keys(AnalysisReport{}),
            L"check.structure check.boot_parameters check.directory_chains check.truncated check.over_allocated "
            L"check.bad_clusters check.bad_cluster_files check.missing_eoc check.cross_links check.data_samples "
            L"check.read_errors check.other ");
  // The 12 common checks plus four for FAT32 make 16; the six for NTFS make 18. A new check
  // changes these totals as well as the key lists above.
  EXPECT_EQ(CheckTable(testing::SampleFat32Report(), kAll).size(), 16u);
  EXPECT_EQ(CheckTable(testing::SampleNtfsReport(), kAll).size(), 18u);
}

}  // namespace
}  // namespace qorvex

// The NTFS scanner on volumes built in memory, one behaviour each.
#include "engine/ntfs/ntfs_scanner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <variant>

#include "engine/core/text.h"
#include "engine/ntfs/mft_record.h"
#include "tests/support/bytes_writer.h"
#include "tests/support/memory_reader.h"
#include "tests/support/ntfs_builder.h"

namespace qorvex {
namespace {

using testing::AttrListItem;
using testing::FaultyReader;
using testing::MemoryReader;
using testing::MftRecordBuilder;
using testing::NtfsImageBuilder;

// Builds small NTFS volumes in memory, scans them and checks the report, the error text or the
// reads made. A test fills a builder with file records and cluster contents, then turns it into
// image bytes; the scan helpers wrap these in a reader, describe a partition and gather success,
// error and report in one result. Where reads must fail, be logged or raise the cancel flag, a
// faulty reader is put between the image and the scanner. Clusters should come from the builder's
// allocator, since it marks them used in $Bitmap, which the scanner compares with the runs it
// finds.
struct Result {
  bool ok = false;
  std::wstring error;
  AnalysisReport report;
  // Throws when the report holds no NTFS details, so check ok first.
  const NtfsInfo& Ntfs() const { return std::get<NtfsInfo>(report.fs_details); }
  // Gives copies of the texts in report order, so comparing with a whole vector checks count,
  // wording and order at once.
  std::vector<std::wstring> Details(IssueCode code) const {
    std::vector<std::wstring> details;
    for (const Issue& issue : report.issues) {
      if (issue.code == code) details.push_back(issue.detail);
    }
    return details;
  }
  const FileEntry* File(const std::wstring& path) const {
    for (const FileEntry& entry : report.file_list) {
      if (entry.path == path) return &entry;
    }
    return nullptr;
  }
};

// The file list is on because File() looks there; tests of other settings start from this set and
// change single fields.
AnalyzeOptions Options() {
  AnalyzeOptions options;
  options.collect_file_list = true;
  options.capacity_screening = false;
  return options;
}

Result Scan(IRandomReader& reader, const AnalyzeOptions& options = Options(), std::uint64_t start = 0) {
  Result result;
  PartitionEntry partition;
  partition.start_offset_bytes = start;
  // The partition runs from start to the end of the reader, so start must not exceed the reader's
  // size or the subtraction wraps.
  partition.size_bytes = reader.Size() - start;
  result.ok = ScanNtfs(reader, partition, options, &result.report, &result.error);
  return result;
}

Result Scan(const std::vector<std::uint8_t>& image, const AnalyzeOptions& options = Options()) {
  MemoryReader reader(image);
  return Scan(reader, options);
}

// A file of `clusters` fresh clusters holding `content`.
void AddFile(NtfsImageBuilder& builder, std::uint32_t record, const std::wstring& name, std::uint64_t size,
             std::uint64_t clusters, const std::vector<std::uint8_t>& content = {}, std::uint32_t parent = 5) {
  // Allocate marks the clusters used in $Bitmap, and the record maps all of them, so a file made
  // here adds nothing to the bitmap difference.
  const std::uint64_t lcn = builder.Allocate(clusters);
  builder.SetRecord(record, builder.Record()
                                .FileName(parent, name)
                                .NonResident(kAttrData, {{0, lcn, clusters, false}}, clusters * builder.ClusterBytes(),
                                             size));
  // Without content nothing is written; DataSamples relies on this for a clip.mp4 that has no ftyp
  // header.
  if (!content.empty()) builder.WriteClusters(lcn, content);
}

// A record's $ATTRIBUTE_LIST kept in fresh clusters, as ntfs-3g writes even
// short lists.
MftRecordBuilder& NonResidentList(NtfsImageBuilder& builder, MftRecordBuilder& record,
                                  const std::vector<AttrListItem>& items) {
  const std::vector<std::uint8_t> value = testing::EncodeAttributeList(items);
  // Rounds up to whole clusters: with 4096-byte clusters a 32-byte list gives (32 + 4095) / 4096 =
  // 1, and 4097 bytes would give 2.
  const std::uint64_t clusters = (value.size() + builder.ClusterBytes() - 1) / builder.ClusterBytes();
  const std::uint64_t lcn = builder.Allocate(clusters);
  builder.WriteClusters(lcn, value);
  // Returns the record it was given, so callers can chain further attributes after the list.
  return record.NonResident(kAttrAttributeList, {{0, lcn, clusters, false}}, clusters * builder.ClusterBytes(),
                            value.size());
}

TEST(NtfsScanner, OpeningFailures) {
  std::wstring error;
  MemoryReader empty(std::uint64_t{4096});
  // A null report is refused with false and an error text; the text has to arrive through the
  // error argument, as there is no report to hold an issue.
  EXPECT_FALSE(ScanNtfs(empty, PartitionEntry{}, Options(), nullptr, &error));
  EXPECT_EQ(error, L"ScanNtfs: report 为空");

  const auto image = NtfsImageBuilder().Build();
  MemoryReader reader(image);
  FaultyReader unreadable_boot(reader);
  unreadable_boot.FailAt(0);
  Result result = Scan(unreadable_boot);
  EXPECT_FALSE(result.ok);
  // The reader's own message comes through unchanged, so the caller learns why the read failed.
  EXPECT_EQ(result.error, unreadable_boot.failure_text);

  auto bad_oem = image;
  // The OEM ID, "NTFS" padded with spaces, starts at byte 3 of the boot sector.
  bad_oem[3] = 'X';
  result = Scan(bad_oem);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, L"NTFS OEM 字段无效");
  ASSERT_EQ(result.report.issues.size(), 1u);
  EXPECT_EQ(result.report.issues[0].code, IssueCode::InvalidBootSector);

  // A builder with default arguments has the same layout as the one behind image, so its MftLcn
  // gives the place of the first MFT record there.
  NtfsImageBuilder builder;
  FaultyReader unreadable_mft(reader);
  unreadable_mft.FailAt(builder.MftLcn() * builder.ClusterBytes());
  result = Scan(unreadable_mft);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, unreadable_mft.failure_text);
}

TEST(NtfsScanner, RecordZeroMustMapTheMft) {
  NtfsImageBuilder builder;
  // A resident $DATA has content but no runs, so there is nothing to tell where the other records
  // lie.
  builder.SetRecord(0, builder.Record().FileName(5, L"$MFT").Resident(kAttrData, {1, 2, 3}));
  Result result = Scan(builder.Build());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, L"无法解析 $MFT 记录 0");
  ASSERT_EQ(result.report.issues.size(), 1u);
  EXPECT_EQ(result.report.issues[0].code, IssueCode::NtfsRecordInvalid);
  EXPECT_EQ(result.report.issues[0].severity, Severity::Error);
  EXPECT_EQ(result.report.issues[0].detail, L"无法解析 $MFT 记录 0");

  NtfsImageBuilder no_data;
  // The second way to the same error: a named record 0 with no $DATA at all.
  no_data.SetRecord(0, no_data.Record().FileName(5, L"$MFT"));
  result = Scan(no_data.Build());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, L"无法解析 $MFT 记录 0");
}

TEST(NtfsScanner, AVolumeWithoutRecordsInUse) {
  NtfsImageBuilder builder;
  auto image = builder.Build();
  // Clear the in-use flag of every record (and its mirror copy, which does not matter).
  for (std::uint32_t n = 0; n < 64; ++n) {
    // Byte 22 starts the record's flags, and records here are 1024 bytes. The scan still gets past
    // record 0, as the error below is not the one for an unparsable $MFT: the in-use flag matters
    // only when records are counted.
    image[builder.MftLcn() * builder.ClusterBytes() + n * 1024 + 22] = 0;
  }
  const Result result = Scan(image);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, L"没有可用的 NTFS MFT 记录");
  ASSERT_FALSE(result.report.issues.empty());
  EXPECT_EQ(result.report.issues.back().detail, L"没有可用的 NTFS MFT 记录");
  EXPECT_EQ(result.report.issues.back().severity, Severity::Error);
}

TEST(NtfsScanner, TheRecordLimit) {
  NtfsImageBuilder builder;
  AnalyzeOptions options = Options();
  // Fewer than the 64 records of the default volume, so the limit cuts the loop short. The scan
  // still succeeds, with a warning.
  options.max_mft_records = 10;
  const Result result = Scan(builder.Build(), options);
  ASSERT_TRUE(result.ok) << WideToUtf8(result.error);
  const auto warnings = result.Details(IssueCode::NtfsRecordInvalid);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], L"MFT 记录数超过上限，仅分析前 10 条");
  EXPECT_EQ(result.Ntfs().mft_record_count, 10u);
  // Each record read falls into one of the two counts, so their sum shows that exactly ten were
  // taken.
  EXPECT_EQ(result.Ntfs().in_use_records + result.Ntfs().deleted_records, 10u);
}

TEST(NtfsScanner, CancelStopsTheRecordLoop) {
  NtfsImageBuilder builder;
  const auto image = builder.Build();
  // Set before the scan starts, yet the boot sector and record 0 are still good; the flag is
  // noticed in the record loop.
  std::atomic<bool> cancel{true};
  AnalyzeOptions options = Options();
  options.cancel = &cancel;
  Result result = Scan(image, options);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, L"分析已取消");
  ASSERT_EQ(result.Details(IssueCode::Cancelled).size(), 1u);
  EXPECT_EQ(result.Details(IssueCode::Cancelled)[0], L"NTFS 分析已取消");
  EXPECT_EQ(result.report.volume.type, FileSystemKind::Unknown);  // nothing after the loop ran

  // Raised while the MFT is being read.
  cancel = false;
  MemoryReader reader(image);
  FaultyReader faulty(reader);
  // The reader raises the flag when the scan reaches record 20, at 20 * 1024 bytes into the MFT.
  // The options hold a pointer to this same flag, so the scanner sees it change in mid-run.
  faulty.CancelAt(&cancel, builder.MftLcn() * builder.ClusterBytes() + 20 * 1024);
  result = Scan(faulty, options);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, L"分析已取消");
}

TEST(NtfsScanner, ProgressEvery2000Records) {
  // The arguments are 2048 clusters, 4096 bytes per cluster, 1024 per record and 4100 records.
  NtfsImageBuilder builder(2048, 4096, 1024, 4100);
  std::vector<std::wstring> texts;
  AnalyzeOptions options = Options();
  options.progress = [&](const std::wstring& text) { texts.push_back(text); };
  const Result result = Scan(builder.Build(), options);
  ASSERT_TRUE(result.ok);
  // One call after each full 2000 records; the last 100 bring no closing call.
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"已读取 MFT 记录 2000/4100", L"已读取 MFT 记录 4000/4100"}));
}

TEST(NtfsScanner, UnreadableRecordsAreSkippedOneByOne) {
  NtfsImageBuilder builder;
  AddFile(builder, 16, L"a.bin", 4096, 1);
  AddFile(builder, 17, L"b.bin", 4096, 1);
  const auto image = builder.Build();
  MemoryReader reader(image);
  FaultyReader faulty(reader);
  // Records 16 to 19 share one 4096-byte cluster. A scanner that dropped the whole failed read
  // would lose b.bin in record 17 as well.
  faulty.FailAt(builder.MftLcn() * builder.ClusterBytes() + 16 * 1024 + 100);  // inside record 16
  const Result result = Scan(faulty);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.File(L"a.bin"), nullptr);
  EXPECT_NE(result.File(L"b.bin"), nullptr);
  // 64 records less the unreadable one, which counts neither as in use nor as deleted.
  EXPECT_EQ(result.Ntfs().in_use_records + result.Ntfs().deleted_records, 63u);
}

TEST(NtfsScanner, AttributeListsMergeEachExtensionOnce) {
  NtfsImageBuilder builder;
  // Each file's pieces get separate allocations, so the checks can tell by cluster number which
  // piece was taken as the first.
  const std::uint64_t first = builder.Allocate(4);
  const std::uint64_t second = builder.Allocate(4);
  // Record 30 has no $DATA of its own; 31 holds VCN 0-3 and 32 VCN 4-7.  The
  // list names 31 twice, as one record holding two pieces would.
  builder.SetRecord(30, builder.Record()
                            .FileName(5, L"split.bin")
                            .AttributeList({{kAttrFileName, 0, 30, 1, L""},
                                            {kAttrData, 0, 31, 0, L""},
                                            {kAttrData, 2, 31, 0, L""},
                                            {kAttrData, 4, 32, 0, L""}}));
  // The first piece carries the sizes for the whole stream: 8 clusters allocated, 30000 bytes
  // used.
  builder.SetRecord(31, builder.Record().Base(30).NonResident(kAttrData, {{0, first, 4, false}}, 8 * 4096, 30000));
  // A later piece has zero sizes and starts at VCN 4, the last argument. Taking its size for the
  // file's would give 0.
  builder.SetRecord(32, builder.Record().Base(30).NonResident(kAttrData, {{0, second, 4, false}}, 0, 0, L"", 0, 4));
  // Record 40 has its own first part and one extension.
  const std::uint64_t third = builder.Allocate(2);
  const std::uint64_t fourth = builder.Allocate(2);
  builder.SetRecord(40, builder.Record()
                            .FileName(5, L"own.bin")
                            .AttributeList({{kAttrData, 0, 40, 0, L""}, {kAttrData, 2, 41, 0, L""}})
                            .NonResident(kAttrData, {{0, third, 2, false}}, 4 * 4096, 12000));
  builder.SetRecord(41, builder.Record().Base(40).NonResident(kAttrData, {{0, fourth, 2, false}}, 0, 0, L"", 0, 2));
  // Byte 29999 lies in VCN 7, since 7 * 4096 = 28672, and VCN 7 is the last cluster of the second
  // piece.
  builder.WriteClusters(second + 3, std::vector<std::uint8_t>(4096, 0xAB));

  const Result result = Scan(builder.Build());
  ASSERT_TRUE(result.ok);
  EXPECT_TRUE(result.Details(IssueCode::NtfsAttributeListIncomplete).empty());
  // Merging record 31 twice would count its four clusters against themselves, as a cross link or
  // as a chain of 12.
  EXPECT_EQ(result.report.integrity.cross_links, 0u);
  EXPECT_TRUE(result.Details(IssueCode::DataSampleReadFailed).empty());  // the tail lies in record 32
  const FileEntry* split = result.File(L"split.bin");
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->size_bytes, 30000u);
  EXPECT_EQ(split->chain_clusters, 8u);
  EXPECT_EQ(split->first_cluster, first);
  const FileEntry* own = result.File(L"own.bin");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->size_bytes, 12000u);
  // The list of record 40 names the record itself too. Its own two clusters count once, and the
  // two in record 41 make four.
  EXPECT_EQ(own->chain_clusters, 4u);
  EXPECT_EQ(result.report.integrity.truncated, 0u);
  // Extension records belong to their base and are not files of their own.
  EXPECT_EQ(result.report.file_count, 2u);
  EXPECT_EQ(result.Ntfs().in_use_records, 5u + 5u);  // 0, 1, 5, 6, 7 and the five above
}

// Record 30 keeps its list in a cluster of its own, its DOS name, and the
// first part of its $DATA; its Win32 name, the rest of its $DATA and its two
// streams lie in extension records: "big" is split over records 32 and 33,
// "side" lies whole in record 32.
struct MovedOutFile {
  NtfsImageBuilder builder;
  // The cluster where the unnamed $DATA begins; the test expects it as the file's first cluster.
  std::uint64_t first = 0;
  std::uint64_t big = 0;

  MovedOutFile() {
    first = builder.Allocate(4);
    const std::uint64_t second = builder.Allocate(4);
    big = builder.Allocate(4);
    // Kept in a variable because NonResidentList takes the record by non-const reference and hands
    // the same one back.
    auto base = builder.Record();
    NonResidentList(builder, base,
                    {{kAttrFileName, 0, 30, 3, L""},
                     {kAttrFileName, 0, 31, 4, L""},
                     {kAttrData, 0, 30, 0, L""},
                     {kAttrData, 4, 31, 0, L""},
                     {kAttrData, 0, 32, 0, L"big"},
                     {kAttrData, 2, 33, 0, L"big"},
                     {kAttrData, 0, 32, 1, L"side"}})
        .FileName(16, L"MOVED~1.BIN", kNamespaceDos)
        .NonResident(kAttrData, {{0, first, 4, false}}, 8 * 4096, 30000);
    builder.SetRecord(30, base);
    builder.SetRecord(31, builder.Record()
                              .Base(30)
                              .FileName(16, L"moved out.bin", kNamespaceWin32)
                              .NonResident(kAttrData, {{0, second, 4, false}}, 0, 0, L"", 0, 4));
    // The named stream's sizes, 4 clusters and 16000 bytes, stand in its first piece here; record
    // 33 adds VCN 2 and 3 with zero sizes.
    builder.SetRecord(32, builder.Record()
                              .Base(30)
                              .NonResident(kAttrData, {{0, big, 2, false}}, 4 * 4096, 16000, L"big")
                              .Resident(kAttrData, {1, 2, 3}, L"side"));
    builder.SetRecord(33,
                      builder.Record().Base(30).NonResident(kAttrData, {{0, big + 2, 2, false}}, 0, 0, L"big", 0, 2));
    // Both names give record 16 as their parent, so without this directory the file would be an
    // orphan.
    builder.SetRecord(16, builder.Record(true).FileName(5, L"dir"));
    // VCN 7, the cluster holding the end of the 30000 bytes, is the last of record 31's piece.
    builder.WriteClusters(second + 3, std::vector<std::uint8_t>(4096, 0xAB));
  }
};

TEST(NtfsScanner, NonResidentListsJoinTheirExtensionRecords) {
  MovedOutFile file;
  const auto image = file.builder.Build();
  Result result = Scan(image);
  ASSERT_TRUE(result.ok);
  EXPECT_TRUE(result.Details(IssueCode::NtfsAttributeListIncomplete).empty());
  EXPECT_TRUE(result.Details(IssueCode::NtfsBitmapMismatch).empty());
  EXPECT_TRUE(result.Details(IssueCode::DataSampleReadFailed).empty());  // the tail lies in record 31
  EXPECT_EQ(result.report.integrity.cross_links, 0u);
  EXPECT_EQ(result.report.integrity.truncated, 0u);
  // The Win32 name from the extension record wins over the DOS name that the base record holds
  // itself.
  const FileEntry* moved = result.File(L"dir\\moved out.bin");
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->size_bytes, 30000u);
  EXPECT_EQ(moved->first_cluster, file.first);
  EXPECT_EQ(moved->chain_clusters, 8u);
  // Each $FILE_NAME counts as a link of the entry, the DOS name too, whereas the volume's
  // hard_links counts files with more than one.
  EXPECT_EQ(moved->hard_links, 2u);
  // "big" and "side". A stream split over two records is still one stream.
  EXPECT_EQ(moved->ads_count, 2u);
  EXPECT_EQ(result.Ntfs().hard_links, 1u);
  EXPECT_EQ(result.Ntfs().ads, 2u);
  EXPECT_EQ(result.Ntfs().orphan_records, 0u);
  EXPECT_EQ(result.report.file_count, 1u);

  // Unfollowed, the base record keeps only what it holds, and every run
  // still counts once.
  AnalyzeOptions options = Options();
  options.follow_attribute_lists = false;
  result = Scan(image, options);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.Details(IssueCode::NtfsAttributeListIncomplete),
            (std::vector<std::wstring>{L"记录 30 含 $ATTRIBUTE_LIST，v1 未跟随"}));
  // The bitmap agrees even so, because runs in extension records are counted under those records.
  EXPECT_TRUE(result.Details(IssueCode::NtfsBitmapMismatch).empty());
  const FileEntry* alone = result.File(L"dir\\MOVED~1.BIN");
  ASSERT_NE(alone, nullptr);
  // Only VCN 0 to 3 are in the base record. Its DOS name is the sole name left, and the streams
  // lie elsewhere.
  EXPECT_EQ(alone->chain_clusters, 4u);
  EXPECT_EQ(alone->hard_links, 1u);
  EXPECT_EQ(alone->ads_count, 0u);
}

TEST(NtfsScanner, AttributeListsThatCannotBeFollowed) {
  struct Case {
    const char* what;
    std::function<void(NtfsImageBuilder&)> build;
    std::vector<std::wstring> warnings;  // besides "记录 30 的 $ATTRIBUTE_LIST 不完整"
    // Set for the case whose list is well formed but lies in a cluster that the reader refuses to
    // read.
    bool fail_list_read = false;
  };
  const std::vector<AttrListItem> to_31 = {{kAttrFileName, 0, 31, 0, L""}};
  // Takes the runs and the size as given, so that a case can describe a list which its clusters do
  // not bear out.
  const auto base_with = [](NtfsImageBuilder& builder, const std::vector<DataRun>& runs, std::uint64_t size) {
    builder.SetRecord(30, builder.Record().NonResident(kAttrAttributeList, runs, 4096, size));
  };
  // Adds record 31 with a chosen base. With base 30 it is just what the list asks for, which
  // leaves the list itself as the only fault.
  const auto extension = [](NtfsImageBuilder& builder, std::uint64_t base) {
    builder.SetRecord(31, builder.Record().Base(base).FileName(5, L"name.bin"));
  };
  const std::vector<Case> cases = {
      {"a record that is not there",
       [&](NtfsImageBuilder& builder) {
         // Record 31 is never set, so the list leads to a record that doesn't claim 30 as its
         // base.
         auto base = builder.Record();
         builder.SetRecord(30, NonResidentList(builder, base, to_31));
       },
       {}},
      {"a record of another base",
       [&](NtfsImageBuilder& builder) {
         auto base = builder.Record();
         builder.SetRecord(30, NonResidentList(builder, base, to_31));
         // Record 31 exists but names 29 as its base, so its attributes must not be merged into
         // record 30.
         extension(builder, 29);
       },
       {}},
      {"runs past the volume",
       [&](NtfsImageBuilder& builder) {
         // Cluster 5000 is beyond the volume's 2048. This fault lies in the runlist, hence the
         // extra warning about it.
         base_with(builder, {{0, 5000, 1, false}}, 32);
         extension(builder, 30);
       },
       {L"MFT 记录 30 的 runlist 解析失败"}},
      {"a list larger than any Windows writes",
       [&](NtfsImageBuilder& builder) {
         // 8 << 20 is 8 MiB, claimed by a list with a single cluster mapped.
         base_with(builder, {{0, builder.Allocate(1), 1, false}}, 8u << 20);
         extension(builder, 30);
       },
       {}},
      {"bytes that are no entries",
       [&](NtfsImageBuilder& builder) {
         const std::uint64_t lcn = builder.Allocate(1);
         builder.WriteClusters(lcn, std::vector<std::uint8_t>(64, 0xEE));
         base_with(builder, {{0, lcn, 1, false}}, 64);
       },
       {}},
      {"an unreadable cluster",
       [&](NtfsImageBuilder& builder) {
         auto base = builder.Record();
         builder.SetRecord(30, NonResidentList(builder, base, to_31));
         extension(builder, 30);
       },
       {},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NtfsImageBuilder builder;
    // Allocating nothing returns the next free cluster without using it up. NonResidentList makes
    // the first allocation in the unreadable case, so that is where its list goes.
    const std::uint64_t list_lcn = builder.Allocate(0);  // the next cluster handed out
    c.build(builder);
    MemoryReader reader(builder.Build());
    FaultyReader faulty(reader);
    if (c.fail_list_read) faulty.FailAt(list_lcn * builder.ClusterBytes());
    const Result result = Scan(faulty);
    ASSERT_TRUE(result.ok) << WideToUtf8(result.error);
    std::vector<std::wstring> expected = c.warnings;
    std::vector<std::wstring> found = result.Details(IssueCode::NtfsRecordInvalid);
    EXPECT_EQ(found, expected);
    // One warning for the record whatever the cause, while the scan as a whole succeeds.
    EXPECT_EQ(result.Details(IssueCode::NtfsAttributeListIncomplete),
              (std::vector<std::wstring>{L"记录 30 的 $ATTRIBUTE_LIST 不完整"}));
    EXPECT_EQ(result.report.integrity.truncated, 0u);  // an incomplete record is not measured
  }
}

TEST(NtfsScanner, ExtensionRecordsKeepTheirOwnRunsInTheSweep) {
  // The later piece of record 30's $DATA overlaps record 40's file.
  NtfsImageBuilder builder;
  const std::uint64_t own = builder.Allocate(2);
  const std::uint64_t later = builder.Allocate(100);
  auto base = builder.Record();
  NonResidentList(builder, base, {{kAttrData, 0, 30, 0, L""}, {kAttrData, 2, 31, 0, L""}})
      .FileName(5, L"long.bin")
      .NonResident(kAttrData, {{0, own, 2, false}}, 102 * 4096, 102 * 4096);
  builder.SetRecord(30, base);
  // Starts at VCN 2, right after the two clusters in the base record. Together they make the 102
  // clusters that the sizes ask for.
  builder.SetRecord(31, builder.Record().Base(30).NonResident(kAttrData, {{2, later, 100, false}}, 0, 0, L"", 0, 2));
  // One cluster, the last of the hundred in record 31.
  builder.SetRecord(40, builder.Record().FileName(5, L"other.bin").NonResident(kAttrData, {{0, later + 99, 1, false}},
                                                                             4096, 4096));
  const auto image = builder.Build();
  // The outcome must be the same whether or not lists are followed, since the sweep takes runs
  // from the record that stores them.
  for (const bool follow : {true, false}) {
    SCOPED_TRACE(follow);
    AnalyzeOptions options = Options();
    options.follow_attribute_lists = follow;
    const Result result = Scan(image, options);
    ASSERT_TRUE(result.ok);
    // The length of 100 matters: leaving out record 31's runs would put $Bitmap off by about 99
    // clusters, past the 64 that are tolerated.
    EXPECT_TRUE(result.Details(IssueCode::NtfsBitmapMismatch).empty());
    // The overlap is laid to record 31, which holds the run, and not to its base, record 30.
    EXPECT_EQ(result.report.integrity.cross_link_details,
              (std::vector<std::wstring>{L"簇 " + ToWideDecimal(later + 99) + L" 重叠: 记录 31 与记录 40"}));
  }
}

TEST(NtfsScanner, RecordZerosListCarriesTheMftOn) {
  // 64 records in 16 clusters; record 0 maps the first 8 (records 0-31)
  // and its list puts the other 8 in the record that holds the rest.
  for (const std::uint32_t holder : {std::uint32_t{15}, std::uint32_t{40}}) {
    SCOPED_TRACE(holder);
    NtfsImageBuilder builder;
    const std::uint64_t moved = builder.Allocate(8);
    const std::uint64_t mft = builder.MftLcn();
    // The sizes cover all 16 clusters (64 records of 1024 bytes), though the run here covers only
    // 8, so the rest must come through the list.
    builder.SetRecord(0, builder.Record()
                             .FileName(5, L"$MFT", 3)
                             .AttributeList({{kAttrData, 0, 0, 0, L""}, {kAttrData, 8, holder, 0, L""}})
                             .NonResident(kAttrData, {{0, mft, 8, false}}, 16 * 4096, 64 * 1024));
    // A reference to record 0 carries $MFT's sequence number 1.
    builder.SetRecord(holder, builder.Record().Base(1ull << 48).NonResident(kAttrData, {{8, moved, 8, false}}, 0, 0,
                                                                            L"", 0, 8));
    AddFile(builder, 20, L"near.bin", 100, 1);
    AddFile(builder, 50, L"far.bin", 100, 1);
    auto image = builder.Build();
    // Records 32 to 63 move to their new clusters; their old place reads as zeros.
    const auto from = image.begin() + static_cast<std::ptrdiff_t>((mft + 8) * 4096);
    // Done on the finished image, as the builder lays the MFT out in one piece. Eight clusters of
    // 4096 bytes hold 32 records.
    std::copy(from, from + 8 * 4096, image.begin() + static_cast<std::ptrdiff_t>(moved * 4096));
    // With zeros in the old place, far.bin can turn up only if the scanner follows the moved run,
    // not if it reads straight on.
    std::fill(from, from + 8 * 4096, 0);
    const Result result = Scan(image);
    ASSERT_TRUE(result.ok) << WideToUtf8(result.error);
    EXPECT_NE(result.File(L"near.bin"), nullptr);
    if (holder == 15) {
      EXPECT_NE(result.File(L"far.bin"), nullptr);
      EXPECT_TRUE(result.Details(IssueCode::NtfsAttributeListIncomplete).empty());
    } else {
      // The record that maps records 32-63 is one of them: out of reach.
      EXPECT_EQ(result.File(L"far.bin"), nullptr);
      EXPECT_EQ(result.Details(IssueCode::NtfsAttributeListIncomplete),
                (std::vector<std::wstring>{L"记录 0 的 $ATTRIBUTE_LIST 不完整"}));
    }
  }
}

TEST(NtfsScanner, CrossLinksNameTheFarthestReachingRecord) {
  NtfsImageBuilder builder;
  const std::uint64_t base = builder.Allocate(20);
  const auto file = [&](std::uint32_t record, std::uint64_t lcn, std::uint64_t length) {
    builder.SetRecord(record, builder.Record()
                                  .FileName(5, L"f" + ToWideDecimal(record))
                                  .NonResident(kAttrData, {{0, lcn, length, false}}, length * 4096, length * 4096));
  };
  // Counted from base, the files cover 0-9, 5-14 and 8 alone.
  file(20, base, 10);
  file(21, base + 5, 10);
  file(22, base + 8, 1);
  const auto image = builder.Build();
  Result result = Scan(image);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.report.integrity.cross_links, 2u);
  // Cluster 8 lies in both earlier files, but record 22 is set only against record 21, whose run
  // reaches to 14 while record 20's stops at 9. That makes two cross links, not three.
  EXPECT_EQ(result.report.integrity.cross_link_details,
            (std::vector<std::wstring>{L"簇 " + ToWideDecimal(base + 5) + L" 重叠: 记录 20 与记录 21",
                                       L"簇 " + ToWideDecimal(base + 8) + L" 重叠: 记录 21 与记录 22"}));
  // An exclusive end: record 21's last cluster is base + 14, so its data ends where base + 15
  // starts.
  EXPECT_EQ(result.report.integrity.max_data_end_offset, (base + 15) * 4096);

  AnalyzeOptions options = Options();
  // Switches off the overlap sweep and the file length checks together; both counters stay at
  // zero.
  options.check_integrity = false;
  result = Scan(image, options);
  EXPECT_EQ(result.report.integrity.cross_links, 0u);
  EXPECT_EQ(result.report.integrity.files_checked, 0u);
}

TEST(NtfsScanner, BitmapDifferenceThreshold) {
  // The two sides of the limit: a difference of 64 is let pass, 65 is reported.
  for (const std::uint64_t unmapped : {std::uint64_t{64}, std::uint64_t{65}}) {
    SCOPED_TRACE(unmapped);
    NtfsImageBuilder builder;
    builder.Allocate(unmapped);  // used in $Bitmap, mapped by no record
    const Result result = Scan(builder.Build());
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.report.integrity.bitmap_valid);
    const auto details = result.Details(IssueCode::NtfsBitmapMismatch);
    if (unmapped == 64) {
      EXPECT_TRUE(details.empty());
    } else {
      // The text gives exactly the 65 added clusters, so the builder's own system files leave no
      // difference.
      EXPECT_EQ(details, (std::vector<std::wstring>{L"$Bitmap 已用簇与 extent 统计差异: 65"}));
    }
    // Used and free must add up to every cluster of the volume, whatever the records map.
    EXPECT_EQ(result.Ntfs().bitmap_used_clusters + result.Ntfs().bitmap_free_clusters, 2048u);
    EXPECT_EQ(result.report.integrity.used_clusters, result.Ntfs().bitmap_used_clusters);
  }
}

TEST(NtfsScanner, NamesLinksAndStreams) {
  NtfsImageBuilder builder;
  builder.SetRecord(16, builder.Record(true).FileName(5, L"Docs"));
  // A DOS and a Win32 name for one file. The path uses the Win32 name, though the DOS name comes
  // first in the record.
  builder.SetRecord(17, builder.Record()
                            .FileName(16, L"REPORT~1.TXT", kNamespaceDos)
                            .FileName(16, L"Report for 2024.txt", kNamespaceWin32)
                            .Resident(kAttrData, std::vector<std::uint8_t>(10, 1))
                            .Resident(kAttrData, {1}, L"Zone.Identifier"));
  // With no other name to prefer, the DOS name serves as the path.
  builder.SetRecord(18, builder.Record().FileName(16, L"DOSONLY.TXT", kNamespaceDos).Resident(kAttrData, {1}));
  // Parent 900 is beyond the volume's 64 records, so the path can't be followed to the root.
  builder.SetRecord(19, builder.Record().FileName(900, L"lost.txt").Resident(kAttrData, {1}));
  builder.SetRecord(20, builder.Record().Resident(kAttrData, {1, 2}));
  const Result result = Scan(builder.Build());
  ASSERT_TRUE(result.ok);
  const FileEntry* report = result.File(L"Docs\\Report for 2024.txt");
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->hard_links, 2u);
  EXPECT_EQ(report->ads_count, 1u);
  EXPECT_TRUE(report->resident);
  EXPECT_EQ(report->size_bytes, 10u);
  EXPECT_NE(result.File(L"Docs\\DOSONLY.TXT"), nullptr);
  EXPECT_NE(result.File(L"[orphan] lost.txt"), nullptr);
  // A record in use without a name is still listed, under its number.
  EXPECT_NE(result.File(L"[record 20]"), nullptr);
  EXPECT_EQ(result.Ntfs().hard_links, 1u);
  EXPECT_EQ(result.Ntfs().ads, 1u);
  EXPECT_EQ(result.Ntfs().orphan_records, 2u);  // the lost parent and the record without a name
  EXPECT_EQ(result.Details(IssueCode::NtfsHardLink), (std::vector<std::wstring>{L"检测到 1 个硬链接文件"}));
  EXPECT_EQ(result.Details(IssueCode::NtfsAds), (std::vector<std::wstring>{L"检测到 1 个 ADS"}));
  // Docs alone; the root is left out here but is part of directory_records.
  EXPECT_EQ(result.report.dir_count, 1u);
  EXPECT_EQ(result.Ntfs().directory_records, 2u);  // the root too
}

TEST(NtfsScanner, SystemFilesStayInTheSweep) {
  NtfsImageBuilder builder;
  const std::uint64_t shared = builder.Allocate(2);
  builder.SetRecord(11, builder.Record(true).FileName(5, L"$Extend"));
  // The clusters belong to a named stream, $O, and not to the unnamed $DATA, so the sweep has to
  // look at named streams too.
  builder.SetRecord(25, builder.Record()
                            .FileName(11, L"$ObjId")
                            .NonResident(kAttrData, {{0, shared, 2, false}}, 8192, 8192, L"$O"));
  // Shares one cluster with the system file: the second of its two.
  builder.SetRecord(26, builder.Record()
                            .FileName(5, L"user.bin")
                            .NonResident(kAttrData, {{0, shared + 1, 1, false}}, 4096, 4096));
  const auto image = builder.Build();
  Result result = Scan(image);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.report.file_list.size(), 1u);
  EXPECT_NE(result.File(L"user.bin"), nullptr);
  // $ObjId is missing from the list, yet its overlap with user.bin is still found.
  EXPECT_EQ(result.report.integrity.cross_links, 1u);
  EXPECT_EQ(result.report.dir_count, 0u);
  EXPECT_EQ(result.Ntfs().ads, 0u);

  AnalyzeOptions options = Options();
  options.include_system_files = true;
  result = Scan(image, options);
  ASSERT_TRUE(result.ok);
  EXPECT_NE(result.File(L"$Extend\\$ObjId"), nullptr);
  EXPECT_NE(result.File(L"$MFT"), nullptr);
  EXPECT_EQ(result.report.dir_count, 2u);  // the root and $Extend
  // $O counts as a stream only now that system files are included.
  EXPECT_EQ(result.Ntfs().ads, 1u);
}

TEST(NtfsScanner, DataSamples) {
  NtfsImageBuilder builder;
  // The start of an MP4 or MOV file: a 4-byte big-endian box size, 24 here, and then the type
  // "ftyp".
  const std::vector<std::uint8_t> ftyp = {0, 0, 0, 0x18, 'f', 't', 'y', 'p'};
  AddFile(builder, 16, L"small.bin", 300, 1);
  AddFile(builder, 17, L"clip.mp4", 5000, 2);
  AddFile(builder, 18, L"._clip.mp4", 5000, 2);
  AddFile(builder, 19, L"movie.mov", 5000, 2, ftyp);
  AddFile(builder, 20, L"head.bin", 5000, 2);
  AddFile(builder, 21, L"tail.bin", 9000, 3);
  const auto image = builder.Build();
  MemoryReader reader(image);
  FaultyReader faulty(reader);
  std::vector<std::uint64_t> offsets;
  faulty.on_read = [&](std::uint64_t offset, std::uint64_t) { offsets.push_back(offset); };
  // A scan without faults comes first, to learn which clusters the files got and so where reads
  // should fail.
  const Result probe = Scan(image);
  const std::uint64_t head = probe.File(L"head.bin")->first_cluster;
  const std::uint64_t tail = probe.File(L"tail.bin")->first_cluster;
  faulty.FailAt(head * 4096);
  // The third cluster holds the end of the 9000 bytes (8192 onward), so the sample at the start
  // succeeds and only the one at the end fails.
  faulty.FailAt((tail + 2) * 4096, 4096);

  const Result result = Scan(faulty);
  ASSERT_TRUE(result.ok);
  // Only clip.mp4 is named: movie.mov has its ftyp, and ._clip.mp4, equally without one, is passed
  // over because of its "._" prefix.
  EXPECT_EQ(result.Details(IssueCode::DataSampleHeaderInvalid),
            (std::vector<std::wstring>{L"视频文件头不是 ftyp: clip.mp4"}));
  // Messages come in record order. head.bin gets one message only, for its first sample.
  EXPECT_EQ(result.Details(IssueCode::DataSampleReadFailed),
            (std::vector<std::wstring>{L"抽样读取失败: head.bin (模拟读取失败)",
                                       L"抽样读取末段失败: tail.bin (模拟读取失败)"}));
  // Both samples of the 300-byte file start at its first byte.
  const std::uint64_t small = probe.File(L"small.bin")->first_cluster * 4096;
  EXPECT_EQ(std::count(offsets.begin(), offsets.end(), small), 2);

  // The count limits the files whose two reads succeeded.
  AnalyzeOptions options = Options();
  // small.bin in record 16 uses up the count of one, so clip.mp4 is not sampled and brings no
  // header warning.
  options.sample_file_count = 1;
  EXPECT_TRUE(Scan(image, options).Details(IssueCode::DataSampleHeaderInvalid).empty());
  options.sample_file_data = false;
  // Uses the faulty reader again: no failure is reported since sampling is off and the bad
  // clusters are not read.
  EXPECT_TRUE(Scan(faulty, options).Details(IssueCode::DataSampleReadFailed).empty());
}

TEST(NtfsScanner, ChainLengths) {
  NtfsImageBuilder builder;
  const std::uint64_t lcn = builder.Allocate(4);
  // 8192 bytes allocated call for 2 clusters, but the runs give 1: truncated.
  builder.SetRecord(16, builder.Record().FileName(5, L"short.bin").NonResident(kAttrData, {{0, lcn, 1, false}}, 8192,
                                                                             8000));
  // 4096 bytes allocated call for 1 cluster, but the runs give 3: over-allocated.
  builder.SetRecord(17, builder.Record().FileName(5, L"long.bin").NonResident(kAttrData, {{0, lcn + 1, 3, false}},
                                                                            4096, 4000));
  // A sparse run of 9 clusters, and 9 * 4096 = 36864. It counts at full length, so the file lands
  // in neither list. 0x8000 is the attribute's sparse flag.
  builder.SetRecord(18, builder.Record().FileName(5, L"sparse.bin").NonResident(kAttrData, {{0, 0, 9, true}}, 36864,
                                                                              36864, L"", 0x8000));
  const Result result = Scan(builder.Build());
  ASSERT_TRUE(result.ok);
  const IntegrityStats& integrity = result.report.integrity;
  EXPECT_EQ(integrity.truncated, 1u);
  ASSERT_EQ(integrity.truncated_list.size(), 1u);
  EXPECT_EQ(integrity.truncated_list[0].path, L"short.bin");
  EXPECT_TRUE(integrity.truncated_list[0].truncated);
  EXPECT_EQ(integrity.truncated_list[0].expected_clusters, 2u);
  EXPECT_EQ(integrity.truncated_list[0].chain_clusters, 1u);
  EXPECT_EQ(integrity.truncated_list[0].allocated_bytes, 8192u);
  EXPECT_EQ(integrity.over_allocated, 1u);
  ASSERT_EQ(integrity.over_allocated_list.size(), 1u);
  EXPECT_EQ(integrity.over_allocated_list[0].path, L"long.bin");
  EXPECT_EQ(integrity.over_allocated_list[0].chain_clusters, 3u);
  EXPECT_EQ(integrity.over_allocated_list[0].expected_clusters, 1u);
  EXPECT_EQ(integrity.files_checked, 3u);
  EXPECT_EQ(result.Details(IssueCode::NtfsSparse), (std::vector<std::wstring>{L"检测到 1 个稀疏文件"}));
}

TEST(NtfsScanner, TheFirstClusterIsTheFirstRunsEvenPast32Bits) {
  NtfsImageBuilder builder;
  constexpr std::uint64_t kFar = 1ull << 32;
  // The first run's LCN has 32 zero low bits, so it looks like "not set yet" if zero is taken as
  // empty. A scanner doing that would report 7, from the second run.
  builder.SetRecord(16, builder.Record().FileName(5, L"far.bin").NonResident(
                            kAttrData, {{0, kFar, 1, false}, {1, kFar + 7, 1, false}}, 8192, 8192));
  auto image = builder.Build();
  // Byte 40 of the boot sector holds the total sector count. It is raised so that the far clusters
  // count as inside the volume.
  testing::PutLe64(image, 40, 2 * kFar * 8);  // 2^33 clusters of 8 sectors
  AnalyzeOptions options = Options();
  // The clusters lie far beyond the bytes of the image, so sampling them would fail.
  options.sample_file_data = false;
  const Result result = Scan(image, options);
  ASSERT_TRUE(result.ok) << WideToUtf8(result.error);
  const FileEntry* far = result.File(L"far.bin");
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(far->first_cluster, 0u);  // the low 32 bits of LCN 2^32, not the next run's
  EXPECT_EQ(far->chain_clusters, 2u);
}

TEST(NtfsScanner, FourKibibyteSectorsUse512ByteFixupStrides) {
  // Records and sectors are both 4096 bytes, with 32 records. The update sequence still guards
  // every 512 bytes, so a record has eight strides; with one stride per sector the fixup would go
  // wrong.
  NtfsImageBuilder builder(2048, 4096, 4096, 32, 4096);
  AddFile(builder, 16, L"a.bin", 4096, 1);
  const Result result = Scan(builder.Build());
  ASSERT_TRUE(result.ok) << WideToUtf8(result.error);
  EXPECT_EQ(result.Ntfs().fixup_errors, 0u);
  EXPECT_EQ(result.report.volume.bytes_per_sector, 4096);
  EXPECT_EQ(result.Ntfs().mft_record_size, 4096u);
  EXPECT_NE(result.File(L"a.bin"), nullptr);
}

TEST(NtfsScanner, TheReportAndTheScreening) {
  NtfsImageBuilder builder;
  // Version 3.1 with no flags set, so the volume is not dirty.
  builder.SetRecord(3, builder.Record().FileName(5, L"$Volume").VolumeName(L"数据").VolumeInformation(3, 1, 0));
  AddFile(builder, 16, L"b.txt", 100, 1);
  AddFile(builder, 17, L"a.txt", 9000, 3);
  AddFile(builder, 18, L"c.dat", 100, 1);
  // 1 MiB ahead of the volume, so offsets taken from the start of the image instead of the
  // partition would miss the boot sector.
  const std::uint64_t leading = 1048576;
  const auto image = builder.Build(leading);
  MemoryReader reader(image);
  AnalyzeOptions options = Options();
  options.capacity_screening = true;
  options.largest_files_count = 2;
  // The largest files and the extension totals must be gathered even when no file list is kept.
  options.collect_file_list = false;
  const Result result = Scan(reader, options, leading);
  ASSERT_TRUE(result.ok) << WideToUtf8(result.error);
  const AnalysisReport& report = result.report;
  EXPECT_EQ(report.volume.type, FileSystemKind::Ntfs);
  EXPECT_EQ(report.volume.partition_start, leading);
  EXPECT_EQ(report.volume.cluster_bytes, 4096u);
  EXPECT_EQ(report.volume.sectors_per_cluster, 8);
  EXPECT_EQ(report.volume.total_clusters, 2048u);
  EXPECT_EQ(report.volume.volume_bytes, 2048u * 4096);
  EXPECT_EQ(report.volume.volume_label, L"数据");
  EXPECT_EQ(report.volume.volume_serial, 0x1122334455667788ull);
  EXPECT_EQ(result.Ntfs().ntfs_major, 3);
  EXPECT_EQ(result.Ntfs().mft_lcn, builder.MftLcn());
  EXPECT_EQ(result.Ntfs().mft_mirror_lcn, builder.MirrorLcn());
  EXPECT_TRUE(result.Ntfs().mft_mirror_matches);
  EXPECT_TRUE(report.file_list.empty());
  ASSERT_EQ(report.largest_files.size(), 2u);
  EXPECT_EQ(report.largest_files[0].path, L"a.txt");
  EXPECT_EQ(report.largest_files[1].path, L"b.txt");  // equal sizes keep record order
  EXPECT_EQ(report.file_count, 3u);
  // 100 + 9000 + 100.
  EXPECT_EQ(report.total_bytes, 9200u);
  // 1 + 3 + 1 clusters.
  EXPECT_EQ(report.allocated_bytes, 5u * 4096);
  ASSERT_EQ(report.extensions.size(), 2u);
  EXPECT_EQ(report.extensions[0].extension, L"txt");
  EXPECT_EQ(report.extensions[0].count, 2u);
  // 100 from b.txt and 9000 from a.txt. This group is ahead of dat both in files and in bytes.
  EXPECT_EQ(report.extensions[0].bytes, 9100u);
  EXPECT_EQ(report.extensions[1].extension, L"dat");
  EXPECT_EQ(report.integrity.files_checked, 3u);

  EXPECT_EQ(report.capacity.declared_bytes, 2048u * 4096);
  // The screening's scope is given as an offset on the whole reader, so it starts at the partition
  // and not at 0.
  EXPECT_EQ(report.capacity.scope_start_bytes, leading);
  EXPECT_EQ(report.capacity.reported_free_bytes, result.Ntfs().bitmap_free_clusters * 4096);
  EXPECT_NE(report.capacity.status, CapacityScreenStatus::NotRun);
}

}  // namespace
}  // namespace qorvex

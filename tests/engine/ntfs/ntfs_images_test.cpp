// The decoders and the scanner on images made by mkntfs and ntfs-3g, with The
// Sleuth Kit (fls, istat, fsstat) and ntfsinfo as the oracles.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <variant>

#include "engine/core/text.h"
#include "engine/io/file_reader.h"
#include "engine/ntfs/mft_record.h"
#include "engine/ntfs/ntfs_scanner.h"
#include "engine/ntfs/record_path.h"
#include "tests/support/fixtures.h"
#include "tests/support/ntfs_fixtures.h"

namespace qorvex {
namespace {

using testing::FieldAfter;
using testing::FlsEntry;
using testing::LoadFixtureText;

// These two images hold the full set of test content; their .features files are checked for that
// before the findings are compared.
const std::vector<std::wstring> kFullImages = {L"ntfs_s512_c4096.img", L"ntfs_s4096_c4096.img"};
const std::wstring kListsImage = L"ntfs_lists.img";
// Images with listings from other tools stored beside them. The image with 128 KiB clusters is not
// among them and has a test of its own at the end.
const std::vector<std::wstring> kImagesWithPeers = {
    L"ntfs_s512_c4096.img",  L"ntfs_s4096_c4096.img", L"ntfs_s512_c512.img",   L"ntfs_s512_c1024.img",
    L"ntfs_s512_c2048.img",  L"ntfs_s512_c8192.img",  L"ntfs_s512_c16384.img", L"ntfs_s512_c32768.img",
    L"ntfs_s512_c65536.img", kListsImage,
};

std::string Narrow(const std::wstring& text) { return WideToUtf8(text); }

// Keeps live entries that stand for a file or directory of the user. Records below 16 are reserved
// for NTFS metadata, and a named stream shares its file's record, so counting it would add the
// file twice.
bool IsUserEntry(const FlsEntry& entry) {
  return !entry.deleted && !entry.attribute.empty() && !entry.IsStream() && entry.record >= 16;
}

struct ScanResult {
  bool ok = false;
  std::wstring error;
  AnalysisReport report;
  // std::get throws std::bad_variant_access when fs_details holds another type, so check ok before
  // calling this.
  const NtfsInfo& Ntfs() const { return std::get<NtfsInfo>(report.fs_details); }
};

// The options are taken by value, so switching capacity screening off here does not change the
// caller's copy. When the image cannot be opened, ok stays false and error says why.
ScanResult ScanFixture(const std::wstring& image, AnalyzeOptions options) {
  ScanResult result;
  FileReader reader;
  if (!reader.Open(testing::FixturePath(image), &result.error)) return result;
  PartitionEntry partition;
  // The image is a bare volume without a partition table, so the partition spans the whole file
  // and its start keeps the default.
  partition.size_bytes = reader.Size();
  options.capacity_screening = false;
  result.ok = ScanNtfs(reader, partition, options, &result.report, &result.error);
  return result;
}

AnalyzeOptions InventoryOptions() {
  AnalyzeOptions options;
  options.collect_file_list = true;
  return options;
}

std::size_t CountIssues(const AnalysisReport& report, IssueCode code) {
  std::size_t count = 0;
  for (const Issue& issue : report.issues) count += issue.code == code ? 1 : 0;
  return count;
}

// The result points into report.file_list, so it is valid only while that report lives and its
// list is unchanged. Null means that no file has exactly this path.
const FileEntry* FindFile(const AnalysisReport& report, const std::wstring& path) {
  for (const FileEntry& entry : report.file_list) {
    if (entry.path == path) return &entry;
  }
  return nullptr;
}

// A failed ASSERT leaves only this helper, not the test that called it; the failure is recorded
// and the test goes on.
void ExpectFixtures(const std::wstring& image) {
  ASSERT_TRUE(testing::FixtureExists(image)) << Narrow(image);
  ASSERT_TRUE(testing::FixtureExists(image + L".fls")) << Narrow(image);
}

// The file of the record that fls lists under `path`, whichever of the
// record's names the scanner shows it under.
const FileEntry* FindRecordFile(const AnalysisReport& report, const std::vector<FlsEntry>& fls,
                                const std::wstring& path) {
  // Stays 0, the record of $MFT, when fls has no live entry at the path. A listing without system
  // files then gives null.
  std::uint32_t record = 0;
  for (const FlsEntry& entry : fls) {
    if (entry.path == path && !entry.deleted) record = entry.record;
  }
  for (const FlsEntry& entry : fls) {
    if (entry.record != record || entry.deleted || entry.IsStream()) continue;
    // A file with several hard links is listed under just one of them, so every live name of the
    // record is tried until one matches.
    if (const FileEntry* file = FindFile(report, entry.path)) return file;
  }
  return nullptr;
}

TEST(NtfsImages, RecordsDecodeAsTheSleuthKitSeesThem) {
  for (const std::wstring& image : kImagesWithPeers) {
    SCOPED_TRACE(Narrow(image));
    ExpectFixtures(image);
    testing::NtfsImage ntfs;
    ASSERT_TRUE(ntfs.Load(image));
    const auto fls = testing::LoadFls(image);
    const auto links = testing::LoadLinks(image);
    const auto lists = testing::LoadAttributeLists(image);
    ASSERT_FALSE(fls.empty());

    // Hard links give one record several paths, so each record maps to a set of them.
    std::map<std::uint32_t, std::set<std::wstring>> paths;
    for (const FlsEntry& entry : fls) {
      if (!entry.deleted && !entry.attribute.empty() && !entry.IsStream()) paths[entry.record].insert(entry.path);
    }
    MftRecordTable table;
    for (const auto& [record, ignored] : paths) {
      const std::uint64_t offset = ntfs.RecordOffset(record);
      const std::vector<std::uint8_t> bytes(ntfs.Bytes().begin() + static_cast<std::ptrdiff_t>(offset),
                                            ntfs.Bytes().begin() +
                                                static_cast<std::ptrdiff_t>(offset + ntfs.Boot().record_size));
      MftRecordInfo info;
      ASSERT_TRUE(ParseMftRecord(bytes, record, kNtfsFixupStride, &info, nullptr)) << record;
      EXPECT_TRUE(info.fixup_ok) << record;
      EXPECT_TRUE(info.in_use) << record;
      // The table has to be complete before any path is built, because a path is put together from
      // the names of parent records found in it.
      table[record] = std::move(info);
    }
    // Parents that fls shows only as directories of a path.
    for (std::uint32_t record = 0; record < 16; ++record) {
      if (table.count(record)) continue;
      const std::uint64_t offset = ntfs.RecordOffset(record);
      MftRecordInfo info;
      const std::vector<std::uint8_t> bytes(ntfs.Bytes().begin() + static_cast<std::ptrdiff_t>(offset),
                                            ntfs.Bytes().begin() +
                                                static_cast<std::ptrdiff_t>(offset + ntfs.Boot().record_size));
      // Unlike the loop above, a record that fails to parse or is not in use is simply left out,
      // since not all of these reserved slots need to be occupied.
      if (ParseMftRecord(bytes, record, kNtfsFixupStride, &info, nullptr) && info.in_use) table[record] = info;
    }

    // One cache and one set serve the whole loop, so later calls work with what earlier ones left
    // in them.
    RecordPathCache cache;
    RecordSet resolving;
    for (const auto& [record, expected] : paths) {
      SCOPED_TRACE(record);
      const MftRecordInfo& info = table.at(record);
      bool orphan = false;
      const std::wstring path = BuildRecordPath(record, table, &cache, &resolving, 0, &orphan);
      // A record whose names have all moved to extension records has nothing to build a path from,
      // as this test does not follow lists. The path is then a placeholder that carries the record
      // number.
      if (lists.count(record) && info.file_names.empty()) {
        // Every name of this record sits in its extension records.
        EXPECT_EQ(path, L"[record " + ToWideDecimal(record) + L"]");
        continue;
      }
      // For a file with several names any one of them is accepted, because fls does not say which
      // name the builder should prefer.
      EXPECT_TRUE(expected.count(path)) << Narrow(path);
      EXPECT_FALSE(orphan);
      // Without an attribute list, all the names are in the record itself, so their number must
      // equal its link count. With a list, some may be elsewhere.
      if (!lists.count(record)) {
        EXPECT_EQ(info.file_names.size(), links.at(record));
      }
    }
    for (const FlsEntry& entry : fls) {
      // rfind with position 0 tests for a prefix. 128 is 0x80, the type of $DATA, so this keeps
      // regular files listed by their data attribute. These entries also pass the filter that
      // filled paths, so table.at finds their records.
      if (entry.deleted || entry.IsStream() || entry.type != "r/r" || entry.attribute.rfind("128-", 0) != 0) continue;
      EXPECT_EQ(table.at(entry.record).data_size, entry.size) << Narrow(entry.path);
    }
  }
}

TEST(NtfsImages, ScannerListsWhatTheSleuthKitLists) {
  for (const std::wstring& image : kImagesWithPeers) {
    SCOPED_TRACE(Narrow(image));
    ExpectFixtures(image);
    const auto fls = testing::LoadFls(image);
    const auto links = testing::LoadLinks(image);
    const auto clusters = testing::LoadDataClusters(image);
    // The values point into fls, which must therefore stay unchanged while the map is used.
    std::map<std::wstring, const FlsEntry*> by_path;
    // Sets of record numbers, so a file with several hard links counts once. The scanner's totals
    // are compared with these sizes and not with the number of paths.
    std::set<std::uint32_t> files;
    std::set<std::uint32_t> directories;
    for (const FlsEntry& entry : fls) {
      if (!IsUserEntry(entry)) continue;
      by_path[entry.path] = &entry;
      (entry.type == "d/d" ? directories : files).insert(entry.record);
    }

    const ScanResult scan = ScanFixture(image, InventoryOptions());
    ASSERT_TRUE(scan.ok) << Narrow(scan.error);
    const AnalysisReport& report = scan.report;
    EXPECT_EQ(report.file_count, files.size());
    EXPECT_EQ(report.dir_count, directories.size());
    EXPECT_EQ(report.file_list.size(), files.size());
    std::set<std::uint32_t> seen;
    for (const FileEntry& entry : report.file_list) {
      SCOPED_TRACE(Narrow(entry.path));
      // Names held in extension records count as the file's own.
      const auto found = by_path.find(entry.path);
      // The assertion guards the dereference below: a path unknown to fls would leave found at the
      // end of the map.
      ASSERT_NE(found, by_path.end());
      const FlsEntry& peer = *found->second;
      // insert reports false for a record already seen, so this fails if the scanner lists one
      // file under two of its names.
      EXPECT_TRUE(seen.insert(peer.record).second);
      EXPECT_EQ(entry.size_bytes, peer.size);
      EXPECT_EQ(entry.hard_links, links.at(peer.record));
      const auto allocated = clusters.find(peer.record);
      if (allocated != clusters.end()) {
        EXPECT_FALSE(entry.resident);
        EXPECT_EQ(entry.first_cluster, allocated->second.first);
        EXPECT_EQ(entry.chain_clusters, allocated->second.count);
      } else {
        // No data clusters are recorded for this file. Whether it is resident is not checked,
        // since a stream that is empty or consists only of holes has no clusters either.
        EXPECT_EQ(entry.chain_clusters, 0u);
      }
    }
    // The loop showed that each listed file is known to fls; this shows the reverse, that no file
    // of fls is missing from the list.
    EXPECT_EQ(seen, files);
    for (std::size_t i = 1; i < report.file_list.size(); ++i) {
      // The list runs from the largest file to the smallest, and equal sizes may stand in either
      // order.
      EXPECT_GE(report.file_list[i - 1].size_bytes, report.file_list[i].size_bytes);
    }
    // The list of largest files is capped at 15, and a volume with fewer files shows all of them.
    ASSERT_EQ(report.largest_files.size(), std::min<std::size_t>(15, files.size()));
    EXPECT_EQ(report.largest_files.front().path, report.file_list.front().path);

    // Geometry as fsstat and ntfsinfo give it.
    const std::string fsstat = LoadFixtureText(image + L".fsstat");
    const std::string ntfsinfo = LoadFixtureText(image + L".ntfsinfo");
    const NtfsInfo& ntfs = scan.Ntfs();
    EXPECT_EQ(ntfs.mft_lcn, std::stoull(FieldAfter(fsstat, "First Cluster of MFT: ")));
    EXPECT_EQ(ntfs.mft_mirror_lcn, std::stoull(FieldAfter(fsstat, "First Cluster of MFT Mirror: ")));
    EXPECT_EQ(ntfs.mft_record_size, std::stoul(FieldAfter(fsstat, "Size of MFT Entries: ")));
    EXPECT_EQ(ntfs.index_buffer_size, std::stoul(FieldAfter(fsstat, "Size of Index Records: ")));
    // fsstat prints the serial number in hexadecimal, hence base 16; the other numbers here are
    // read as decimal.
    EXPECT_EQ(report.volume.volume_serial, std::stoull(FieldAfter(fsstat, "Volume Serial Number: "), nullptr, 16));
    EXPECT_EQ(Narrow(report.volume.volume_label), FieldAfter(fsstat, "Volume Name: "));
    EXPECT_EQ(report.volume.bytes_per_sector, std::stoul(FieldAfter(fsstat, "Sector Size: ")));
    EXPECT_EQ(report.volume.cluster_bytes, std::stoul(FieldAfter(fsstat, "Cluster Size: ")));
    EXPECT_EQ(std::to_string(ntfs.ntfs_major) + "." + std::to_string(ntfs.ntfs_minor),
              FieldAfter(ntfsinfo, "Volume Version: "));
    EXPECT_EQ(report.volume.total_clusters, std::stoul(FieldAfter(ntfsinfo, "Volume Size in Clusters: ")));
    // The free count must agree with what ntfsinfo derived from the same volume.
    EXPECT_EQ(ntfs.bitmap_free_clusters, std::stoull(FieldAfter(ntfsinfo, "Free Clusters: ")));
    EXPECT_EQ(report.volume.type, FileSystemKind::Ntfs);
    EXPECT_TRUE(report.volume.structurally_valid);

    // A sound volume: nothing out of place.
    EXPECT_TRUE(ntfs.mft_mirror_matches);
    // The remaining checks expect zero because these images are undamaged; any finding here would
    // be a false alarm of the scanner.
    EXPECT_FALSE(ntfs.volume_dirty);
    EXPECT_EQ(ntfs.fixup_errors, 0u);
    EXPECT_EQ(report.integrity.cross_links, 0u);
    EXPECT_EQ(report.integrity.truncated, 0u);
    EXPECT_EQ(report.integrity.over_allocated, 0u);
    EXPECT_EQ(report.integrity.bad_clusters, 0u);
    EXPECT_TRUE(report.integrity.bitmap_valid);
    EXPECT_EQ(CountIssues(report, IssueCode::DataSampleReadFailed), 0u);
    EXPECT_EQ(CountIssues(report, IssueCode::NtfsBitmapMismatch), 0u);
    EXPECT_EQ(CountIssues(report, IssueCode::NtfsAttributeListIncomplete), 0u);
    EXPECT_EQ(CountIssues(report, IssueCode::NtfsRecordInvalid), 0u);
    EXPECT_EQ(ntfs.orphan_records, 0u);
  }
}

TEST(NtfsImages, FullContentFindings) {
  for (const std::wstring& image : kFullImages) {
    SCOPED_TRACE(Narrow(image));
    ExpectFixtures(image);
    // The comparison includes the line break at the end of the file. Stopping here tells an image
    // that was built with less content apart from a wrong finding of the scanner.
    ASSERT_EQ(LoadFixtureText(image + L".features"), "full mounted\n") << "the image was built without a mount";
    const ScanResult scan = ScanFixture(image, InventoryOptions());
    ASSERT_TRUE(scan.ok) << Narrow(scan.error);
    const AnalysisReport& report = scan.report;
    const NtfsInfo& ntfs = scan.Ntfs();

    EXPECT_EQ(ntfs.hard_links, 2u);  // dir1's two names of one file, and the file of many names
    EXPECT_EQ(ntfs.ads, 1u);
    EXPECT_EQ(ntfs.compressed, 1u);
    EXPECT_EQ(ntfs.sparse, 2u);  // sparse.bin and holes.bin
    EXPECT_EQ(ntfs.reparse_points, 2u);
    EXPECT_EQ(ntfs.ntfs_major, 3);
    EXPECT_EQ(ntfs.ntfs_minor, 1);
    // Only a lower bound is checked, as the exact number depends on how the image was made.
    EXPECT_GT(ntfs.deleted_records, 0u);
    const struct {
      IssueCode code;
      const wchar_t* detail;
    } expected[] = {
        {IssueCode::NtfsHardLink, L"检测到 2 个硬链接文件"}, {IssueCode::NtfsAds, L"检测到 1 个 ADS"},
        {IssueCode::NtfsCompressed, L"检测到 1 个压缩文件"}, {IssueCode::NtfsSparse, L"检测到 2 个稀疏文件"},
        {IssueCode::NtfsReparsePoint, L"检测到 2 个重解析点"},
        {IssueCode::DataSampleHeaderInvalid, L"视频文件头不是 ftyp: bad.mp4"},
    };
    // Both the code and the full text have to match, so the counts inside the messages are tested
    // too.
    for (const auto& finding : expected) {
      bool found = false;
      for (const Issue& issue : report.issues) found = found || (issue.code == finding.code && issue.detail == finding.detail);
      EXPECT_TRUE(found) << Narrow(finding.detail);
    }
    EXPECT_EQ(CountIssues(report, IssueCode::DataSampleHeaderInvalid), 1u);  // not ._bad.mp4, not video.mp4

    // ntfs-3g writes attribute lists non-resident; each is read and followed.
    std::set<std::uint32_t> non_resident;
    for (const auto& [record, residence] : testing::LoadAttributeLists(image)) {
      if (residence == "Non-Resident") non_resident.insert(record);
    }
    // Makes the next check meaningful: without a non-resident list, a count of zero incomplete
    // lists would hold even if none had been read through its runs.
    EXPECT_FALSE(non_resident.empty());
    EXPECT_EQ(CountIssues(report, IssueCode::NtfsAttributeListIncomplete), 0u);
    const FileEntry* holes = FindFile(report, L"holes.bin");
    ASSERT_NE(holes, nullptr);
    EXPECT_EQ(holes->chain_clusters, 600u);  // one data cluster before each hole
    // The file has 41 names and the scanner may show any of them, so it is looked up by record.
    // The fls listing is a temporary, but the returned pointer leads into report and outlives the
    // statement.
    const FileEntry* many = FindRecordFile(report, testing::LoadFls(image), L"manylinks\\target.txt");
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->hard_links, 41u);

    const FileEntry* symlink = FindFile(report, L"symlink.txt");
    ASSERT_NE(symlink, nullptr);
    EXPECT_TRUE(symlink->reparse);
    const FileEntry* compressed = FindFile(report, L"compressed\\comp.txt");
    ASSERT_NE(compressed, nullptr);
    EXPECT_TRUE(compressed->compressed);
    const FileEntry* sparse = FindFile(report, L"sparse.bin");
    ASSERT_NE(sparse, nullptr);
    EXPECT_TRUE(sparse->sparse);
    // Only allocated clusters count in the chain, not the holes: with the 4096-byte clusters of
    // these images, 8192 bytes are two clusters.
    EXPECT_EQ(sparse->chain_clusters * std::uint64_t{report.volume.cluster_bytes}, 8192u);
    const FileEntry* small = FindFile(report, L"small.txt");
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(small->resident);
    // Its 100 bytes fit inside the MFT record, which is why the file is resident.
    EXPECT_EQ(small->size_bytes, 100u);
    const FileEntry* unicode = FindFile(report, L"中文目录\\文件.txt");
    ASSERT_NE(unicode, nullptr);
    const FileEntry* fragmented = FindFile(report, L"frag_a.bin");
    ASSERT_NE(fragmented, nullptr);
    // However many fragments the file has, its runs must add up to the number of clusters that its
    // size calls for.
    EXPECT_EQ(fragmented->chain_clusters, fragmented->expected_clusters);
    bool stream_file = false;
    for (const FileEntry& entry : report.file_list) stream_file = stream_file || entry.ads_count == 1;
    EXPECT_TRUE(stream_file);
    EXPECT_NE(FindFile(report, L"deep\\l1\\l2\\l3\\l4\\l5\\leaf.txt"), nullptr);
    // The extension statistics: counted by the name after the last dot.
    bool mp4 = false;
    // The three are bad.mp4, ._bad.mp4 and video.mp4; the leading dot of the second does not
    // change its extension.
    for (const ExtensionStat& stat : report.extensions) mp4 = mp4 || (stat.extension == L"mp4" && stat.count == 3);
    EXPECT_TRUE(mp4);
    for (std::size_t i = 1; i < report.extensions.size(); ++i) {
      EXPECT_GE(report.extensions[i - 1].count, report.extensions[i].count);
    }
  }
}

TEST(NtfsImages, SystemFilesAndUnfollowedLists) {
  const std::wstring image = kFullImages[0];
  ExpectFixtures(image);
  AnalyzeOptions options = InventoryOptions();
  options.include_system_files = true;
  options.follow_attribute_lists = false;
  const ScanResult scan = ScanFixture(image, options);
  ASSERT_TRUE(scan.ok) << Narrow(scan.error);
  const FileEntry* mft = FindFile(scan.report, L"$MFT");
  ASSERT_NE(mft, nullptr);
  // A second scan of the same image with the ordinary options serves as the baseline: $MFT must be
  // absent from it, and its MFT figures and directory count are compared with the first scan.
  const ScanResult plain = ScanFixture(image, InventoryOptions());
  EXPECT_EQ(FindFile(plain.report, L"$MFT"), nullptr);
  // The data of $MFT is the table itself, so its size is the number of records times the size of
  // one.
  EXPECT_EQ(mft->size_bytes, plain.Ntfs().mft_record_count * std::uint64_t{plain.Ntfs().mft_record_size});
  EXPECT_NE(FindFile(scan.report, L"$Extend\\$Quota"), nullptr);
  EXPECT_GT(scan.report.dir_count, plain.report.dir_count);  // the root and $Extend

  std::size_t unfollowed = 0;
  for (const Issue& issue : scan.report.issues) {
    if (issue.code == IssueCode::NtfsAttributeListIncomplete) {
      // The text also contains the record number, which varies, so only the fixed part is searched
      // for.
      EXPECT_NE(issue.detail.find(L"含 $ATTRIBUTE_LIST，v1 未跟随"), std::wstring::npos);
      ++unfollowed;
    }
  }
  // Each attribute list of the image gives exactly one warning when lists are not followed.
  EXPECT_EQ(unfollowed, testing::LoadAttributeLists(image).size());
}

TEST(NtfsImages, ExtensionRecordsJoinTheirBaseRecords) {
  ExpectFixtures(kListsImage);
  ASSERT_EQ(LoadFixtureText(kListsImage + L".features"), "lists mounted\n") << "the image was built without a mount";
  const auto fls = testing::LoadFls(kListsImage);
  const auto lists = testing::LoadAttributeLists(kListsImage);
  ASSERT_EQ(lists.size(), 4u);
  for (const auto& [record, residence] : lists) EXPECT_EQ(residence, "Non-Resident") << record;

  const ScanResult scan = ScanFixture(kListsImage, InventoryOptions());
  ASSERT_TRUE(scan.ok) << Narrow(scan.error);
  const AnalysisReport& report = scan.report;
  const FileEntry* fragmented = FindFile(report, L"fragmented.bin");
  ASSERT_NE(fragmented, nullptr);
  // Kept for the end of the test, where the file may appear only under a placeholder made from its
  // record number.
  std::uint32_t fragmented_record = 0;
  for (const FlsEntry& entry : fls) {
    if (entry.path == L"fragmented.bin") fragmented_record = entry.record;
  }
  // Reaching all 700 clusters takes the runs from the extension records too; the unfollowed scan
  // below finds fewer.
  EXPECT_EQ(fragmented->chain_clusters, 700u);
  EXPECT_EQ(fragmented->expected_clusters, 700u);
  // Pieces of one stream in three records are one stream.
  const FileEntry* streams = FindFile(report, L"streams.txt");
  ASSERT_NE(streams, nullptr);
  // The pieces have to be joined by stream name; counting them one by one would give 3.
  EXPECT_EQ(streams->ads_count, 1u);
  const FileEntry* target = FindRecordFile(report, fls, L"links\\target.txt");
  ASSERT_NE(target, nullptr);
  // All 61 names count, including those held in extension records, and the file is still listed
  // once.
  EXPECT_EQ(target->hard_links, 61u);
  EXPECT_EQ(target->size_bytes, 4u);
  EXPECT_TRUE(target->resident);
  EXPECT_EQ(target->ads_count, 1u);
  const FileEntry* late = FindRecordFile(report, fls, L"named\\late.txt");
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->hard_links, 31u);
  EXPECT_EQ(late->ads_count, 1u);  // the stream sits in an extension record
  // One stream each in streams.txt, the links target and late.txt.
  EXPECT_EQ(scan.Ntfs().ads, 3u);
  EXPECT_EQ(scan.Ntfs().hard_links, 3u);  // dir1's file and the two above
  EXPECT_EQ(report.integrity.truncated, 0u);

  // Unfollowed, the lists are reported and the records keep only what they
  // hold themselves; the extents still count every run once.
  AnalyzeOptions options = InventoryOptions();
  options.follow_attribute_lists = false;
  const ScanResult unfollowed = ScanFixture(kListsImage, options);
  ASSERT_TRUE(unfollowed.ok) << Narrow(unfollowed.error);
  // Both vectors are compared as a whole, so the warnings must also come in the order in which the
  // attribute lists were loaded.
  std::vector<std::wstring> expected;
  for (const auto& [record, residence] : lists) {
    expected.push_back(L"记录 " + ToWideDecimal(record) + L" 含 $ATTRIBUTE_LIST，v1 未跟随");
  }
  std::vector<std::wstring> warned;
  for (const Issue& issue : unfollowed.report.issues) {
    if (issue.code == IssueCode::NtfsAttributeListIncomplete) warned.push_back(issue.detail);
  }
  EXPECT_EQ(warned, expected);
  EXPECT_EQ(CountIssues(unfollowed.report, IssueCode::NtfsBitmapMismatch), 0u);
  // The extension records are still on the volume and in use. Leaving their lists unfollowed must
  // not make their clusters look unaccounted for or claimed twice.
  EXPECT_EQ(unfollowed.report.integrity.cross_links, 0u);
  // ntfs-3g may move the file's name out with its later runs.
  const FileEntry* head = FindFile(unfollowed.report, L"fragmented.bin");
  // If the name has moved to an extension record, the base record alone yields only the
  // placeholder path "[record N]", so the file is looked up by that.
  if (!head) head = FindFile(unfollowed.report, L"[record " + ToWideDecimal(fragmented_record) + L"]");
  ASSERT_NE(head, nullptr);
  // The size stays right because the piece that starts at VCN 0 holds the size of the entire
  // stream. Only the clusters mapped by later pieces are missing, hence the smaller chain.
  EXPECT_EQ(head->size_bytes, fragmented->size_bytes);
  EXPECT_LT(head->chain_clusters, 700u);
}

TEST(NtfsImages, ClustersOfMoreThan128Sectors) {
  // 128 KiB clusters on 512-byte sectors; The Sleuth Kit does not read them.
  const std::wstring image = L"ntfs_s512_c131072.img";
  // Only the image is checked here, not an .fls listing, because ntfsinfo is the sole source of
  // comparison for this cluster size.
  ASSERT_TRUE(testing::FixtureExists(image));
  const ScanResult scan = ScanFixture(image, InventoryOptions());
  ASSERT_TRUE(scan.ok) << Narrow(scan.error);
  const std::string ntfsinfo = LoadFixtureText(image + L".ntfsinfo");
  // 131072 / 512 is 256 sectors, too many for a plain count in the boot sector's single byte, so a
  // correct size shows that the negative form was decoded.
  EXPECT_EQ(scan.report.volume.cluster_bytes, 131072u);
  EXPECT_EQ(std::to_string(scan.report.volume.cluster_bytes), FieldAfter(ntfsinfo, "Cluster Size: "));
  EXPECT_EQ(scan.Ntfs().bitmap_free_clusters, std::stoull(FieldAfter(ntfsinfo, "Free Clusters: ")));
  // Finding files by path shows that the MFT was located and its directories resolved with the
  // large clusters, beyond the geometry being right.
  EXPECT_NE(FindFile(scan.report, L"dir1\\hard.txt"), nullptr);
  EXPECT_NE(FindFile(scan.report, L"big.bin"), nullptr);
  EXPECT_TRUE(scan.Ntfs().mft_mirror_matches);
}

}  // namespace
}  // namespace qorvex

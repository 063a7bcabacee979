// The scanner on volumes made by mkfs.fat and mtools, against what The Sleuth
// Kit (fls, istat, fsstat) and fsck.fat say about the same images
// (tests/fixtures/make_fat32.sh).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/text.h"
#include "engine/io/file_reader.h"
#include "tests/engine/fat32/fat32_test_volume.h"
#include "tests/support/fixtures.h"

namespace qorvex {
namespace {

using testing::FindFile;
using testing::IssueDetails;

// A fixture that can't be read records a failure and the function goes on, since an ASSERT needs a
// function returning void. Blank lines are kept, but a final newline adds no extra line, which the
// line count in the last test relies on.
std::vector<std::string> FixtureLines(const std::wstring& name) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(testing::ReadFileBytes(testing::FixturePath(name), &bytes)) << WideToUtf8(name);
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each line ends in a newline here, the last one too, whether or not the fixture had it.
std::string FixtureText(const std::wstring& name) {
  std::string text;
  for (const std::string& line : FixtureLines(name)) text += line + "\n";
  return text;
}

// Empty fields are kept so that column numbers stay fixed: two tabs in a row give an empty string
// between them. A line without tabs comes back whole, so field 0 always exists.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t begin = 0;
  for (std::size_t tab; (tab = line.find('\t', begin)) != std::string::npos; begin = tab + 1) {
    fields.push_back(line.substr(begin, tab - begin));
  }
  fields.push_back(line.substr(begin));
  return fields;
}

// A path as fls prints it ("a/b"), as the scanner writes it ("a\b").
std::wstring ScannerPath(const std::string& fls_path) {
  std::wstring path = Utf8ToWide(fls_path);
  for (wchar_t& ch : path) {
    if (ch == L'/') ch = L'\\';
  }
  return path;
}

// fsck.fat's closing line: "<image>: N files, U/T clusters".
struct FsckSummary {
  std::uint64_t files = 0, used = 0, total = 0;
};

// For "x.img: 12 files, 34/5678 clusters" this gives 12, 34 and 5678. Without such a line all
// three stay 0, and if several match, the last one counts.
FsckSummary FsckSummaryOf(const std::wstring& name) {
  FsckSummary summary;
  for (const std::string& line : FixtureLines(name)) {
    const std::size_t files = line.find(" files, ");
    // Searching backwards from the word finds the nearest colon, so an earlier colon in the line
    // does no harm.
    const std::size_t colon = line.rfind(": ", files);
    if (files == std::string::npos || colon == std::string::npos) continue;
    summary.files = std::stoull(line.substr(colon + 2));
    const std::size_t slash = line.find('/', files);
    // The 8 skips " files, ". The conversion stops by itself at the slash.
    summary.used = std::stoull(line.substr(files + 8));
    summary.total = std::stoull(line.substr(slash + 1));
  }
  return summary;
}

// Problems are recorded as failures without ending the test, so callers still have to assert
// scan.ok. The reader is gone on return, and the result can be used only for what was loaded
// during the scan.
testing::Fat32Scan ScanFixture(const std::wstring& image, const AnalyzeOptions& options) {
  testing::Fat32Scan scan;
  EXPECT_TRUE(testing::FixtureExists(image)) << "missing fixture " << WideToUtf8(image);
  FileReader reader;
  if (!reader.Open(testing::FixturePath(image), &scan.error)) {
    ADD_FAILURE() << WideToUtf8(scan.error);
    return scan;
  }
  scan = testing::LoadAndScan(reader, options);
  EXPECT_TRUE(scan.ok) << WideToUtf8(scan.error);
  return scan;
}

AnalyzeOptions FixtureOptions() {
  AnalyzeOptions options;  // the defaults, screening included
  options.collect_file_list = true;
  // Far more than the files in the images, so that the limit does not keep a video from being
  // sampled.
  options.sample_file_count = 100000;
  return options;
}

TEST(Fat32Fixtures, TreeAgreesWithFlsIstatAndFsck) {
  AnalyzeOptions options = FixtureOptions();
  options.max_directory_depth = 64;  // the peers walk every level
  const testing::Fat32Scan scan = ScanFixture(L"fat32scan_tree.img", options);
  ASSERT_TRUE(scan.ok);
  const AnalysisReport& r = scan.report;

  // fls: every allocated file with its size, and the directories.
  std::map<std::wstring, std::uint64_t> fls_files;
  std::uint64_t fls_dirs = 0;
  for (const std::string& line : FixtureLines(L"fat32scan_tree.fls.txt")) {
    const std::vector<std::string> fields = SplitTabs(line);
    // A star in the first field marks a deleted entry, and the size used below is the seventh
    // field, so shorter lines are passed over.
    if (fields.size() < 7 || fields[0].find('*') != std::string::npos) continue;  // deleted entries
    if (fields[0].compare(0, 4, "d/d ") == 0) ++fls_dirs;
    if (fields[0].compare(0, 4, "r/r ") != 0 || fields[1].find("(Volume Label Entry)") != std::string::npos) continue;
    fls_files[ScannerPath(fields[1])] = std::stoull(fields[6]);
  }
  // Guards against an empty or cut listing, which would make the comparisons below prove little.
  ASSERT_GT(fls_files.size(), 3000u);
  std::map<std::wstring, std::uint64_t> ours;
  for (const FileEntry& file : r.file_list) ours[file.path] = file.size_bytes;
  EXPECT_EQ(ours, fls_files);
  // The map would hide a path listed twice by the scanner; the plain count does not.
  EXPECT_EQ(r.file_count, fls_files.size());
  EXPECT_EQ(r.dir_count, fls_dirs);
  // These three check the fixture itself: a name with a surrogate pair, a Chinese path and a
  // deleted file. The equality of the maps carries each result over to the scanner.
  EXPECT_NE(fls_files.find(L"emoji \xD83D\xDE00 name.txt"), fls_files.end());
  EXPECT_NE(fls_files.find(L"中文目录\\中文文件名.doc"), fls_files.end());
  EXPECT_EQ(fls_files.count(L"gone.txt"), 0u);

  // istat: first clusters, from the first sector of each sampled file.
  std::uint64_t cluster_area = 0, cluster_size = 0, sector_size = 0;
  for (const std::string& line : FixtureLines(L"fat32scan_tree.fsstat.txt")) {
    // The value is a sector range, and the conversion takes its first number, the sector where
    // cluster 2 begins.
    if (line.rfind("** Cluster Area: ", 0) == 0) cluster_area = std::stoull(line.substr(17));
    if (line.rfind("Cluster Size: ", 0) == 0) cluster_size = std::stoull(line.substr(14));
    if (line.rfind("Sector Size: ", 0) == 0) sector_size = std::stoull(line.substr(13));
  }
  ASSERT_GT(cluster_area, 0u);
  ASSERT_GT(sector_size, 0u);
  const std::vector<std::string> istat = FixtureLines(L"fat32scan_tree.istat.txt");
  std::size_t compared = 0;
  for (std::size_t i = 0; i < istat.size(); ++i) {
    if (istat[i].rfind("### ", 0) != 0) continue;
    // Each sampled file has a heading line with its path in the second field, followed by the
    // istat output up to the next heading.
    const std::wstring path = ScannerPath(SplitTabs(istat[i]).at(1));
    if (path.find(L"(Volume Label Entry)") != std::wstring::npos) continue;
    std::size_t j = i + 1;
    while (j < istat.size() && istat[j] != "Sectors:") ++j;
    ASSERT_LT(j, istat.size());
    const FileEntry* file = FindFile(r.file_list, path);
    ASSERT_NE(file, nullptr) << WideToUtf8(path);
    // A file without data has no number under "Sectors:", and its first cluster is then expected
    // to be 0.
    const bool has_sectors = j + 1 < istat.size() && !istat[j + 1].empty() && std::isdigit(istat[j + 1][0]);
    // Sectors are turned into cluster numbers, which start at 2. For example, with the area at
    // sector 1000 and 8 sectors per cluster, sector 1016 gives 16 / 8 + 2 = 4.
    const std::uint64_t expected =
        has_sectors ? (std::stoull(istat[j + 1]) - cluster_area) / (cluster_size / sector_size) + 2 : 0;
    EXPECT_EQ(file->first_cluster, expected) << WideToUtf8(path);
    ++compared;
  }
  // Makes sure that the loop found its headings and really compared files.
  EXPECT_GT(compared, 40u);

  // fsck.fat: cluster usage, and its count of entries (files, directories
  // and the volume label).
  const FsckSummary fsck = FsckSummaryOf(L"fat32scan_tree.fsck.txt");
  EXPECT_EQ(r.integrity.used_clusters, fsck.used);
  EXPECT_EQ(std::get<Fat32Info>(r.fs_details).cluster_count, fsck.total);
  EXPECT_EQ(r.file_count + r.dir_count + 1, fsck.files);
  EXPECT_EQ(r.integrity.free_clusters, fsck.total - fsck.used);

  EXPECT_EQ(r.volume.volume_label, L"SCANTREE");
  // The counters are unsigned, so a sum of 0 means that each of them is 0.
  EXPECT_EQ(r.integrity.truncated + r.integrity.over_allocated + r.integrity.no_eoc + r.integrity.cross_links, 0u);
  EXPECT_EQ(IssueDetails(r, IssueCode::DataSampleHeaderInvalid),
            (std::vector<std::wstring>{L"视频文件头不是 ftyp: video\\no_ftyp.MP4", L"视频文件头不是 ftyp: video\\clip.mov"}));
  // Anything beyond the two expected header issues and the capacity remarks would be a false alarm
  // on a sound volume.
  for (const Issue& issue : r.issues) {
    EXPECT_TRUE(issue.code == IssueCode::DataSampleHeaderInvalid || issue.code == IssueCode::CapacityHeuristicOnly ||
                issue.code == IssueCode::CapacityTailUnreadable)
        << IssueCodeName(issue.code) << " " << WideToUtf8(issue.detail);
  }
  EXPECT_EQ(r.protected_folders, (std::vector<std::wstring>{L"vault"}));
  EXPECT_EQ(r.capacity.declared_bytes, 40u << 20);
}

TEST(Fat32Fixtures, TreeAtTheDefaultDepthStopsAtTheThirtyThirdLevel) {
  const testing::Fat32Scan scan = ScanFixture(L"fat32scan_tree.img", FixtureOptions());
  ASSERT_TRUE(scan.ok);
  std::wstring d32;
  // Builds "d01\d02\" and so on down to "d32\", with a closing backslash so that a name can be
  // appended directly.
  for (int level = 1; level <= 32; ++level) d32 += L"d" + std::wstring(level < 10 ? L"0" : L"") + ToWideDecimal(level) + L"\\";
  EXPECT_NE(FindFile(scan.report.file_list, d32 + L"leaf32.txt"), nullptr);
  EXPECT_EQ(FindFile(scan.report.file_list, d32 + L"d33\\leaf33.txt"), nullptr);
  // The directory beyond the limit is reported by its path but not entered, under the same code as
  // a real cycle.
  EXPECT_EQ(IssueDetails(scan.report, IssueCode::DirectoryChainCycle),
            (std::vector<std::wstring>{L"目录深度超过限制: " + d32 + L"d33"}));
}

// Each patched image: what the scanner finds, and the words of fsck.fat's
// complaint about the same fault.
TEST(Fat32Fixtures, PatchedFaultsAgreeWithFsck) {
  struct Fault {
    const wchar_t* name;
    const char* fsck_says;  // empty: fsck.fat -n has nothing to say
    std::function<void(const AnalysisReport&)> check;
  };
  // Returns a copy, and a blank entry when the path is missing, so a check can go on after the
  // recorded failure. It must be declared before the table, whose lambdas hold it by reference.
  auto file = [](const AnalysisReport& r, const wchar_t* path) {
    const FileEntry* found = FindFile(r.file_list, path);
    EXPECT_NE(found, nullptr) << WideToUtf8(path);
    return found ? *found : FileEntry{};
  };
  const Fault faults[] = {
      {L"base", "", [](const AnalysisReport& r) {
         // The unpatched image has to be free of all these faults, otherwise the other rows would
         // not show what their patch causes.
         EXPECT_EQ(r.integrity.truncated + r.integrity.over_allocated + r.integrity.no_eoc + r.integrity.cross_links, 0u);
         const FsckSummary fsck = FsckSummaryOf(L"fat32scan_base.fsck.txt");
         EXPECT_EQ(r.integrity.used_clusters, fsck.used);
         EXPECT_EQ(r.file_count + r.dir_count + 1, fsck.files);
       }},
      {L"crosslink", "share clusters", [&](const AnalysisReport& r) {
         EXPECT_EQ(r.integrity.cross_links, 2u);
         EXPECT_TRUE(file(r, L"B.BIN").cross_linked);
         EXPECT_FALSE(file(r, L"A.BIN").cross_linked);
         // A failed ASSERT leaves only this lambda, so the comparison with fsck.fat below still
         // runs.
         ASSERT_EQ(r.integrity.cross_link_details.size(), 2u);
         EXPECT_NE(r.integrity.cross_link_details[0].find(L" 被 B.BIN 与 A.BIN 共享"), std::wstring::npos);
       }},
      {L"loop", "Circular cluster chain", [&](const AnalysisReport& r) {
         const FileEntry c = file(r, L"C.BIN");
         EXPECT_TRUE(c.no_eoc);
         EXPECT_EQ(c.chain_clusters, 3u);
         // The loop closes after exactly the clusters the size needs, so the length alone shows
         // nothing.
         EXPECT_FALSE(c.truncated || c.over_allocated);
         EXPECT_EQ(r.integrity.no_eoc, 1u);
       }},
      {L"truncated", "File size is 2048 bytes, cluster chain length is 1024 bytes", [&](const AnalysisReport& r) {
         const FileEntry a = file(r, L"A.BIN");
         EXPECT_TRUE(a.truncated);
         EXPECT_EQ(a.chain_clusters, 2u);
         // 2048 bytes in clusters of 512 need 4, and the chain stops after 1024 bytes.
         EXPECT_EQ(a.expected_clusters, 4u);
         EXPECT_EQ(r.integrity.truncated_list.size(), 1u);
       }},
      {L"overlong", "File size is 600 bytes, cluster chain length is > 1024 bytes", [&](const AnalysisReport& r) {
         const FileEntry a = file(r, L"A.BIN");
         EXPECT_TRUE(a.over_allocated);
         EXPECT_EQ(a.chain_clusters, 4u);
         // 600 bytes round up to 2 clusters, and the chain has 4.
         EXPECT_EQ(a.expected_clusters, 2u);
       }},
      {L"dircycle", "Start does point to containing directory", [](const AnalysisReport& r) {
         EXPECT_EQ(IssueDetails(r, IssueCode::DirectoryChainCycle),
                   (std::vector<std::wstring>{L"目录簇重复访问: SUB\\INNER"}));
         // A directory whose cluster was already visited is reported and not read again, so
         // nothing appears below it.
         EXPECT_EQ(FindFile(r.file_list, L"SUB\\INNER\\CHILD.TXT"), nullptr);
       }},
      {L"badlfn", "Wrong checksum for long file name \"Long File Name.txt\"", [](const AnalysisReport& r) {
         EXPECT_EQ(IssueDetails(r, IssueCode::LfnChecksumMismatch),
                   (std::vector<std::wstring>{L"LFN 校验和不匹配，回退短名: LONGFI~1.TXT"}));
         // The file stays in the list under its short name instead of being dropped with its long
         // one.
         EXPECT_NE(FindFile(r.file_list, L"LONGFI~1.TXT"), nullptr);
       }},
      {L"fsinfo_diff", "Free cluster summary wrong", [](const AnalysisReport& r) {
         EXPECT_EQ(IssueDetails(r, IssueCode::FatFreeCountMismatch),
                   (std::vector<std::wstring>{L"FAT 空闲簇数与 FSInfo 不一致，差异: 5000"}));
         // The reported free space follows the FSInfo count, here 5000 clusters below what the FAT
         // shows.
         EXPECT_EQ(r.capacity.reported_free_bytes, (r.integrity.free_clusters - 5000) * 512);
       }},
      {L"fsinfo_unknown", "Free cluster summary uninitialized", [](const AnalysisReport& r) {
         EXPECT_TRUE(IssueDetails(r, IssueCode::FatFreeCountMismatch).empty());
         // With no count in FSInfo, the free clusters counted in the FAT are used, and there is
         // nothing to disagree with.
         EXPECT_EQ(r.capacity.reported_free_bytes, r.integrity.free_clusters * 512);
       }},
      {L"media", "", [](const AnalysisReport& r) {
         EXPECT_EQ(IssueDetails(r, IssueCode::MediaFat0Mismatch),
                   (std::vector<std::wstring>{L"BPB Media=0xF8，但 FAT[0] 低字节=0xF0；Windows FastFAT 可能因此拒绝挂载"}));
         // fsck.fat is silent about this image, so the scanner's own verdict is the only sign of
         // the fault.
         EXPECT_FALSE(r.volume.windows_compatible);
       }},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(WideToUtf8(fault.name));
    const std::wstring stem = std::wstring(L"fat32scan_") + fault.name;
    const testing::Fat32Scan scan = ScanFixture(stem + L".img", FixtureOptions());
    ASSERT_TRUE(scan.ok);
    fault.check(scan.report);
    const std::string fsck = FixtureText(stem + L".fsck.txt");
    if (*fault.fsck_says) {
      EXPECT_NE(fsck.find(fault.fsck_says), std::string::npos) << fsck;
    } else {
      // Nothing but its version line and its summary.
      EXPECT_EQ(FixtureLines(stem + L".fsck.txt").size(), 2u) << fsck;
    }
  }
}

}  // namespace
}  // namespace qorvex

/*
 * Checks the CSV inventory down to its bytes: most tests export a shared sample run to a temporary
 * file, read it back raw, compare all of it or telling fragments, and delete it. The options pair
 * picks the language (0 Chinese, 1 English, 2 an English header with statuses in both) and whether
 * a byte-order mark comes first. Field quoting and the question whether a run has an inventory at
 * all are tested without files.
 */
#include "report/csv_inventory.h"

#include <gtest/gtest.h>

#include "tests/report/csv_samples.h"
#include "tests/support/fixtures.h"

namespace qorvex {
namespace {

// Returns the bytes undecoded, so that the byte-order mark and the CR LF line ends take part in
// the comparisons.
std::string ReadText(const std::wstring& path) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(testing::ReadFileBytes(path, &bytes));
  return std::string(bytes.begin(), bytes.end());
}

// Two rules act together. A leading =, +, -, @, tab or CR gets an apostrophe in front, and a
// comma, quote, CR or LF anywhere puts the field in quotes with inner quotes doubled. The
// apostrophe goes inside the quotes: =1,2 becomes '=1,2 and then "'=1,2". A leading tab gets only
// the apostrophe, a leading CR both.
TEST(CsvQuote, QuotesOnlyForTheFourAsciiCharacters) {
  struct Case {
    std::wstring field;
    std::wstring expected;
  } cases[] = {
      {L"", L""},
      {L"plain name.txt", L"plain name.txt"},
      {L"中文，全角逗号", L"中文，全角逗号"},
      {L"a,b", L"\"a,b\""},
      {L"say \"x\"", L"\"say \"\"x\"\"\""},
      {L"two\r\nlines", L"\"two\r\nlines\""},
      {L"=1+2", L"'=1+2"},
      {L"=1,2", L"\"'=1,2\""},
      {L"+", L"'+"},
      {L"-", L"'-"},
      {L"@a", L"'@a"},
      {L"\tx", L"'\tx"},
      {L"\rx", L"\"'\rx\""},
      {L"a=b-c", L"a=b-c"},  // only a leading character makes a formula
      {L"'quoted", L"'quoted"},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvQuote(c.field), c.expected);
}

TEST(ExportFileListCsv, EnglishInventoryBytes) {
  const std::wstring path = testing::TempPath(L"清单 inventory.csv");  // the path itself is not ASCII
  std::wstring error = L"untouched";
  ASSERT_TRUE(ExportFileListCsv(testing::CsvSampleRun(), path, {1, true}, &error));
  // A successful export leaves the caller's error text as it was.
  EXPECT_EQ(error, L"untouched");
  EXPECT_EQ(ReadText(path), testing::CsvSampleEnglishBytes());
  testing::RemoveFile(path);
}

TEST(ExportFileListCsv, ChineseHeaderAndStatusWithoutBom) {
  const std::wstring path = testing::TempPath(L"inventory_zh.csv");
  ASSERT_TRUE(ExportFileListCsv(testing::CsvSampleRun(), path, {0, false}, nullptr));
  const std::string text = ReadText(path);
  const std::string header =
      "分区索引,分区起点(字节),分区检测状态,路径,大小(字节),分配(字节),首簇,链簇数,期望簇数,是否目录,常驻,截断,"
      "过分配,坏簇,无EOC,交叉链接,压缩,加密,稀疏,重解析点,硬链接数,ADS数\r\n";
  // Comparing from the first byte also proves that no byte-order mark was written.
  EXPECT_EQ(text.substr(0, header.size()), header);
  EXPECT_NE(text.find("\r\n0,1048576,已完成,DCIM\\照片.jpg,512,"), std::string::npos);
  // The status contains a full-width comma, which is not a separator, so the field stays unquoted.
  EXPECT_NE(text.find("\r\n2,1573912576,已取消，结果不完整,x.txt,7,"), std::string::npos);
  testing::RemoveFile(path);
}

TEST(ExportFileListCsv, BilingualStatusWithEnglishHeader) {
  const std::wstring path = testing::TempPath(L"inventory_both.csv");
  ASSERT_TRUE(ExportFileListCsv(testing::CsvSampleRun(), path, {2, true}, nullptr));
  const std::string text = ReadText(path);
  // 19 bytes are the three of the byte-order mark and the 16 of "partition_index,".
  EXPECT_EQ(text.substr(0, 19), "\xEF\xBB\xBFpartition_index,");
  EXPECT_NE(text.find("\r\n2,1573912576,已取消，结果不完整 / Cancelled; incomplete,x.txt,"), std::string::npos);
  testing::RemoveFile(path);
}

TEST(ExportFileListCsv, NoFilesGivesBomAndHeaderOnly) {
  const std::wstring path = testing::TempPath(L"empty.csv");
  PartitionAnalysisReport run = testing::CsvSampleRun();
  for (PartitionAnalysis& partition : run.partitions) partition.analysis.file_list.clear();
  ASSERT_TRUE(ExportFileListCsv(run, path, {1, true}, nullptr));
  // Cuts the sample after its first CR LF; the + 2 keeps that line end, and the cut starts at 0,
  // so the byte-order mark stays in.
  const std::string expected_header = testing::CsvSampleEnglishBytes().substr(
      0, testing::CsvSampleEnglishBytes().find("\r\n") + 2);
  EXPECT_EQ(ReadText(path), expected_header);
  testing::RemoveFile(path);
}

TEST(ExportFileListCsv, ReplacesAnExistingFile) {
  const std::wstring path = testing::TempPath(L"replace.csv");
  // Long enough that an export which did not discard the old content would leave a tail of x bytes
  // after the inventory.
  ASSERT_TRUE(testing::WriteFileBytes(path, std::vector<std::uint8_t>(100000, 'x')));
  ASSERT_TRUE(ExportFileListCsv(testing::CsvSampleRun(), path, {1, true}, nullptr));
  EXPECT_EQ(ReadText(path), testing::CsvSampleEnglishBytes());
  testing::RemoveFile(path);
}

TEST(WriteFileListCsv, WithoutPartitionColumns) {
  const std::wstring path = testing::TempPath(L"files_only.csv");
  const PartitionAnalysisReport run = testing::CsvSampleRun();
  // The false leaves out the three partition columns, so the status text given here must not
  // appear and 19 of the 22 columns remain.
  ASSERT_TRUE(WriteFileListCsv(path, {1, false}, {{&run.partitions[2], L"ignored"}}, false, nullptr));
  EXPECT_EQ(ReadText(path),
            "path,size_bytes,allocated_bytes,first_cluster,chain_clusters,expected_clusters,is_directory,resident,"
            "truncated,over_allocated,bad_cluster,no_eoc,cross_linked,compressed,encrypted,sparse,reparse,hard_links,"
            "ads_count\r\nx.txt,7,4096,5,1,1,0,0,0,0,0,0,0,0,0,0,0,1,0\r\n");
  testing::RemoveFile(path);
}

TEST(ExportFileListCsv, MissingFolderCannotBeCreated) {
  const std::wstring path = testing::TempPath(L"no_such_folder") + L"/inventory.csv";
  std::wstring error;
  EXPECT_FALSE(ExportFileListCsv(testing::CsvSampleRun(), path, {1, true}, &error));
  EXPECT_EQ(error, L"无法创建 CSV 文件: " + path + L"\n目标文件未改动。");
  // The error pointer may be null on failure too; the result alone then reports it.
  EXPECT_FALSE(ExportFileListCsv(testing::CsvSampleRun(), path, {1, true}, nullptr));
}

// A completed partition counts even with no files, because an empty listing is still a listing. A
// cancelled one counts only when files were collected before it stopped, and one such partition is
// enough for the whole run.
TEST(HoldsFileInventory, ARunHoldsOneWhenSomePartitionWasListed) {
  const auto partition = [](PartitionStatus status, std::size_t files) {
    PartitionAnalysis analysis;
    analysis.status = status;
    analysis.analysis.file_list.assign(files, testing::CsvFile(L"f.txt", 1));
    return analysis;
  };
  using S = PartitionStatus;
  struct Case {
    const char* run;
    std::vector<PartitionAnalysis> partitions;
    bool holds;
  } cases[] = {
      {"completed with files", {partition(S::Completed, 3)}, true},
      {"completed, an empty volume", {partition(S::Completed, 0)}, true},
      {"failed before any partition (no partition table)", {}, false},
      {"failed and skipped partitions only", {partition(S::Failed, 0), partition(S::Skipped, 0)}, false},
      {"one failed, one completed", {partition(S::Failed, 0), partition(S::Completed, 2)}, true},
      {"cancelled before any listing", {partition(S::Cancelled, 0), partition(S::NotRun, 0)}, false},
      {"cancelled after files were listed", {partition(S::Cancelled, 5)}, true},
  };
  for (const Case& c : cases) {
    PartitionAnalysisReport run;
    run.partitions = c.partitions;
    EXPECT_EQ(HoldsFileInventory(run), c.holds) << c.run;
  }
}

}  // namespace
}  // namespace qorvex

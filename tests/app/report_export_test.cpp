// Writing the exported files, their dialogs' names and the failure texts, and
// the clipboard copy that leaves the old contents when it fails.
#include <gtest/gtest.h>

#include <thread>

#include "app/reports/report_export.h"
#include "engine/core/text.h"
#include "tests/app/export_checks.h"
#include "tests/app/test_images.h"
#include "tests/support/filling_export_files.h"
#include "tests/support/fixtures.h"

namespace {

using app_testing::TempFile;
using qorvex::testing::ReadFileBytes;

// Returns a std::string so that a file can be compared with a literal. A failed read is recorded
// with EXPECT, because ASSERT cannot be used in a function that returns a value.
std::string Bytes(const std::wstring& path) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(ReadFileBytes(path, &bytes));
  return std::string(bytes.begin(), bytes.end());
}

TEST(ExportFiles, TextIsUtf8WithByteOrderMarkAndCrLf) {
  TempFile file(L"report.txt");
  std::wstring error = L"old";
  ASSERT_TRUE(WriteTextReportFile(file.path, L"磁盘\nline\r\nend\n", &error));
  // A bare \n gains a \r while the \r\n already in the input stays as it is, so the middle line
  // does not end in \r\r\n.
  EXPECT_EQ(Bytes(file.path), "\xEF\xBB\xBF" + qorvex::WideToUtf8(L"磁盘\r\nline\r\nend\r\n"));
  EXPECT_EQ(error, L"old") << "success leaves the error alone";
  ASSERT_TRUE(WriteTextReportFile(file.path, L"", &error));
  EXPECT_EQ(Bytes(file.path), "\xEF\xBB\xBF") << "an empty report is the mark alone";
}

TEST(ExportFiles, JsonIsIndentedWithoutByteOrderMark) {
  TempFile file(L"report.json");
  std::wstring error;
  ASSERT_TRUE(WriteJsonReportFile(file.path, "{\"a\":[1,2],\"b\":\"x\"}", &error));
  const std::string bytes = Bytes(file.path);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes[0], '{');
  // The compact input comes back re-laid out: a line feed and four spaces before the key.
  EXPECT_NE(bytes.find("\n    \"a\""), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find('\r'), std::string::npos);
  // Empty input still counts as success and leaves a file of zero bytes, where the text writer
  // would leave its three-byte mark.
  ASSERT_TRUE(WriteJsonReportFile(file.path, "", &error));
  EXPECT_TRUE(Bytes(file.path).empty());
}

TEST(ExportFiles, AFileThatCannotBeCreatedGivesTheChineseText) {
  // The parent folder does not exist, so creation itself fails. The expected text therefore does
  // not mention a deleted temporary file, unlike the failures after writing has begun.
  const std::wstring path = qorvex::testing::TempPath(L"no_such_folder") + L"\\report.txt";
  std::wstring error;
  EXPECT_FALSE(WriteTextReportFile(path, L"x", &error));
  EXPECT_EQ(error, L"无法创建文件\n目标文件未改动。");
  error.clear();
  EXPECT_FALSE(WriteJsonReportFile(path, "{}", &error));
  EXPECT_EQ(error, L"无法创建文件\n目标文件未改动。");
}

// Each case runs once for text and once for JSON, with an old file in place beforehand. Three
// things must hold after a failure: the error names the step that failed, the old bytes are
// intact, and nothing named after the target is left beside it.
TEST(ExportFiles, ADeviceFailingHalfWayLeavesTheOldFileByteForByte) {
  const std::string old_bytes = "\xEF\xBB\xBFthe report exported yesterday\r\n";
  // 5000 characters exceed the capacities 2000 and 1, so those cases fail while writing. The third
  // capacity, 1u << 20 (1048576), has room for the whole report, which leaves the refused
  // replacement as the cause of failure.
  const std::wstring report(5000, L'r');
  struct Case {
    const char* what;
    std::uint64_t capacity;
    bool refuse_replace;
    const wchar_t* error;
  } cases[] = {
      {"full half-way", 2000, false, L"写入文件失败\n目标文件未改动，临时文件已删除。"},
      {"full at the mark", 1, false, L"写入文件失败\n目标文件未改动，临时文件已删除。"},
      {"the replacement fails", 1u << 20, true, L"无法替换文件\n目标文件未改动，临时文件已删除。"},
  };
  for (const Case& c : cases) {
    for (const bool json : {false, true}) {
      TempFile target(json ? L"failing.json" : L"failing.txt");
      ASSERT_TRUE(qorvex::testing::WriteFileBytes(target.path, {old_bytes.begin(), old_bytes.end()}));
      // Made anew for each pass, so that what one pass wrote does not count against the capacity
      // of the next.
      qorvex::testing::FillingExportFiles device(c.capacity);
      device.refuse_replace = c.refuse_replace;
      std::wstring error;
      const bool written = json ? WriteJsonReportFile(target.path, "{\"r\":\"" + std::string(5000, 'r') + "\"}",
                                                      &error, device)
                                : WriteTextReportFile(target.path, report, &error, device);
      EXPECT_FALSE(written) << c.what;
      EXPECT_EQ(error, c.error) << c.what;
      EXPECT_EQ(Bytes(target.path), old_bytes) << c.what;
      EXPECT_TRUE(qorvex::testing::FilesBesideNamedAfter(target.path).empty()) << c.what;
    }
  }
}

TEST(ExportFiles, ACompleteExportReplacesAnExistingFile) {
  TempFile target(L"replaced.txt");
  // The old file is far longer than the eight new bytes (mark, "new", CR LF), so an overwrite
  // without truncation would show up as a tail of 'o'.
  ASSERT_TRUE(qorvex::testing::WriteFileBytes(target.path, std::vector<std::uint8_t>(100000, 'o')));
  std::wstring error;
  ASSERT_TRUE(WriteTextReportFile(target.path, L"new\n", &error)) << qorvex::WideToUtf8(error);
  EXPECT_EQ(Bytes(target.path), "\xEF\xBB\xBFnew\r\n");
  EXPECT_TRUE(qorvex::testing::FilesBesideNamedAfter(target.path).empty());
}

TEST(ExportFiles, CsvIsOfferedOnlyForAShownInventory) {
  qorvex::PartitionAnalysisReport listed;
  listed.partitions.resize(1);
  listed.partitions[0].status = qorvex::PartitionStatus::Completed;
  qorvex::PartitionAnalysisReport failed;  // no partition was analysed
  qorvex::PartitionAnalysisReport cancelled;
  // The second partition keeps its default status: the run stopped before reaching it.
  cancelled.partitions.resize(2);
  cancelled.partitions[0].status = qorvex::PartitionStatus::Cancelled;
  // Against the first row, the others change the report, the operation, the list option or the
  // presence of a result, so a wrong answer points to the condition that was missed.
  struct Case {
    const char* shown;
    bool has_result;
    RunOperation operation;
    bool file_list;
    // A reference, so the reports must be declared before the table and outlive it.
    const qorvex::PartitionAnalysisReport& analysis;
    bool offered;
  } cases[] = {
      {"a completed analysis with its inventory", true, RunOperation::Analyze, true, listed, true},
      {"a failed analysis with the file list on", true, RunOperation::Analyze, true, failed, false},
      {"an analysis cancelled before listing", true, RunOperation::Analyze, true, cancelled, false},
      {"an analysis without the file list", true, RunOperation::Analyze, false, listed, false},
      {"a screening after that analysis", true, RunOperation::ScreenCapacity, true, listed, false},
      {"a write verification", true, RunOperation::WriteVerification, true, listed, false},
      {"no result", false, RunOperation::Analyze, true, listed, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CsvExportAvailable(c.has_result, c.operation, c.file_list, c.analysis), c.offered) << c.shown;
  }
}

TEST(ExportFiles, CsvOptionsByReportLanguage) {
  EXPECT_EQ(CsvOptionsForReportLanguage(qorvex::ReportLanguage::Chinese).language, 0);
  EXPECT_EQ(CsvOptionsForReportLanguage(qorvex::ReportLanguage::English).language, 1);
  // A bilingual report shares the value of the English one.
  EXPECT_EQ(CsvOptionsForReportLanguage(qorvex::ReportLanguage::Bilingual).language, 1);
  EXPECT_TRUE(CsvOptionsForReportLanguage(qorvex::ReportLanguage::Chinese).writeUtf8Bom);
}

TEST(ExportDialogs, NamesAndFilters) {
  const ExportDialogSpec text = ExportDialogFor(ExportKind::Text);
  EXPECT_STREQ(text.default_extension, L"txt");
  EXPECT_STREQ(text.file_name, L"disk_report.txt");
  // MFC filter syntax: description and pattern alternate, separated by |, and || ends the list.
  EXPECT_STREQ(text.filter, L"Text files (*.txt)|*.txt|All files (*.*)|*.*||");
  const ExportDialogSpec json = ExportDialogFor(ExportKind::Json);
  EXPECT_STREQ(json.file_name, L"disk_report.json");
  EXPECT_STREQ(json.filter, L"JSON files (*.json)|*.json|All files (*.*)|*.*||");
  const ExportDialogSpec csv = ExportDialogFor(ExportKind::Csv);
  EXPECT_STREQ(csv.default_extension, L"csv");
  EXPECT_STREQ(csv.file_name, L"disk_inventory.csv");
  EXPECT_STREQ(csv.filter, L"CSV files (*.csv)|*.csv|All files (*.*)|*.*||");
  EXPECT_STREQ(ExportDoneStatus(ExportKind::Json).english, L"Exported JSON");
  EXPECT_STREQ(ExportDoneStatus(ExportKind::Csv).chinese, L"已导出 CSV");
  EXPECT_STREQ(export_texts::kCsvNotCollected.english, L"Enable \"Collect file list (CSV)\" and analyze again.");
}

using app_testing::ClipboardText;

class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    // A message-only window of a system class: it needs no class registration and never appears on
    // screen.
    owner_ = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(owner_, nullptr);
  }
  void TearDown() override { ::DestroyWindow(owner_); }
  HWND owner_ = nullptr;
};

TEST_F(Clipboard, CopiesUnicodeText) {
  ASSERT_TRUE(CopyTextToClipboard(owner_, L"报告\r\nline"));
  EXPECT_EQ(ClipboardText(), L"报告\r\nline");
  EXPECT_FALSE(CopyTextToClipboard(owner_, L"")) << "nothing to copy";
  // The refused empty copy must not have emptied the clipboard on its way out.
  EXPECT_EQ(ClipboardText(), L"报告\r\nline");
}

TEST_F(Clipboard, AFailedCopyLeavesTheOldContents) {
  ASSERT_TRUE(CopyTextToClipboard(owner_, L"old contents"));
  // Another thread holds the clipboard open: this copy cannot get it.
  std::atomic<int> stage{0};
  // The two threads take turns through stage: 0 while the holder starts, 1 once it has the
  // clipboard, -1 if it could not open it, 2 when it may let go. The holder creates and destroys
  // its own window because a window can be destroyed only by the thread that created it.
  std::thread holder([&stage] {
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    const bool opened = ::OpenClipboard(window) != FALSE;
    stage = opened ? 1 : -1;
    while (stage.load() == 1) std::this_thread::yield();
    if (opened) ::CloseClipboard();
    ::DestroyWindow(window);
  });
  while (stage.load() == 0) std::this_thread::yield();
  // Read before stage becomes 2, which would overwrite the answer.
  const bool held = stage.load() == 1;
  // The result is stored, not asserted here: a fatal assertion would return before the join, and
  // destroying a joinable std::thread terminates the process.
  const bool copied = CopyTextToClipboard(owner_, L"new contents");
  stage = 2;
  holder.join();
  ASSERT_TRUE(held);
  EXPECT_FALSE(copied);
  // Read after the join, when the holder has closed the clipboard and it can be opened again.
  EXPECT_EQ(ClipboardText(), L"old contents");
}

}  // namespace

// The read worker on small FAT32 and NTFS images made here, through to the
// exported files: analysis -> WorkerResult -> reports -> TXT, JSON and CSV;
// a screening of an image whose halves repeat; a cancel in the middle.
#include <gtest/gtest.h>

#include <atomic>

#include "app/reports/report_export.h"
#include "app/tasks/read_task_setup.h"
#include "app/tasks/task_checks.h"
#include "app/tasks/worker_tasks.h"
#include "engine/core/text.h"
#include "tests/app/export_checks.h"
#include "tests/app/fake_poster.h"
#include "tests/app/json_check.h"
#include "tests/app/shown_result.h"
#include "tests/app/test_images.h"
#include "tests/support/fixtures.h"

namespace {

using app_testing::ExpectBomAndCrLf;
using app_testing::ExpectJsonReport;
using app_testing::FakePoster;
using app_testing::FileText;
using app_testing::JsonCheck;
using app_testing::RepeatingHalves;
using app_testing::ShownResult;
using app_testing::TempFile;
using app_testing::Fat32Volume;
using app_testing::NtfsVolume;
using qorvex::ReportLanguage;
using qorvex::testing::ReadFileBytes;
using qorvex::testing::RemoveFile;
using qorvex::testing::TempPath;
using qorvex::testing::WriteFileBytes;

// Builds the parameters for an image file. The cancel pointer may be null for a run that nobody
// cancels; otherwise the flag has to outlive the run, because the options keep its address. A path
// that does not exist is allowed and gives a shown size of 0.
ReadTaskParams ImageTask(const std::wstring& path, RunOperation operation, const std::atomic<bool>* cancel,
                         bool collect_file_list = false) {
  ReadTaskParams params;
  ReadTaskChoices choices;
  choices.operation = operation;
  choices.collect_file_list = collect_file_list;
  choices.cancel = cancel;
  params.options = BuildReadTaskOptions(choices);
  params.is_image = true;
  params.image_path = path;
  params.target_description = ImageTargetDescription(path, true);
  params.disk = ShownDiskForImage(path, ImageFileSize(path));
  params.operation = operation;
  params.english = true;
  return params;
}

// Runs an analysis of the image and exports all three files.
void AnalyseAndExport(const std::vector<std::uint8_t>& volume, const std::wstring& expected_file) {
  TempFile image(L"volume.img");
  ASSERT_TRUE(WriteFileBytes(image.path, volume));
  std::atomic<bool> cancel{false};
  ReadTaskParams params = ImageTask(image.path, RunOperation::Analyze, &cancel, true);
  FakePoster poster;
  // No engine is passed, unlike in the disk tests with their FakeTaskEngine, so the image file
  // itself is opened and analysed.
  RunReadTask(params, poster);

  ASSERT_EQ(poster.results.size(), 1u);
  const WorkerResult* result = poster.Result();
  ASSERT_NE(result, nullptr);
  // Fatal, with the engine's error printed: the reports below would say little about an analysis
  // that failed.
  ASSERT_TRUE(result->success) << qorvex::WideToUtf8(result->error);
  EXPECT_FALSE(result->cancelled);
  EXPECT_TRUE(result->is_image);
  EXPECT_EQ(result->operation, RunOperation::Analyze);
  EXPECT_TRUE(result->partition_report.completed);
  ASSERT_FALSE(result->partition_report.partitions.empty());
  EXPECT_EQ(result->partition_report.partitions[0].status, qorvex::PartitionStatus::Completed);
  ASSERT_FALSE(poster.statuses.empty()) << "the engine's status texts reach the window";
  // The first status has a percent of -1, so whoever shows these updates has to accept a negative
  // value and not draw it as progress.
  EXPECT_EQ(poster.statuses[0].percent, -1);

  // From here on the result takes the path it takes in the window: first into the shown state,
  // then into the documents, then into files.
  const ShownResult shown = ShownResult::FromReadTask(*result);
  const ReportDocuments documents = BuildReportDocuments(shown.View(), ReportLanguage::English, true);

  TempFile json(L"disk_report.json");
  std::wstring error;
  ASSERT_TRUE(WriteJsonReportFile(json.path, documents.json, &error));
  const std::string json_text = FileText(json.path);
  ExpectJsonReport(json_text);
  // The JSON file is UTF-8, so the wide file name is converted before the search. Finding it
  // proves that the file list reached the report, which needs the collect_file_list set above.
  EXPECT_NE(json_text.find(qorvex::WideToUtf8(expected_file)), std::string::npos);

  TempFile text(L"disk_report.txt");
  ASSERT_TRUE(WriteTextReportFile(text.path, documents.text, &error));
  const std::string text_bytes = FileText(text.path);
  ExpectBomAndCrLf(text_bytes);
  // The first three bytes are the UTF-8 byte order mark and are skipped. The rest has to be the
  // document with its line ends converted, so writing the file may change nothing else.
  EXPECT_EQ(qorvex::Utf8ToWide(text_bytes.substr(3)), ToCrLf(documents.text));

  TempFile csv(L"disk_inventory.csv");
  // The inventory is written from the analysis itself and not from the report documents, so it
  // needs its own search for the expected file.
  ASSERT_TRUE(WriteCsvInventoryFile(csv.path, shown.analysis, ReportLanguage::Bilingual, &error))
      << qorvex::WideToUtf8(error);
  const std::string csv_bytes = FileText(csv.path);
  ExpectBomAndCrLf(csv_bytes);
  EXPECT_NE(csv_bytes.find(qorvex::WideToUtf8(expected_file)), std::string::npos);
}

TEST(ReadTaskFlow, Fat32AnalysisToExportedFiles) {
  // The name is not ASCII, so it survives only if each conversion between UTF-16 and UTF-8 on the
  // way to the files is right.
  AnalyseAndExport(Fat32Volume(), L"说明.txt");
}

TEST(ReadTaskFlow, NtfsAnalysisToExportedFiles) {
  AnalyseAndExport(NtfsVolume(), L"archive.bin");
}

TEST(ReadTaskFlow, CsvOfAFileListKeepsNamesSafeForSpreadsheets) {
  TempFile image(L"volume.img");
  ASSERT_TRUE(WriteFileBytes(image.path, Fat32Volume()));
  // A null cancel pointer: the run has to cope with having no flag to look at.
  ReadTaskParams params = ImageTask(image.path, RunOperation::Analyze, nullptr, true);
  FakePoster poster;
  RunReadTask(params, poster);
  ASSERT_NE(poster.Result(), nullptr);
  TempFile csv(L"inventory.csv");
  std::wstring error;
  ASSERT_TRUE(WriteCsvInventoryFile(csv.path, poster.Result()->partition_report, ReportLanguage::Chinese, &error));
  const std::string bytes = FileText(csv.path);
  // The comma belongs to the file name. Without the quotes the field would split in two and shift
  // the columns after it.
  EXPECT_NE(bytes.find("\"Documents\\report, final.txt\""), std::string::npos) << bytes;
  // A spreadsheet reads a cell that begins with "=" as a formula; the apostrophe in front makes it
  // plain text.
  EXPECT_NE(bytes.find("'=formula.csv"), std::string::npos) << bytes;
}

TEST(ReadTaskFlow, ScreeningAnImageWhoseHalvesRepeatIsSuspectedButOffersNoWrite) {
  TempFile image(L"halves.img");
  ASSERT_TRUE(WriteFileBytes(image.path, RepeatingHalves()));
  std::atomic<bool> cancel{false};
  // The file list is left at its default of false, as a capacity screening has no use for one.
  ReadTaskParams params = ImageTask(image.path, RunOperation::ScreenCapacity, &cancel);
  FakePoster poster;
  RunReadTask(params, poster);
  const WorkerResult* result = poster.Result();
  ASSERT_NE(result, nullptr);
  ASSERT_TRUE(result->success) << qorvex::WideToUtf8(result->error);
  EXPECT_EQ(result->operation, RunOperation::ScreenCapacity);
  EXPECT_EQ(result->screening.status, qorvex::CapacityScreenStatus::Suspected);
  EXPECT_TRUE(result->screening.completed);
  EXPECT_FALSE(result->identity_revalidated) << "an image has no identity to re-validate";
  EXPECT_TRUE(result->target.device_path.empty());
  // The verdict is Suspected, completed and not cancelled, so only the image flag and the missing
  // identity are left to refuse the write verification.
  EXPECT_FALSE(IsWriteVerificationEligible(result->screening, result->is_image, result->cancelled,
                                           result->identity_revalidated));

  const ShownResult shown = ShownResult::FromReadTask(*result);
  EXPECT_EQ(ReportStatusLine(shown.View(), true), L"Read-only screening found suspicious capacity");
  const ReportDocuments documents = BuildReportDocuments(shown.View(), ReportLanguage::English, true);
  JsonCheck check;
  ASSERT_TRUE(check.Parse(documents.json)) << check.error;
  // The vector is compared in order: the screening sits between the target and the rows, and no
  // analysis member appears.
  EXPECT_EQ(check.top_keys, (std::vector<std::string>{"target", "read_only_capacity", "display_results"}));
  // rfind with position 0 matches only at the very start, so this is a prefix check: the target
  // line and then a blank line.
  EXPECT_EQ(documents.text.rfind(shown.target_description + L"\n\n", 0), 0u);
}

TEST(ReadTaskFlow, CancelDuringAnAnalysis) {
  TempFile image(L"volume.img");
  ASSERT_TRUE(WriteFileBytes(image.path, Fat32Volume()));
  std::atomic<bool> cancel{false};
  ReadTaskParams params = ImageTask(image.path, RunOperation::Analyze, &cancel);
  FakePoster poster;
  // The user presses Cancel as soon as the first partition is announced.
  poster.on_status = [&cancel](const StatusUpdate&) { cancel = true; };
  // The callback sets the flag from inside this call, at the first status update, so the cancel
  // arrives once the analysis has begun and not before it.
  RunReadTask(params, poster);
  const WorkerResult* result = poster.Result();
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->cancelled);
  // The cancel shows both in the result and in its partition report, and completed has to stay
  // false so that the partial report is not read as a full one.
  EXPECT_TRUE(result->partition_report.cancelled);
  EXPECT_FALSE(result->partition_report.completed);

  ShownResult shown = ShownResult::FromReadTask(*result);
  EXPECT_FALSE(shown.run_flags.complete);
  EXPECT_EQ(ReportStatusLine(shown.View(), true).rfind(L"Cancelled: ", 0), 0u);
  JsonCheck check;
  // A cancelled run still has to produce readable JSON, here with Chinese rows and a Chinese
  // interface.
  EXPECT_TRUE(check.Parse(BuildReportDocuments(shown.View(), ReportLanguage::Chinese, false).json)) << check.error;
}

TEST(ReadTaskFlow, AnImageThatDoesNotOpenFailsWithTheEngineText) {
  // The file is never created, so the shown disk gets a size of 0 and the failure comes only when
  // the worker tries to open the image.
  ReadTaskParams params = ImageTask(TempPath(L"missing.img"), RunOperation::Analyze, nullptr);
  FakePoster poster;
  RunReadTask(params, poster);
  const WorkerResult* result = poster.Result();
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(result->success);
  // The wording is not compared, only that there is one: a failure without a text would leave the
  // user with no reason.
  EXPECT_FALSE(result->error.empty());
  // A failure belongs in the error field. The notice is for runs that succeed but cannot offer the
  // write verification.
  EXPECT_TRUE(result->notice.empty());
}

}  // namespace

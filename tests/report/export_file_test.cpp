// The exports' file layer: a temporary file beside the target that replaces
// it only when complete.  A device that fails half-way, at the flush, at the
// replacement or at the removal leaves the old file byte for byte.  The
// device wraps the platform's files, so under Wine this runs MoveFileExW.
#include "report/export_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/text.h"
#include "report/csv_inventory.h"
#include "tests/report/csv_samples.h"
#include "tests/support/filling_export_files.h"
#include "tests/support/fixtures.h"

namespace qorvex {
namespace {

using testing::FilesBesideNamedAfter;
using testing::FillingExportFiles;

std::vector<std::uint8_t> Bytes(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

// An unreadable file gives "<missing>" rather than an empty string, so a failed comparison tells a
// lost file from an emptied one.
std::string FileText(const std::wstring& path) {
  std::vector<std::uint8_t> bytes;
  if (!testing::ReadFileBytes(path, &bytes)) return "<missing>";
  return std::string(bytes.begin(), bytes.end());
}

// A target that holds an old file, removed with whatever is beside it.
struct OldFile {
  // The check is EXPECT because gtest's fatal ASSERT returns from the function and cannot be used
  // in a constructor.
  explicit OldFile(const std::wstring& name) : path(testing::TempPath(name)) {
    EXPECT_TRUE(testing::WriteFileBytes(path, Bytes(kOld)));
  }
  // Leftovers go too, since one case below ends with a temporary file still on disk; it would
  // otherwise show up in the next run's FilesBesideNamedAfter.
  ~OldFile() {
    testing::RemoveFile(path);
    for (const std::wstring& left : FilesBesideNamedAfter(path)) testing::RemoveFile(left);
  }
  static constexpr const char* kOld = "the old export, which the user agreed to overwrite\n";
  std::wstring path;
};

// Writes 4 x 1000 bytes.
bool WriteFourThousand(ExportSink& sink) {
  // Writing in blocks lets a limit fall in the middle of the export: with a capacity of 2500 the
  // first two blocks fit and the third does not.
  const std::string block(1000, 'n');
  for (int i = 0; i < 4; ++i) {
    // A refused write must be passed on as false, as this is how the writer callback tells
    // WriteExportFile to give up the export.
    if (!sink.Write(block)) return false;
  }
  return true;
}

// The capacity of 1048576 bytes is far above the 4000 written, so no limit interferes. The one
// created name is the temporary path with number 1, and it must be gone afterwards because it took
// the target's place.
TEST(WriteExportFile, ACompleteExportReplacesTheOldFileAndLeavesNothingBeside) {
  OldFile target(L"complete.txt");
  FillingExportFiles device(1u << 20);
  const ExportOutcome outcome = WriteExportFile(device, target.path, WriteFourThousand);
  EXPECT_TRUE(outcome.ok());
  EXPECT_EQ(FileText(target.path), std::string(4000, 'n'));
  ASSERT_EQ(device.created.size(), 1u);
  EXPECT_EQ(device.created[0], ExportTemporaryPath(target.path, 1));
  EXPECT_TRUE(FilesBesideNamedAfter(target.path).empty());
  EXPECT_EQ(ExportAftermathText(outcome), L"");
}

// Each case gets its own old file and device, so no failure setting carries over. A failed close
// counts as the Write step although all 4000 bytes were accepted, because data may still be lost
// at the flush. Only the last case refuses the removal, and only there the temporary file stays
// and its path is reported.
TEST(WriteExportFile, AFailureAtAnyStepLeavesTheOldFileByteForByte) {
  struct Case {
    const char* what;
    std::uint64_t capacity;
    bool fail_close;
    bool refuse_replace;
    bool refuse_remove;
    ExportStep step;
    bool temporary_left;
  } cases[] = {
      {"full before the first byte", 0, false, false, false, ExportStep::Write, false},
      {"full half-way", 2500, false, false, false, ExportStep::Write, false},
      {"the flush at the close fails", 1u << 20, true, false, false, ExportStep::Write, false},
      {"the replacement fails", 1u << 20, false, true, false, ExportStep::Replace, false},
      {"the stick is gone: nothing can be removed", 2500, false, false, true, ExportStep::Write, true},
  };
  for (const Case& c : cases) {
    OldFile target(L"failing.txt");
    FillingExportFiles device(c.capacity);
    device.fail_close = c.fail_close;
    device.refuse_replace = c.refuse_replace;
    device.refuse_remove = c.refuse_remove;
    const ExportOutcome outcome = WriteExportFile(device, target.path, WriteFourThousand);
    EXPECT_EQ(outcome.step, c.step) << c.what;
    EXPECT_EQ(FileText(target.path), OldFile::kOld) << c.what;
    ASSERT_EQ(device.created.size(), 1u) << c.what;
    // Copied only after the ASSERT on the size, which ends the test before an empty list could be
    // indexed.
    const std::wstring temporary = device.created[0];
    if (c.temporary_left) {
      EXPECT_EQ(outcome.left_temporary, temporary) << c.what;
      EXPECT_EQ(FilesBesideNamedAfter(target.path).size(), 1u) << c.what;
      EXPECT_EQ(ExportAftermathText(outcome), L"目标文件未改动；临时文件未能删除: " + temporary) << c.what;
    } else {
      EXPECT_TRUE(outcome.left_temporary.empty()) << c.what;
      EXPECT_TRUE(FilesBesideNamedAfter(target.path).empty()) << c.what;
      EXPECT_EQ(ExportAftermathText(outcome), L"目标文件未改动，临时文件已删除。") << c.what;
    }
  }
}

// Number 1 is occupied, so the export has to move on to number 2 and must neither overwrite nor
// delete the file it found. The occupied name counts as beside the target, so OldFile's destructor
// cleans it up.
TEST(WriteExportFile, TakenTemporaryNamesAreSkippedAndKept) {
  OldFile target(L"taken.txt");
  const std::wstring taken = ExportTemporaryPath(target.path, 1);
  ASSERT_TRUE(testing::WriteFileBytes(taken, Bytes("someone else's file")));
  FillingExportFiles device(1u << 20);
  EXPECT_TRUE(WriteExportFile(device, target.path, WriteFourThousand).ok());
  // The device lists just the file it really created; the refused attempt with number 1 leaves no
  // entry.
  EXPECT_EQ(device.created, (std::vector<std::wstring>{ExportTemporaryPath(target.path, 2)}));
  EXPECT_EQ(FileText(taken), "someone else's file");
  EXPECT_EQ(FileText(target.path), std::string(4000, 'n'));
}

// Nothing could be created, so the aftermath text speaks of the unchanged target alone and does
// not claim that a temporary file was deleted. No OldFile is used, as its folder would have to
// exist.
TEST(WriteExportFile, NoTemporaryFileInAMissingFolder) {
  const std::wstring target = testing::TempPath(L"no_such_folder") + L"/report.txt";
  FillingExportFiles device(1u << 20);
  const ExportOutcome outcome = WriteExportFile(device, target, WriteFourThousand);
  EXPECT_EQ(outcome.step, ExportStep::Create);
  EXPECT_TRUE(device.created.empty());
  EXPECT_EQ(ExportAftermathText(outcome), L"目标文件未改动。");
}

// The CSV writer on a device that fills up: the failure is reported, with
// what became of the file, however many lines were written first.
TEST(ExportFileListCsv, AFullDeviceReportsTheWriteFailureAndKeepsTheOldFile) {
  PartitionAnalysisReport large = testing::CsvSampleRun();
  // Each row holds at least the 23 bytes of this path, so 20000 rows come to more than 460000
  // bytes and surely pass the largest capacity tried below, 100000.
  large.partitions[0].analysis.file_list.assign(20000, testing::CsvFile(L"some/long/path/name.bin", 1));
  // The three limits stop the export at its first byte, within its first few bytes, and after many
  // rows. The message must be the same each time.
  for (const std::uint64_t capacity : {0ull, 2ull, 100000ull}) {
    OldFile target(L"full.csv");
    FillingExportFiles device(capacity);
    std::wstring error;
    EXPECT_FALSE(ExportFileListCsv(large, target.path, {1, true}, &error, device)) << capacity;
    EXPECT_EQ(error, L"写入 CSV 失败: " + target.path + L"\n目标文件未改动，临时文件已删除。") << capacity;
    EXPECT_EQ(FileText(target.path), OldFile::kOld) << capacity;
    EXPECT_TRUE(FilesBesideNamedAfter(target.path).empty()) << capacity;
  }
  // Here the capacity is 1 GiB, so the rows fit and the refused replacement is the only possible
  // failure. It has its own first line in the message, while the second line about the target and
  // the temporary file is the same as for a full device.
  OldFile target(L"unreplaced.csv");
  FillingExportFiles device(1u << 30);
  device.refuse_replace = true;
  std::wstring error;
  EXPECT_FALSE(ExportFileListCsv(large, target.path, {1, true}, &error, device));
  EXPECT_EQ(error, L"无法替换 CSV 文件: " + target.path + L"\n目标文件未改动，临时文件已删除。");
  EXPECT_EQ(FileText(target.path), OldFile::kOld);
}

}  // namespace
}  // namespace qorvex

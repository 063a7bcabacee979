// A device that takes no byte: the write failure must be reported, not lost
// in the C library's buffer.
#include <gtest/gtest.h>

#include "report/csv_inventory.h"
#include "tests/report/csv_samples.h"

namespace qorvex {
namespace {

TEST(ExportFileListCsv, FullDeviceReportsTheWriteFailure) {
  std::wstring error;
  EXPECT_FALSE(ExportFileListCsv(testing::CsvSampleRun(), L"/dev/full", {1, true}, &error));
  EXPECT_EQ(error, L"写入 CSV 失败: /dev/full");

  // More than a stdio buffer of lines: the failure shows during the writes.
  PartitionAnalysisReport large = testing::CsvSampleRun();
  large.partitions[0].analysis.file_list.assign(20000, testing::CsvFile(L"some/long/path/name.bin", 1));
  error.clear();
  EXPECT_FALSE(ExportFileListCsv(large, L"/dev/full", {0, false}, &error));
  EXPECT_EQ(error, L"写入 CSV 失败: /dev/full");
}

}  // namespace
}  // namespace qorvex

// The native stand-in of the exports' file layer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/text.h"
#include "report/export_file.h"
#include "tests/support/filling_export_files.h"
#include "tests/support/fixtures.h"

namespace qorvex {
namespace {

TEST(PlatformExportFiles, NeverRenamesOverAnythingButARegularFile) {
  // Run as root, a rename would replace a device node as readily as a file.
  const std::wstring fifo = testing::TempPath(L"pipe");
  ASSERT_EQ(::mkfifo(WideToUtf8(fifo).c_str(), 0600), 0);
  const ExportOutcome outcome =
      WriteExportFile(PlatformExportFiles(), fifo, [](ExportSink& sink) { return sink.Write("bytes"); });
  EXPECT_EQ(outcome.step, ExportStep::Replace);
  struct stat status {};
  ASSERT_EQ(::lstat(WideToUtf8(fifo).c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_TRUE(testing::FilesBesideNamedAfter(fifo).empty());
  testing::RemoveFile(fifo);
}

}  // namespace
}  // namespace qorvex

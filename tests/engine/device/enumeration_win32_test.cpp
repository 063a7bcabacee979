// The Win32 enumeration on the machine it runs on.  Nothing is assumed about
// which drives exist (Wine may or may not offer \\.\PhysicalDrive0), only
// that what is listed is consistent; drives are opened for reading only.
#include <gtest/gtest.h>

#include "engine/device/enumeration.h"
#include "engine/sorvader.h"

namespace qorvex {
namespace {

TEST(EnumerateDisksWin32, ListsOnlyDrivesThatReportASize) {
  std::vector<DiskListItem> disks(2);
  std::wstring error = L"untouched";
  ASSERT_TRUE(Sorvader::EnumerateDisks(&disks, &error));
  EXPECT_EQ(error, L"untouched");
  std::uint32_t previous = 0;
  for (std::size_t i = 0; i < disks.size(); ++i) {
    const DiskListItem& disk = disks[i];
    EXPECT_LT(disk.disk_number, kMaxEnumeratedDisks);
    if (i > 0) {
      EXPECT_GT(disk.disk_number, previous);
    }
    previous = disk.disk_number;
    EXPECT_GT(disk.size_bytes, 0u);
    EXPECT_FALSE(disk.name.empty());
    EXPECT_EQ(disk.name, TrimWhitespace(disk.name));
    EXPECT_GE(disk.sector_size, 512u);
  }
}

}  // namespace
}  // namespace qorvex

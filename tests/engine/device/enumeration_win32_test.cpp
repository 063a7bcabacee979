// The Win32 enumeration on the machine it runs on.  Nothing is assumed about
// which drives exist (Wine may or may not offer \\.\PhysicalDrive0), only
// that what is listed is consistent; drives are opened for reading only.
#include <windows.h>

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

TEST(EnumerateVolumesWin32, ListsOnlyFixedAndRemovableLetters) {
  std::vector<VolumeListItem> volumes(2);
  std::wstring error = L"untouched";
  ASSERT_TRUE(Sorvader::EnumerateVolumes(&volumes, &error));
  EXPECT_EQ(error, L"untouched");
  for (const VolumeListItem& volume : volumes) {
    EXPECT_TRUE(volume.letter >= L'A' && volume.letter <= L'Z') << static_cast<int>(volume.letter);
    const std::wstring root = std::wstring(1, volume.letter) + L":\\";
    const UINT type = GetDriveTypeW(root.c_str());
    EXPECT_TRUE(type == DRIVE_FIXED || type == DRIVE_REMOVABLE) << type;
    EXPECT_EQ(volume.removable, type == DRIVE_REMOVABLE);
    EXPECT_EQ(volume.label, TrimWhitespace(volume.label));
    EXPECT_EQ(volume.file_system, TrimWhitespace(volume.file_system));
    EXPECT_GE(volume.mbr_slot, -1);
    EXPECT_LE(volume.mbr_slot, 3);
  }
}

TEST(EnumerateVolumesWin32, NullList) {
  std::wstring error;
  EXPECT_FALSE(Sorvader::EnumerateVolumes(nullptr, &error));
  EXPECT_EQ(error, L"EnumerateVolumes: volumes 为空");
}

}  // namespace
}  // namespace qorvex

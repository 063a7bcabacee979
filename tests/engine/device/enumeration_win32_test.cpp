// The Win32 enumeration on the machine it runs on, against the system's own
// answers about the same drives.  Nothing is assumed about which drives exist
// (Wine may or may not offer \\.\PhysicalDrive0); drives are opened for
// reading only.
#include <windows.h>
#include <winioctl.h>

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

    // The size is what the drive itself reports when it answers the length query.
    const std::wstring path = L"\\\\.\\PhysicalDrive" + std::to_wstring(disk.disk_number);
    HANDLE drive = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               0, nullptr);
    ASSERT_NE(drive, INVALID_HANDLE_VALUE) << "a listed drive opens";
    GET_LENGTH_INFORMATION length{};
    DWORD returned = 0;
    if (DeviceIoControl(drive, IOCTL_DISK_GET_LENGTH_INFO, nullptr, 0, &length, sizeof length, &returned, nullptr)) {
      EXPECT_EQ(disk.size_bytes, static_cast<std::uint64_t>(length.Length.QuadPart));
    }
    CloseHandle(drive);
  }
}

TEST(EnumerateVolumesWin32, AgreesWithTheSystemsOwnDriveAnswers) {
  std::vector<VolumeListItem> volumes(2);
  std::wstring error = L"untouched";
  ASSERT_TRUE(Sorvader::EnumerateVolumes(&volumes, &error));
  EXPECT_EQ(error, L"untouched");
  // The letters are those of GetLogicalDrives, in its order, each at most
  // once, and each of a drive type GetDriveTypeW calls fixed or removable;
  // label, file system and size are those the system gives for the root.
  const DWORD drives = GetLogicalDrives();
  wchar_t previous = 0;
  for (const VolumeListItem& volume : volumes) {
    ASSERT_TRUE(volume.letter >= L'A' && volume.letter <= L'Z') << static_cast<int>(volume.letter);
    EXPECT_NE(drives & (1u << (volume.letter - L'A')), 0u) << static_cast<char>(volume.letter);
    EXPECT_GT(volume.letter, previous);
    previous = volume.letter;
    const std::wstring root = std::wstring(1, volume.letter) + L":\\";
    const UINT type = GetDriveTypeW(root.c_str());
    EXPECT_TRUE(type == DRIVE_FIXED || type == DRIVE_REMOVABLE) << type;
    EXPECT_EQ(volume.removable, type == DRIVE_REMOVABLE);

    wchar_t label[256] = {};
    wchar_t file_system[64] = {};
    if (GetVolumeInformationW(root.c_str(), label, 256, nullptr, nullptr, nullptr, file_system, 64)) {
      EXPECT_EQ(volume.label, TrimWhitespace(label));
      EXPECT_EQ(volume.file_system, TrimWhitespace(file_system));
    } else {
      EXPECT_TRUE(volume.label.empty());
      EXPECT_TRUE(volume.file_system.empty());
    }
    ULARGE_INTEGER total{};
    EXPECT_EQ(volume.total_bytes, GetDiskFreeSpaceExW(root.c_str(), nullptr, &total, nullptr) ? total.QuadPart : 0u);
    EXPECT_GE(volume.mbr_slot, -1);
    EXPECT_LE(volume.mbr_slot, 3);
  }
  // Network, optical and RAM drives never appear.
  for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
    if ((drives & (1u << (letter - L'A'))) == 0) continue;
    const std::wstring root = std::wstring(1, letter) + L":\\";
    const UINT type = GetDriveTypeW(root.c_str());
    if (type == DRIVE_FIXED || type == DRIVE_REMOVABLE) continue;
    for (const VolumeListItem& volume : volumes) EXPECT_NE(volume.letter, letter) << type;
  }
}

TEST(EnumerateVolumesWin32, NullList) {
  std::wstring error;
  EXPECT_FALSE(Sorvader::EnumerateVolumes(nullptr, &error));
  EXPECT_EQ(error, L"EnumerateVolumes: volumes 为空");
}

}  // namespace
}  // namespace qorvex

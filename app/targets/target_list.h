// The target list of the main window as plain data: the two device modes,
// the entry texts of the target combo with their item data, the default pick
// and the image line.  The window fills its combo from these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/records.h"
#include "framework/core/string.h"

enum class TargetSelectMode : std::int32_t { PhysicalDisk = 0, DriveLetter = 1 };

// Item data meaning "no target" (CB_GETCURSEL gave -1, or no preference).
inline constexpr std::uint64_t kNoTargetData = ~std::uint64_t{0};

// "%.3f GiB" of bytes x 2^-30.
CString FormatGiB(std::uint64_t bytes);

// "Disk 1: SanDisk Ultra  14.320 GiB [removable]" / "磁盘 1: ...  ... [可移动]".
std::wstring FormatDiskTargetText(const qorvex::DiskListItem& disk, bool english);
// "E: [DATA] FAT32  14.320 GiB  -> Disk 1 / Partition 0" /
// "E: [DATA] FAT32  14.320 GiB  → 磁盘 1 / 分区 0"; a volume without an MBR
// slot shows "auto" / "自动" as its partition.
std::wstring FormatVolumeTargetText(const qorvex::VolumeListItem& volume, bool english);

struct TargetEntry {
  std::wstring text;
  std::uint64_t data = 0;  // disk number, or index into the volume list
};

// The entries of the target combo in list order.
std::vector<TargetEntry> BuildTargetEntries(TargetSelectMode mode, const std::vector<qorvex::DiskListItem>& disks,
                                            const std::vector<qorvex::VolumeListItem>& volumes, bool english);

// The default pick from the volume list alone: the last removable FAT32 or
// NTFS volume, else the first fixed one; its index in drive-letter mode, its
// disk number in physical-disk mode; nothing when no volume qualifies.
std::optional<std::uint64_t> DefaultTargetData(TargetSelectMode mode,
                                               const std::vector<qorvex::VolumeListItem>& volumes);

// The entry to select: the first whose data is `preferred` (or the default
// pick when there is no preference); entry 0 when none matches; -1 for an
// empty list.
int ChooseTargetEntry(const std::vector<TargetEntry>& entries, std::uint64_t preferred,
                      std::optional<std::uint64_t> default_pick);

// The drive letter the volume list's item data names, or nothing when the
// index lies outside the list (the mapping went stale).
std::optional<qorvex::VolumeListItem> VolumeForTargetData(const std::vector<qorvex::VolumeListItem>& volumes,
                                                          std::uint64_t data);

// The image line 1007: "镜像: " / "Image: " and the path, or "镜像: (无)" /
// "Image: (none)" outside image mode.
std::wstring ImageLineText(bool image_mode, const std::wstring& image_path, bool english);

// The open-image dialog: default extension and filter (the same English
// filter in both languages).
inline constexpr const wchar_t* kImageDefaultExtension = L"vhd";
inline constexpr const wchar_t* kImageFilter =
    L"Disk images (*.vhd;*.vhdx;*.img;*.raw)|*.vhd;*.vhdx;*.img;*.raw|All files (*.*)|*.*||";

// The drive letter of a Windows directory path ("C:\Windows" gives 'C'), 0
// when it names none; `length` is what GetWindowsDirectoryW returned.
wchar_t DriveLetterOfDirectory(const wchar_t* directory, unsigned length);
// The drive letter of the Windows directory, 0 when there is none.
wchar_t GetSystemDriveLetter();

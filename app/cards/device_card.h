// The words of a physical disk's card: its name, its kind (system disk,
// removable, fixed), its number, bus and serial, its mounted volumes and its
// logical sector.  The main window's target card and the target picker's
// cards are built from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/records.h"

struct DeviceCardText {
  std::wstring title;     // the disk's display name
  std::wstring kind;      // DescribeDeviceKind
  std::wstring subtitle;  // disk number, bus and serial
  std::wstring volumes;   // the mounted volumes, or that none was found
  std::wstring sector;    // logical sector size, or that it was not read
};

// only: when given, the one drive letter to list (drive-letter mode);
// system_letter: the drive letter of the Windows directory, or 0.
DeviceCardText DescribeDeviceCard(const qorvex::DiskListItem& disk, const std::vector<qorvex::VolumeListItem>& volumes,
                                  const qorvex::VolumeListItem* only, bool english, wchar_t system_letter);

// A disk holding the Windows volume is a system disk (and stays read-only)
// whatever else it is; a volume of several extents does not count, as it is
// not wholly on this disk.
std::wstring DescribeDeviceKind(std::uint32_t disk_number, bool removable,
                                const std::vector<qorvex::VolumeListItem>& volumes, wchar_t system_letter,
                                bool english);

// The bus of a STORAGE_BUS_TYPE value as the cards name it.
std::wstring DeviceBusName(std::uint32_t bus_type, bool english);

// Answers of the storage stack as the system lays them out, for tests of the
// device decisions and for the scripted device platform.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qorvex::testing {

// A GUID from its text "C12A7328-F81F-11D2-BA4B-00A0C93EC93B", in memory order.
std::array<std::uint8_t, 16> GuidFromText(const std::string& text);

// STORAGE_DEVICE_NUMBER.
std::vector<std::uint8_t> DeviceNumberBytes(std::uint32_t device_type, std::uint32_t number);
// GET_LENGTH_INFORMATION.
std::vector<std::uint8_t> LengthBytes(std::uint64_t length);
// DISK_GEOMETRY_EX without its trailing partition and detection data.
std::vector<std::uint8_t> DriveGeometryBytes(std::uint32_t bytes_per_sector, std::uint64_t disk_size);
// STORAGE_DEVICE_DESCRIPTOR: the 40-byte head, then the NUL-terminated texts;
// an empty text gets offset 0.
std::vector<std::uint8_t> StorageDescriptorBytes(const std::string& vendor, const std::string& product,
                                                 const std::string& serial, std::uint32_t bus_type);
// STORAGE_ACCESS_ALIGNMENT_DESCRIPTOR.
std::vector<std::uint8_t> AccessAlignmentBytes(std::uint32_t logical, std::uint32_t physical,
                                               std::uint32_t sector_alignment_offset = 0);

// DRIVE_LAYOUT_INFORMATION_EX.
struct MbrSlot {
  std::uint8_t type = 0;
  bool bootable = false;
};
std::vector<std::uint8_t> MbrLayoutBytes(const std::vector<MbrSlot>& slots);
std::vector<std::uint8_t> GptLayoutBytes(const std::vector<std::string>& type_guids);
std::vector<std::uint8_t> RawLayoutBytes();

// VOLUME_DISK_EXTENTS.
struct DiskExtentEntry {
  std::uint32_t disk = 0;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};
std::vector<std::uint8_t> VolumeExtentsBytes(const std::vector<DiskExtentEntry>& extents);

inline const std::string kEfiSystemType = "C12A7328-F81F-11D2-BA4B-00A0C93EC93B";
inline const std::string kLdmMetadataType = "5808C8AA-7E8F-42E0-85D2-E1E90434CFB3";
inline const std::string kLdmDataType = "AF9B60A0-1431-4F62-BC68-3311714A69AD";
inline const std::string kStorageSpacesType = "E75CAF8F-F680-4CEE-AFA3-B001E56EFC2D";
inline const std::string kBasicDataType = "EBD0A0A2-B9E5-4433-87C0-68B6B72699C7";
inline const std::string kMsReservedType = "E3C9E316-0B5C-4DB8-817D-F92DF00215AE";

}  // namespace qorvex::testing

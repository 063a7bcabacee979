// The fields of a FAT boot sector's BIOS parameter block, decoded once from
// the sector bytes.  Shared by the partition-table reader (superfloppy test),
// the file-system detection and the FAT32 boot-sector parser.
#pragma once

#include <cstdint>

#include "engine/core/bytes.h"

namespace qorvex {

inline constexpr std::uint16_t kBootSignature = 0xAA55;  // bytes 0x55, 0xAA at offset 510

struct BootParameterBlock {
  std::uint16_t bytes_per_sector = 0;
  std::uint8_t sectors_per_cluster = 0;
  std::uint16_t reserved_sectors = 0;
  std::uint8_t num_fats = 0;
  std::uint16_t root_entries = 0;
  std::uint16_t total_sectors16 = 0;
  std::uint8_t media = 0;
  std::uint16_t fat_size16 = 0;
  std::uint32_t total_sectors32 = 0;
  std::uint32_t fat_size32 = 0;
  std::uint32_t root_cluster = 0;
  std::uint16_t fsinfo_sector = 0;
  std::uint16_t backup_boot_sector = 0;
  std::uint8_t reserved_byte = 0;  // offset 0x41, zero on a well-formed volume
  std::uint32_t volume_serial = 0;
  std::uint16_t signature = 0;
};

// Fields that lie outside a short span read as 0.
BootParameterBlock DecodeBootParameterBlock(ByteSpan sector);

// The logical sector sizes a FAT boot sector may declare.
bool IsFatSectorSize(std::uint32_t bytes_per_sector);

}  // namespace qorvex

// The structures at the front of a disk and of a volume: the MBR partition
// table, the file-system signature of a boot sector, and the FAT32 boot
// sector with its backup, FSInfo sector and FATs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/records.h"
#include "engine/io/random_reader.h"

namespace qorvex {

struct MbrInfo {
  bool has_mbr = false;
  bool gpt_protective = false;
  bool whole_device = false;
  std::vector<PartitionEntry> entries;
};

struct FsDetection {
  FileSystemKind kind = FileSystemKind::Unknown;
  std::vector<std::uint8_t> boot_sector;  // 512 bytes as read
};

// A validated FAT32 volume, handed to the FAT32 scanner.
struct Fat32Volume {
  VolumeInfo volume;
  Fat32Info fat32;
  std::uint64_t partition_start = 0;
  std::uint16_t reserved_sectors = 0;
  std::uint32_t fat_entry_count = 0;
  std::vector<std::uint8_t> fat1;
  std::vector<std::uint8_t> fat2;  // empty when there is one FAT
};

bool ParseMbr(IRandomReader& reader, MbrInfo* result, std::wstring* error);
// False only for a null result or a failed read.
bool DetectFileSystem(IRandomReader& reader, std::uint64_t boot_offset, FsDetection* result, std::wstring* error);
bool ParseFat32(IRandomReader& reader, const std::vector<std::uint8_t>& boot_sector, std::uint64_t partition_start,
                Fat32Volume* volume, std::vector<Issue>* issues, std::wstring* error);
bool ReadFatTables(IRandomReader& reader, Fat32Volume* volume, std::uint64_t max_fat_bytes,
                   std::vector<Issue>* issues, std::wstring* error);
std::wstring BootLabelToString(const std::uint8_t* bytes, std::size_t length);

}  // namespace qorvex

// Which file system a boot sector belongs to, by its signatures and, for a
// FAT32 volume whose type text was left blank, by the shape of its BPB.
#include <algorithm>
#include <string_view>

#include "engine/mbr/boot_structures.h"
#include "engine/mbr/bpb.h"

namespace qorvex {
namespace {

bool HasText(const std::vector<std::uint8_t>& sector, std::size_t offset, std::string_view text) {
  if (!InBounds(sector.size(), offset, text.size())) return false;
  return std::equal(text.begin(), text.end(), sector.begin() + static_cast<std::ptrdiff_t>(offset),
                    [](char expected, std::uint8_t actual) { return static_cast<std::uint8_t>(expected) == actual; });
}

}  // namespace

bool DetectFileSystem(IRandomReader& reader, std::uint64_t boot_offset, FsDetection* result, std::wstring* error) {
  if (!result) {
    if (error) *error = L"DetectFileSystem: detection 为空";
    return false;
  }
  result->kind = FileSystemKind::Unknown;
  result->boot_sector.assign(512, 0);
  if (!reader.ReadAt(boot_offset, result->boot_sector.data(), result->boot_sector.size(), error)) return false;
  const std::vector<std::uint8_t>& sector = result->boot_sector;

  if (HasText(sector, 3, "NTFS    ")) {
    result->kind = FileSystemKind::Ntfs;
    return true;
  }
  if (HasText(sector, 3, "EXFAT   ")) {
    result->kind = FileSystemKind::ExFat;
    return true;
  }
  if (HasText(sector, 82, "FAT32   ")) {
    result->kind = FileSystemKind::Fat32;
    return true;
  }

  const BootParameterBlock bpb = DecodeBootParameterBlock(sector);
  if (!IsFatSectorSize(bpb.bytes_per_sector)) return true;
  // The shape of a FAT32 BPB: no fixed root directory and no 16-bit FAT size,
  // both of which only FAT12/16 use.
  if (bpb.sectors_per_cluster != 0 && bpb.reserved_sectors != 0 && bpb.num_fats != 0 && bpb.root_entries == 0 &&
      bpb.fat_size16 == 0 && bpb.total_sectors32 != 0 && bpb.fat_size32 != 0) {
    result->kind = FileSystemKind::Fat32;
  }
  return true;
}

}  // namespace qorvex

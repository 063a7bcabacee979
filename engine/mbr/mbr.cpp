// The MBR partition table, and the whole-device entry of a disk without one.
#include <algorithm>

#include "engine/core/bytes.h"
#include "engine/mbr/boot_structures.h"
#include "engine/mbr/bpb.h"
#include "engine/ntfs/ntfs_boot.h"

namespace qorvex {
namespace {

constexpr std::size_t kSlotTableOffset = 446;
constexpr std::size_t kSlotBytes = 16;
constexpr std::uint8_t kGptProtectiveType = 0xEE;
constexpr std::uint8_t kStatusBootable = 0x80;

void SetError(std::wstring* error, const wchar_t* text) {
  if (error) *error = text;
}

PartitionEntry WholeDeviceEntry(std::uint64_t sector_count, std::uint64_t size_bytes) {
  PartitionEntry entry;
  entry.sector_count = sector_count;
  entry.size_bytes = size_bytes;
  return entry;
}

// A partition table marks each used slot 0x00 or 0x80.  The boot sector of a
// volume formatted without a table (Windows writes its boot code and message
// texts over bytes 446-509) carries other bytes there, which would otherwise
// read as slots of odd types starting past the end of the device.
bool SlotStatusesValid(ByteSpan sector) {
  for (std::uint32_t slot = 0; slot < 4; ++slot) {
    const std::size_t base = kSlotTableOffset + kSlotBytes * slot;
    if (ReadU8(sector, base + 4) == 0) continue;
    const std::uint8_t status = ReadU8(sector, base);
    if (status != 0x00 && status != kStatusBootable) return false;
  }
  return true;
}

// A FAT volume written straight onto the device (a "superfloppy"): sector 0
// is its boot sector rather than a partition table.
bool LooksLikeFatSuperfloppy(const BootParameterBlock& bpb) {
  if (!IsFatSectorSize(bpb.bytes_per_sector) || bpb.sectors_per_cluster == 0 || bpb.reserved_sectors == 0 ||
      bpb.num_fats == 0) {
    return false;
  }
  if (bpb.fat_size32 != 0 && bpb.total_sectors32 != 0) return true;
  return bpb.fat_size16 != 0 && (bpb.total_sectors16 != 0 || bpb.total_sectors32 != 0);
}

// The same for an NTFS volume, such as an image of one partition.
bool LooksLikeNtfsVolume(const std::vector<std::uint8_t>& sector) {
  NtfsBootInfo boot;
  return ParseNtfsBoot(sector, &boot, nullptr, nullptr);
}

}  // namespace

bool ParseMbr(IRandomReader& reader, MbrInfo* result, std::wstring* error) {
  if (!result) {
    SetError(error, L"ParseMbr: result 为空");
    return false;
  }
  *result = MbrInfo{};
  std::vector<std::uint8_t> sector(512);
  if (!reader.ReadAt(0, sector.data(), sector.size(), error)) return false;
  const ByteSpan bytes(sector);

  const std::uint32_t sector_size = reader.SectorSize();
  const std::uint64_t device_bytes = reader.Size();
  const std::uint64_t device_sectors = sector_size == 0 ? 0 : device_bytes / sector_size;

  if (ReadLe16(bytes, 510) != kBootSignature) {
    result->whole_device = true;
    result->entries.push_back(WholeDeviceEntry(device_sectors, device_bytes));
    return true;
  }

  const bool table = SlotStatusesValid(bytes);
  result->has_mbr = table;
  bool protective_seen = false;
  for (std::uint32_t slot = 0; table && slot < 4; ++slot) {
    const std::size_t base = kSlotTableOffset + kSlotBytes * slot;
    const std::uint8_t type = ReadU8(bytes, base + 4);
    if (type == 0) continue;
    if (type == kGptProtectiveType) {
      protective_seen = true;
      continue;
    }
    const std::uint32_t count = ReadLe32(bytes, base + 12);
    if (count == 0) continue;
    PartitionEntry entry;
    entry.index = slot;
    entry.type = type;
    entry.bootable = ReadU8(bytes, base) == kStatusBootable;
    entry.start_lba = ReadLe32(bytes, base + 8);
    entry.sector_count = count;
    // 32-bit table fields times a 32-bit sector size cannot overflow 64 bits.
    entry.start_offset_bytes = entry.start_lba * sector_size;
    entry.size_bytes = entry.sector_count * sector_size;
    entry.fat32_type = type == 0x0B || type == 0x0C;
    result->entries.push_back(entry);
  }

  if (protective_seen) {
    result->gpt_protective = true;
    if (result->entries.empty()) {
      SetError(error, L"检测到 GPT 保护性 MBR；v1 暂不支持 GPT");
      return false;
    }
  }
  if (!result->entries.empty()) return true;

  const BootParameterBlock bpb = DecodeBootParameterBlock(bytes);
  if (LooksLikeFatSuperfloppy(bpb) || LooksLikeNtfsVolume(sector)) {
    result->has_mbr = false;
    result->whole_device = true;
    if (bpb.total_sectors32 != 0) {
      // The volume counts in its own sectors, which need not be the device's
      // (a 4096-byte-sector volume in an image read with 512-byte sectors).
      // Capped at the device, so that a volume claiming more than the device
      // holds is caught by the analyzer's bounds check instead of read past.
      const std::uint64_t volume_bytes = std::uint64_t{bpb.total_sectors32} * bpb.bytes_per_sector;
      result->entries.push_back(WholeDeviceEntry(bpb.total_sectors32, std::min(volume_bytes, device_bytes)));
    } else {
      result->entries.push_back(WholeDeviceEntry(device_sectors, device_sectors * sector_size));
    }
    return true;
  }

  SetError(error, L"MBR 中没有可用分区");
  return false;
}

}  // namespace qorvex

/*
 * Copies the fields of a boot sector out of their fixed little-endian offsets and tests the
 * declared sector size. Decoding validates nothing, so callers check the signature and ranges
 * before computing with the fields.
 */
#include "engine/mbr/bpb.h"

namespace qorvex {

BootParameterBlock DecodeBootParameterBlock(ByteSpan sector) {
  BootParameterBlock bpb;
  bpb.bytes_per_sector = ReadLe16(sector, 11);
  bpb.sectors_per_cluster = ReadU8(sector, 13);
  bpb.reserved_sectors = ReadLe16(sector, 14);
  bpb.num_fats = ReadU8(sector, 16);
  bpb.root_entries = ReadLe16(sector, 17);
  bpb.total_sectors16 = ReadLe16(sector, 19);
  bpb.media = ReadU8(sector, 21);
  bpb.fat_size16 = ReadLe16(sector, 22);
  bpb.total_sectors32 = ReadLe32(sector, 32);
  // From offset 36 on this is the FAT32 layout; FAT12/16 keeps other data there.
  bpb.fat_size32 = ReadLe32(sector, 36);
  bpb.root_cluster = ReadLe32(sector, 44);
  bpb.fsinfo_sector = ReadLe16(sector, 48);
  bpb.backup_boot_sector = ReadLe16(sector, 50);
  bpb.reserved_byte = ReadU8(sector, 65);
  bpb.volume_serial = ReadLe32(sector, 67);
  bpb.signature = ReadLe16(sector, 510);
  return bpb;
}

bool IsFatSectorSize(std::uint32_t bytes_per_sector) {
  return bytes_per_sector == 512 || bytes_per_sector == 1024 || bytes_per_sector == 2048 ||
         bytes_per_sector == 4096;
}

}  // namespace qorvex

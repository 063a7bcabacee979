// The NTFS boot sector: geometry, the location of $MFT and $MFTMirr, and the
// record and index-buffer sizes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/records.h"

namespace qorvex {

struct NtfsBootInfo {
  std::uint16_t bytes_per_sector = 0;
  // Decoded: the byte at offset 13 holds either the count itself (up to 128)
  // or, for clusters of more than 128 sectors, minus the power of two.
  std::uint32_t sectors_per_cluster = 0;
  std::uint64_t total_sectors = 0;
  std::uint64_t total_clusters = 0;
  std::uint64_t volume_bytes = 0;
  std::uint64_t cluster_bytes = 0;
  std::uint64_t mft_cluster = 0;
  std::uint64_t mft_mirror_cluster = 0;
  std::uint32_t record_size = 0;
  std::uint32_t index_buffer_size = 0;
  std::uint64_t volume_serial = 0;
  bool valid = false;
};

// Validates the 512 boot bytes.  Rejections add an InvalidBootSector error to
// `issues` (may be null) and set `error` (may be null).
bool ParseNtfsBoot(const std::vector<std::uint8_t>& boot, NtfsBootInfo* info, std::vector<Issue>* issues,
                   std::wstring* error);

// The size coded in the signed byte at offset 64 or 68: 1..127 clusters, or
// -30..-1 as the negative power of two in bytes; anything else gives 0.
std::uint32_t DecodeNtfsSizeByte(std::uint8_t value, std::uint64_t cluster_bytes);

}  // namespace qorvex

/*
 * Judges a write geometry as a pure yes-or-no test that stops at the first limit broken.
 */
#include "engine/capacity/write_limits.h"

#include <bit>

namespace qorvex {

bool WithinWriteLimits(const WriteGeometry& geometry) {
  const std::uint32_t logical = geometry.logical_sector;
  const std::uint32_t physical = geometry.physical_sector;
  // Zero has no single bit, so it fails here and the remainders below never divide by zero.
  if (!std::has_single_bit(logical) || !std::has_single_bit(physical)) return false;
  if (logical < kSmallestSectorBytes || physical < logical || physical > kLargestSectorBytes) return false;
  if (geometry.device_bytes == 0 || geometry.device_bytes % logical != 0) return false;
  if (geometry.block_bytes) {
    const std::uint64_t block = *geometry.block_bytes;
    // With 4096-byte sectors, a 6144-byte block is in range but leaves 2048 over, so it fails.
    if (block < logical || block > kLargestBlockBytes || block % logical != 0) return false;
  }
  if (geometry.io_timeout_ms) {
    const std::uint32_t timeout = *geometry.io_timeout_ms;
    if (timeout < kShortestIoTimeoutMs || timeout > kLongestIoTimeoutMs) return false;
  }
  return true;
}

}  // namespace qorvex

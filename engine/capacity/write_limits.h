// The size and time limits of the write path, kept in one place: the write
// verification, the device access, the device descriptor and the capacity
// screening judge sizes against these and against WithinWriteLimits only.
#pragma once

#include <cstdint>
#include <optional>

namespace qorvex {

// Sector sizes are powers of two.  512 bytes is the smallest logical sector a
// disk reports; 64 KiB the largest physical sector that the alignment of the
// unbuffered requests (and of their bounce buffers) is made for.
inline constexpr std::uint32_t kSmallestSectorBytes = 512;
inline constexpr std::uint32_t kLargestSectorBytes = 65536;

// The largest single device request: a write or readback block, one transfer
// of the device access and one screening sample.  16 MiB keeps a request
// well inside the time limit of a slow stick.
inline constexpr std::uint64_t kLargestBlockBytes = 16777216;

// The time limit of one device request that the user may choose.
inline constexpr std::uint32_t kShortestIoTimeoutMs = 100;
inline constexpr std::uint32_t kLongestIoTimeoutMs = 600000;

// What the write path is about to work with.  A limit is judged only when its
// value is given.
struct WriteGeometry {
  std::uint64_t device_bytes = 0;
  std::uint32_t logical_sector = 0;
  std::uint32_t physical_sector = 0;
  std::optional<std::uint64_t> block_bytes;
  std::optional<std::uint32_t> io_timeout_ms;
};

// The one check: logical and physical sector sizes that are powers of two with
// 512 <= logical <= physical <= 65536, a device of whole logical sectors and
// not empty, a block of whole logical sectors from one sector up to 16 MiB,
// and a time limit from 100 ms to 10 minutes.
bool WithinWriteLimits(const WriteGeometry& geometry);

}  // namespace qorvex

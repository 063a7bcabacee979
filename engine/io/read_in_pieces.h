// Reading a large structure (a FAT of up to hundreds of MiB) as a run of
// smaller reads.
#pragma once

#include <cstdint>
#include <string>

#include "engine/io/random_reader.h"

namespace qorvex {

// Each piece is one device request under the reader's per-read time-out, and
// the device reader widens each one into a sector-aligned copy of its own: at
// 4 MiB a slow stick still answers within the time-out, and the copy stays
// small beside the structure it fills.
inline constexpr std::uint64_t kLargestReadPieceBytes = 4194304;

// Reads `length` bytes at `offset` in consecutive pieces of at most
// kLargestReadPieceBytes.  On failure the buffer may hold the pieces read
// before, and `error` holds the failing read's text.
bool ReadInPieces(IRandomReader& reader, std::uint64_t offset, void* buffer, std::uint64_t length,
                  std::wstring* error);

}  // namespace qorvex

#include "engine/io/read_in_pieces.h"

#include <algorithm>

namespace qorvex {

bool ReadInPieces(IRandomReader& reader, std::uint64_t offset, void* buffer, std::uint64_t length,
                  std::wstring* error) {
  auto* out = static_cast<std::uint8_t*>(buffer);
  for (std::uint64_t done = 0; done < length;) {
    const std::uint64_t piece = std::min(length - done, kLargestReadPieceBytes);
    // The sum cannot wrap when the whole range fits; the reader refuses it otherwise.
    if (!reader.ReadAt(offset + done, out + done, piece, error)) return false;
    done += piece;
  }
  return true;
}

}  // namespace qorvex

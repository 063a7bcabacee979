/*
 * Hashes a sampled block and judges whether its content is varied enough to compare.
 */
#include "engine/capacity/sample_content.h"

#include <array>

namespace qorvex {

std::uint64_t Fnv1a64(ByteSpan bytes) {
  constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325ull;
  constexpr std::uint64_t kPrime = 0x100000001b3ull;
  std::uint64_t hash = kOffsetBasis;
  for (const std::uint8_t byte : bytes) {
    hash ^= byte;
    // Unsigned overflow wraps, which keeps the product modulo 2^64 as the hash requires.
    hash *= kPrime;
  }
  return hash;
}

bool IsInformativeSample(ByteSpan block) {
  if (block.empty()) return false;
  std::array<bool, 256> seen{};
  std::size_t distinct = 0;
  std::size_t changes = 0;
  for (std::size_t i = 0; i < block.size(); ++i) {
    if (!seen[block[i]]) {
      seen[block[i]] = true;
      ++distinct;
    }
    if (i > 0 && block[i] != block[i - 1]) ++changes;
  }
  // For a block of 4,096 bytes this asks for at least 512 changes.
  return distinct >= 16 && changes >= block.size() / 8;
}

}  // namespace qorvex

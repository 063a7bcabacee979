// What the screening computes over the content of one sampled block.
#pragma once

#include <cstdint>

#include "engine/core/bytes.h"

namespace qorvex {

// The 64-bit Fowler-Noll-Vo 1a hash of the bytes in order.
std::uint64_t Fnv1a64(ByteSpan bytes);

// True when a block carries enough varied content for a repeat of it to mean
// something: at least 16 distinct byte values, and at least one position in
// eight whose byte differs from the byte before it.  Blank, constant,
// few-valued and sparse blocks repeat by chance on any device.
bool IsInformativeSample(ByteSpan block);

}  // namespace qorvex

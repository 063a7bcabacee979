// Read-only capacity screening: samples a byte range of a device for the
// repeated content of storage that reports more capacity than it holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/records.h"
#include "engine/io/random_reader.h"

namespace qorvex {

struct CapacityScope {
  std::uint64_t start_offset = 0;
  std::uint64_t declared_bytes = 0;
  std::uint64_t reported_free_bytes = 0;
};

bool TestCapacity(IRandomReader& reader, const CapacityScope& scope, const AnalyzeOptions& options,
                  CapacityScreenResult* result, std::vector<Issue>* issues, std::wstring* error);

}  // namespace qorvex

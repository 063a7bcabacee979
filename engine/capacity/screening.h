// Read-only capacity screening: samples a byte range of a device for the
// repeated content of storage that reports more capacity than it holds.
#pragma once

#include <cstdint>
#include <functional>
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

// Milliseconds on a clock that never goes back; the screening's time budget
// is measured on it.
using MonotonicClock = std::function<std::uint64_t()>;
std::uint64_t SteadyClockMilliseconds();

bool TestCapacity(IRandomReader& reader, const CapacityScope& scope, const AnalyzeOptions& options,
                  CapacityScreenResult* result, std::vector<Issue>* issues, std::wstring* error);
// The same with the clock supplied by the caller (tests drive the time budget).
bool TestCapacity(IRandomReader& reader, const CapacityScope& scope, const AnalyzeOptions& options,
                  CapacityScreenResult* result, std::vector<Issue>* issues, std::wstring* error,
                  const MonotonicClock& clock);

}  // namespace qorvex

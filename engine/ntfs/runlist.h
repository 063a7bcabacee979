// NTFS runlists (mapping pairs) and reading a non-resident stream through its
// runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/io/random_reader.h"

namespace qorvex {

struct DataRun {
  std::uint64_t vcn = 0;
  std::uint64_t lcn = 0;  // 0 for a sparse run
  std::uint64_t length = 0;
  bool sparse = false;
};

inline constexpr std::uint64_t kNoClusterLimit = UINT64_MAX;

// Decodes a mapping-pairs array.  `starting_vcn` is the attribute's lowest
// VCN (0 except in the later pieces of an attribute split over several
// records).  A run that wraps its VCN or LCN, takes the LCN below 0 or ends
// past `cluster_limit` clusters makes the runlist malformed: false, with the
// runs before it left appended.
bool DecodeRunlist(const std::uint8_t* bytes, std::size_t length, std::vector<DataRun>* runs,
                   std::uint64_t starting_vcn = 0, std::uint64_t cluster_limit = kNoClusterLimit);

// Reads `length` bytes from `stream_offset` of a stream mapped by `runs`;
// sparse runs read as zeros.  Each underlying read covers at most
// `max_read_clusters` clusters and never crosses the end of a run.
bool ReadFromRuns(IRandomReader& reader, std::span<const DataRun> runs, std::uint64_t partition_start,
                  std::uint64_t cluster_bytes, std::uint64_t stream_offset, void* buffer, std::uint64_t length,
                  std::wstring* error, std::uint64_t max_read_clusters = 1);

}  // namespace qorvex

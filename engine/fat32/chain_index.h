// Cluster chains of a FAT32 volume, followed through FAT1.
//
// Every chain is summarised once for the whole scan: for each cluster the
// number of distinct clusters reached from it and the last of them.  Any
// chain is then known at once, and a scan whose files share a long chain
// (a cross-linked or hostile volume) stays linear in the size of the FAT
// instead of walking the shared part once per file.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/bytes.h"

namespace qorvex {

inline constexpr std::uint32_t kFatEntryMask = 0x0FFFFFFF;
inline constexpr std::uint32_t kFatBadCluster = 0x0FFFFFF7;
inline constexpr std::uint32_t kFatEndOfChain = 0x0FFFFFF8;  // and every value above

// One chain as followed from its first cluster.
struct ChainResult {
  std::uint32_t length = 0;    // clusters in the chain, none repeated
  std::uint32_t last = 0;      // its last cluster (when length > 0)
  std::uint32_t terminal = 0;  // the end-of-chain or bad-cluster value that ended it, else 0
  bool loop = false;           // it came back to one of its own clusters
  bool bad_cluster = false;    // it ended on the bad-cluster mark
  bool broken = false;         // it ended on a free entry or on a cluster outside the data area
};

class ChainIndex {
 public:
  // `fat` holds FAT1; `fat_entry_count` is the number of entries the volume
  // declares for it and `cluster_count` the clusters of its data area.
  ChainIndex(ByteSpan fat, std::uint32_t fat_entry_count, std::uint32_t cluster_count);

  ChainResult Follow(std::uint32_t first_cluster) const;
  // The cluster after `cluster` in its chain; meaningful for every cluster of
  // a chain but its last.
  std::uint32_t Next(std::uint32_t cluster) const;
  // Clusters of chains lie in [2, Limit()): the data area as far as the FAT describes it.
  std::uint32_t Limit() const { return limit_; }

 private:
  enum class Link { Continue, Free, Bad, EndOfChain, ValueOne, BeyondFat, OutsideDataArea };
  Link Classify(std::uint32_t value) const;
  void Summarise();

  ByteSpan fat_;
  std::uint32_t fat_entry_count_ = 0;
  std::uint32_t limit_ = 0;
  std::vector<std::uint32_t> length_;  // distinct clusters reached from each cluster
  std::vector<std::uint32_t> last_;    // the last of them
};

}  // namespace qorvex

#include "engine/fat32/chain_index.h"

#include <algorithm>

namespace qorvex {

ChainIndex::ChainIndex(ByteSpan fat, std::uint32_t fat_entry_count, std::uint32_t cluster_count)
    : fat_(fat), fat_entry_count_(fat_entry_count) {
  // A cluster number at or past cluster_count + 2 names no cluster of the
  // data area, whatever the FAT's padding entries hold; a chain that links
  // to one is broken there.  The bound also keeps every walk below the
  // scanner's chain-length limit of cluster_count + 2.
  const std::uint64_t limit = std::min<std::uint64_t>(
      {static_cast<std::uint64_t>(cluster_count) + 2, fat_entry_count, fat.size() / 4});
  limit_ = limit < 2 ? 0 : static_cast<std::uint32_t>(limit);
  Summarise();
}

std::uint32_t ChainIndex::Next(std::uint32_t cluster) const {
  return ReadLe32(fat_, static_cast<std::size_t>(cluster) * 4) & kFatEntryMask;
}

ChainIndex::Link ChainIndex::Classify(std::uint32_t value) const {
  if (value == 0) return Link::Free;
  if (value == kFatBadCluster) return Link::Bad;
  if (value >= kFatEndOfChain) return Link::EndOfChain;
  if (value == 1) return Link::ValueOne;
  if (value >= fat_entry_count_) return Link::BeyondFat;
  if (value >= limit_) return Link::OutsideDataArea;
  return Link::Continue;
}

// The clusters with their links form a graph in which every cluster has at
// most one successor, so the clusters reached from any start are a path that
// ends on an end mark or runs into a cycle.  Each path is walked twice: once
// to find how it ends (an end mark, a cluster already summarised, or a
// cluster of the same walk), once to write the summary of its clusters.
void ChainIndex::Summarise() {
  length_.assign(limit_, 0);
  last_.assign(limit_, 0);
  for (std::uint32_t start = 2; start < limit_; ++start) {
    if (length_[start] != 0) continue;

    enum class End { Mark, Joined, Cycle } end = End::Mark;
    std::uint32_t count = 0;
    std::uint32_t joined = 0;     // the summarised cluster the path runs into
    std::uint32_t cycle_at = 0;   // position of the cluster the path returns to
    std::uint32_t cur = start;
    while (true) {
      last_[cur] = ++count;  // position on this walk, 1-based; summarised clusters have a length
      const std::uint32_t next = Next(cur);
      if (Classify(next) != Link::Continue) break;
      if (length_[next] != 0) {
        end = End::Joined;
        joined = next;
        break;
      }
      if (last_[next] != 0) {
        end = End::Cycle;
        cycle_at = last_[next] - 1;
        break;
      }
      cur = next;
    }
    const std::uint32_t closing = cur;

    cur = start;
    std::uint32_t previous = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
      const std::uint32_t next = Next(cur);
      switch (end) {
        case End::Mark:
          length_[cur] = count - k;
          last_[cur] = closing;
          break;
        case End::Joined:
          length_[cur] = count - k + length_[joined];
          last_[cur] = last_[joined];
          break;
        case End::Cycle:
          // Tail clusters reach the whole cycle; a cluster of the cycle reaches
          // just the cycle and ends on its predecessor there.
          length_[cur] = k < cycle_at ? count - k : count - cycle_at;
          last_[cur] = (k <= cycle_at) ? closing : previous;
          break;
      }
      previous = cur;
      cur = next;
    }
  }
}

ChainResult ChainIndex::Follow(std::uint32_t first_cluster) const {
  ChainResult result;
  if (first_cluster < 2) return result;
  if (first_cluster >= limit_) {
    result.broken = true;
    return result;
  }
  result.length = length_[first_cluster];
  result.last = last_[first_cluster];
  const std::uint32_t value = Next(result.last);
  switch (Classify(value)) {
    case Link::Continue:
      result.loop = true;
      break;
    case Link::Free:
    case Link::OutsideDataArea:
      result.broken = true;
      break;
    case Link::Bad:
      result.bad_cluster = true;
      result.terminal = value;
      break;
    case Link::EndOfChain:
      result.terminal = value;
      break;
    case Link::ValueOne:
    case Link::BeyondFat:
      break;
  }
  return result;
}

}  // namespace qorvex

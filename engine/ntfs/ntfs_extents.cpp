// Clusters claimed by more than one record, found by one sort of every
// extent and one sweep, and the chain-length test of each file.
#include <algorithm>

#include "engine/core/text.h"
#include "engine/ntfs/ntfs_scan_state.h"

namespace qorvex::ntfs_scan {
namespace {

// Limits each detail list, not the counters, which go on counting past it.
constexpr std::size_t kMaxDetails = 100;

struct Extent {
  std::uint64_t lcn = 0;
  std::uint64_t length = 0;
  std::uint32_t record = 0;
};

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
  std::uint64_t sum = 0;
  return CheckedAdd(a, b, &sum) ? sum : UINT64_MAX;
}

// Rounds up without adding to bytes first, which could overflow: 8193 bytes in 4096-byte clusters
// give 2 + 1 = 3. cluster_bytes must not be 0.
std::uint64_t CeilClusters(std::uint64_t bytes, std::uint64_t cluster_bytes) {
  return bytes / cluster_bytes + (bytes % cluster_bytes != 0 ? 1 : 0);
}

}  // namespace

// Has to run before MergeAttributeLists appends extension runs to the base records; afterwards
// such a run would be collected twice and overlap itself. The extent total and the farthest data
// end are computed even when check_integrity is off.
void FindCrossLinks(ScanState& state) {
  std::vector<Extent> extents;
  const RecordTable& table = state.table;
  // Every record counts the runs it holds itself, extension records too, so
  // that each run counts once whether or not a list joins it to its base.
  for (const TableRecord& record : table.Records()) {
    for (const auto runs : {table.DataRuns(record), table.OtherRuns(record), table.IndexRuns(record)}) {
      for (const DataRun& run : runs) {
        // A sparse run occupies no clusters, so it can neither overlap another nor add to the
        // total.
        if (run.sparse) continue;
        extents.push_back({run.lcn, run.length, record.record_number});
        state.counters.extent_clusters = SaturatingAdd(state.counters.extent_clusters, run.length);
      }
    }
  }
  // Sorted by start, an extent needs comparing only with the farthest end seen so far. Extents
  // with the same start keep table order, which decides the record named first.
  std::stable_sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) { return a.lcn < b.lcn; });

  IntegrityStats& integrity = state.report->integrity;
  // The farthest end is kept rather than the previous one, as a long extent can cover several
  // later ones. With 0-100 of record 5, 10-20 of record 6 and 50-60 of record 7, the last starts
  // past 20 but before 100, so it counts as a link with record 5.
  std::uint64_t farthest_end = 0;
  std::uint32_t farthest_owner = 0;
  std::uint64_t largest_end = 0;
  bool have_previous = false;
  for (const Extent& extent : extents) {
    const std::uint64_t end = SaturatingAdd(extent.lcn, extent.length);
    // Ends are exclusive, so an extent that starts right at farthest_end only touches it. Each
    // overlapping extent counts once, however many clusters it shares, and two runs of one record
    // count too.
    if (state.options.check_integrity && have_previous && extent.lcn < farthest_end) {
      ++integrity.cross_links;
      if (integrity.cross_link_details.size() < kMaxDetails) {
        integrity.cross_link_details.push_back(L"簇 " + ToWideDecimal(extent.lcn) + L" 重叠: 记录 " +
                                               ToWideDecimal(farthest_owner) + L" 与记录 " +
                                               ToWideDecimal(extent.record));
      }
    }
    if (!have_previous || end > farthest_end) {
      farthest_end = end;
      farthest_owner = extent.record;
    }
    have_previous = true;
    largest_end = std::max(largest_end, end);
  }
  // The end becomes a byte offset on the device: cluster 1000 at 4096 bytes with a partition start
  // of 1048576 gives 5144576. Overflow reports UINT64_MAX, and no extents report 0 rather than the
  // partition start.
  std::uint64_t end_offset = 0;
  if (largest_end != 0 && (!CheckedMul(largest_end, state.boot.cluster_bytes, &end_offset) ||
                           !CheckedAdd(end_offset, state.partition_start, &end_offset))) {
    end_offset = UINT64_MAX;
  }
  integrity.max_data_end_offset = largest_end == 0 ? 0 : end_offset;
}

// Needs the merged records, as a file split over several has its full runs only then. Compressed
// and sparse data may map fewer clusters than its size suggests, and an incomplete list means runs
// are missing, so neither is judged.
void CheckChainLength(ScanState& state, const TableRecord& record, const std::wstring& path) {
  if (!record.Has(TableRecord::kHasData) || record.Has(TableRecord::kDataResident) ||
      record.Has(TableRecord::kCompressed) || record.Has(TableRecord::kEncrypted) ||
      record.Has(TableRecord::kSparse) || record.Has(TableRecord::kAttributeListIncomplete)) {
    return;
  }
  const std::uint64_t bytes = record.data_allocated != 0 ? record.data_allocated : record.data_size;
  // 12288 allocated bytes in 4096-byte clusters expect 3 clusters: a chain of 2 is truncated, a
  // chain of 4 over-allocated.
  const std::uint64_t expected = CeilClusters(bytes, state.boot.cluster_bytes);
  std::uint64_t chain = 0;
  for (const DataRun& run : state.table.DataRuns(record)) {
    if (!run.sparse) chain = SaturatingAdd(chain, run.length);
  }
  if (chain == expected) return;

  FileEntry entry;
  entry.path = path.empty() ? L"[record " + ToWideDecimal(record.record_number) + L"]" : path;
  entry.size_bytes = record.data_size;
  entry.allocated_bytes = record.data_allocated;
  entry.expected_clusters = static_cast<std::uint32_t>(expected);
  entry.chain_clusters = static_cast<std::uint32_t>(chain);
  IntegrityStats& integrity = state.report->integrity;
  if (chain < expected) {
    entry.truncated = true;
    ++integrity.truncated;
    if (integrity.truncated_list.size() < kMaxDetails) integrity.truncated_list.push_back(std::move(entry));
  } else {
    entry.over_allocated = true;
    ++integrity.over_allocated;
    if (integrity.over_allocated_list.size() < kMaxDetails) integrity.over_allocated_list.push_back(std::move(entry));
  }
}

}  // namespace qorvex::ntfs_scan

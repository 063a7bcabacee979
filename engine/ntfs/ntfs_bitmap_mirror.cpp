// $Bitmap against the clusters the records map, the clusters $BadClus marks
// bad, and $MFTMirr against the first records of $MFT.
#include <algorithm>

#include "engine/core/text.h"
#include "engine/ntfs/ntfs_scan_state.h"

namespace qorvex::ntfs_scan {
namespace {

constexpr std::uint32_t kBitmapRecord = 6;
constexpr std::uint64_t kMinMismatchClusters = 64;

}  // namespace

// Fills bitmap_used, bitmap_free and bitmap_valid from $Bitmap, and leaves all three as they were
// when its record, its $DATA or its bytes cannot be had. The records must already be in the table,
// and the comparison at the end needs the extent_clusters total that FindCrossLinks sums.
void ReadBitmap(ScanState& state) {
  const TableRecord* record = state.table.Find(kBitmapRecord);
  if (!record || !record->Has(TableRecord::kHasData)) return;
  std::vector<std::uint8_t> bytes;
  bool have_bytes = false;
  if (record->Has(TableRecord::kDataResident)) {
    bytes = state.system.bitmap_resident;
    have_bytes = !bytes.empty();
  } else {
    // data_size comes from the disk, so the option caps how much memory it can ask for.
    const std::uint64_t length = std::min(record->data_size, state.options.max_bitmap_bytes);
    if (length > 0) {
      bytes.resize(length);
      have_bytes = ReadFromRuns(state.reader, state.table.DataRuns(*record), state.partition_start,
                                state.boot.cluster_bytes, 0, bytes.data(), bytes.size(), nullptr,
                                state.BulkReadClusters());
    }
  }
  if (have_bytes) {
    // The bits past the last cluster are set as padding; they are no clusters.
    const std::uint64_t clusters = state.boot.total_clusters;
    // With 20 clusters and 8 bytes read, 20 / 8 = 2, so 3 bytes stay and the last is masked with
    // (1 << 4) - 1 = 0x0F, which keeps clusters 16 to 19. With 16 clusters 2 bytes stay and no
    // mask is needed.
    if (bytes.size() > clusters / 8) {
      bytes.resize(clusters / 8 + (clusters % 8 != 0 ? 1 : 0));
      if (clusters % 8 != 0) bytes.back() &= static_cast<std::uint8_t>((1u << (clusters % 8)) - 1);
    }
    state.bitmap_used = CountSetBits(bytes);
    state.bitmap_free = state.bitmap_used < state.boot.total_clusters ? state.boot.total_clusters - state.bitmap_used : 0;
    state.bitmap_valid = true;
  }

  if (state.bitmap_valid && state.counters.extent_clusters != 0) {
    const std::uint64_t used = state.bitmap_used;
    const std::uint64_t extents = state.counters.extent_clusters;
    const std::uint64_t difference = extents > used ? extents - used : used - extents;
    // The tolerance is one percent of the used clusters but at least 64: 1,000,000 used clusters
    // allow a difference of 10,000, while 3,000 allow 64 instead of 30.
    const std::uint64_t threshold = std::max(used / 100, kMinMismatchClusters);
    if (difference > threshold) {
      AddIssue(&state.report->issues, IssueCode::NtfsBitmapMismatch, Severity::Warning,
               L"$Bitmap 已用簇与 extent 统计差异: " + ToWideDecimal(difference));
    }
  }
}

void CountBadClusters(ScanState& state) {
  std::uint64_t bad = 0;
  for (const DataRun& run : state.system.bad_runs) {
    // $Bad is a sparse stream, so only its allocated runs are bad clusters. An overflowing sum
    // sticks at UINT64_MAX, since each later non-empty run overflows again.
    if (!run.sparse && !CheckedAdd(bad, run.length, &bad)) bad = UINT64_MAX;
  }
  state.counters.bad_clusters = bad;
}

// ReadMftRecords keeps the first records as raw bytes, before any fix-up, so they can be compared
// byte for byte with the mirror on disk.
void CompareMirror(ScanState& state) {
  const std::uint64_t record_size = state.boot.record_size;
  const std::uint64_t count = std::min<std::uint64_t>(state.mirror_copies.size(), state.record_count);
  std::vector<std::uint8_t> mirror(record_size);
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t offset = 0;
    const bool addressable = CheckedMul(state.boot.cluster_bytes, state.boot.mft_mirror_cluster, &offset) &&
                             CheckedAdd(offset, state.partition_start, &offset) &&
                             CheckedAdd(offset, i * record_size, &offset);
    const bool read = addressable && state.reader.ReadAt(offset, mirror.data(), mirror.size(), nullptr);
    // An unreadable mirror record counts as a mismatch, and so does a copy that is still empty,
    // because its size differs from the buffer. The first mismatch ends the loop, so at most one
    // issue is added.
    if (!read || state.mirror_copies[i] != mirror) {
      state.mirror_matches = false;
      AddIssue(&state.report->issues, IssueCode::NtfsMftMirrorMismatch, Severity::Warning,
               L"$MFTMirr 与 $MFT 前 4 条记录不一致");
      return;
    }
  }
}

}  // namespace qorvex::ntfs_scan

// Reading and decoding every MFT record through the runs of $MFT.
#include <algorithm>
#include <unordered_set>

#include "engine/core/text.h"
#include "engine/ntfs/attribute_list_reader.h"
#include "engine/ntfs/ntfs_scan_state.h"

namespace qorvex::ntfs_scan {
namespace {

constexpr std::uint32_t kVolumeRecord = 3;
constexpr std::uint32_t kBitmapRecord = 6;
constexpr std::uint32_t kBadClusRecord = 8;
constexpr std::uint64_t kProgressEvery = 2000;

void KeepSystemFile(ScanState& state, const MftRecordInfo& info) {
  switch (info.record_number) {
    case kVolumeRecord:
      state.system.volume_name = info.volume_name;
      state.system.volume_flags = info.volume_flags;
      state.system.major_version = info.major_version;
      state.system.minor_version = info.minor_version;
      break;
    case kBitmapRecord:
      if (info.has_data && info.data_resident) state.system.bitmap_resident = info.resident_data;
      break;
    case kBadClusRecord:
      // Bad clusters are mapped by the named stream $Bad; the unnamed
      // $DATA of $BadClus is always empty.
      for (const NamedDataRuns& named : info.named_data_runs) {
        if (named.name == L"$Bad") state.system.bad_runs.insert(state.system.bad_runs.end(), named.runs.begin(),
                                                               named.runs.end());
      }
      break;
    default:
      break;
  }
}

// One record of $MFT read on its own through the runs known so far.
bool ReadOneRecord(ScanState& state, std::uint32_t record, std::vector<std::uint8_t>* bytes) {
  bytes->resize(state.boot.record_size);
  return ReadFromRuns(state.reader, state.mft_runs, state.partition_start, state.boot.cluster_bytes,
                      std::uint64_t{record} * state.boot.record_size, bytes->data(), bytes->size(), nullptr);
}

// An extension record of $MFT that holds a later piece of its $DATA.
bool IsMftPiece(const MftRecordInfo& info) {
  return info.in_use && info.has_base && static_cast<std::uint32_t>(info.base_reference) == 0 && info.has_data &&
         !info.data_resident;
}

}  // namespace

void FollowMftAttributeList(ScanState& state, MftRecordInfo* mft) {
  if (!mft->has_attribute_list || !state.options.follow_attribute_lists) return;
  // The list itself lies outside the MFT; what it names is found again, and
  // reported, when the records are merged.
  if (mft->attribute_list_on_runs) {
    ReadAttributeListFromRuns(state.reader, state.partition_start, state.boot.cluster_bytes, mft, nullptr);
  }
  // The list names the pieces in VCN order, and each piece is read through
  // the runs known so far, earlier pieces included; one that lies beyond
  // them stays unread, and the merge reports the list as incomplete.
  std::unordered_set<std::uint32_t> tried;
  std::vector<std::uint8_t> bytes;
  MftRecordInfo piece;
  for (const AttrListEntry& entry : mft->attribute_list) {
    const auto record = static_cast<std::uint32_t>(entry.file_reference);
    if (entry.type != kAttrData || !entry.name.empty() || record == 0 || !tried.insert(record).second) continue;
    if (!ReadOneRecord(state, record, &bytes) ||
        !ParseMftRecord(bytes, record, kNtfsFixupStride, &piece, nullptr, state.boot.total_clusters) ||
        !IsMftPiece(piece)) {
      continue;
    }
    state.mft_runs.insert(state.mft_runs.end(), piece.data_runs.begin(), piece.data_runs.end());
  }
  std::stable_sort(state.mft_runs.begin(), state.mft_runs.end(),
                   [](const DataRun& a, const DataRun& b) { return a.vcn < b.vcn; });
}

std::uint64_t ScanState::BulkReadClusters() const {
  return boot.cluster_bytes == 0 ? 1 : std::max<std::uint64_t>(1, kBulkReadBytes / boot.cluster_bytes);
}

bool ReadMftRecords(ScanState& state, std::wstring* error) {
  const std::uint64_t record_size = state.boot.record_size;
  const std::uint64_t cluster_bytes = state.boot.cluster_bytes;
  const std::uint64_t records_per_chunk = std::max<std::uint64_t>(1, kBulkReadBytes / record_size);
  std::vector<std::uint8_t> chunk;
  std::vector<std::uint8_t> single(record_size);
  std::uint64_t chunk_first = 0;
  std::uint64_t chunk_records = 0;
  bool chunk_ok = false;
  MftRecordInfo info;

  for (std::uint64_t i = 0; i < state.record_count; ++i) {
    if (state.Cancelled()) {
      AddIssue(&state.report->issues, IssueCode::Cancelled, Severity::Warning, L"NTFS 分析已取消");
      if (error) *error = L"分析已取消";
      return false;
    }
    if (state.options.progress && i != 0 && i % kProgressEvery == 0) {
      state.options.progress(L"已读取 MFT 记录 " + ToWideDecimal(i) + L"/" + ToWideDecimal(state.record_count));
    }

    // Records are read many at a time; when a bulk read fails, each record
    // of it is read on its own, so that only unreadable records are lost.
    if (i >= chunk_first + chunk_records) {
      chunk_first = i;
      chunk_records = std::min(records_per_chunk, state.record_count - i);
      chunk.resize(chunk_records * record_size);
      chunk_ok = ReadFromRuns(state.reader, state.mft_runs, state.partition_start, cluster_bytes, i * record_size,
                              chunk.data(), chunk.size(), nullptr, state.BulkReadClusters());
    }
    ByteSpan bytes;
    if (chunk_ok) {
      bytes = ByteSpan(chunk).subspan((i - chunk_first) * record_size, record_size);
    } else if (ReadFromRuns(state.reader, state.mft_runs, state.partition_start, cluster_bytes, i * record_size,
                            single.data(), single.size(), nullptr)) {
      bytes = ByteSpan(single);
    } else {
      continue;  // an unreadable record counts nowhere
    }
    if (i < state.mirror_copies.size()) state.mirror_copies[i].assign(bytes.begin(), bytes.end());

    if (!ParseMftRecord(bytes, static_cast<std::uint32_t>(i), kNtfsFixupStride, &info, &state.report->issues,
                        state.boot.total_clusters)) {
      continue;
    }
    if (!info.fixup_ok) ++state.fixup_errors;
    if (!info.in_use) {
      ++state.deleted;
      continue;
    }
    // A list kept outside the record is read here, while the record is at
    // hand; one that cannot be read stays incomplete.
    if (info.attribute_list_on_runs && !info.has_base && state.options.follow_attribute_lists) {
      ReadAttributeListFromRuns(state.reader, state.partition_start, cluster_bytes, &info, nullptr);
    }
    KeepSystemFile(state, info);
    state.table.Add(info);
  }

  if (state.table.Empty()) {
    AddIssue(&state.report->issues, IssueCode::NtfsRecordInvalid, Severity::Error, L"没有可用的 NTFS MFT 记录");
    if (error) *error = L"没有可用的 NTFS MFT 记录";
    return false;
  }
  return true;
}

}  // namespace qorvex::ntfs_scan

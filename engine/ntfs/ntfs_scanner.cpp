// The NTFS scan: boot sector and $MFT record 0, then the phases over the
// record table, then the report and the volume's screening.
#include "engine/ntfs/ntfs_scanner.h"

#include <algorithm>

#include "engine/capacity/screening.h"
#include "engine/core/text.h"
#include "engine/ntfs/ntfs_scan_state.h"

namespace qorvex {
namespace {

using ntfs_scan::ScanState;

// Drives one scan from the boot sector to the finished report, with every phase sharing one
// ScanState. OpenVolume fills in the geometry, the MFT runs and the record count that the record
// reader depends on; the phases then add their counters, lists and bitmap figures to the state.
// FillReport copies these into the report at the end and moves the large lists out, so no phase
// may use those lists after it. A failure in the opening or in the record read ends the scan
// before FillReport runs.
constexpr std::uint64_t kBootBytes = 512;
// Record numbers are 32 bits wide.
constexpr std::uint64_t kMaxRecordNumbers = 0x100000000ull;

// Caps instead of truncating: a count of 4294967296 is reported as 4294967295, where a plain cast
// would report 0.
std::uint32_t Saturate32(std::uint64_t value) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, 0xFFFFFFFFull));
}

// Records the text both as an Error finding and in the optional error string; the constant false
// lets a caller fail in one return statement.
bool Fail(AnalysisReport* report, IssueCode code, const std::wstring& text, std::wstring* error) {
  AddIssue(&report->issues, code, Severity::Error, text);
  if (error) *error = text;
  return false;
}

bool OpenVolume(ScanState& state, std::wstring* error) {
  AnalysisReport* report = state.report;
  std::vector<std::uint8_t> boot(kBootBytes);
  if (!state.reader.ReadAt(state.partition_start, boot.data(), boot.size(), error)) return false;
  if (!ParseNtfsBoot(boot, &state.boot, &report->issues, error)) return false;

  const std::uint64_t record_size = state.boot.record_size;
  std::vector<std::uint8_t> record(record_size);
  std::uint64_t offset = 0;
  // The cluster number comes from the disk, so both steps are checked: a wrapped product would
  // point the read at an unrelated place. With 4096-byte clusters, $MFT at cluster 786432 and a
  // partition start of 1048576, the offset is 3221225472 + 1048576 = 3222274048.
  if (!CheckedMul(state.boot.cluster_bytes, state.boot.mft_cluster, &offset) ||
      !CheckedAdd(offset, state.partition_start, &offset)) {
    return Fail(report, IssueCode::NtfsRecordInvalid, L"无法解析 $MFT 记录 0", error);
  }
  if (!state.reader.ReadAt(offset, record.data(), record.size(), error)) return false;
  MftRecordInfo mft;
  // The rest of the MFT is reached only through record 0's runs, so a record without unnamed data,
  // or with resident data, cannot start a scan.
  if (!ParseMftRecord(record, 0, kNtfsFixupStride, &mft, &report->issues, state.boot.total_clusters) ||
      !mft.has_data || mft.data_resident) {
    return Fail(report, IssueCode::NtfsRecordInvalid, L"无法解析 $MFT 记录 0", error);
  }

  // The runs of record 0 must be in the state before the attribute list is followed, because the
  // records that hold further pieces are themselves located through the runs known so far.
  state.mft_runs = mft.data_runs;
  ntfs_scan::FollowMftAttributeList(state, &mft);
  // Division drops a partial record at the end: 10500 bytes in records of 1024 give 10 records.
  state.record_count = mft.data_size / record_size;
  const std::uint64_t limit = std::min(state.options.max_mft_records, kMaxRecordNumbers);
  if (limit < state.record_count) {
    AddIssue(&report->issues, IssueCode::NtfsRecordInvalid, Severity::Warning,
             L"MFT 记录数超过上限，仅分析前 " + ToWideDecimal(limit) + L" 条");
    state.record_count = limit;
  }
  return true;
}

void FillReport(ScanState& state) {
  AnalysisReport& report = *state.report;
  const NtfsBootInfo& boot = state.boot;

  VolumeInfo& volume = report.volume;
  volume.type = FileSystemKind::Ntfs;
  volume.partition_start = state.partition_start;
  volume.bytes_per_sector = boot.bytes_per_sector;
  // Clusters of more than 255 sectors have no 8-bit count; cluster_bytes holds their size.
  volume.sectors_per_cluster = boot.sectors_per_cluster <= 0xFF ? static_cast<std::uint8_t>(boot.sectors_per_cluster) : 0;
  volume.cluster_bytes = static_cast<std::uint32_t>(boot.cluster_bytes);
  volume.total_sectors = boot.total_sectors;
  volume.volume_bytes = boot.volume_bytes;
  volume.total_clusters = Saturate32(boot.total_clusters);
  volume.volume_label = state.system.volume_name;
  volume.volume_serial = boot.volume_serial;
  volume.structurally_valid = true;
  volume.windows_compatible = true;

  NtfsInfo ntfs;
  ntfs.mft_lcn = boot.mft_cluster;
  ntfs.mft_mirror_lcn = boot.mft_mirror_cluster;
  ntfs.mft_record_size = boot.record_size;
  ntfs.index_buffer_size = boot.index_buffer_size;
  ntfs.mft_record_count = Saturate32(state.record_count);
  const ntfs_scan::Counters& counters = state.counters;
  ntfs.in_use_records = Saturate32(counters.in_use);
  ntfs.deleted_records = Saturate32(state.deleted);
  ntfs.directory_records = Saturate32(counters.directories);
  ntfs.hard_links = Saturate32(counters.hard_link_files);
  ntfs.ads = Saturate32(counters.streams);
  ntfs.compressed = Saturate32(counters.compressed);
  ntfs.encrypted = Saturate32(counters.encrypted);
  ntfs.sparse = Saturate32(counters.sparse);
  ntfs.reparse_points = Saturate32(counters.reparse_points);
  ntfs.fixup_errors = Saturate32(state.fixup_errors);
  ntfs.orphan_records = Saturate32(counters.orphans);
  ntfs.bitmap_used_clusters = state.bitmap_used;
  ntfs.bitmap_free_clusters = state.bitmap_free;
  ntfs.ntfs_major = state.system.major_version;
  ntfs.ntfs_minor = state.system.minor_version;
  ntfs.mft_mirror_matches = state.mirror_matches;
  ntfs.volume_dirty = (state.system.volume_flags & 0x0001) != 0;
  report.fs_details = ntfs;

  IntegrityStats& integrity = report.integrity;
  integrity.files_checked = state.options.check_integrity ? state.files_counted : 0;
  integrity.bad_clusters = counters.bad_clusters;
  integrity.bitmap_valid = state.bitmap_valid;
  integrity.bitmap_used_clusters = state.bitmap_used;
  integrity.bitmap_free_clusters = state.bitmap_free;
  integrity.fixup_errors = state.fixup_errors;
  integrity.orphan_records = counters.orphans;
  integrity.used_clusters = state.bitmap_used;
  integrity.free_clusters = state.bitmap_free;

  // The largest files are a prefix of the list, which CollectStatistics left sorted by descending
  // size. They are copied before the full list is moved into the report; the reverse order would
  // leave nothing to copy.
  const std::uint64_t keep = std::min<std::uint64_t>(state.options.largest_files_count, state.file_list.size());
  report.largest_files.assign(state.file_list.begin(), state.file_list.begin() + static_cast<std::ptrdiff_t>(keep));
  if (state.options.collect_file_list) report.file_list = std::move(state.file_list);

  for (auto& [key, stat] : state.extensions) report.extensions.push_back(std::move(stat));
  // Most frequent extension first, with equal counts in ascending order of the extension, so the
  // result is the same from run to run.
  std::stable_sort(report.extensions.begin(), report.extensions.end(),
                   [](const ExtensionStat& a, const ExtensionStat& b) {
                     return a.count != b.count ? a.count > b.count : a.extension < b.extension;
                   });
}

}  // namespace

bool ScanNtfs(IRandomReader& reader, const PartitionEntry& partition, const AnalyzeOptions& options,
              AnalysisReport* report, std::wstring* error) {
  if (!report) {
    if (error) *error = L"ScanNtfs: report 为空";
    return false;
  }
  ScanState state(reader, options, report);
  state.partition_start = partition.start_offset_bytes;
  if (!OpenVolume(state, error)) return false;
  if (!ntfs_scan::ReadMftRecords(state, error)) return false;

  // The order matters here. Cross-links need each record's own runs, whereas the statistics need
  // the runs that merging gathers into the base records. The counter findings come after the
  // statistics that fill the counters.
  ntfs_scan::FindCrossLinks(state);
  ntfs_scan::MergeAttributeLists(state);
  ntfs_scan::CollectStatistics(state);
  ntfs_scan::ReadBitmap(state);
  ntfs_scan::CountBadClusters(state);
  ntfs_scan::CompareMirror(state);
  ntfs_scan::AddCounterFindings(state);
  report->issues.insert(report->issues.end(), state.sample_issues.begin(), state.sample_issues.end());
  FillReport(state);

  CapacityScope scope;
  scope.start_offset = state.partition_start;
  scope.declared_bytes = state.boot.volume_bytes;
  // Without a valid bitmap the free count means nothing, so 0 is passed; otherwise 1000 free
  // clusters of 4096 bytes give 4096000.
  scope.reported_free_bytes = state.bitmap_valid ? state.bitmap_free * state.boot.cluster_bytes : 0;
  return TestCapacity(reader, scope, options, &report->capacity, &report->issues, error);
}

}  // namespace qorvex

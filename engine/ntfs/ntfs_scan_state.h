// The working state of one NTFS scan and the phases that run over it, one
// file each: the MFT records, attribute lists, statistics with data samples,
// extents and cross-links with chain lengths, and $Bitmap/$BadClus/$MFTMirr.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/records.h"
#include "engine/io/random_reader.h"
#include "engine/ntfs/ntfs_boot.h"
#include "engine/ntfs/ntfs_record_table.h"
#include "engine/ntfs/runlist.h"

namespace qorvex::ntfs_scan {

// Device reads of the scanner's own bulk reads (the MFT and $Bitmap) cover up
// to this many bytes, so that a scan is bounded by the device's read speed
// and not by the cost of one request per cluster.
inline constexpr std::uint64_t kBulkReadBytes = 1048576;

// Records below this number are the volume's own metadata files.
inline constexpr std::uint32_t kFirstUserRecord = 16;

// What the scan keeps of $Volume (record 3), $Bitmap (6) and $BadClus (8)
// while the MFT goes by.
struct SystemFiles {
  std::wstring volume_name;
  std::uint16_t volume_flags = 0;
  std::uint8_t major_version = 0;
  std::uint8_t minor_version = 0;
  std::vector<std::uint8_t> bitmap_resident;
  std::vector<DataRun> bad_runs;  // the $Bad stream
};

struct Counters {
  std::uint64_t in_use = 0;
  std::uint64_t directories = 0;
  std::uint64_t hard_link_files = 0;
  std::uint64_t streams = 0;
  std::uint64_t compressed = 0;
  std::uint64_t encrypted = 0;
  std::uint64_t sparse = 0;
  std::uint64_t reparse_points = 0;
  std::uint64_t orphans = 0;
  std::uint64_t extent_clusters = 0;
  std::uint64_t bad_clusters = 0;
};

struct ScanState {
  ScanState(IRandomReader& reader_in, const AnalyzeOptions& options_in, AnalysisReport* report_in)
      : reader(reader_in), options(options_in), report(report_in) {}

  IRandomReader& reader;
  const AnalyzeOptions& options;
  AnalysisReport* report;

  std::uint64_t partition_start = 0;
  NtfsBootInfo boot;
  std::vector<DataRun> mft_runs;
  std::uint64_t record_count = 0;

  RecordTable table;
  std::array<std::vector<std::uint8_t>, 4> mirror_copies;
  std::uint64_t deleted = 0;
  std::uint64_t fixup_errors = 0;
  SystemFiles system;

  Counters counters;
  std::vector<FileEntry> file_list;  // sorted by size when the statistics end
  std::uint64_t files_counted = 0;
  std::map<std::wstring, ExtensionStat> extensions;
  std::vector<Issue> sample_issues;  // raised in the sampling phase's place

  bool bitmap_valid = false;
  std::uint64_t bitmap_used = 0;
  std::uint64_t bitmap_free = 0;
  bool mirror_matches = true;

  std::uint64_t BulkReadClusters() const;
  bool Cancelled() const { return options.cancel && options.cancel->load(); }
};

// Adds to the MFT runs the pieces of $MFT's $DATA that record 0's attribute
// list places in other records, as far as the runs known so far reach them.
void FollowMftAttributeList(ScanState& state, MftRecordInfo* mft);
bool ReadMftRecords(ScanState& state, std::wstring* error);
// Runs before MergeAttributeLists, while every record holds only its own runs.
void FindCrossLinks(ScanState& state);
void MergeAttributeLists(ScanState& state);
void CollectStatistics(ScanState& state);
// The chain-length test of one base file record, with its resolved path.
void CheckChainLength(ScanState& state, const TableRecord& record, const std::wstring& path);
// Reads the head and tail of one file; findings go to state.sample_issues.
// True when both reads succeeded.
bool SampleFileData(ScanState& state, const TableRecord& record, const std::wstring& path);
void ReadBitmap(ScanState& state);
void CountBadClusters(ScanState& state);
void CompareMirror(ScanState& state);
void AddCounterFindings(ScanState& state);

}  // namespace qorvex::ntfs_scan

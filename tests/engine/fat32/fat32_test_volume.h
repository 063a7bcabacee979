// Helpers for the FAT32 scanner tests: load a volume the way the analyzer
// does (ParseFat32, ReadFatTables) and scan it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/records.h"
#include "engine/fat32/fat32_scanner.h"
#include "engine/io/random_reader.h"
#include "engine/mbr/boot_structures.h"
#include "tests/support/fat32_builder.h"
#include "tests/support/memory_reader.h"

namespace qorvex::testing {

struct Fat32Scan {
  bool ok = false;
  std::wstring error;
  Fat32Volume volume;
  AnalysisReport report;
};

// Options for scanning small test volumes: no screening, every file sampled.
inline AnalyzeOptions ScanOptions() {
  AnalyzeOptions options;
  options.capacity_screening = false;
  options.collect_file_list = true;
  return options;
}

// Parses the volume at `start` as the analyzer does; false with the error
// when a step fails.
inline bool LoadVolume(IRandomReader& reader, Fat32Scan* scan, std::uint64_t start = 0) {
  std::vector<std::uint8_t> boot(512);
  if (!reader.ReadAt(start, boot.data(), boot.size(), &scan->error)) return false;
  if (!ParseFat32(reader, boot, start, &scan->volume, &scan->report.issues, &scan->error)) return false;
  if (!ReadFatTables(reader, &scan->volume, AnalyzeOptions{}.max_fat_bytes, &scan->report.issues, &scan->error)) {
    return false;
  }
  scan->report.volume = scan->volume.volume;
  scan->report.fs_details = scan->volume.fat32;
  return true;
}

// LoadVolume, then ScanFat32 through `scan_reader` (the volume's own reader
// when null).
inline Fat32Scan LoadAndScan(IRandomReader& reader, const AnalyzeOptions& options, std::uint64_t start = 0,
                             IRandomReader* scan_reader = nullptr) {
  Fat32Scan scan;
  if (!LoadVolume(reader, &scan, start)) return scan;
  scan.ok = ScanFat32(scan_reader ? *scan_reader : reader, scan.volume, options, &scan.report, &scan.error);
  return scan;
}

// Scans a volume built in memory.
inline Fat32Scan Scan(const Fat32Builder& builder, const AnalyzeOptions& options = ScanOptions()) {
  MemoryReader reader(builder.Image());
  return LoadAndScan(reader, options);
}

// The 11-byte short name of prefix + number, with an extension of up to 3 letters.
inline std::string NumberedShortName(const std::string& prefix, unsigned number, const std::string& extension) {
  std::string out(11, ' ');
  std::string base = prefix;
  base += std::to_string(number);
  out.replace(0, base.size(), base);
  out.replace(8, extension.size(), extension);
  return out;
}

inline const FileEntry* FindFile(const std::vector<FileEntry>& files, const std::wstring& path) {
  for (const FileEntry& file : files) {
    if (file.path == path) return &file;
  }
  return nullptr;
}

inline std::vector<std::wstring> IssueDetails(const AnalysisReport& report, IssueCode code) {
  std::vector<std::wstring> details;
  for (const Issue& issue : report.issues) {
    if (issue.code == code) details.push_back(issue.detail);
  }
  return details;
}

}  // namespace qorvex::testing

// A whole analysis of a small image held in memory: the MBR, each partition's
// file system, and the NTFS or FAT32 scan with its screening.  The input is
// the front of a 64 MiB device; the rest reads as zeros.
#include <cstdint>
#include <vector>

#include "engine/fat32/fat32_scanner.h"
#include "engine/io/partition_reader.h"
#include "engine/mbr/boot_structures.h"
#include "engine/ntfs/ntfs_scanner.h"
#include "tests/fuzz/fuzz_reader.h"

namespace {

qorvex::AnalyzeOptions FuzzOptions() {
  qorvex::AnalyzeOptions options;
  options.collect_file_list = true;
  options.include_system_files = true;
  options.max_mft_records = 4096;
  options.max_bitmap_bytes = 1u << 20;
  options.max_fat_bytes = 8u << 20;
  options.sample_stride_bytes = 1u << 20;
  options.sample_block_bytes = 4096;
  options.confirm_step_bytes = 65536;
  options.read_budget_bytes = 256u << 10;
  options.time_budget_ms = 60000;
  options.progress = [](const std::wstring&) {};
  return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qorvex;
  fuzzing::ZeroExtendedReader device(data, size);
  static const AnalyzeOptions options = FuzzOptions();
  MbrInfo mbr;
  std::wstring error;
  if (!ParseMbr(device, &mbr, &error)) return 0;
  for (const PartitionEntry& entry : mbr.entries) {
    std::uint64_t end = 0;
    if (__builtin_add_overflow(entry.start_offset_bytes, entry.size_bytes, &end) || end > device.Size()) continue;
    PartitionReader reader(device, entry.start_offset_bytes, end);
    FsDetection detection;
    if (!DetectFileSystem(reader, entry.start_offset_bytes, &detection, &error)) continue;
    AnalysisReport report;
    if (detection.kind == FileSystemKind::Ntfs) {
      (void)ScanNtfs(reader, entry, options, &report, &error);
    } else if (detection.kind == FileSystemKind::Fat32) {
      Fat32Volume volume;
      if (!ParseFat32(reader, detection.boot_sector, entry.start_offset_bytes, &volume, &report.issues, &error)) {
        continue;
      }
      if (!ReadFatTables(reader, &volume, options.max_fat_bytes, &report.issues, &error)) continue;
      (void)ScanFat32(reader, volume, options, &report, &error);
    }
  }
  return 0;
}

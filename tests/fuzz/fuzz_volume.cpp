// A whole analysis of a small image held in memory, as the read worker runs
// it: every partition through the analyzer, then the protected-path filter.
// The input is the front of a 64 MiB device; the rest reads as zeros.
#include <cstdint>
#include <vector>

#include "engine/analyzer/analyzer.h"
#include "engine/paths/protected_paths.h"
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
  PartitionAnalysisReport report;
  std::wstring error;
  (void)AnalyzePartitionsOn(&device, options, nullptr, &report, &error);
  SanitizeReport(&report, &error);
  return 0;
}

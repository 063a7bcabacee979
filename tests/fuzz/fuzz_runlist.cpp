// DecodeRunlist on any bytes (the first eight give the starting VCN and the
// cluster limit), then reads through the runs.
#include <cstdint>
#include <vector>

#include "engine/ntfs/runlist.h"
#include "tests/fuzz/fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qorvex;
  if (size < 8) return 0;
  std::uint64_t starting_vcn = 0;
  std::uint64_t limit = 0;
  for (int i = 0; i < 4; ++i) starting_vcn |= std::uint64_t{data[i]} << (8 * i);
  for (int i = 4; i < 8; ++i) limit |= std::uint64_t{data[i]} << (8 * (i - 4));
  if (limit == 0) limit = kNoClusterLimit;
  std::vector<DataRun> runs;
  (void)DecodeRunlist(data + 8, size - 8, &runs, starting_vcn, limit);

  std::uint64_t previous_end = starting_vcn;
  for (const DataRun& run : runs) {
    // Runs follow each other without gaps, and none wraps.
    if (run.vcn != previous_end || run.length == 0 || run.vcn + run.length < run.vcn) __builtin_trap();
    if (!run.sparse && (run.lcn + run.length < run.lcn || run.lcn + run.length > limit)) __builtin_trap();
    previous_end = run.vcn + run.length;
  }
  fuzzing::ZeroExtendedReader reader(data, size, 1u << 20);
  std::vector<std::uint8_t> buffer(3000);
  for (const std::uint64_t cluster_bytes : {512ull, 4096ull}) {
    const std::uint64_t offset = starting_vcn * cluster_bytes + 100;
    (void)ReadFromRuns(reader, runs, 4096, cluster_bytes, offset, buffer.data(), buffer.size(), nullptr);
    (void)ReadFromRuns(reader, runs, 4096, cluster_bytes, offset, buffer.data(), buffer.size(), nullptr, 1u << 20);
  }
  return 0;
}

// ParseNtfsBoot on any 512 bytes.
#include <cstdint>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/ntfs/ntfs_boot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> boot(data, data + size);
  qorvex::NtfsBootInfo info;
  std::vector<qorvex::Issue> issues;
  std::wstring error;
  if (qorvex::ParseNtfsBoot(boot, &info, &issues, &error)) {
    // What the scanner derives from an accepted boot sector must fit 64 bits.
    std::uint64_t bytes = 0;
    if (!qorvex::CheckedMul(info.total_clusters, info.cluster_bytes, &bytes) || bytes > info.volume_bytes ||
        info.cluster_bytes == 0 || info.record_size == 0 || info.mft_cluster >= info.total_clusters) {
      __builtin_trap();
    }
  }
  return 0;
}

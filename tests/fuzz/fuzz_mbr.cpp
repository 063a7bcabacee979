// ParseMbr on an image whose first bytes are the input.
#include <cstdint>

#include "engine/mbr/boot_structures.h"
#include "tests/fuzz/fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qorvex;
  fuzzing::ZeroExtendedReader reader(data, size);
  MbrInfo mbr;
  std::wstring error;
  (void)ParseMbr(reader, &mbr, &error);
  // The parse result is ignored, so detection also runs on entries left by a table that ParseMbr
  // rejected; reads beyond the 64 MiB device simply fail.
  for (const PartitionEntry& entry : mbr.entries) {
    FsDetection detection;
    (void)DetectFileSystem(reader, entry.start_offset_bytes, &detection, &error);
  }
  return 0;
}

// ParseFat32 on the input's first 512 bytes, then ReadFatTables over the
// input as the front of the volume.
#include <cstdint>
#include <vector>

#include "engine/mbr/boot_structures.h"
#include "tests/fuzz/fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qorvex;
  fuzzing::ZeroExtendedReader reader(data, size);
  std::vector<std::uint8_t> boot(512, 0);
  std::copy(data, data + std::min<std::size_t>(size, 512), boot.begin());
  Fat32Volume volume;
  std::vector<Issue> issues;
  std::wstring error;
  if (!ParseFat32(reader, boot, 0, &volume, &issues, &error)) return 0;
  (void)ReadFatTables(reader, &volume, 8u << 20, &issues, &error);
  return 0;
}

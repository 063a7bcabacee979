// The FAT32 directory-entry decoders on the input taken as a directory of
// 32-byte entries, long-name runs gathered as the scanner gathers them.
#include <cstdint>

#include "engine/fat32/directory_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qorvex;
  LongNameRun run;
  for (std::size_t pos = 0; pos + kDirectoryEntryBytes <= size; pos += kDirectoryEntryBytes) {
    const ByteSpan entry(data + pos, kDirectoryEntryBytes);
    if (entry[0] == kEntryEndMarker) break;
    if (entry[0] == kEntryDeleted) {
      run.Clear();
      continue;
    }
    if ((entry[11] & 0x3F) == kAttrLongName) {
      run.Add(entry);
      if (run.name().size() > LongNameRun::kMaxUnits) __builtin_trap();
      continue;
    }
    (void)ShortNameOf(entry);
    (void)ShortNameChecksum(entry);
    (void)FirstClusterOf(entry);
    (void)FileSizeOf(entry);
    if (entry[11] & kAttrVolumeLabel) (void)VolumeLabelOf(entry);
    run.Clear();
  }
  return 0;
}

// ParseAttributeList and ParseFileNameAttribute on any resident value.
#include <cstdint>
#include <vector>

#include "engine/ntfs/mft_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qorvex;
  std::vector<AttrListEntry> entries;
  ParseAttributeList(data, size, &entries);
  for (const AttrListEntry& entry : entries) {
    if (entry.name.size() > 255) __builtin_trap();
  }
  std::vector<FileNameAttr> names;
  ParseFileNameAttribute(data, size, &names);
  if (names.size() > 1) __builtin_trap();
  return 0;
}

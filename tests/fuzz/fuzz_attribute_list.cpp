// ParseAttributeList and ParseFileNameAttribute on any resident value, and
// ReadAttributeListFromRuns on the same bytes taken as a non-resident list:
//   byte 0            length R of a runlist (below 64)
//   bytes 1..R        the runlist, in 512-byte clusters of the device
//   next 4 bytes      the list's size (little-endian)
// The device is the whole input, zero-extended to 1 MiB.
#include <cstdint>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/ntfs/attribute_list_reader.h"
#include "engine/ntfs/mft_record.h"
#include "tests/fuzz/fuzz_reader.h"

namespace {

constexpr std::uint64_t kDeviceBytes = 1u << 20;
constexpr std::uint64_t kClusterBytes = 512;

void CheckEntries(const std::vector<qorvex::AttrListEntry>& entries) {
  for (const qorvex::AttrListEntry& entry : entries) {
    if (entry.name.size() > 255) __builtin_trap();
  }
}

void ReadStoredList(const std::uint8_t* data, std::size_t size) {
  using namespace qorvex;
  if (size < 1) return;
  const std::size_t runlist_length = data[0] % 64;
  if (size < 1 + runlist_length + 4) return;
  MftRecordInfo info;
  info.has_attribute_list = true;
  info.attribute_list_incomplete = true;
  info.attribute_list_on_runs =
      DecodeRunlist(data + 1, runlist_length, &info.attribute_list_runs, 0, kDeviceBytes / kClusterBytes);
  info.attribute_list_bytes = ReadLe32(ByteSpan(data, size), 1 + runlist_length);

  fuzzing::ZeroExtendedReader reader(data, size, kDeviceBytes);
  const bool read = ReadAttributeListFromRuns(reader, 0, kClusterBytes, &info, nullptr);
  if (read == info.attribute_list_incomplete) __builtin_trap();
  if (!read && !info.attribute_list.empty() && info.attribute_list_bytes > kMaxAttributeListBytes) __builtin_trap();
  CheckEntries(info.attribute_list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qorvex;
  std::vector<AttrListEntry> entries;
  std::size_t decoded = 0;
  ParseAttributeList(data, size, &entries, &decoded);
  if (decoded > size) __builtin_trap();
  CheckEntries(entries);
  std::vector<FileNameAttr> names;
  ParseFileNameAttribute(data, size, &names);
  if (names.size() > 1) __builtin_trap();
  ReadStoredList(data, size);
  return 0;
}

// ParseMftRecord on one record's bytes, then the path builder and a read of
// the decoded runs over a small zero device.
#include <cstdint>
#include <vector>

#include "engine/ntfs/mft_record.h"
#include "engine/ntfs/record_path.h"
#include "tests/fuzz/fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qorvex;
  MftRecordInfo info;
  std::vector<Issue> issues;
  if (!ParseMftRecord(ByteSpan(data, size), 64, kNtfsFixupStride, &info, &issues, 1u << 20)) return 0;

  // The same record is filed under 64 and again under 65, so a parent reference to either number
  // finds an entry, and one to 64 leads back to the record itself.
  MftRecordTable table;
  table[64] = info;
  MftRecordInfo parent = info;
  parent.record_number = 65;
  table[65] = parent;
  RecordPathCache cache;
  RecordSet resolving;
  bool orphan = false;
  (void)BuildRecordPath(64, table, &cache, &resolving, 0, &orphan);
  (void)PreferredFileName(info.file_names);

  fuzzing::ZeroExtendedReader reader(data, size, 1u << 20);
  std::vector<std::uint8_t> buffer(4096);
  // Aims at the last 4096 bytes of the stream: a data_size of 10000 gives offset 5904, while 4096
  // or less gives 0 instead of wrapping below zero.
  const std::uint64_t offset = info.data_size > buffer.size() ? info.data_size - buffer.size() : 0;
  (void)ReadFromRuns(reader, info.data_runs, 0, 512, offset, buffer.data(), buffer.size(), nullptr, 4);
  (void)ReadFromRuns(reader, info.all_data_runs, 0, 512, 0, buffer.data(), buffer.size(), nullptr);
  return 0;
}

/*
 * Loads a non-resident $ATTRIBUTE_LIST through its runs into one buffer and decodes it with
 * ParseAttributeList. ParseMftRecord must have filled `info` first, and the incomplete mark is
 * cleared only after the last byte has been decoded.
 */
#include "engine/ntfs/attribute_list_reader.h"

#include <algorithm>
#include <vector>

#include "engine/core/text.h"

namespace qorvex {

bool ReadAttributeListFromRuns(IRandomReader& reader, std::uint64_t partition_start, std::uint64_t cluster_bytes,
                               MftRecordInfo* info, std::wstring* error) {
  if (!info || !info->attribute_list_on_runs) {
    if (error) *error = L"$ATTRIBUTE_LIST 没有可读的 runlist";
    return false;
  }
  const std::uint64_t length = info->attribute_list_bytes;
  if (length > kMaxAttributeListBytes) {
    if (error) *error = L"$ATTRIBUTE_LIST 过大: " + ToWideDecimal(length) + L" 字节";
    return false;
  }
  std::vector<std::uint8_t> bytes(length);
  // A list spans a few clusters at most: one read per run is enough.
  const std::uint64_t clusters_per_read =
      cluster_bytes == 0 ? 1 : std::max<std::uint64_t>(1, kMaxAttributeListBytes / cluster_bytes);
  if (!ReadFromRuns(reader, info->attribute_list_runs, partition_start, cluster_bytes, 0, bytes.data(),
                    bytes.size(), error, clusters_per_read)) {
    return false;
  }
  std::size_t decoded = 0;
  ParseAttributeList(bytes.data(), bytes.size(), &info->attribute_list, &decoded);
  // Decoding stops at a malformed entry or at a tail shorter than 26 bytes: a 100-byte list whose
  // entries end at 96 gives 96 and fails, with the entries before that already appended.
  if (decoded != bytes.size()) {
    if (error) *error = L"$ATTRIBUTE_LIST 在偏移 " + ToWideDecimal(decoded) + L" 处无法解码";
    return false;
  }
  info->attribute_list_incomplete = false;
  return true;
}

}  // namespace qorvex

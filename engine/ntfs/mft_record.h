// One MFT FILE record: its update-sequence fix-ups, its header and the
// attributes the scanner reads ($FILE_NAME, $DATA, $INDEX_ALLOCATION,
// $ATTRIBUTE_LIST, $VOLUME_NAME, $VOLUME_INFORMATION, $REPARSE_POINT).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/core/records.h"
#include "engine/ntfs/runlist.h"

namespace qorvex {

// NTFS applies the update sequence in 512-byte strides whatever the sector
// size of the device.
inline constexpr std::uint32_t kNtfsFixupStride = 512;

// Attribute type codes.
inline constexpr std::uint32_t kAttrAttributeList = 0x20;
inline constexpr std::uint32_t kAttrFileName = 0x30;
inline constexpr std::uint32_t kAttrVolumeName = 0x60;
inline constexpr std::uint32_t kAttrVolumeInformation = 0x70;
inline constexpr std::uint32_t kAttrData = 0x80;
inline constexpr std::uint32_t kAttrIndexAllocation = 0xA0;
inline constexpr std::uint32_t kAttrReparsePoint = 0xC0;
inline constexpr std::uint32_t kAttrEnd = 0xFFFFFFFF;

// Namespaces of a $FILE_NAME.
inline constexpr std::uint8_t kNamespacePosix = 0;
inline constexpr std::uint8_t kNamespaceWin32 = 1;
inline constexpr std::uint8_t kNamespaceDos = 2;
inline constexpr std::uint8_t kNamespaceWin32AndDos = 3;

struct FileNameAttr {
  std::uint64_t parent_reference = 0;
  std::uint64_t allocated_size = 0;
  std::uint64_t real_size = 0;
  std::uint32_t file_attributes = 0;
  std::uint8_t name_space = 0;
  std::wstring name;
};

struct AttrListEntry {
  std::uint32_t type = 0;
  std::uint64_t starting_vcn = 0;
  std::uint64_t file_reference = 0;
  std::uint16_t attribute_id = 0;
  std::wstring name;
};

// A named non-resident $DATA stream: an alternate data stream, or the $Bad
// stream of $BadClus that maps the bad clusters.
struct NamedDataRuns {
  std::wstring name;
  std::uint64_t lowest_vcn = 0;  // not 0 in the later pieces of a stream split over records
  std::vector<DataRun> runs;
};

struct MftRecordInfo {
  std::uint32_t record_number = 0;
  std::uint16_t sequence_number = 0;
  std::uint16_t header_flags = 0;
  std::uint64_t base_reference = 0;
  bool in_use = false;
  bool is_directory = false;
  bool has_base = false;
  bool fixup_ok = true;
  std::vector<FileNameAttr> file_names;
  bool has_data = false;
  bool data_resident = false;
  std::uint64_t data_size = 0;
  std::uint64_t data_allocated = 0;
  std::uint64_t resident_length = 0;
  std::vector<std::uint8_t> resident_data;
  std::vector<DataRun> data_runs;
  bool data_compressed = false;
  bool data_encrypted = false;
  bool data_sparse = false;
  std::vector<DataRun> all_data_runs;
  std::vector<DataRun> index_runs;
  // Runs of every other non-resident attribute ($ATTRIBUTE_LIST, $BITMAP,
  // ...): clusters the record holds that no stream counts.
  std::vector<DataRun> other_runs;
  std::uint32_t stream_count = 0;
  std::vector<NamedDataRuns> named_data_runs;
  bool has_attribute_list = false;
  std::vector<AttrListEntry> attribute_list;
  // Set for a non-resident list until ReadAttributeListFromRuns has read it,
  // and for a list whose entries do not decode to its end.
  bool attribute_list_incomplete = false;
  // A non-resident list whose runlist decoded: where to read it.
  bool attribute_list_on_runs = false;
  std::uint64_t attribute_list_bytes = 0;
  std::vector<DataRun> attribute_list_runs;
  bool compressed = false;
  bool encrypted = false;
  bool sparse = false;
  bool has_reparse_point = false;
  std::wstring volume_name;
  std::uint16_t volume_flags = 0;
  std::uint8_t major_version = 0;
  std::uint8_t minor_version = 0;
};

// Decodes one FILE record of the record size.  The bytes are copied before
// the fix-ups are applied.  False for a record that is too short, lacks the
// "FILE" signature or has inconsistent header offsets; a failed fix-up check
// or a malformed runlist (a warning in `issues`) still decodes.  Runs that end
// past `total_clusters` count as malformed.
bool ParseMftRecord(ByteSpan bytes, std::uint32_t record_number, std::uint32_t fixup_stride, MftRecordInfo* info,
                    std::vector<Issue>* issues, std::uint64_t total_clusters = kNoClusterLimit);
inline bool ParseMftRecord(const std::vector<std::uint8_t>& bytes, std::uint32_t record_number,
                           std::uint32_t fixup_stride, MftRecordInfo* info, std::vector<Issue>* issues,
                           std::uint64_t total_clusters = kNoClusterLimit) {
  return ParseMftRecord(ByteSpan(bytes), record_number, fixup_stride, info, issues, total_clusters);
}

// Appends at most one $FILE_NAME decoded from a resident value.
void ParseFileNameAttribute(const std::uint8_t* value, std::size_t length, std::vector<FileNameAttr>* names);
// Appends the entries of an $ATTRIBUTE_LIST value.  `decoded`, when given,
// receives the number of bytes the entries cover: less than `length` when an
// entry stops the decoding.
void ParseAttributeList(const std::uint8_t* value, std::size_t length, std::vector<AttrListEntry>* entries,
                        std::size_t* decoded = nullptr);

// `count` little-endian UTF-16 code units, taken as they are.
std::wstring Utf16LeToWString(const std::uint8_t* bytes, std::size_t count);
// Number of one bits.
std::uint64_t CountSetBits(const std::vector<std::uint8_t>& bytes);

}  // namespace qorvex

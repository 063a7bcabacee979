// Reading an $ATTRIBUTE_LIST stored outside its record, through its runs.
#pragma once

#include <cstdint>
#include <string>

#include "engine/io/random_reader.h"
#include "engine/ntfs/mft_record.h"

namespace qorvex {

// Windows keeps a list under 256 KiB; a larger one is taken as damage, not
// read into memory.
inline constexpr std::uint64_t kMaxAttributeListBytes = 4ull << 20;

// Reads the non-resident $ATTRIBUTE_LIST that `info` describes (its size and
// runs from ParseMftRecord) and appends its entries to info->attribute_list;
// clears attribute_list_incomplete when the whole list was read and decoded
// to its end.  False, the list left incomplete, when the record has no such
// list, its runlist was malformed, it is larger than kMaxAttributeListBytes,
// a read fails (the reader's text in `error`) or an entry stops the decoding.
bool ReadAttributeListFromRuns(IRandomReader& reader, std::uint64_t partition_start, std::uint64_t cluster_bytes,
                               MftRecordInfo* info, std::wstring* error);

}  // namespace qorvex

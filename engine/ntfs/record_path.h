// The name a record is shown under and its path from the root directory
// through the parent references of its names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/ntfs/mft_record.h"

namespace qorvex {

inline constexpr std::uint32_t kRootDirectoryRecord = 5;

using MftRecordTable = std::unordered_map<std::uint32_t, MftRecordInfo>;
using RecordPathCache = std::unordered_map<std::uint32_t, std::wstring>;
using RecordSet = std::unordered_set<std::uint32_t>;

// The first Win32 (or Win32-and-DOS) name, else the first name; null when
// there is none.
const FileNameAttr* PreferredFileName(const std::vector<FileNameAttr>& names);

// Paths are relative to the root, joined with "\".  A record whose chain of
// parents does not reach the root gets "[orphan] " before its name and sets
// `orphan`; a record without a name is "[record N]".  Resolved paths are
// cached; a path served from the cache does not set `orphan`.
std::wstring BuildRecordPath(std::uint32_t record, const MftRecordTable& table, RecordPathCache* cache,
                             RecordSet* resolving, int depth, bool* orphan);

// What the path builder needs of one record, for callers whose record table
// is not an MftRecordTable.
struct RecordNameView {
  bool has_name = false;
  std::wstring_view name;
  std::uint64_t parent_reference = 0;
};

class RecordNameSource {
 public:
  virtual ~RecordNameSource() = default;
  // False when the record is not in the table.
  virtual bool Find(std::uint32_t record, RecordNameView* view) const = 0;
  // Whether a resolved path is kept in the cache.  Only records that another
  // record's path passes through are ever looked up again.
  virtual bool ShouldCache(std::uint32_t record) const { return record != kRootDirectoryRecord; }
};

std::wstring ResolveRecordPath(std::uint32_t record, const RecordNameSource& names, RecordPathCache* cache,
                               RecordSet* resolving, int depth, bool* orphan);

}  // namespace qorvex

/*
 * Turns a record number into a path by recursing through parent references until the root
 * directory record is met. BuildRecordPath wraps an MftRecordTable in an adapter, so both entry
 * points run the same resolver. On the way down, `resolving` holds the records of the current
 * chain; on the way back, each level appends its name to its parent's path and may store the
 * result in the cache.
 */
#include "engine/ntfs/record_path.h"

#include "engine/core/text.h"

namespace qorvex {
namespace {

// Parent chains longer than this are taken as damaged rather than followed.
constexpr int kMaxPathDepth = 64;
// For example, 0x0005000000000005 masks to 5, so a reference to the root is recognised whatever
// its sequence number.
constexpr std::uint64_t kRecordNumberMask = 0x0000FFFFFFFFFFFFull;  // the sequence number sits above

class TableNames : public RecordNameSource {
 public:
  explicit TableNames(const MftRecordTable& table) : table_(table) {}
  bool Find(std::uint32_t record, RecordNameView* view) const override {
    const auto it = table_.find(record);
    if (it == table_.end()) return false;
    // A record without names still counts as found; has_name stays false and the resolver then
    // shows its number.
    const FileNameAttr* name = PreferredFileName(it->second.file_names);
    *view = RecordNameView{};
    if (name) {
      view->has_name = true;
      // The view borrows its text from the table, which must stay unchanged until the path is
      // built.
      view->name = name->name;
      view->parent_reference = name->parent_reference;
    }
    return true;
  }
  bool ShouldCache(std::uint32_t) const override { return true; }

 private:
  const MftRecordTable& table_;
};

}  // namespace

const FileNameAttr* PreferredFileName(const std::vector<FileNameAttr>& names) {
  for (const FileNameAttr& name : names) {
    if (name.name_space == kNamespaceWin32 || name.name_space == kNamespaceWin32AndDos) return &name;
  }
  return names.empty() ? nullptr : &names.front();
}

std::wstring BuildRecordPath(std::uint32_t record, const MftRecordTable& table, RecordPathCache* cache,
                             RecordSet* resolving, int depth, bool* orphan) {
  return ResolveRecordPath(record, TableNames(table), cache, resolving, depth, orphan);
}

std::wstring ResolveRecordPath(std::uint32_t record, const RecordNameSource& names, RecordPathCache* cache,
                               RecordSet* resolving, int depth, bool* orphan) {
  bool ignored = false;
  if (!orphan) orphan = &ignored;
  if (record == kRootDirectoryRecord) return L"";
  if (cache) {
    const auto cached = cache->find(record);
    if (cached != cache->end()) return cached->second;
  }
  RecordNameView view;
  // The root and cached records have already returned, so neither needs a table entry or counts
  // against the depth limit.
  if (depth > kMaxPathDepth || !names.Find(record, &view)) {
    *orphan = true;
    return L"";
  }
  RecordSet local_resolving;
  if (!resolving) resolving = &local_resolving;
  // With A and B as each other's parent, the second visit to A fails here. It returns without
  // erasing, because the entry belongs to the outer call for A.
  if (!resolving->insert(record).second) {  // a cycle of parent references
    *orphan = true;
    return L"";
  }

  std::wstring path;
  if (!view.has_name) {
    *orphan = true;
    path = L"[record " + ToWideDecimal(record) + L"]";
  } else if ((view.parent_reference & kRecordNumberMask) == kRootDirectoryRecord) {
    path = view.name;
  } else {
    bool parent_orphan = false;
    const auto parent = static_cast<std::uint32_t>(view.parent_reference);
    const std::wstring parent_path = ResolveRecordPath(parent, names, cache, resolving, depth + 1, &parent_orphan);
    if (parent_orphan || parent_path.empty()) {
      *orphan = true;
      path = L"[orphan] ";
      path += view.name;
    } else {
      path = parent_path;
      path += L'\\';
      path += view.name;
    }
  }

  // Erasing on the way out keeps the set to the current chain, so a caller that reuses it can pass
  // through this record again.
  resolving->erase(record);
  if (cache && names.ShouldCache(record)) (*cache)[record] = path;
  return path;
}

}  // namespace qorvex

#include "framework/core/temporary_objects.h"

#include <map>
#include <utility>
#include <vector>

namespace {

struct Entry {
  CObject* object;
  void (*release)(CObject*);
};

struct TemporaryStore {
  std::map<std::pair<const void*, const void*>, Entry> entries;
  ~TemporaryStore() { Clear(); }
  void Clear() {
    // Releasing may create no new temporaries, but take the map first anyway
    // so that a re-entrant call sees a consistent store.
    std::map<std::pair<const void*, const void*>, Entry> taken;
    taken.swap(entries);
    for (auto& item : taken) {
      item.second.release(item.second.object);
      delete item.second.object;
    }
  }
};

TemporaryStore& Store() {
  thread_local TemporaryStore store;
  return store;
}

}  // namespace

namespace afx_detail {

CObject* FindTemporary(const void* type_key, const void* handle) {
  auto& entries = Store().entries;
  const auto found = entries.find({type_key, handle});
  return found == entries.end() ? nullptr : found->second.object;
}

void AddTemporary(const void* type_key, const void* handle, CObject* object, void (*release)(CObject*)) {
  Store().entries[{type_key, handle}] = Entry{object, release};
}

}  // namespace afx_detail

void AfxDeleteTemporaryObjects() { Store().Clear(); }

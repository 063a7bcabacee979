// Wrapper objects made on the fly for handles that no object owns
// (CWnd::FromHandle, CDC::FromHandle, the GDI object a SelectObject gives
// back).  They belong to the calling thread and stay valid until the
// outermost modal loop of that thread is idle again, or the thread ends.
#pragma once

#include <memory>

#include "framework/core/object.h"

namespace afx_detail {

// Returns the temporary object of type T for handle, creating it with
// make(handle) on first use.  release(object) is called before the object is
// deleted, so that it lets go of the handle without destroying it.
CObject* FindTemporary(const void* type_key, const void* handle);
void AddTemporary(const void* type_key, const void* handle, CObject* object, void (*release)(CObject*));

template <class T, class Handle>
T* TemporaryFor(Handle handle) {
  static const char type_key = 0;
  if (handle == nullptr) return nullptr;
  if (CObject* found = FindTemporary(&type_key, handle)) return static_cast<T*>(found);
  T* made = new T();
  made->Attach(handle);
  AddTemporary(&type_key, handle, made, [](CObject* object) { static_cast<T*>(object)->Detach(); });
  return made;
}

}  // namespace afx_detail

// Deletes this thread's temporary objects.  The modal loop calls it when it is
// idle and no handler of an outer message can still hold one.
void AfxDeleteTemporaryObjects();

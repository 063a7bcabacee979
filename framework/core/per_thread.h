// One object of type T per thread, made on first use and destroyed when the
// thread ends.  Kept in fiber-local storage with a cleanup callback instead of
// a C++ thread_local: with mingw-w64 the destructors of thread_local objects
// can run after the thread's TLS block was freed, which corrupts the heap.
#pragma once

#include "framework/core/platform.h"

namespace afx_detail {

template <class T>
T& PerThread() {
  // The index lives for the process; its value is never destroyed, so no
  // cleanup runs while the process shuts down its statics.
  static const DWORD index = ::FlsAlloc([](void* object) { delete static_cast<T*>(object); });
  void* object = ::FlsGetValue(index);
  if (object == nullptr) {
    object = new T();
    ::FlsSetValue(index, object);
  }
  return *static_cast<T*>(object);
}

}  // namespace afx_detail

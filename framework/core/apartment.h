// Puts the calling (UI) thread into a COM single-threaded apartment, once,
// for the rest of its life.  The shell's file dialogs and the marshalling of
// accessibility objects need one; objects they hand out may outlive the call
// that made them, so the thread never leaves the apartment again.
#pragma once

#include "framework/core/platform.h"

namespace afx_detail {

inline void EnterApartmentOnce() {
  // A trivially destructible thread_local (an HRESULT) is safe with mingw.
  thread_local const HRESULT entered = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  static_cast<void>(entered);
}

}  // namespace afx_detail

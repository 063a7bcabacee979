// The control library draws on plain HDCs; these helpers let the framework's
// CDC-based callers and callbacks meet that core.
#pragma once

#include <windows.h>

#include "framework/gdi/dc.h"

namespace Veltkit {

inline HDC HdcOf(CDC* dc) { return dc != nullptr ? dc->GetSafeHdc() : nullptr; }

// A CDC over an HDC it does not own, for the length of one call.
class BorrowedDc {
 public:
  explicit BorrowedDc(HDC dc) { dc_.Attach(dc); }
  ~BorrowedDc() { dc_.Detach(); }
  BorrowedDc(const BorrowedDc&) = delete;
  BorrowedDc& operator=(const BorrowedDc&) = delete;
  CDC* get() { return &dc_; }

 private:
  CDC dc_;
};

}  // namespace Veltkit

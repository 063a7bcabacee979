// Shows the wait cursor for the lifetime of the object (a long operation on
// the UI thread, such as enumerating the disks) and puts the previous cursor back.
#pragma once

#include "framework/core/platform.h"

class CWaitCursor {
public:
  CWaitCursor() : previous_(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
  ~CWaitCursor() { ::SetCursor(previous_); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  // Sets the wait cursor again (after a message box changed it).
  void Restore() { ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT)); }

private:
  HCURSOR previous_;
};

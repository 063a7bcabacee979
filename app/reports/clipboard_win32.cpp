#include <cstring>

#include "app/reports/report_export.h"

bool CopyTextToClipboard(HWND owner, const std::wstring& text) {
  if (text.empty()) return false;
  const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return false;
  void* locked = ::GlobalLock(memory);
  if (locked == nullptr) {
    ::GlobalFree(memory);
    return false;
  }
  std::memcpy(locked, text.c_str(), bytes);
  ::GlobalUnlock(memory);

  // Another program (a clipboard manager, Wine's clipboard bridge) may hold
  // the clipboard for a moment: a few short tries before giving up.
  bool opened = false;
  for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
    if (attempt > 0) ::Sleep(20);
    opened = ::OpenClipboard(owner) != FALSE;
  }
  if (!opened) {
    ::GlobalFree(memory);
    return false;
  }
  bool copied = false;
  if (::EmptyClipboard() && ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr) {
    copied = true;  // the clipboard owns the memory now
  } else {
    ::GlobalFree(memory);
  }
  ::CloseClipboard();
  return copied;
}

/*
 * Puts a text on the clipboard, filling the memory before opening the clipboard so that it is held
 * only briefly. The memory must be freed on each path where SetClipboardData has not taken it
 * over.
 */
#include <cstring>

#include "app/reports/report_export.h"

bool CopyTextToClipboard(HWND owner, const std::wstring& text) {
  if (text.empty()) return false;
  // Includes the terminating null that CF_UNICODETEXT requires.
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

  if (!::OpenClipboard(owner)) {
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

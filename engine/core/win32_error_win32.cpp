/*
 * Asks Windows for the message of an error code, trims it, and falls back to the bare number when
 * no text remains.
 */
#include <windows.h>

#include "engine/core/text.h"

namespace qorvex {

std::wstring FormatWin32Error(std::uint32_t code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, code,
      LANG_USER_DEFAULT, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text;
  if (length != 0 && buffer != nullptr) text.assign(buffer, length);
  // The system allocated this buffer, so it is released with LocalFree after the copy.
  if (buffer != nullptr) LocalFree(buffer);
  // System messages usually end in a line break, which would split the caller's line.
  while (!text.empty()) {
    const wchar_t last = text.back();
    if (last != L'\r' && last != L'\n' && last != L' ' && last != L'\t') break;
    text.pop_back();
  }
  if (text.empty()) return L"Win32 error " + ToWideDecimal(code);
  return text;
}

}  // namespace qorvex

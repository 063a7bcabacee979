#include "app/common/ui_text.h"

#include <algorithm>
#include <charconv>

std::wstring FixedDecimal(double value, int decimals) {
  // 2^64 bytes are about 1.7e10 GiB; 64 characters hold any value shown here.
  char digits[64];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return L"?";
  return std::wstring(digits, result.ptr);
}

std::wstring GibText(std::uint64_t bytes) {
  return FixedDecimal(static_cast<double>(bytes) / 1073741824.0, 2) + L" GiB";
}

void CopyTextInto(std::wstring_view text, wchar_t* buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return;
  std::size_t length = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
  // A cut between a high and a low surrogate would leave a broken character.
  if (length > 0 && length < text.size() && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) --length;
  text.copy(buffer, length);
  buffer[length] = L'\0';
}

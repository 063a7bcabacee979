#include "report/number_text.h"

#include <charconv>

namespace qorvex {

std::wstring HexDigits(std::uint64_t value, bool upper_case) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, 16);
  std::wstring text(digits, result.ptr);
  if (upper_case) {
    for (wchar_t& ch : text) {
      if (ch >= L'a' && ch <= L'f') ch = static_cast<wchar_t>(ch - L'a' + L'A');
    }
  }
  return text;
}

std::wstring GibibyteText(std::uint64_t bytes, int decimals) {
  // The largest value, 2^64 bytes, is about 1.7e10 GiB: 32 characters hold it
  // with any precision the reports use.
  char digits[64];
  const double gibibytes = static_cast<double>(bytes) / 1073741824.0;
  const auto result = std::to_chars(digits, digits + sizeof digits, gibibytes, std::chars_format::fixed, decimals);
  return std::wstring(digits, result.ptr);
}

std::string DecimalUtf8(std::uint64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, result.ptr);
}

}  // namespace qorvex

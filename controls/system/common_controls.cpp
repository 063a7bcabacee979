#include "controls/system/common_controls.h"

#include <cwctype>

namespace Veltkit {
namespace {

bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<DWORD> CommonControlsAssemblyMajorVersion(std::wstring_view identity) {
  const std::size_t name_end = identity.find(L',');
  if (!SameIgnoringCase(identity.substr(0, name_end), L"Microsoft.Windows.Common-Controls")) return std::nullopt;
  if (name_end == std::wstring_view::npos) return std::nullopt;
  // Attribute values are quoted, so a comma or a key inside a value cannot
  // be taken for the next attribute: walk them pair by pair.
  std::size_t at = name_end + 1;
  while (at < identity.size()) {
    const std::size_t equals = identity.find(L'=', at);
    if (equals == std::wstring_view::npos || equals + 1 >= identity.size() || identity[equals + 1] != L'"') {
      return std::nullopt;
    }
    const std::size_t value_end = identity.find(L'"', equals + 2);
    if (value_end == std::wstring_view::npos) return std::nullopt;
    const std::wstring_view key = identity.substr(at, equals - at);
    const std::wstring_view value = identity.substr(equals + 2, value_end - equals - 2);
    if (SameIgnoringCase(key, L"version")) {
      DWORD major = 0;
      std::size_t digits = 0;
      for (; digits < value.size() && value[digits] >= L'0' && value[digits] <= L'9' && digits < 5; ++digits) {
        major = major * 10 + static_cast<DWORD>(value[digits] - L'0');
      }
      if (digits == 0 || (digits < value.size() && value[digits] != L'.')) return std::nullopt;
      return major;
    }
    at = value_end + 1;
    if (at < identity.size() && identity[at] == L',') ++at;
  }
  return std::nullopt;
}

}  // namespace Veltkit

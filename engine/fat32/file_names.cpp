/*
 * Pure string and byte tests with no shared state, so they can be called in any order.
 */
#include "engine/fat32/file_names.h"

#include "engine/core/text.h"

namespace qorvex {

std::wstring ExtensionOf(const std::wstring& name) {
  const auto dot = name.rfind(L'.');
  // The first test must come first: npos + 1 wraps to 0. "a.tar.GZ" gives "gz", while "name." and
  // "name" both give "(none)".
  if (dot == std::wstring::npos || dot + 1 == name.size()) return L"(none)";
  return ToLowerCopy(name.substr(dot + 1));
}

bool IsAppleDoubleName(const std::wstring& name) {
  return name.size() >= 2 && name[0] == L'.' && name[1] == L'_';
}

bool HasFtypBox(const std::uint8_t* bytes, std::size_t length) {
  return bytes != nullptr && length >= 8 && bytes[4] == 'f' && bytes[5] == 't' && bytes[6] == 'y' && bytes[7] == 'p';
}

std::wstring FileNameOfPath(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace qorvex

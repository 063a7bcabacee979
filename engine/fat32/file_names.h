// File-name helpers shared by the FAT32 and NTFS scanners.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qorvex {

// The text after the last "." of a name, lower-cased; "(none)" when the name
// has no dot or ends with one.  Pass a file name, not a path.
std::wstring ExtensionOf(const std::wstring& name);
// At least two characters, beginning with "._" (a macOS AppleDouble file).
bool IsAppleDoubleName(const std::wstring& name);
// At least 8 bytes whose bytes 4 to 7 are "ftyp" (an ISO media file header).
bool HasFtypBox(const std::uint8_t* bytes, std::size_t length);
// The text after the last "\" or "/"; the whole text when there is neither.
std::wstring FileNameOfPath(const std::wstring& path);

}  // namespace qorvex

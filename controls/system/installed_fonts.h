// Whether a font family is installed.
#pragma once

#include <string>

namespace Veltkit {

// False for a null or empty name.  Asks the screen DC's font enumeration on
// every call.
bool IsFontInstalled(const wchar_t* face);
inline bool IsFontInstalled(const std::wstring& face) { return IsFontInstalled(face.c_str()); }

}  // namespace Veltkit

// Whether a font family is installed.
#pragma once

#include <windows.h>

#include <string>

namespace Veltkit {

// False for a null or empty name.  Asks the screen DC's font enumeration on
// every call.
bool IsFontInstalled(const wchar_t* face);
inline bool IsFontInstalled(const std::wstring& face) { return IsFontInstalled(face.c_str()); }

// A LOGFONT naming only a face (at most 31 characters of it) and
// DEFAULT_CHARSET: the question of font enumeration and glyph probes.
inline LOGFONTW FaceOnlyLogFont(const wchar_t* face) {
  LOGFONTW font{};
  font.lfCharSet = DEFAULT_CHARSET;
  if (face != nullptr) lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
  return font;
}

}  // namespace Veltkit

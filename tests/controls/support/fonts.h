// A font family that this machine really has (Wine's families depend on the
// host's fonts), for tests that need an installed face.
#pragma once

#include <windows.h>

#include <string>

namespace veltkit_testing {

inline int CALLBACK TakeFirstScalable(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM found) {
  if ((type & TRUETYPE_FONTTYPE) == 0 || font->lfFaceName[0] == L'@') return 1;
  *reinterpret_cast<std::wstring*>(found) = font->lfFaceName;
  return 0;
}

inline std::wstring InstalledFamily() {
  static const std::wstring family = [] {
    std::wstring found;
    HDC screen = GetDC(nullptr);
    LOGFONTW query{};
    query.lfCharSet = ANSI_CHARSET;
    EnumFontFamiliesExW(screen, &query, TakeFirstScalable, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
  }();
  return family;
}

}  // namespace veltkit_testing

/*
 * Performs the live queries for high contrast, the app theme and installed fonts. Nothing is kept
 * between calls, and handles are released before returning. A failed query gives false or, for the
 * theme, a result whose flags show how far it got.
 */
#include "controls/system/system_facts.h"

#include "controls/system/installed_fonts.h"

namespace Veltkit::internal {

static_assert(sizeof(HIGHCONTRASTW) == 16, "HIGHCONTRASTW is 16 bytes on x64");

bool QueryHighContrast() {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof(contrast);
  if (!SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0)) return false;
  return (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

AppThemeValue QueryAppThemeValue(HKEY root, const wchar_t* subkey) {
  AppThemeValue result;
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, subkey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return result;
  result.key_opened = true;
  DWORD value = 1;
  DWORD type = 0;
  DWORD size = sizeof(value);
  const LSTATUS status =
      RegQueryValueExW(key, L"AppsUseLightTheme", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  // The status, type and size go to the caller unjudged; a value larger than four bytes fails with
  // ERROR_MORE_DATA and leaves query_ok false.
  result.query_ok = status == ERROR_SUCCESS;
  result.type = type;
  result.size = size;
  result.value = value;
  return result;
}

namespace {

int CALLBACK RecordFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;  // one match is enough
}

}  // namespace

bool QueryFontInstalled(const wchar_t* face) {
  // An empty face name would make the enumeration list every font, and so report a match.
  if (face == nullptr || face[0] == L'\0') return false;
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return false;
  LOGFONTW query = FaceOnlyLogFont(face);
  bool found = false;
  EnumFontFamiliesExW(screen, &query, RecordFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

}  // namespace Veltkit::internal

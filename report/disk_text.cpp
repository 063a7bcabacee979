/*
 * Copies the text and overwrites control units in place, keeping its length.
 */
#include "report/disk_text.h"

namespace qorvex {

std::wstring ShownDiskText(std::wstring_view text) {
  std::wstring shown(text);
  for (wchar_t& unit : shown) {
    if (unit < 0x20 || unit == 0x7F) unit = L'\xFFFD';
  }
  return shown;
}

}  // namespace qorvex

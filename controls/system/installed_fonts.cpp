/*
 * Answers from the fact table's font list when one is set, otherwise from a live enumeration.
 */
#include "controls/system/installed_fonts.h"

#include <windows.h>

#include "controls/system/system_facts.h"

namespace Veltkit {

bool IsFontInstalled(const wchar_t* face) {
  if (face == nullptr || face[0] == L'\0') return false;
  const internal::SystemFacts& facts = internal::TestSystemFacts();
  if (facts.installed_fonts) {
    for (const std::wstring& installed : *facts.installed_fonts) {
      if (lstrcmpiW(installed.c_str(), face) == 0) return true;
    }
    // A set list is final, even an empty one: the machine's real fonts are not consulted.
    return false;
  }
  return internal::QueryFontInstalled(face);
}

}  // namespace Veltkit

// Native build: there is no system message table, so every code gets the
// fallback text.
#include "engine/core/text.h"

namespace qorvex {

std::wstring FormatWin32Error(std::uint32_t code) {
  return L"Win32 error " + ToWideDecimal(code);
}

}  // namespace qorvex

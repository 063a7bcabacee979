// JSON string literals.  The report writers and the grid rendering escape
// control bytes differently; both forms are part of the documents' fixed
// byte layout, so the choice is explicit at every call.
#pragma once

#include <string>

namespace qorvex {

enum class JsonControlEscapes {
  Short,    // \b \t \n \f \r, \u00xx for the other control bytes
  Unicode,  // \u00xx for every control byte, line feeds included
};

// The wide text as UTF-8 in double quotes; quotes and backslashes are
// escaped, bytes of 0x7F and above are copied.
std::string JsonStringLiteral(const std::wstring& text, JsonControlEscapes escapes);

}  // namespace qorvex

/*
 * Turns wide text into one quoted JSON literal by converting it to UTF-8 and then deciding byte by
 * byte whether to copy or escape.
 */
#include "report/json_text.h"

#include "engine/core/text.h"

namespace qorvex {
namespace {

const char* ShortEscape(char ch) {
  switch (ch) {
    case '\b': return "\\b";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\f': return "\\f";
    case '\r': return "\\r";
    default: return nullptr;
  }
}

}  // namespace

std::string JsonStringLiteral(const std::wstring& text, JsonControlEscapes escapes) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::string utf8 = WideToUtf8(text);
  std::string out;
  out.reserve(utf8.size() + 2);
  out.push_back('"');
  for (const char ch : utf8) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative, fail the
    // 0x20 test and index kHex out of range.
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out.push_back('\\');
      out.push_back(ch);
    } else if (byte >= 0x20) {
      out.push_back(ch);
    } else if (const char* escape = escapes == JsonControlEscapes::Short ? ShortEscape(ch) : nullptr) {
      out += escape;
    } else {
      out += "\\u00";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace qorvex

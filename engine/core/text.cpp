/*
 * Turns engine values into display text, converts between UTF-16 and UTF-8, and aligns numbers.
 * Both converters work through single code points: they decode one from the input, replace what is
 * malformed with U+FFFD, and pass it to an append helper that encodes it. The functions share no
 * state and can be called in any order.
 */
#include "engine/core/text.h"

#include <charconv>

namespace qorvex {

std::wstring SeverityName(Severity severity, ReportLanguage language) {
  const bool english = language == ReportLanguage::English;
  switch (severity) {
    case Severity::Info: return english ? L"Info" : L"信息";
    case Severity::Warning: return english ? L"Warning" : L"警告";
    case Severity::Error: return english ? L"Error" : L"错误";
  }
  // Reached only by a value outside the enumerators. With no default case, compilers can warn when
  // a new enumerator is left out.
  return L"?";
}

std::wstring FileSystemName(FileSystemKind kind, ReportLanguage language) {
  switch (kind) {
    case FileSystemKind::Auto: return L"Auto";
    case FileSystemKind::Unknown: return language == ReportLanguage::English ? L"Unknown" : L"未知";
    case FileSystemKind::Fat32: return L"FAT32";
    case FileSystemKind::Ntfs: return L"NTFS";
    case FileSystemKind::ExFat: return L"exFAT";
  }
  return L"?";
}

std::wstring Localize(ReportLanguage language, const std::wstring& chinese, const std::wstring& english) {
  if (language == ReportLanguage::English) return english;
  if (language == ReportLanguage::Bilingual) return chinese + L" / " + english;
  return chinese;
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Expects a code point up to 0x10FFFF that is not a surrogate; WideToUtf8 sees to both. U+20AC
// takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// U+1F600 minus 0x10000 is 0xF600; its upper ten bits give D83D and its lower ten DE00.
void AppendUtf16(std::wstring& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<wchar_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
  }
}

}  // namespace

std::string WideToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Mask to 16 bits: a wide string carries UTF-16 units on every platform.
    const char32_t unit = static_cast<char32_t>(text[i]) & 0xFFFF;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size()) {
      const char32_t next = static_cast<char32_t>(text[i + 1]) & 0xFFFF;
      if (next >= 0xDC00 && next <= 0xDFFF) {
        // Reverses the split in AppendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is
        // U+1F600.
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        // Skips the low half; the loop's own increment skips the high one.
        ++i;
        continue;
      }
    }
    // A high surrogate without its partner also lands here, and the unit after it is handled on
    // its own: D83D followed by A gives U+FFFD and A.
    AppendUtf8(out, (unit >= 0xD800 && unit <= 0xDFFF) ? kReplacement : unit);
  }
  return out;
}

std::wstring Utf8ToWide(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      out.push_back(static_cast<wchar_t>(lead));
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      // The lead bytes C0 and C1 are left out because they could only start overlong forms of
      // ASCII.
      length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
      out.push_back(static_cast<wchar_t>(kReplacement));
      ++i;
      continue;
    }
    // Consume the continuation bytes that are there; a truncated or broken
    // sequence becomes one replacement character for its valid prefix.
    std::size_t taken = 1;
    bool valid = true;
    while (taken < length) {
      if (i + taken >= bytes.size()) { valid = false; break; }
      const auto next = static_cast<unsigned char>(bytes[i + taken]);
      // The offending byte is not taken, so it is read again as a lead byte: E2 82 41 gives one
      // U+FFFD and then A.
      if ((next & 0xC0) != 0x80) { valid = false; break; }
      cp = (cp << 6) | (next & 0x3F);
      ++taken;
    }
    // Rejects well-formed sequences with a forbidden value: E0 80 80 is an overlong zero, ED A0 80
    // a surrogate, and F4 90 80 80 lies above 0x10FFFF.
    if (valid && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
    AppendUtf16(out, valid ? cp : kReplacement);
    // At least 1, so the loop always advances.
    i += taken;
  }
  return out;
}

std::uint64_t AlignDown(std::uint64_t value, std::uint64_t multiple) {
  if (multiple == 0) return value;
  return value - value % multiple;
}

// 1000 with multiple 512 gives 1000 + 512 - 488 = 1024. The aligned result has to fit in 64 bits.
// A multiple of 0 means no alignment.
std::uint64_t AlignUp(std::uint64_t value, std::uint64_t multiple) {
  if (multiple == 0 || value % multiple == 0) return value;
  return value + multiple - value % multiple;
}

std::wstring ToLowerCopy(std::wstring text) {
  for (wchar_t& ch : text) {
    if (ch >= L'A' && ch <= L'Z') ch = static_cast<wchar_t>(ch - L'A' + L'a');
  }
  return text;
}

std::wstring ToWideDecimal(std::uint64_t value) {
  char digits[24];
  // The largest 64-bit value has 20 digits, so the buffer cannot run out. to_chars writes no
  // terminator, hence the end pointer below.
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::wstring(digits, result.ptr);
}

}  // namespace qorvex

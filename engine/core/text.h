// Text and arithmetic helpers shared by the engine, the reports and the window.
//
// A std::wstring always holds UTF-16 code units, also where wchar_t is 32 bits
// wide, so that both builds produce the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/records.h"

namespace qorvex {

const wchar_t* IssueCodeName(IssueCode code);
IssueTitle IssueTitles(IssueCode code);
std::wstring IssueText(const Issue& issue, ReportLanguage language);
std::wstring SeverityName(Severity severity, ReportLanguage language);
std::wstring FileSystemName(FileSystemKind kind, ReportLanguage language);
std::wstring Localize(ReportLanguage language, const std::wstring& chinese, const std::wstring& english);

// UTF-16 to UTF-8 and back.  A surrogate pair becomes one four-byte sequence;
// a lone surrogate or an invalid UTF-8 sequence becomes U+FFFD, so that a
// damaged name still shows up instead of vanishing.
std::string WideToUtf8(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view bytes);

// Appends one finding; a null list takes nothing.
void AddIssue(std::vector<Issue>* issues, IssueCode code, Severity severity, const std::wstring& detail);

std::uint64_t AlignDown(std::uint64_t value, std::uint64_t multiple);
std::uint64_t AlignUp(std::uint64_t value, std::uint64_t multiple);

// The system's text for a Win32 error code, or "Win32 error N" when it has none.
std::wstring FormatWin32Error(std::uint32_t code);

// Lower-cases ASCII letters only; nothing here depends on the locale.
std::wstring ToLowerCopy(std::wstring text);

// Decimal text of an unsigned number as a wide string (locale-independent).
std::wstring ToWideDecimal(std::uint64_t value);

}  // namespace qorvex

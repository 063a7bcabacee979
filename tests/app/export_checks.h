// Checks of the exported files as the user gets them, and the clipboard's
// text, for every test that exports or copies a report.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/json_check.h"
#include "tests/support/fixtures.h"

namespace app_testing {

// The file's bytes; empty (and a failure) when it cannot be read.
inline std::string FileText(const std::wstring& path) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(qorvex::testing::ReadFileBytes(path, &bytes));
  return std::string(bytes.begin(), bytes.end());
}

// Every line ends with CR LF, and no CR or LF stands alone.
inline bool OnlyCrLf(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
  }
  return true;
}

inline constexpr const char* kUtf8Bom = "\xEF\xBB\xBF";

// The text report and the CSV inventory: a byte-order mark, CR LF line ends.
inline void ExpectBomAndCrLf(const std::string& bytes) {
  ASSERT_GE(bytes.size(), 3u);
  EXPECT_EQ(bytes.substr(0, 3), kUtf8Bom);
  EXPECT_TRUE(OnlyCrLf(bytes));
}

// The JSON report: one JSON value without a byte-order mark, LF line ends,
// "display_results" its last member.
inline void ExpectJsonReport(const std::string& bytes) {
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes[0], '{') << "no byte-order mark";
  EXPECT_EQ(bytes.find('\r'), std::string::npos) << "LF line ends";
  JsonCheck check;
  ASSERT_TRUE(check.Parse(bytes)) << check.error;
  ASSERT_FALSE(check.top_keys.empty());
  EXPECT_EQ(check.top_keys.back(), "display_results");
}

// The clipboard's Unicode text ("<busy>" when it cannot be opened).
inline std::wstring ClipboardText() {
  std::wstring text;
  if (!::OpenClipboard(nullptr)) return L"<busy>";
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
      text = chars;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return text;
}

}  // namespace app_testing

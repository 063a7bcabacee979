/*
 * Pins the engine's text layer: issue names and titles, wording per language, alignment of
 * offsets, Win32 error text and UTF-8 conversion, plus the starting values of the result records.
 * The catalog tests cast plain numbers to issue codes, so a code counted in kIssueCodeCount but
 * given no name or title fails here. Texts are compared whole, which makes a changed separator or
 * bracket a failure. The tests share no state, and the one helper builds wide strings from numeric
 * UTF-16 units so that lone surrogates can be written down.
 */
#include "engine/core/text.h"

#include <gtest/gtest.h>

#include <set>

namespace qorvex {
namespace {

TEST(IssueCatalog, HasFortySevenUniqueNamedCodesWithBothTitles) {
  std::set<std::wstring> names;
  for (std::uint32_t code = 0; code < kIssueCodeCount; ++code) {
    const auto issue = static_cast<IssueCode>(code);
    const std::wstring name = IssueCodeName(issue);
    // L"Unknown" is the answer for numbers outside the catalog, so a counted code that yields it
    // has no name of its own.
    EXPECT_NE(name, L"Unknown") << code;
    names.insert(name);
    const IssueTitle title = IssueTitles(issue);
    // ASSERT rather than EXPECT, because a null title must not reach the std::wstring constructors
    // below.
    ASSERT_NE(title.chinese, nullptr);
    ASSERT_NE(title.english, nullptr);
    EXPECT_FALSE(std::wstring(title.chinese).empty()) << code;
    EXPECT_FALSE(std::wstring(title.english).empty()) << code;
  }
  // The set drops duplicates, so 47 proves that no two codes share a name. A new code changes this
  // number and also the 47 in UnknownCodes, which is the first value past the end.
  EXPECT_EQ(names.size(), 47u);
  EXPECT_STREQ(IssueCodeName(IssueCode::InternalError), L"InternalError");
  EXPECT_STREQ(IssueTitles(IssueCode::UnsupportedGpt).english, L"GPT is not supported in v1");
  EXPECT_STREQ(IssueTitles(IssueCode::NtfsBitmapMismatch).chinese, L"NTFS $Bitmap 与分配统计不一致");
}

TEST(IssueCatalog, UnknownCodes) {
  EXPECT_STREQ(IssueCodeName(static_cast<IssueCode>(47)), L"Unknown");
  const IssueTitle title = IssueTitles(static_cast<IssueCode>(47));
  EXPECT_STREQ(title.chinese, L"未知问题");
  EXPECT_STREQ(title.english, L"Unknown issue");
}

TEST(IssueText, TitleAndDetailPerLanguage) {
  struct Case {
    std::wstring detail;
    ReportLanguage language;
    std::wstring expected;
  };
  const Case cases[] = {
      {L"", ReportLanguage::Chinese, L"读取失败"},
      {L"", ReportLanguage::English, L"Read failed"},
      {L"x", ReportLanguage::English, L"Read failed (x)"},
      {L"x", ReportLanguage::Bilingual, L"读取失败 / Read failed (x)"},
      {L"x", static_cast<ReportLanguage>(9), L"读取失败 (x)"},
  };
  for (const Case& c : cases) {
    // An empty detail adds no brackets. In the bilingual form the detail comes once, after both
    // titles, and the undefined language 9 falls back to Chinese.
    EXPECT_EQ(IssueText(Issue{IssueCode::ReadFailed, Severity::Error, c.detail}, c.language), c.expected);
  }
}

TEST(AddIssue, AppendsAndIgnoresNullList) {
  std::vector<Issue> issues;
  AddIssue(&issues, IssueCode::NoMbr, Severity::Warning, L"d");
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].code, IssueCode::NoMbr);
  EXPECT_EQ(issues[0].severity, Severity::Warning);
  EXPECT_EQ(issues[0].detail, L"d");
  // Nothing can be inspected after this call; the test passes if it returns without a crash.
  AddIssue(nullptr, IssueCode::NoMbr, Severity::Warning, L"d");
}

TEST(TextHelpers, SeverityFileSystemAndLocalize) {
  // Bilingual severity names are the Chinese word alone, unlike Localize below, which joins both
  // texts with " / ".
  EXPECT_EQ(SeverityName(Severity::Warning, ReportLanguage::Bilingual), L"警告");
  EXPECT_EQ(SeverityName(Severity::Error, ReportLanguage::English), L"Error");
  EXPECT_EQ(SeverityName(Severity::Info, ReportLanguage::Chinese), L"信息");
  EXPECT_EQ(SeverityName(static_cast<Severity>(3), ReportLanguage::English), L"?");
  EXPECT_EQ(Localize(ReportLanguage::Bilingual, L"警告", L"Warning"), L"警告 / Warning");
  EXPECT_EQ(Localize(ReportLanguage::English, L"警告", L"Warning"), L"Warning");
  EXPECT_EQ(Localize(ReportLanguage::Chinese, L"警告", L"Warning"), L"警告");
  for (auto language : {ReportLanguage::Chinese, ReportLanguage::English, ReportLanguage::Bilingual}) {
    EXPECT_EQ(FileSystemName(FileSystemKind::Auto, language), L"Auto");
    EXPECT_EQ(FileSystemName(FileSystemKind::ExFat, language), L"exFAT");
  }
  EXPECT_EQ(FileSystemName(FileSystemKind::Unknown, ReportLanguage::English), L"Unknown");
  EXPECT_EQ(FileSystemName(FileSystemKind::Unknown, ReportLanguage::Bilingual), L"未知");
  EXPECT_EQ(FileSystemName(static_cast<FileSystemKind>(5), ReportLanguage::English), L"?");
}

TEST(Align, Edges) {
  EXPECT_EQ(AlignDown(1000, 512), 512u);
  EXPECT_EQ(AlignUp(1000, 512), 1024u);
  EXPECT_EQ(AlignUp(1024, 512), 1024u);
  // An alignment of 0 gives the value back unchanged instead of dividing by zero.
  EXPECT_EQ(AlignDown(1000, 0), 1000u);
  EXPECT_EQ(AlignUp(1000, 0), 1000u);
  EXPECT_EQ(AlignDown(0, 512), 0u);
  // The highest offset rounds down to 2^64 - 4096 without wrapping.
  EXPECT_EQ(AlignDown(UINT64_MAX, 4096), UINT64_MAX - 4095);
}

// The first code would print as -1 if it were formatted as a signed number.
TEST(FormatWin32Error, FallbackIsUnsignedDecimal) {
  // Codes without a system message, on every platform.
  EXPECT_EQ(FormatWin32Error(0xFFFFFFFFu), L"Win32 error 4294967295");
  EXPECT_EQ(FormatWin32Error(0x2F0F0F0Fu), L"Win32 error 789516047");
}

// Each number becomes one wchar_t, so a character above U+FFFF is passed as its two surrogates
// even where wchar_t is 32 bits wide.
std::wstring Units(std::initializer_list<unsigned> units) {
  std::wstring text;
  for (unsigned unit : units) text.push_back(static_cast<wchar_t>(unit));
  return text;
}

TEST(Utf8, WideToUtf8Cases) {
  struct Case {
    std::wstring wide;
    std::string utf8;
  };
  const Case cases[] = {
      {L"", ""},
      {L"abc", "abc"},
      {Units({0xE9}), "\xC3\xA9"},
      {Units({0x4E2D, 0x6587}), "\xE4\xB8\xAD\xE6\x96\x87"},
      {Units({0xD83D, 0xDE00}), "\xF0\x9F\x98\x80"},        // a surrogate pair
      {Units({0xD83D}), "\xEF\xBF\xBD"},                    // lone high surrogate
      {Units({0xDE00, 0x41}), "\xEF\xBF\xBD" "A"},         // lone low surrogate
      {Units({0xD83D, 0xD83D, 0xDE00}), "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  // A lone surrogate becomes U+FFFD (EF BF BD) and costs one unit only: in D83D D83D DE00 the
  // first unit is replaced and the other two still form a pair.
  for (const Case& c : cases) EXPECT_EQ(WideToUtf8(c.wide), c.utf8);
}

TEST(Utf8, Utf8ToWideCases) {
  struct Case {
    std::string utf8;
    std::wstring wide;
  };
  const Case cases[] = {
      {"", L""},
      {"abc", L"abc"},
      {"\xF0\x9F\x98\x80", Units({0xD83D, 0xDE00})},  // stored as two units
      {"\xFF", Units({0xFFFD})},
      {"\xC3", Units({0xFFFD})},                     // truncated
      {"\xC0\xAF", Units({0xFFFD, 0xFFFD})},         // overlong lead
      {"\xE0\x80\xAF", Units({0xFFFD})},             // overlong three-byte
      {"\xED\xA0\x80", Units({0xFFFD})},             // encoded surrogate
      {"\xF4\x90\x80\x80", Units({0xFFFD})},         // above U+10FFFF
      {"a\xE4\xB8" "b", Units({'a', 0xFFFD, 'b'})},  // broken in the middle
  };
  // The number of replacements is part of the contract. C0 can never lead, so C0 and AF are
  // replaced one by one, while E0 80 AF has the shape of a three-byte sequence and is replaced as
  // a whole. A broken sequence must not swallow the valid byte after it, as the 'b' shows.
  for (const Case& c : cases) EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.utf8;
}

TEST(Utf8, RoundTripsEveryValidScalarClass) {
  // The values sit on both sides of each change in encoded length: 7F/80, 7FF/800, and FFFF
  // followed by the pairs for U+10000 and U+10FFFF.
  const std::wstring text = Units({'A', 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0xD800, 0xDC00, 0xDBFF, 0xDFFF});
  EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
}

TEST(ToLowerCopy, AsciiOnly) {
  EXPECT_EQ(ToLowerCopy(L"ABC.Txt"), L"abc.txt");
  // U+00C9 has a lower-case form, yet it must stay as it is.
  EXPECT_EQ(ToLowerCopy(Units({0xC9})), Units({0xC9}));
}

TEST(Records, Defaults) {
  AnalysisReport report;
  EXPECT_EQ(report.volume.type, FileSystemKind::Unknown);
  EXPECT_EQ(report.disk.logical_sector_size, 512u);
  EXPECT_EQ(report.disk.physical_sector_size, 512u);
  // Offset 0 is a real position, so the offsets here start at UINT64_MAX instead.
  EXPECT_EQ(report.capacity.first_duplicate_offset, UINT64_MAX);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(report.fs_details));
  EXPECT_EQ(FileEntry{}.hard_links, 1u);
  EXPECT_EQ(VolumeListItem{}.mbr_slot, -1);
  CapacityWriteResult write;
  EXPECT_EQ(write.first_error_offset, UINT64_MAX);
  EXPECT_EQ(write.aliased_from_offset, UINT64_MAX);
}

}  // namespace
}  // namespace qorvex

/*
 * Checks CString formatting, searching, editing and direct buffer access by comparing whole
 * results. The cases lean towards the edges: the largest 64-bit number, text outside ASCII, a
 * string that is its own argument, and output of several thousand characters.
 */
#include <gtest/gtest.h>

#include "framework/core/string.h"

namespace {

TEST(CStringFormat, WideStringAndSixtyFourBitNumber) {
  CString text;
  text.Format(L"%s %llu", L"磁盘 Disk 1", 18446744073709551615ull);
  EXPECT_STREQ(text.GetString(), L"磁盘 Disk 1 18446744073709551615");
}

TEST(CStringFormat, CharactersFloatsAndAppending) {
  CString text;
  // Three decimals round 59.6259 up to 59.626.
  text.Format(L"%c: [%s] %.3f GiB", L'E', L"DATA", 59.6259);
  text.AppendFormat(L" -> Disk %u / Partition %s", 2u, L"auto");
  EXPECT_STREQ(text.GetString(), L"E: [DATA] 59.626 GiB -> Disk 2 / Partition auto");
}

TEST(CStringFormat, CStringArgumentsGoInAsTheirText) {
  const CString name(L"磁盘 Disk 1");
  CString text;
  text.Format(L"[%s] %s", name, CString(L"temporary"));
  EXPECT_STREQ(text.GetString(), L"[磁盘 Disk 1] temporary");
  // Here text is both the target and an argument, so its old content must be read before the
  // result replaces it.
  text.AppendFormat(L" / %s", text);
  EXPECT_STREQ(text.GetString(), L"[磁盘 Disk 1] temporary / [磁盘 Disk 1] temporary");
}

TEST(CStringFormat, LongerThanAnyFixedBuffer) {
  const std::wstring payload(5000, L'x');
  CString text;
  text.Format(L"<%s>", payload.c_str());
  // 5000 characters and the two brackets.
  ASSERT_EQ(text.GetLength(), 5002);
  EXPECT_EQ(text[0], L'<');
  EXPECT_EQ(text[5001], L'>');
}

TEST(CStringEdit, PiecesSearchAndCase) {
  CString text(L"  Hello, World  ");
  text.Trim();
  EXPECT_STREQ(text, L"Hello, World");
  EXPECT_STREQ(text.Left(5), L"Hello");
  EXPECT_STREQ(text.Right(5), L"World");
  EXPECT_STREQ(text.Mid(7), L"World");
  EXPECT_STREQ(text.Mid(7, 2), L"Wo");
  EXPECT_EQ(text.Find(L'o'), 4);
  EXPECT_EQ(text.Find(L"World"), 7);
  // The last o is the one in World, at index 8; the forward search above stops at 4.
  EXPECT_EQ(text.ReverseFind(L'o'), 8);
  EXPECT_EQ(text.Find(L"absent"), -1);
  EXPECT_EQ(text.Replace(L"o", L"0"), 2);
  EXPECT_STREQ(text, L"Hell0, W0rld");
  EXPECT_EQ(text.CompareNoCase(L"HELL0, W0RLD"), 0);
  text.MakeUpper();
  EXPECT_STREQ(text, L"HELL0, W0RLD");
  EXPECT_TRUE(CString(L"a") + L"b" + CString(L"c") == L"abc");
}

TEST(CStringEdit, BufferRoundTrip) {
  CString text;
  wchar_t* buffer = text.GetBuffer(16);
  wcscpy_s(buffer, 16, L"written");
  // Without a length, ReleaseBuffer measures up to the terminator, which gives 7 and not the 16
  // requested.
  text.ReleaseBuffer();
  EXPECT_EQ(text.GetLength(), 7);
  EXPECT_STREQ(text, L"written");
}

}  // namespace

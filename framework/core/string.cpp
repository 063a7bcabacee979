/*
 * Gives CString its formatting, searching, editing and comparing over the one std::wstring text_.
 * Formatting runs from the variadic ends through FormatV or AppendFormatV into FormatWide, which
 * measures first and then writes into a new string. Positions are int outside and size_t inside,
 * so negative values are caught before the cast. A caller that writes through GetBuffer has to
 * call ReleaseBuffer before the length is right again.
 */
#include "framework/core/string.h"

#include <cstdarg>
#include <cwchar>
#include <cwctype>

namespace {

bool IsTrimSpace(wchar_t ch) { return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n' || ch == L'\v' || ch == L'\f'; }

// Formats into a string with the C runtime's Microsoft-style wide printf.
std::wstring FormatWide(const wchar_t* format, va_list arguments) {
  if (format == nullptr) return std::wstring();
  va_list counting;
  // A va_list is used up by the call that reads it, so measuring and writing each take a copy of
  // their own.
  va_copy(counting, arguments);
  const int needed = _vscwprintf(format, counting);
  va_end(counting);
  if (needed <= 0) return std::wstring();
  // One character more than needed gives the terminator room: "%d" with 42 needs 2, the buffer has
  // 3, and the final resize to written cuts it back to 2.
  std::wstring out(static_cast<size_t>(needed) + 1, L'\0');
  va_list writing;
  va_copy(writing, arguments);
  const int written = _vsnwprintf(out.data(), out.size(), format, writing);
  va_end(writing);
  out.resize(written < 0 ? 0 : static_cast<size_t>(written));
  return out;
}

}  // namespace

// The new text is finished before text_ changes, so an argument may point into this very string,
// as in s.Format(L"[%s]", s).
void CString::FormatV(const wchar_t* format, va_list arguments) { text_ = FormatWide(format, arguments); }

void CString::AppendFormatV(const wchar_t* format, va_list arguments) { text_ += FormatWide(format, arguments); }

void CString::FormatArguments(const wchar_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  FormatV(format, arguments);
  va_end(arguments);
}

void CString::AppendFormatArguments(const wchar_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  AppendFormatV(format, arguments);
  va_end(arguments);
}

int CString::Compare(const wchar_t* other) const { return std::wcscmp(text_.c_str(), other != nullptr ? other : L""); }

// Compares by the user's locale, not by character code as Compare does, so the two can order the
// same strings differently.
int CString::CompareNoCase(const wchar_t* other) const {
  return ::lstrcmpiW(text_.c_str(), other != nullptr ? other : L"");
}

int CString::Find(wchar_t ch, int start) const {
  if (start < 0 || static_cast<size_t>(start) > text_.size()) return -1;
  const size_t at = text_.find(ch, static_cast<size_t>(start));
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const wchar_t* sub, int start) const {
  if (sub == nullptr || start < 0 || static_cast<size_t>(start) > text_.size()) return -1;
  const size_t at = text_.find(sub, static_cast<size_t>(start));
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t ch) const {
  const size_t at = text_.rfind(ch);
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const {
  if (count <= 0) return CString();
  return CString(text_.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
  if (count <= 0) return CString();
  const size_t n = static_cast<size_t>(count) < text_.size() ? static_cast<size_t>(count) : text_.size();
  return CString(text_.substr(text_.size() - n));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  // Only the start is moved; count isn't shortened for it: Mid(-2, 3) of "Hello" gives "Hel". A
  // count past the end is cut by substr.
  if (first < 0) first = 0;
  if (count <= 0 || static_cast<size_t>(first) >= text_.size()) return CString();
  return CString(text_.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

int CString::Replace(const wchar_t* oldText, const wchar_t* newText) {
  // An empty oldText would match at whatever position the search starts from, so the loop below
  // would never end.
  if (oldText == nullptr || *oldText == L'\0') return 0;
  // Copies, since either argument may point into text_, which the loop rewrites.
  const std::wstring from(oldText);
  const std::wstring to(newText != nullptr ? newText : L"");
  int replaced = 0;
  size_t at = 0;
  while ((at = text_.find(from, at)) != std::wstring::npos) {
    text_.replace(at, from.size(), to);
    // Goes on behind the inserted text, so replacing "a" with "aa" ends. Replacing "aa" with "a"
    // turns "aaaa" into "aa" in two steps, not into "a".
    at += to.size();
    ++replaced;
  }
  return replaced;
}

int CString::Replace(wchar_t oldChar, wchar_t newChar) {
  int replaced = 0;
  for (wchar_t& ch : text_) {
    if (ch == oldChar) {
      ch = newChar;
      ++replaced;
    }
  }
  return replaced;
}

int CString::Remove(wchar_t ch) {
  const size_t before = text_.size();
  std::wstring kept;
  kept.reserve(before);
  for (wchar_t c : text_) {
    if (c != ch) kept += c;
  }
  text_.swap(kept);
  return static_cast<int>(before - text_.size());
}

int CString::Insert(int index, const wchar_t* text) {
  if (index < 0) index = 0;
  if (static_cast<size_t>(index) > text_.size()) index = GetLength();
  if (text != nullptr) text_.insert(static_cast<size_t>(index), text);
  return GetLength();
}

int CString::Delete(int index, int count) {
  if (index < 0) index = 0;
  if (count > 0 && static_cast<size_t>(index) < text_.size()) text_.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return GetLength();
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft() {
  size_t first = 0;
  while (first < text_.size() && IsTrimSpace(text_[first])) ++first;
  text_.erase(0, first);
  return *this;
}

CString& CString::TrimRight() {
  size_t end = text_.size();
  while (end > 0 && IsTrimSpace(text_[end - 1])) --end;
  text_.resize(end);
  return *this;
}

CString& CString::MakeLower() {
  if (!text_.empty()) ::CharLowerBuffW(text_.data(), static_cast<DWORD>(text_.size()));
  return *this;
}

CString& CString::MakeUpper() {
  if (!text_.empty()) ::CharUpperBuffW(text_.data(), static_cast<DWORD>(text_.size()));
  return *this;
}

wchar_t* CString::GetBuffer(int minLength) {
  // Only grows, filling with zero characters, and GetLength counts these until ReleaseBuffer.
  // "abc" after GetBuffer(10) has length 10; left untouched, it returns to 3.
  if (minLength > GetLength()) text_.resize(static_cast<size_t>(minLength));
  return text_.data();
}

wchar_t* CString::GetBufferSetLength(int length) {
  text_.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return text_.data();
}

void CString::ReleaseBuffer(int newLength) {
  // A negative length means up to the first terminator. One beyond the buffer is ignored, as the
  // string holds no such characters.
  if (newLength < 0) {
    text_.resize(std::wcslen(text_.c_str()));
  } else if (static_cast<size_t>(newLength) <= text_.size()) {
    text_.resize(static_cast<size_t>(newLength));
  }
}

void CString::Truncate(int length) {
  if (length >= 0 && static_cast<size_t>(length) < text_.size()) text_.resize(static_cast<size_t>(length));
}

CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, const wchar_t* b) { CString r(a); r += b; return r; }
CString operator+(const wchar_t* a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, wchar_t b) { CString r(a); r += b; return r; }
CString operator+(wchar_t a, const CString& b) { CString r(a); r += b; return r; }
// Two CStrings compare over their full length, while the pointer forms below stop at the first
// null character and take a null pointer as empty text.
bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
bool operator==(const CString& a, const wchar_t* b) { return a.Compare(b) == 0; }
bool operator==(const wchar_t* a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, const wchar_t* b) { return !(a == b); }
bool operator!=(const wchar_t* a, const CString& b) { return !(a == b); }
bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }

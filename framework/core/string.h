// CString: the window layer's wide string.  It converts to LPCWSTR wherever a
// Win32 call wants text, and formats with Microsoft's printf rules, in which
// %s of a wide format takes a wide string (the C99 rules of mingw's own
// printf would read it as narrow text and print one character).
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "framework/core/platform.h"

class CString {
public:
  CString() = default;
  CString(const wchar_t* text) : text_(text != nullptr ? text : L"") {}
  CString(const wchar_t* text, int length) : text_(text != nullptr && length > 0 ? std::wstring(text, length) : std::wstring()) {}
  CString(wchar_t ch, int repeat = 1) : text_(repeat > 0 ? static_cast<size_t>(repeat) : 0, ch) {}
  explicit CString(std::wstring_view text) : text_(text) {}
  explicit CString(std::wstring text) : text_(std::move(text)) {}

  int GetLength() const noexcept { return static_cast<int>(text_.size()); }
  bool IsEmpty() const noexcept { return text_.empty(); }
  void Empty() noexcept { text_.clear(); }
  const wchar_t* GetString() const noexcept { return text_.c_str(); }
  operator const wchar_t*() const noexcept { return text_.c_str(); }
  const std::wstring& str() const noexcept { return text_; }

  wchar_t GetAt(int index) const { return text_.at(static_cast<size_t>(index)); }
  wchar_t operator[](int index) const { return GetAt(index); }
  void SetAt(int index, wchar_t ch) { text_.at(static_cast<size_t>(index)) = ch; }

  CString& operator=(const wchar_t* text) { text_ = text != nullptr ? text : L""; return *this; }
  CString& operator=(wchar_t ch) { text_.assign(1, ch); return *this; }
  CString& operator+=(const CString& other) { text_ += other.text_; return *this; }
  CString& operator+=(const wchar_t* text) { if (text != nullptr) text_ += text; return *this; }
  CString& operator+=(wchar_t ch) { text_ += ch; return *this; }
  void Append(const wchar_t* text) { *this += text; }
  void Append(const wchar_t* text, int length) { if (text != nullptr && length > 0) text_.append(text, static_cast<size_t>(length)); }
  void AppendChar(wchar_t ch) { text_ += ch; }

  // printf-style formatting with Microsoft's wide rules: %s and %c take wide
  // text, %S and %C narrow text, %llu and %I64u 64-bit integers.  A CString
  // argument goes in as its text, so window code may pass one straight to %s;
  // other objects (a std::wstring) do not compile, as the C runtime would
  // read their bytes as a pointer.
  template <class... Args>
  void Format(const wchar_t* format, const Args&... arguments);
  template <class... Args>
  void AppendFormat(const wchar_t* format, const Args&... arguments);
  void FormatV(const wchar_t* format, va_list arguments);
  void AppendFormatV(const wchar_t* format, va_list arguments);

  int Compare(const wchar_t* other) const;
  int CompareNoCase(const wchar_t* other) const;
  int Find(wchar_t ch, int start = 0) const;
  int Find(const wchar_t* sub, int start = 0) const;
  int ReverseFind(wchar_t ch) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  int Replace(const wchar_t* oldText, const wchar_t* newText);
  int Replace(wchar_t oldChar, wchar_t newChar);
  int Remove(wchar_t ch);
  int Insert(int index, const wchar_t* text);
  int Delete(int index, int count = 1);
  CString& Trim();
  CString& TrimLeft();
  CString& TrimRight();
  CString& MakeLower();
  CString& MakeUpper();

  // A writable buffer of at least minLength characters; ReleaseBuffer takes
  // the length from the terminator (or the given length) afterwards.
  wchar_t* GetBuffer(int minLength = 0);
  wchar_t* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);
  void Truncate(int length);

private:
  // The C-variadic ends of Format and AppendFormat.
  void FormatArguments(const wchar_t* format, ...);
  void AppendFormatArguments(const wchar_t* format, ...);

  std::wstring text_;
};

namespace afx_detail {
// One argument of CString::Format as the C runtime's printf takes it.
template <class T>
T FormatArgument(T value) {
  static_assert(std::is_trivially_copyable_v<T>, "pass text to Format as a CString or a wchar_t pointer");
  return value;
}
inline const wchar_t* FormatArgument(const CString& value) { return value.GetString(); }
}  // namespace afx_detail

template <class... Args>
void CString::Format(const wchar_t* format, const Args&... arguments) {
  FormatArguments(format, afx_detail::FormatArgument(arguments)...);
}

template <class... Args>
void CString::AppendFormat(const wchar_t* format, const Args&... arguments) {
  AppendFormatArguments(format, afx_detail::FormatArgument(arguments)...);
}

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const wchar_t* b);
CString operator+(const wchar_t* a, const CString& b);
CString operator+(const CString& a, wchar_t b);
CString operator+(wchar_t a, const CString& b);
bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const wchar_t* b);
bool operator==(const wchar_t* a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, const wchar_t* b);
bool operator!=(const wchar_t* a, const CString& b);
bool operator<(const CString& a, const CString& b);

using CStringW = CString;

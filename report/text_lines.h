// Line building shared by the text report writers.
#pragma once

#include <string>

#include "engine/core/records.h"
#include "engine/core/text.h"

namespace qorvex {

// A single-language text writer's language: English stays English, every
// other value writes Chinese.
inline ReportLanguage SingleLanguage(ReportLanguage language) {
  return language == ReportLanguage::English ? ReportLanguage::English : ReportLanguage::Chinese;
}

// Runs a single-language writer in the report language: in Bilingual the
// whole Chinese text, an empty line and the whole English text.
template <typename Record, typename SingleWriter>
std::wstring InReportLanguage(const Record& record, ReportLanguage language, SingleWriter write) {
  if (language == ReportLanguage::Bilingual) {
    return write(record, ReportLanguage::Chinese) + L"\n\n" + write(record, ReportLanguage::English);
  }
  return write(record, SingleLanguage(language));
}

class TextLines {
 public:
  explicit TextLines(ReportLanguage language) : language_(language) {}

  // "label: value\n" with the label localized.
  void Line(const wchar_t* chinese, const wchar_t* english, const std::wstring& value) {
    text_ += Localize(language_, chinese, english) + L": " + value + L"\n";
  }
  // "\n--- title ---\n": a blank line, then the heading.
  void Heading(const wchar_t* chinese, const wchar_t* english) {
    text_ += L"\n--- " + Localize(language_, chinese, english) + L" ---\n";
  }
  void Append(const std::wstring& text) { text_ += text; }
  std::wstring Pick(const wchar_t* chinese, const wchar_t* english) const {
    return Localize(language_, chinese, english);
  }
  ReportLanguage language() const { return language_; }
  std::wstring Take() { return std::move(text_); }

 private:
  ReportLanguage language_;
  std::wstring text_;
};

}  // namespace qorvex

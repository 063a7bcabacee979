// A window text in both interface languages.  The main window keeps no string
// table: each text lives beside the code that shows it, as a pair.
#pragma once

#include <string>

struct TextPair {
  const wchar_t* chinese;
  const wchar_t* english;

  const wchar_t* Pick(bool english_text) const { return english_text ? english : chinese; }
  std::wstring Text(bool english_text) const { return Pick(english_text); }
};

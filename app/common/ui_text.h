// Small text helpers of the window's pure text builders: the choice between
// a Chinese and an English text, and locale-independent number texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The English text when english is set, else the Chinese one.
inline std::wstring UiText(bool english, const wchar_t* chinese, const wchar_t* english_text) {
  return english ? english_text : chinese;
}

// value in fixed notation with exactly `decimals` decimals ("1.50").
std::wstring FixedDecimal(double value, int decimals);

// bytes / 2^30 with two decimals followed by " GiB" ("931.51 GiB").
std::wstring GibText(std::uint64_t bytes);

// Copies text into a buffer of `capacity` characters, the terminating null
// included: as much as fits, never half of a surrogate pair.  Nothing without
// a buffer or room.
void CopyTextInto(std::wstring_view text, wchar_t* buffer, int capacity);

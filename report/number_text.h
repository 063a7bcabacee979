// Number texts shared by the report writers.  Nothing here depends on the
// locale: every digit comes from std::to_chars.
#pragma once

#include <cstdint>
#include <string>

namespace qorvex {

// The value in hexadecimal without leading zeros ("0" for zero).
std::wstring HexDigits(std::uint64_t value, bool upper_case);

// bytes x 2^-30 in fixed notation with exactly `decimals` decimals.
std::wstring GibibyteText(std::uint64_t bytes, int decimals);

// Unsigned decimal as UTF-8 bytes (the JSON writers work in bytes).
std::string DecimalUtf8(std::uint64_t value);

}  // namespace qorvex

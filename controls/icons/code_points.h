// Icon-font code points: the stock glyphs and the table that pairs icon-font
// characters with the built-in vector icons drawn in their place.
#pragma once

#include <cstdint>

namespace Veltkit {

// Numbered icon-font glyphs; numbers without a name still have a code point.
namespace StockGlyph {
inline constexpr std::int32_t Settings = 1;
inline constexpr std::int32_t Shield = 2;
inline constexpr std::int32_t Folder = 3;
inline constexpr std::int32_t Document = 4;
inline constexpr std::int32_t Info = 5;
inline constexpr std::int32_t Stop = 10;
}  // namespace StockGlyph

// The code point of a stock glyph; numbers outside 1 to 12 give U+E80F.
std::uint16_t StockGlyphCodePoint(std::int32_t number);

struct CodePointIcon {
  std::uint16_t code_point;
  std::int32_t vector_icon;
};

inline constexpr int kCodePointIconCount = 41;
// The rows in search order.
const CodePointIcon* CodePointIconTable();

// The vector icon of the first row with this code point; false when none.
bool FindVectorIconForCodePoint(std::uint16_t code_point, std::int32_t* vector_icon);

}  // namespace Veltkit

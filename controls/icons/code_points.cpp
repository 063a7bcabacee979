/*
 * Looks up icon-font code points in two constant tables: one turns a stock number into a
 * character, the other turns a character into the vector icon drawn in its place. The tables never
 * change, so lookups need no lock and the pointer to the rows stays valid.
 */
#include "controls/icons/code_points.h"

#include <array>

#include "controls/icons/vector_icons.h"

namespace Veltkit {
namespace {

constexpr std::uint16_t kFallbackGlyph = 0xE80F;

// The position is the stock number, so rows must not be reordered: number 3 gives 0xE8B7 and
// number 10 gives 0xE71A, as the StockGlyph constants expect.
constexpr std::array<std::uint16_t, 13> kStockGlyphs = {
    kFallbackGlyph,  // 0
    0xE713,          // Settings
    0xEA18,          // Shield
    0xE8B7,          // Folder
    0xE8A5,          // Document
    0xE946,          // Info
    0xE892,
    0xEB9E,
    0xE768,
    0xE769,
    0xE71A,  // Stop
    0xEB9D,
    0xE893,
};

// Several characters may share an icon. Keep kCodePointIconCount equal to the number of rows: a
// row too many does not compile, one too few leaves a zeroed row at the end.
constexpr std::array<CodePointIcon, kCodePointIconCount> kCodePointIcons = {{
    {0xE72B, VectorIcon::ChevronLeft},
    {0xE72A, VectorIcon::ChevronRight},
    {0xE74A, VectorIcon::ArrowUp},
    {0xE72C, VectorIcon::Refresh},
    {0xE721, VectorIcon::Search},
    {0xE71A, VectorIcon::Stop},
    {0xE80A, VectorIcon::Tiles},
    {0xE7B3, VectorIcon::Eye},
    {0xE890, VectorIcon::Eye},
    {0xE9E9, VectorIcon::Sliders},
    {0xE8A0, VectorIcon::SidePane},
    {0xEDA2, VectorIcon::HardDrive},
    {0xE946, VectorIcon::Info},
    {0xE897, VectorIcon::Help},
    {0xE9CE, VectorIcon::Help},
    {0xE713, VectorIcon::Settings},
    {0xE8B7, VectorIcon::Folder},
    {0xE8F4, VectorIcon::FolderAdd},
    {0xE8A5, VectorIcon::Document},
    {0xE72E, VectorIcon::Lock},
    {0xE8D7, VectorIcon::Key},
    {0xE192, VectorIcon::Key},
    {0xEA18, VectorIcon::Shield},
    {0xE74D, VectorIcon::Delete},
    {0xE8C8, VectorIcon::Copy},
    {0xE8A7, VectorIcon::OpenExternal},
    {0xE76C, VectorIcon::ChevronRightSmall},
    {0xE121, VectorIcon::Clock},
    {0xE823, VectorIcon::Clock},
    {0xE917, VectorIcon::Clock},
    {0xE765, VectorIcon::Keyboard},
    {0xE92E, VectorIcon::Keyboard},
    {0xE736, VectorIcon::Book},
    {0xE82D, VectorIcon::Book},
    {0xE790, VectorIcon::Palette},
    {0xE738, VectorIcon::Minus},
    {0xED1A, VectorIcon::EyeHidden},
    {0xE7F4, VectorIcon::Monitor},
    {0xE7BA, VectorIcon::Warning},
    {0xE783, VectorIcon::Error},
    {0xE930, VectorIcon::Success},
}};

}  // namespace

std::uint16_t StockGlyphCodePoint(std::int32_t number) {
  // The comparison is signed, so a negative number is caught before the cast to size_t.
  if (number < 1 || number >= static_cast<std::int32_t>(kStockGlyphs.size())) return kFallbackGlyph;
  return kStockGlyphs[static_cast<size_t>(number)];
}

const CodePointIcon* CodePointIconTable() { return kCodePointIcons.data(); }

bool FindVectorIconForCodePoint(std::uint16_t code_point, std::int32_t* vector_icon) {
  for (const CodePointIcon& row : kCodePointIcons) {
    if (row.code_point != code_point) continue;
    // Pass null to ask only whether a row exists; on a miss the output keeps its value.
    if (vector_icon != nullptr) *vector_icon = row.vector_icon;
    return true;
  }
  return false;
}

}  // namespace Veltkit

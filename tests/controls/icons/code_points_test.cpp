/*
 * Checks how icons are looked up: from stock glyph numbers to font code points, from code points
 * to vector icons, and from the installed fonts to the face that glyphs are drawn with. The
 * descriptor tests show which field decides when several are set. Font answers normally come from
 * the system; a ScopedSystemFacts object replaces them for the rest of a test, which makes it
 * possible to tell a remembered answer from a new one.
 */
#include <gtest/gtest.h>

#include <set>

#include "controls/icons/icons.h"
#include "controls/system/system_facts.h"
#include "tests/controls/support/fonts.h"

namespace Veltkit {
namespace {

TEST(StockGlyphs, CodePoints) {
  const std::uint16_t expected[] = {0xE80F, 0xE713, 0xEA18, 0xE8B7, 0xE8A5, 0xE946, 0xE892,
                                    0xEB9E, 0xE768, 0xE769, 0xE71A, 0xEB9D, 0xE893};
  // The position in the array is the stock number, so reordering the stock glyphs fails here.
  for (int number = 0; number <= 12; ++number) EXPECT_EQ(StockGlyphCodePoint(number), expected[number]) << number;
  // Numbers outside 0 to 12 fall back to the code point of glyph 0. They cover one past the end,
  // far beyond it and negative.
  for (int number : {13, 100, -1}) EXPECT_EQ(StockGlyphCodePoint(number), 0xE80F) << number;
}

// Stock glyphs and vector icons are numbered separately, and the code point is what joins them.
// Settings, for example, has code point 0xE713, which the table below maps to vector icon 14.
TEST(StockGlyphs, VectorTwinsShareTheCodePoint) {
  struct Twin {
    std::int32_t stock;
    std::int32_t vector;
  };
  const Twin twins[] = {{StockGlyph::Settings, VectorIcon::Settings}, {StockGlyph::Shield, VectorIcon::Shield},
                        {StockGlyph::Folder, VectorIcon::Folder},     {StockGlyph::Document, VectorIcon::Document},
                        {StockGlyph::Info, VectorIcon::Info},         {StockGlyph::Stop, VectorIcon::Stop}};
  for (const Twin& twin : twins) {
    // Starts at a number no icon has, so a lookup that reports success without writing a result is
    // caught.
    std::int32_t id = -1;
    ASSERT_TRUE(FindVectorIconForCodePoint(StockGlyphCodePoint(twin.stock), &id)) << twin.stock;
    EXPECT_EQ(id, twin.vector) << twin.stock;
  }
  // These seven and the six twins above make up the thirteen stock glyphs. A null result pointer
  // is accepted when just the answer matters.
  for (std::int32_t untwinned : {0, 6, 7, 8, 9, 11, 12}) {
    EXPECT_FALSE(FindVectorIconForCodePoint(StockGlyphCodePoint(untwinned), nullptr)) << untwinned;
  }
}

TEST(CodePointTable, EveryRow) {
  // Several code points may lead to one icon, as 0xE7B3 and 0xE890 both do to 7, but a code point
  // has one row. The array takes its size from the constant: if the table grows, the missing rows
  // here are zero and the comparison fails.
  const CodePointIcon expected[kCodePointIconCount] = {
      {0xE72B, 0},  {0xE72A, 1},  {0xE74A, 2},  {0xE72C, 3},  {0xE721, 4},  {0xE71A, 5},  {0xE80A, 6},
      {0xE7B3, 7},  {0xE890, 7},  {0xE9E9, 8},  {0xE8A0, 9},  {0xEDA2, 11}, {0xE946, 12}, {0xE897, 13},
      {0xE9CE, 13}, {0xE713, 14}, {0xE8B7, 15}, {0xE8F4, 16}, {0xE8A5, 17}, {0xE72E, 19}, {0xE8D7, 20},
      {0xE192, 20}, {0xEA18, 21}, {0xE74D, 22}, {0xE8C8, 23}, {0xE8A7, 24}, {0xE76C, 25}, {0xE121, 26},
      {0xE823, 26}, {0xE917, 26}, {0xE765, 27}, {0xE92E, 27}, {0xE736, 28}, {0xE82D, 28}, {0xE790, 29},
      {0xE738, 30}, {0xED1A, 31}, {0xE7F4, 32}, {0xE7BA, 33}, {0xE783, 34}, {0xE930, 35},
  };
  const CodePointIcon* table = CodePointIconTable();
  // Collects distinct icons, so the 41 rows count as 34: seven rows repeat an icon that another
  // row already gave.
  std::set<std::int32_t> with_row;
  for (int row = 0; row < kCodePointIconCount; ++row) {
    EXPECT_EQ(table[row].code_point, expected[row].code_point) << row;
    EXPECT_EQ(table[row].vector_icon, expected[row].vector_icon) << row;
    std::int32_t id = -1;
    ASSERT_TRUE(FindVectorIconForCodePoint(expected[row].code_point, &id)) << row;
    EXPECT_EQ(id, expected[row].vector_icon) << row;
    with_row.insert(id);
  }
  // Every icon but SidePaneStroke and DocumentAdd has a row.
  EXPECT_EQ(with_row.size(), 34u);
  EXPECT_EQ(with_row.count(VectorIcon::SidePaneStroke), 0u);
  EXPECT_EQ(with_row.count(VectorIcon::DocumentAdd), 0u);
  // The fallback code point of the stock glyphs has no row, so an unknown stock number does not
  // turn into some vector icon. Zero, which means "not set" in a descriptor, has none either.
  EXPECT_FALSE(FindVectorIconForCodePoint(0xE80F, nullptr));
  EXPECT_FALSE(FindVectorIconForCodePoint(0, nullptr));
}

TEST(IconDescriptor, Factories) {
  const IconDescriptor none;
  EXPECT_EQ(none.kind, IconKind::None);
  EXPECT_EQ(none.code_point, 0);
  EXPECT_EQ(none.callback, nullptr);

  const IconDescriptor glyph = IconDescriptor::FromCodePoint(0xE713);
  EXPECT_EQ(glyph.kind, IconKind::Glyph);
  EXPECT_EQ(glyph.code_point, 0xE713);
  EXPECT_EQ(glyph.stock_glyph, 0);

  // Shares its kind with the code point form; a code point of 0 is what tells that the stock
  // number is to be used.
  const IconDescriptor stock = IconDescriptor::FromStockGlyph(StockGlyph::Folder);
  EXPECT_EQ(stock.kind, IconKind::Glyph);
  EXPECT_EQ(stock.code_point, 0);
  EXPECT_EQ(stock.stock_glyph, StockGlyph::Folder);

  const IconDescriptor vector = IconDescriptor::FromVectorIcon(VectorIcon::HardDrive);
  EXPECT_EQ(vector.kind, IconKind::Vector);
  EXPECT_EQ(vector.vector_icon, VectorIcon::HardDrive);

  // A null callback gives a descriptor of kind None, so drawing code that goes by the kind has
  // nothing to call. The parameter is kept all the same.
  const IconDescriptor no_callback = IconDescriptor::FromCallback(nullptr, 5);
  EXPECT_EQ(no_callback.kind, IconKind::None);
  EXPECT_EQ(no_callback.parameter, 5);
  auto callback = [](CDC*, const RECT*, std::int32_t, COLORREF, std::int32_t, bool) { return true; };
  const IconDescriptor with_callback = IconDescriptor::FromCallback(callback, 7);
  EXPECT_EQ(with_callback.kind, IconKind::Callback);
  EXPECT_EQ(with_callback.parameter, 7);
}

TEST(IconDescriptor, GlyphCodePoint) {
  EXPECT_EQ(DescriptorCodePoint(IconDescriptor::FromStockGlyph(0)), 0xE80F);
  EXPECT_EQ(DescriptorCodePoint(IconDescriptor::FromStockGlyph(13)), 0xE80F);
  EXPECT_EQ(DescriptorCodePoint(IconDescriptor::FromStockGlyph(StockGlyph::Info)), 0xE946);
  // With both fields set, the code point wins over the stock number: 0xE72B comes out and not
  // 0xE946 of Info.
  IconDescriptor both = IconDescriptor::FromStockGlyph(StockGlyph::Info);
  both.code_point = 0xE72B;
  EXPECT_EQ(DescriptorCodePoint(both), 0xE72B);
}

TEST(IconFont, FaceChoice) {
  auto only = [](std::set<std::wstring> installed) {
    return [installed](const wchar_t* face) { return installed.count(face) != 0; };
  };
  EXPECT_EQ(internal::ChooseIconFontFace(only({L"Segoe Fluent Icons", L"Segoe MDL2 Assets"})), L"Segoe Fluent Icons");
  EXPECT_EQ(internal::ChooseIconFontFace(only({L"Segoe MDL2 Assets"})), L"Segoe MDL2 Assets");
  EXPECT_EQ(internal::ChooseIconFontFace(only({L"Segoe UI Symbol"})), L"Segoe UI Symbol");
  // The last choice is returned even when it is not installed, so callers get a face name in any
  // case.
  EXPECT_EQ(internal::ChooseIconFontFace(only({})), L"Segoe UI Symbol");

  // Caption glyphs prefer Segoe MDL2 Assets even where Segoe Fluent Icons is present, and take the
  // face in the second argument when it is missing.
  EXPECT_EQ(internal::ChooseCaptionGlyphFace(only({L"Segoe Fluent Icons", L"Segoe MDL2 Assets"}), L"Segoe Fluent Icons"),
            L"Segoe MDL2 Assets");
  EXPECT_EQ(internal::ChooseCaptionGlyphFace(only({L"Segoe Fluent Icons"}), L"Segoe Fluent Icons"),
            L"Segoe Fluent Icons");
}

// These expectations hold on a system with neither Segoe Fluent Icons nor Segoe MDL2 Assets, which
// leaves the last choice.
TEST(IconFont, WineHasNoIconFont) {
  EXPECT_EQ(GetIconFontFace(), L"Segoe UI Symbol");
  EXPECT_EQ(&GetIconFontFace(), &GetIconFontFace());  // chosen once
  EXPECT_EQ(GetCaptionGlyphFace(), L"Segoe UI Symbol");
  EXPECT_EQ(CopyIconFontFace(), GetIconFontFace());
  EXPECT_EQ(GetMissingGlyphDrawer(), nullptr);
  EXPECT_FALSE(HasGlyph(GetIconFontFace(), 0xE713));
}

TEST(IconFont, IsFontInstalled) {
  const std::wstring family = veltkit_testing::InstalledFamily();
  ASSERT_FALSE(family.empty());
  EXPECT_TRUE(IsFontInstalled(family));
  std::wstring upper = family;
  CharUpperW(upper.data());
  // Family names are compared without regard to case, unlike the remembered glyph answers tested
  // below.
  EXPECT_TRUE(IsFontInstalled(upper));
  EXPECT_FALSE(IsFontInstalled(L"No Such Font Family"));
  EXPECT_FALSE(IsFontInstalled(L""));
  EXPECT_FALSE(IsFontInstalled(static_cast<const wchar_t*>(nullptr)));

  // From here on the given list replaces the installed fonts, so the family found a moment ago is
  // no longer reported.
  internal::SystemFacts facts;
  facts.installed_fonts = std::vector<std::wstring>{L"Segoe Fluent Icons"};
  internal::ScopedSystemFacts scoped(facts);
  EXPECT_TRUE(IsFontInstalled(L"Segoe Fluent Icons"));
  EXPECT_FALSE(IsFontInstalled(family));
}

TEST(IconFont, HasGlyphProbesOnceAndRemembers) {
  const std::wstring family = veltkit_testing::InstalledFamily();
  ASSERT_FALSE(family.empty());
  // This answer is the one that must still be remembered at the end of the test.
  EXPECT_TRUE(HasGlyph(family, L'B'));
  EXPECT_FALSE(HasGlyph(family, 0xE713));
  EXPECT_FALSE(HasGlyph(L"No Such Font Family", L'B'));
  EXPECT_FALSE(HasGlyph(L"", L'B'));
  EXPECT_FALSE(HasGlyph(static_cast<const wchar_t*>(nullptr), L'B'));
  // A LOGFONT face name holds 32 characters including the terminating null. A name of 32 is
  // therefore too long and one of 31 just fits; the latter fails because no such font exists.
  EXPECT_FALSE(HasGlyph(std::wstring(32, L'x'), L'B'));
  EXPECT_FALSE(HasGlyph(std::wstring(31, L'x'), L'B'));

  // Once answered, the system is not asked again.
  internal::SystemFacts facts;
  facts.installed_fonts = std::vector<std::wstring>{};
  internal::ScopedSystemFacts scoped(facts);
  // With an empty font list a fresh probe says no. The yes on the next line can therefore only
  // come from memory.
  EXPECT_FALSE(internal::ProbeGlyph(family.c_str(), L'B'));
  EXPECT_TRUE(HasGlyph(family, L'B'));
  // Faces compare case-sensitively: another spelling is another question.
  std::wstring upper = family;
  CharUpperW(upper.data());
  EXPECT_FALSE(HasGlyph(upper, L'B'));
}

}  // namespace
}  // namespace Veltkit

/*
 * Checks the path from a text style and a DPI to a font: the style gives a size and weight, the
 * DPI turns the size into a LOGFONT height, and a cascade of candidates gives the face. The pure
 * functions are tested with plain tables, the service and the message font through real GDI fonts.
 * Where the result depends on which fonts are installed, ScopedSystemFacts substitutes a list, and
 * it has to be in place before the face is first resolved.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "controls/system/dpi.h"
#include "controls/system/system_facts.h"
#include "controls/typography/typography.h"

namespace Veltkit {
namespace {

// A height is the negated size times dpi / 96, rounded to a whole pixel. Body is 14, so at 120 DPI
// 14 * 120 / 96 = 17.5 becomes -18. The negative sign makes GDI match the character height rather
// than the cell height.
TEST(TypeRamp, LogFontHeights) {
  const TypeRamp ramp = DefaultTypeRamp();
  struct Case {
    TextStyle style;
    UINT dpi;
    int height;
    int weight;
  };
  // The last two rows use values outside the enum, and both must fall back to Body: 14 at 96 DPI
  // and 21 at 144, weight 400. The Caption row with dpi 0 must equal the one at 96.
  const Case cases[] = {
      {TextStyle::Caption, 96, -12, 400},     {TextStyle::Caption, 120, -15, 400},
      {TextStyle::Caption, 144, -18, 400},    {TextStyle::Caption, 0, -12, 400},
      {TextStyle::Body, 96, -14, 400},        {TextStyle::Body, 120, -18, 400},
      {TextStyle::BodyStrong, 144, -21, 600}, {TextStyle::Subtitle, 96, -20, 600},
      {TextStyle::Title, 120, -35, 600},      {TextStyle::TitleLarge, 192, -80, 600},
      {TextStyle::Display, 96, -68, 600},     {TextStyle::Display, 144, -102, 600},
      {static_cast<TextStyle>(7), 96, -14, 400}, {static_cast<TextStyle>(-1), 144, -21, 400},
  };
  for (const Case& c : cases) {
    const TypeSize type = GetTypeSize(ramp, c.style);
    EXPECT_EQ(LogFontHeight(type.size, c.dpi), c.height) << static_cast<int>(c.style) << " at " << c.dpi;
    EXPECT_EQ(type.weight, c.weight) << static_cast<int>(c.style);
  }
  // A height of 0 would make GDI pick its own default size, so the smallest result is -1.
  EXPECT_EQ(LogFontHeight(0, 96), -1);  // never below one pixel
  ASSERT_EQ(ramp.families.size(), 1u);
  EXPECT_EQ(ramp.families[0], L"Segoe UI Variable Text");
  EXPECT_EQ(ramp.quality, DEFAULT_QUALITY);
}

TEST(FaceCascade, FirstInstalledThenMessageThenGuiThenShellDlg) {
  // LF_FACESIZE is 32 including the terminator, so a name of 32 characters is one too long for a
  // LOGFONT.
  const std::wstring too_long(32, L'x');
  struct Case {
    std::vector<std::wstring> families;
    std::set<std::wstring> installed;
    std::wstring message_face;
    std::wstring gui_face;
    std::wstring expected;
  };
  // In the fifth row the empty and the overlong names count as installed and must still be
  // skipped, which leaves Tahoma. In the sixth no usable family remains, so the message face is
  // taken.
  const Case cases[] = {
      {{L"Segoe UI Variable Text"}, {L"Segoe UI Variable Text"}, L"Segoe UI", L"MS Sans Serif",
       L"Segoe UI Variable Text"},
      {{L"Segoe UI Variable Text"}, {}, L"Segoe UI", L"MS Sans Serif", L"Segoe UI"},
      {{L"Segoe UI Variable Text"}, {}, L"", L"MS Sans Serif", L"MS Sans Serif"},
      {{L"Segoe UI Variable Text"}, {}, L"", L"", L"MS Shell Dlg 2"},
      {{L"", too_long, L"Tahoma"}, {L"", too_long, L"Tahoma"}, L"Segoe UI", L"", L"Tahoma"},
      {{too_long}, {too_long}, L"Segoe UI", L"", L"Segoe UI"},
      {{L"Missing", L"Second"}, {L"Second"}, L"Segoe UI", L"", L"Second"},
  };
  for (const Case& c : cases) {
    // The lookup asks the row's own set, so the fonts of the machine running the test play no
    // part.
    const std::wstring face = ResolveFaceName(
        c.families, [&](const std::wstring& family) { return c.installed.count(family) != 0; }, c.message_face,
        c.gui_face);
    EXPECT_EQ(face, c.expected);
  }
}

TEST(FaceCascade, AFullBufferWithoutTerminatorIsEmpty) {
  WCHAR face[LF_FACESIZE];
  for (WCHAR& c : face) c = L'a';
  // All 32 characters are filled, so there is no end to find, and the name is rejected rather than
  // read past the array.
  EXPECT_EQ(FaceFromBuffer(face), L"");
  // With the terminator in the last element, the longest valid name has 31 characters.
  face[LF_FACESIZE - 1] = L'\0';
  EXPECT_EQ(FaceFromBuffer(face).size(), static_cast<size_t>(LF_FACESIZE - 1));
  WCHAR tahoma[LF_FACESIZE] = L"Tahoma";
  EXPECT_EQ(FaceFromBuffer(tahoma), L"Tahoma");
}

// Reads back the values the font was created with. GDI reports the requested face here, not the
// one it would substitute, so faces can be checked even when they are not installed. A failed call
// leaves the zeroed struct: height 0 and an empty face.
LOGFONTW FontOf(HFONT font) {
  LOGFONTW logfont{};
  GetObjectW(font, sizeof(logfont), &logfont);
  return logfont;
}

TEST(TypographyService, FontsAreCachedPerHeightAndWeight) {
  HFONT body = TypographyService::GetFont(TextStyle::Body, 96);
  ASSERT_NE(body, nullptr);
  // The handle itself is compared: the same request must return the cached font, not an equal new
  // one. The tests do not delete these handles.
  EXPECT_EQ(TypographyService::GetFont(TextStyle::Body, 96), body);
  EXPECT_EQ(TypographyService::GetFont(static_cast<TextStyle>(7), 96), body);
  HFONT body_120 = TypographyService::GetFont(TextStyle::Body, 120);
  EXPECT_NE(body_120, body);
  // BodyStrong has Body's size, so at 96 DPI both are -14 high and only the weight, 600 against
  // 400, keeps them apart in the cache.
  EXPECT_NE(TypographyService::GetFont(TextStyle::BodyStrong, 96), body);
  // dpi 0 counts as 96.
  EXPECT_EQ(TypographyService::GetFont(TextStyle::Body, 0), body);

  const LOGFONTW display = FontOf(TypographyService::GetFont(TextStyle::Display, 144));
  // Display is 68, and 68 * 144 / 96 = 102.
  EXPECT_EQ(display.lfHeight, -102);
  EXPECT_EQ(display.lfWeight, 600);
  EXPECT_EQ(display.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(display.lfQuality, DEFAULT_QUALITY);
  EXPECT_EQ(FontOf(body_120).lfHeight, -18);
}

TEST(TypographyService, WithoutVariableTextEveryFontUsesTheMessageFace) {
  // No "Segoe UI Variable Text" installed: the face is the system message font's.
  NONCLIENTMETRICSW metrics{};
  // The call reads cbSize to learn which layout of the struct it has been given, so it is set
  // first.
  metrics.cbSize = sizeof(metrics);
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
  const std::wstring message_face = FaceFromBuffer(metrics.lfMessageFont.lfFaceName);
  ASSERT_FALSE(message_face.empty());
  internal::SystemFacts facts;
  // An empty list means that no family of the ramp is found, which sends the cascade on to the
  // message face.
  facts.installed_fonts = std::vector<std::wstring>{};
  internal::ScopedSystemFacts scoped(facts);

  // A service of its own, made after the facts are replaced, resolves its face from them, whatever
  // the shared one behind GetFont has already chosen.
  TypographyService service(DefaultTypeRamp());
  EXPECT_EQ(service.FaceName(), message_face);
  for (int style = 0; style < kTextStyleCount; ++style) {
    const LOGFONTW font = FontOf(service.FontFor(static_cast<TextStyle>(style), 120));
    EXPECT_EQ(std::wstring(font.lfFaceName), message_face) << style;
  }
}

TEST(TypographyService, PrefersVariableTextWhenInstalled) {
  internal::SystemFacts facts;
  facts.installed_fonts = std::vector<std::wstring>{L"Segoe UI Variable Text"};
  internal::ScopedSystemFacts scoped(facts);
  TypographyService service(DefaultTypeRamp());
  EXPECT_EQ(service.FaceName(), L"Segoe UI Variable Text");
  HFONT font = service.FontFor(TextStyle::Title, 96);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(std::wstring(FontOf(font).lfFaceName), L"Segoe UI Variable Text");
  EXPECT_EQ(service.FontFor(TextStyle::Title, 96), font);
}

TEST(TypographyService, FaceIsResolvedOnce) {
  TypographyService service(DefaultTypeRamp());
  // This first call fixes the face. The facts change only afterwards, and the same object must
  // keep its answer.
  const std::wstring first = service.FaceName();
  internal::SystemFacts facts;
  facts.installed_fonts = std::vector<std::wstring>{L"Segoe UI Variable Text"};
  internal::ScopedSystemFacts scoped(facts);
  EXPECT_EQ(service.FaceName(), first);
}

TEST(MessageFont, ScaledFromTheSystemDpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
  // Without "Segoe UI Variable Text" the message font keeps its own face.
  internal::SystemFacts facts;
  facts.installed_fonts = std::vector<std::wstring>{};
  internal::ScopedSystemFacts scoped(facts);
  // The metrics are given for the system DPI, so that is the base for the scaling below.
  const int system_dpi = static_cast<int>(GetSystemDpi());

  LOGFONTW font{};
  ASSERT_TRUE(GetMessageFont(&font, system_dpi));
  EXPECT_EQ(font.lfHeight, metrics.lfMessageFont.lfHeight);
  EXPECT_EQ(std::wstring(font.lfFaceName), FaceFromBuffer(metrics.lfMessageFont.lfFaceName));
  EXPECT_EQ(font.lfWeight, metrics.lfMessageFont.lfWeight);

  ASSERT_TRUE(GetMessageFont(&font, 2 * system_dpi));
  EXPECT_EQ(font.lfHeight, 2 * metrics.lfMessageFont.lfHeight);
  ASSERT_TRUE(GetMessageFont(&font, 0));
  // With dpi 0 the font is scaled to 96: a height of -18 on a 144 DPI system becomes -18 * 96 /
  // 144 = -12.
  EXPECT_EQ(font.lfHeight, MulDiv(metrics.lfMessageFont.lfHeight, 96, system_dpi));
  // A null output pointer is refused with FALSE.
  EXPECT_FALSE(GetMessageFont(nullptr, 96));
}

TEST(MessageFont, TakesVariableTextWhenInstalled) {
  internal::SystemFacts facts;
  // With the family listed as installed, the message font must take its face in place of the
  // system's own.
  facts.installed_fonts = std::vector<std::wstring>{L"Segoe UI Variable Text"};
  internal::ScopedSystemFacts scoped(facts);
  LOGFONTW font{};
  ASSERT_TRUE(GetMessageFont(&font, 96));
  EXPECT_EQ(std::wstring(font.lfFaceName), L"Segoe UI Variable Text");
}

}  // namespace
}  // namespace Veltkit

/*
 * Checks the parts of the information bar's look that can be computed without a window. A severity
 * leads to colour roles and a glyph code, a severity with a theme leads to actual colours, and a
 * bar rectangle with a DPI leads to the places of glyph and text. The expected numbers are mostly
 * for 96 DPI, where a DIP is one pixel, with a few at 144 to show the scaling by 1.5.
 */
#include <gtest/gtest.h>

#include "controls/info_bar/info_bar_look.h"
#include "tests/controls/support/colors.h"

namespace Veltkit {
namespace {

using veltkit_testing::Hex;

TEST(InfoBarLook, SeverityTable) {
  struct Case {
    InfoBarSeverity severity;
    ColorRole background;
    ColorRole foreground;
    std::uint16_t code_point;
  };
  // Neutral and Informational share a code point and differ in their roles alone. The values 7 and
  // -1 name no severity in the table and get the Informational row.
  const Case cases[] = {
      {InfoBarSeverity::Informational, ColorRole::InfoBackground, ColorRole::AccentFill, 0xE946},
      {InfoBarSeverity::Warning, ColorRole::WarningBackground, ColorRole::WarningText, 0xE7BA},
      {InfoBarSeverity::Error, ColorRole::ErrorBackground, ColorRole::CriticalText, 0xE783},
      {InfoBarSeverity::Neutral, ColorRole::LayerBackground, ColorRole::TextSecondary, 0xE946},
      {InfoBarSeverity::Success, ColorRole::SuccessBackground, ColorRole::SuccessText, 0xE930},
      {static_cast<InfoBarSeverity>(7), ColorRole::InfoBackground, ColorRole::AccentFill, 0xE946},
      {static_cast<InfoBarSeverity>(-1), ColorRole::InfoBackground, ColorRole::AccentFill, 0xE946},
  };
  for (const Case& c : cases) {
    const InfoBarSeverityLook& look = GetInfoBarSeverityLook(c.severity);
    EXPECT_EQ(look.background, c.background) << static_cast<int>(c.severity);
    EXPECT_EQ(look.foreground, c.foreground) << static_cast<int>(c.severity);
    EXPECT_EQ(look.codePoint, c.code_point) << static_cast<int>(c.severity);
  }
}

TEST(InfoBarLook, Colors) {
  // The glyph takes the severity's colour, while the text takes a plain light or dark theme
  // colour.
  InfoBarColors error = ResolveInfoBarColors(InfoBarSeverity::Error, Theme::Light, nullptr);
  EXPECT_EQ(error.background, Hex(0xFDE7E9));
  EXPECT_EQ(error.glyph, Hex(0xC42B1C));
  EXPECT_EQ(error.text, Hex(0x202020));
  InfoBarColors success = ResolveInfoBarColors(InfoBarSeverity::Success, Theme::Dark, nullptr);
  EXPECT_EQ(success.background, Hex(0x393D1B));
  EXPECT_EQ(success.glyph, Hex(0x6CCB5F));
  EXPECT_EQ(success.text, Hex(0xF2F2F2));

  // High contrast: the window's colours; only an informational glyph is highlighted.
  error = ResolveInfoBarColors(InfoBarSeverity::Error, Theme::HighContrast, nullptr);
  EXPECT_EQ(error.background, GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(error.text, GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(error.glyph, GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(ResolveInfoBarColors(InfoBarSeverity::Informational, Theme::HighContrast, nullptr).glyph,
            GetSysColor(COLOR_HIGHLIGHT));
  // An unknown severity counts as informational here too, so its glyph is highlighted.
  EXPECT_EQ(ResolveInfoBarColors(static_cast<InfoBarSeverity>(7), Theme::HighContrast, nullptr).glyph,
            GetSysColor(COLOR_HIGHLIGHT));
}

TEST(InfoBarLook, Geometry) {
  const RECT bar{0, 0, 300, 60};
  const RECT text = InfoBarTextRect(bar, 96);
  // The insets are 14 at the right and 10 at the top and bottom: 300 - 14 = 286 and 60 - 10 = 50.
  // At 144 DPI the left edge becomes 42 * 1.5 = 63.
  EXPECT_EQ(text.left, 42);
  EXPECT_EQ(text.top, 10);
  EXPECT_EQ(text.right, 286);
  EXPECT_EQ(text.bottom, 50);
  EXPECT_EQ(InfoBarTextRect(bar, 144).left, 63);

  const RECT square = InfoBarGlyphSquare(bar, 96);
  // A 17-pixel square, centred vertically: (60 - 17) / 2 = 21.5, which is cut to 21.
  EXPECT_EQ(square.left, 14);
  EXPECT_EQ(square.top, 21);
  EXPECT_EQ(square.right, 31);
  EXPECT_EQ(square.bottom, 38);
  const RECT box = InfoBarGlyphBox(square, 96);
  EXPECT_TRUE(EqualRect(&box, &square)) << "17 DIPs is already more than 16";
  const RECT small = InfoBarGlyphBox({10, 10, 20, 20}, 96);
  EXPECT_EQ(small.right - small.left, 16) << "the glyph is never drawn smaller than 16 DIPs";
  // The box grows about the square's centre: 16 is 6 more than 10, so the left edge moves out by
  // 3, from 10 to 7.
  EXPECT_EQ(small.left, 7);
}

TEST(InfoBarLook, ShortTextIsCentredTallTextStartsAtTheTop) {
  const RECT text{42, 10, 286, 50};
  // The text rectangle is 40 high, so 16 pixels of text start at 10 + (40 - 16) / 2 = 22. Centring
  // 90 would give -15 and lose the first lines, so the top holds at 10. A height of 0 also gives
  // the top, not the middle.
  EXPECT_EQ(InfoBarTextTop(text, 16), 22);
  EXPECT_EQ(InfoBarTextTop(text, 40), 10);
  EXPECT_EQ(InfoBarTextTop(text, 90), 10);
  EXPECT_EQ(InfoBarTextTop(text, 0), 10);
}

TEST(InfoBarLook, PreferredHeight) {
  // The height is the larger of glyph and text plus insets of 20: 17 + 20 = 37, and 48 + 20 = 68.
  // Text of 12 is less than the glyph and changes nothing. At 144 DPI, 37 * 1.5 = 55.5 becomes 56.
  EXPECT_EQ(InfoBarPreferredHeight(0, 96), 37) << "the glyph alone";
  EXPECT_EQ(InfoBarPreferredHeight(12, 96), 37);
  EXPECT_EQ(InfoBarPreferredHeight(48, 96), 68);
  EXPECT_EQ(InfoBarPreferredHeight(0, 144), 56);
}

TEST(InfoBarLook, ANarrowBarStillMeasuresInOnePixelAtLeast) {
  // 30 pixels leave no room after the glyph column: the measuring rectangle
  // keeps one pixel rather than a negative width.
  const RECT narrow = InfoBarMeasureRect(30, 96);
  EXPECT_EQ(narrow.left, 42);
  // The right edge would be 30 - 14 = 16, left of the text's start at 42, so it is moved to 42 +
  // 1.
  EXPECT_EQ(narrow.right, 43);
  const RECT wide = InfoBarMeasureRect(300, 96);
  EXPECT_EQ(wide.right, 286);
  EXPECT_EQ(wide.bottom - wide.top, 0) << "20 DIPs of probe less the insets";
}

}  // namespace
}  // namespace Veltkit

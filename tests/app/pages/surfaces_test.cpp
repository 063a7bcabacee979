/*
 * Checks colour choices and the chevron glyph against fixed expected values. Surface overlays are
 * asked directly, through Ask, with the theme as an argument, while GetBadgeColors takes no theme
 * and follows the mode held by the theme manager, so tests that use it call Use first. High
 * contrast is simulated with ScopedSystemFacts, which must stay alive while the colours are
 * queried. The glyph is tested twice: as plain geometry from MeasureChevronGlyph, then as pixels
 * on a small canvas through the icon drawing path.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/pages/chevron_glyph.h"
#include "app/pages/surfaces.h"
#include "controls/icons/icons.h"
#include "controls/system/system_facts.h"
#include "controls/theme/theme_manager.h"
#include "tests/controls/support/canvas.h"
#include "tests/controls/support/colors.h"

namespace {

using Veltkit::ColorRole;
using Veltkit::Theme;
using Veltkit::ThemeMode;
using veltkit_testing::Canvas;
using veltkit_testing::Hex;

// Leaves the theme preference and the system facts as they were.
class SurfacesTest : public ::testing::Test {
 protected:
  // The manager is one shared instance, so a mode set by Use would carry over into the next test.
  // This puts System back whatever the mode was before.
  void TearDown() override { Veltkit::CThemeManager::Instance().SetThemeMode(ThemeMode::System); }
  static void Use(ThemeMode mode) { Veltkit::CThemeManager::Instance().SetThemeMode(mode); }
  // Turns the bool and output parameter of TryGetColor into an optional, so one comparison covers
  // both the answer and the colour. The output starts at 0x123456, a colour that no table here
  // expects, which makes a write by a refusing overlay visible.
  static std::optional<COLORREF> Ask(Veltkit::ColorPalette::IThemeOverlay& overlay, ColorRole role, Theme theme) {
    COLORREF color = Hex(0x123456);
    if (!overlay.TryGetColor(role, theme, &color)) {
      EXPECT_EQ(color, Hex(0x123456)) << "a refusal leaves the output alone";
      return std::nullopt;
    }
    return color;
  }
};

TEST_F(SurfacesTest, BadgeColourTable) {
  struct BadgeCase {
    int tone;
    Theme theme;
    unsigned background, text;
  };
  // Tones 7 and -1 lie on either side of the range 0 to 2, so the fallback is checked for values
  // both too large and negative: 7 in the light theme must give the same pair as 0 there.
  const BadgeCase cases[] = {
      {2, Theme::Light, 0xFDE7E9, 0xC42B1C}, {2, Theme::Dark, 0x442726, 0xFF99A4},
      {1, Theme::Light, 0xFFF4CE, 0x9D5D00}, {1, Theme::Dark, 0x433519, 0xFCE100},
      {0, Theme::Light, 0xEAF3FB, 0x0078D4}, {0, Theme::Dark, 0x263B45, 0x60CDFF},
      {7, Theme::Light, 0xEAF3FB, 0x0078D4},  // any other tone is Info
      {-1, Theme::Dark, 0x263B45, 0x60CDFF},
      {2, Theme::HighContrast, 0xFDE7E9, 0xC42B1C},  // not dark: the light column
  };
  for (const BadgeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tone << " " << static_cast<int>(c.theme));
    const BadgeColorPair pair = BadgeColorsForTheme(c.tone, c.theme);
    EXPECT_EQ(pair.background, Hex(c.background));
    EXPECT_EQ(pair.text, Hex(c.text));
  }
}

// The result is one 64-bit value, read here both with a raw mask and shift and with the two
// accessor functions, so the layout and its readers cannot drift apart.
TEST_F(SurfacesTest, GetBadgeColorsPacksThePairForTheThemeInForce) {
  Use(ThemeMode::Dark);
  const std::uint64_t packed = GetBadgeColors(static_cast<int>(BadgeTone::Warning));
  EXPECT_EQ(packed & 0xFFFFFFFFu, Hex(0x433519));  // background in the low half
  EXPECT_EQ(packed >> 32, Hex(0xFCE100));           // text in the high half
  EXPECT_EQ(BadgeBackground(packed), Hex(0x433519));
  EXPECT_EQ(BadgeText(packed), Hex(0xFCE100));
  // The mode changes between calls, and the next result must already be the light one. Tone 7 also
  // shows that the Info fallback holds through the packed form.
  Use(ThemeMode::Light);
  EXPECT_EQ(BadgeBackground(GetBadgeColors(7)), Hex(0xEAF3FB));
  EXPECT_EQ(BadgeText(GetBadgeColors(7)), Hex(0x0078D4));

  // Light mode is still set, yet high contrast wins: the Error tone gives the system's window
  // colours, not 0xFDE7E9. This differs from passing Theme::HighContrast to BadgeColorsForTheme,
  // which gives the light column.
  Veltkit::internal::SystemFacts facts;
  facts.high_contrast = true;
  Veltkit::internal::ScopedSystemFacts scoped(facts);
  EXPECT_EQ(BadgeBackground(GetBadgeColors(2)), ::GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(BadgeText(GetBadgeColors(2)), ::GetSysColor(COLOR_WINDOWTEXT));
}

// An empty color means that the overlay must refuse the role, not that it answers black.
struct SurfaceCase {
  const char* surface;
  ColorRole role;
  Theme theme;
  std::optional<unsigned> color;
};

TEST_F(SurfacesTest, SurfaceTables) {
  NavigationSurface navigation;
  SegmentSurface segment;
  PickerButtonSurface picker;
  BrandActionSurface brand;
  // The explicit return type lets the branches hand out different classes as one interface by
  // reference. A name that matches none of the first three gets the brand surface, so another
  // surface needs a branch of its own.
  auto overlay = [&](const char* name) -> Veltkit::ColorPalette::IThemeOverlay& {
    const std::string n = name;
    if (n == "navigation") return navigation;
    if (n == "segment") return segment;
    if (n == "picker") return picker;
    return brand;
  };
  const SurfaceCase cases[] = {
      {"navigation", ColorRole::NavBackground, Theme::Light, 0xF3F3F3},
      {"navigation", ColorRole::NavBackground, Theme::Dark, 0x202020},
      {"navigation", ColorRole::NavText, Theme::Dark, std::nullopt},
      {"navigation", ColorRole::WindowBackground, Theme::Light, std::nullopt},
      {"segment", ColorRole::AccentFill, Theme::Light, 0xFFFFFF},
      {"segment", ColorRole::AccentFillHover, Theme::Dark, 0x2B2B2B},
      {"segment", ColorRole::AccentFillPressed, Theme::Light, 0xFFFFFF},
      {"segment", ColorRole::TextOnAccent, Theme::Light, 0x202020},
      {"segment", ColorRole::TextOnAccent, Theme::Dark, 0xF2F2F2},
      {"segment", ColorRole::AccentStroke, Theme::Light, 0xE1E1E1},
      {"segment", ColorRole::AccentStroke, Theme::Dark, 0x3A3A3A},
      {"segment", ColorRole::ControlFill, Theme::Light, std::nullopt},
      {"picker", ColorRole::LayerBackground, Theme::Light, 0xCDD8E3},
      {"picker", ColorRole::LayerBackground, Theme::Dark, 0x4E5A66},
      {"picker", ColorRole::ControlFill, Theme::Light, 0xE0E6EC},
      {"picker", ColorRole::ControlFill, Theme::Dark, 0x404850},
      {"picker", ColorRole::Stroke, Theme::Light, 0x708090},
      {"picker", ColorRole::Stroke, Theme::Dark, 0x8090A0},
      {"picker", ColorRole::Stroke, Theme::HighContrast, std::nullopt},
      {"picker", ColorRole::TextPrimary, Theme::Light, std::nullopt},
      {"brand", ColorRole::TextPrimary, Theme::Light, 0x487E2E},
      {"brand", ColorRole::AccentFill, Theme::Dark, 0xA2D17F},
      // The window background of the palette, never a colour of its own.
      {"brand", ColorRole::ControlFill, Theme::Dark, 0x202020},
      {"brand", ColorRole::ControlFill, Theme::Light, 0xF3F3F3},
      {"brand", ColorRole::Stroke, Theme::Light, std::nullopt},
  };
  for (const SurfaceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.surface << " role " << static_cast<int>(c.role) << " theme "
                                    << static_cast<int>(c.theme));
    const std::optional<COLORREF> got = Ask(overlay(c.surface), c.role, c.theme);
    // Stops the test when one side has a colour and the other has none, so the dereference of
    // c.color below never meets an empty optional.
    ASSERT_EQ(got.has_value(), c.color.has_value());
    if (got) {
      EXPECT_EQ(*got, Hex(*c.color));
    }
  }
}

// The theme arguments here are Light and Dark, so the refusals come from the system facts and not
// from the argument.
TEST_F(SurfacesTest, HighContrastRefusals) {
  Veltkit::internal::SystemFacts facts;
  facts.high_contrast = true;
  Veltkit::internal::ScopedSystemFacts scoped(facts);
  SegmentSurface segment;
  PickerButtonSurface picker;
  BrandActionSurface brand;
  NavigationSurface navigation;
  EXPECT_FALSE(Ask(segment, ColorRole::AccentFill, Theme::Light));
  EXPECT_FALSE(Ask(picker, ColorRole::Stroke, Theme::Dark));
  EXPECT_FALSE(Ask(brand, ColorRole::TextPrimary, Theme::Light));
  // These two do not refuse on their own; the palette never asks them there.
  EXPECT_TRUE(Ask(navigation, ColorRole::NavBackground, Theme::Light));
  // Without high contrast the same tone and role give 0xFDE7E9.
  FeedbackSurface feedback(BadgeTone::Error);
  EXPECT_EQ(Ask(feedback, ColorRole::ControlFill, Theme::Light), ::GetSysColor(COLOR_WINDOW));
}

TEST_F(SurfacesTest, FeedbackSurfaceTakesTheBannerColourOfItsTone) {
  Use(ThemeMode::Light);
  struct FeedbackCase {
    BadgeTone tone;
    unsigned background;
  };
  for (const FeedbackCase& c : {FeedbackCase{BadgeTone::Info, 0xEAF3FB}, FeedbackCase{BadgeTone::Warning, 0xFFF4CE},
                                FeedbackCase{BadgeTone::Error, 0xFDE7E9}}) {
    FeedbackSurface surface(c.tone);
    EXPECT_EQ(surface.tone(), c.tone);
    EXPECT_EQ(Ask(surface, ColorRole::ControlFill, Theme::Light), Hex(c.background));
    EXPECT_FALSE(Ask(surface, ColorRole::TextSecondary, Theme::Light));
  }
  // Through a palette, as the result label resolves its background.
  Veltkit::ColorPalette palette;
  // The overlay answers ControlFill but refuses TextSecondary, so the second lookup must fall
  // through to the palette's own 0x606060.
  palette.SetOverlay(std::make_shared<FeedbackSurface>(BadgeTone::Warning));
  EXPECT_EQ(palette.GetColor(ColorRole::ControlFill, Theme::Light), Hex(0xFFF4CE));
  EXPECT_EQ(palette.GetColor(ColorRole::TextSecondary, Theme::Light), Hex(0x606060));
}

TEST(ChevronGlyph, Shape) {
  struct ChevronCase {
    RECT rect;
    int dpi;
    POINT a, b, c;
    int pen;
  };
  // At 96 DPI the arms reach 4 pixels to each side of the centre and 2 above and below it. At 192
  // DPI these double: the rectangle from (10, 20) to (46, 56) has its centre at (28, 38), which
  // gives x 20 to 36 and y 34 to 42. The size follows the DPI and not the rectangle, and an odd
  // side of 15 rounds the centre down to 7.
  const ChevronCase cases[] = {
      {{0, 0, 16, 16}, 96, {4, 6}, {8, 10}, {12, 6}, 1},
      // MulDiv rounds 1.5 up: a 2-pixel pen at 144 DPI.
      {{0, 0, 16, 16}, 144, {2, 5}, {8, 11}, {14, 5}, 2},
      {{10, 20, 46, 56}, 192, {20, 34}, {28, 42}, {36, 34}, 2},
      {{0, 0, 15, 15}, 0, {3, 5}, {7, 9}, {11, 5}, 1},  // dpi 0 counts as 96
  };
  for (const ChevronCase& c : cases) {
    SCOPED_TRACE(c.dpi);
    const ChevronGlyphShape shape = MeasureChevronGlyph(c.rect, c.dpi);
    EXPECT_EQ(shape.points[0].x, c.a.x);
    EXPECT_EQ(shape.points[0].y, c.a.y);
    EXPECT_EQ(shape.points[1].x, c.b.x);
    EXPECT_EQ(shape.points[1].y, c.b.y);
    EXPECT_EQ(shape.points[2].x, c.c.x);
    EXPECT_EQ(shape.points[2].y, c.c.y);
    EXPECT_EQ(shape.pen_width, c.pen);
  }
}

TEST(ChevronGlyph, DrawsAsAnIconCallback) {
  Canvas canvas(16, 16);
  ASSERT_TRUE(canvas.ok());
  const Veltkit::IconDescriptor icon = Veltkit::IconDescriptor::FromCallback(&DrawChevronGlyph, 0);
  ASSERT_EQ(icon.kind, Veltkit::IconKind::Callback);
  const RECT rect{0, 0, 16, 16};
  Veltkit::DrawIcon(canvas.dc(), &rect, icon, Hex(0xFF0000), 96, false);
  // The arms from (4, 6) down to (8, 10) and back up to (12, 6), whose last
  // point GDI leaves out; the enabled flag does not grey it.
  veltkit_testing::ExpectPixels(canvas, {
                                            {4, 6, Hex(0xFF0000)},
                                            {6, 8, Hex(0xFF0000)},
                                            {8, 10, Hex(0xFF0000)},
                                            {10, 8, Hex(0xFF0000)},
                                            {11, 7, Hex(0xFF0000)},
                                            {12, 6, Hex(0xFFFFFF)},
                                            {8, 6, Hex(0xFFFFFF)},
                                            {8, 12, Hex(0xFFFFFF)},
                                        });
  // Four pixels from (4, 6) to (7, 9) and four from (8, 10) to (11, 7). The exact count also
  // catches stray pixels that the samples above would miss.
  EXPECT_EQ(canvas.CountAll(Hex(0xFF0000)), 8);
  // The rectangle is valid, so the missing device context alone must cause the refusal.
  EXPECT_FALSE(DrawChevronGlyph(nullptr, &rect, 0, 0, 96, true));
}

}  // namespace

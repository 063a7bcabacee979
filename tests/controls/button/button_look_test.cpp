/*
 * Checks the decisions behind a button's painting as plain function calls, without creating a
 * window. Item state and style are first reduced to a draw state and a painted kind; colours are
 * then resolved from these and a palette, and rectangles and radii from the style, a size and the
 * DPI. Most tests run a table of cases and put the case name in the failure message. Colours are
 * compared exactly, so a change to the palette or to the rounding shows up here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/button/button_look.h"
#include "tests/controls/support/colors.h"

namespace Veltkit {
namespace {

using veltkit_testing::Hex;

constexpr ButtonDrawState kNormal = ButtonDrawState::Normal;
constexpr ButtonDrawState kHot = ButtonDrawState::Hot;
constexpr ButtonDrawState kPressed = ButtonDrawState::Pressed;
constexpr ButtonDrawState kDisabled = ButtonDrawState::Disabled;
// Expected where no colour is resolved, such as the border of an enabled accent button.
constexpr COLORREF kUnset = kNoColor;

// Each channel moves by the fraction t and is rounded to nearest. From 0xFF to 0x20 at 0.04: 255 -
// 223 * 0.04 = 246.08, so 0xF6. From 0x2B to 0xF2: 43 + 199 * 0.04 = 50.96, which gives 0x33 where
// truncation would give 0x32. Exact halves go up: 127.5 becomes 0x80.
TEST(LerpColor, MovesEachChannelAndRounds) {
  EXPECT_EQ(LerpColor(Hex(0xFFFFFF), Hex(0x202020), 0.04), Hex(0xF6F6F6));
  EXPECT_EQ(LerpColor(Hex(0xFFFFFF), Hex(0x202020), 0.08), Hex(0xEDEDED));
  EXPECT_EQ(LerpColor(Hex(0x2B2B2B), Hex(0xF2F2F2), 0.04), Hex(0x333333));
  EXPECT_EQ(LerpColor(Hex(0x000000), Hex(0xFF8001), 0.5), Hex(0x804001));
  EXPECT_EQ(LerpColor(Hex(0x102030), Hex(0xFFFFFF), -1.0), Hex(0x102030)) << "t is clamped to 0";
  EXPECT_EQ(LerpColor(Hex(0x102030), Hex(0xA0B0C0), 7.0), Hex(0xA0B0C0)) << "t is clamped to 1";
}

// Either source can disable the button: ODS_DISABLED in the item state although enabled is true,
// or enabled being false without that flag. Both beat a selected and hot button.
TEST(ButtonState, DisabledWinsThenPressedThenHot) {
  struct Case {
    UINT item_state;
    bool enabled;
    bool hot;
    ButtonDrawState expected;
  };
  const Case cases[] = {
      {0, true, false, kNormal},
      {0, true, true, kHot},
      {ODS_SELECTED, true, true, kPressed},
      {ODS_SELECTED | ODS_DISABLED, true, true, kDisabled},
      {ODS_SELECTED, false, true, kDisabled},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ButtonStateOf(c.item_state, c.enabled, c.hot), c.expected) << c.item_state << c.enabled << c.hot;
  }
  EXPECT_TRUE(ButtonFocusCuesVisible(ODS_FOCUS));
  // ODS_NOFOCUSRECT hides the cues even while the button has the focus.
  EXPECT_FALSE(ButtonFocusCuesVisible(ODS_FOCUS | ODS_NOFOCUSRECT));
  EXPECT_FALSE(ButtonFocusCuesVisible(0));
}

// Accent needs both the style flag and the checked state; with only one of them the style's own
// kind is painted.
TEST(ButtonState, CheckedPaintsAsAccentOnlyWhenAsked) {
  ButtonStyle style;
  style.kind = ButtonKind::Subtle;
  EXPECT_EQ(PaintedKind(style, true), ButtonKind::Subtle);
  style.accentWhenChecked = true;
  EXPECT_EQ(PaintedKind(style, true), ButtonKind::Accent);
  EXPECT_EQ(PaintedKind(style, false), ButtonKind::Subtle);
}

// One row of the colour tables: the fields up to accentBorderOnHover are inputs, the rest is the
// expected result.
struct ColorCase {
  const char* name;
  Theme theme;
  ButtonKind kind;
  ButtonDrawState state;
  bool focused;
  ButtonFocusStyle focusStyle;
  bool accentBorderOnHover;
  // Whether a body is painted. The fill is compared even when this is false: a subtle button at
  // rest has no body but still resolves a fill.
  bool body;
  // Separate from borderColor in the same way: a disabled accent button resolves a border colour
  // without drawing the border.
  bool border;
  COLORREF fill;
  COLORREF borderColor;
  COLORREF text;
};

// Resolves one row with the built-in palette. There is no callback for the default button and
// markDefault is left alone, so the default mark plays no part in these tables.
void ExpectColors(const ColorCase& c) {
  ButtonColorInput input;
  input.theme = c.theme;
  input.kind = c.kind;
  input.state = c.state;
  input.focused = c.focused;
  input.focusStyle = c.focusStyle;
  input.accentBorderOnHover = c.accentBorderOnHover;
  const ButtonColors colors = ResolveButtonColors(input, ColorPalette(), nullptr);
  EXPECT_EQ(colors.body, c.body) << c.name;
  EXPECT_EQ(colors.border, c.border) << c.name;
  EXPECT_EQ(colors.fill, c.fill) << c.name;
  EXPECT_EQ(colors.borderColor, c.borderColor) << c.name;
  EXPECT_EQ(colors.text, c.text) << c.name;
}

constexpr ButtonFocusStyle kFill = ButtonFocusStyle::FocusFill;
constexpr ButtonFocusStyle kRing = ButtonFocusStyle::AccentRing;
constexpr Theme kLight = Theme::Light;
constexpr Theme kDark = Theme::Dark;

TEST(ButtonColors, ByKindStateAndFocusInTheLightTheme) {
  // A standard button's hot and pressed fills are the 4% and 8% blends from the LerpColor test.
  // With accentBorderOnHover the border shows the state instead, and hot and pressed share one
  // fill. An unknown kind is coloured as Standard. The focus fill replaces the hover look, so the
  // focused hot row keeps the plain border in spite of accentBorderOnHover, and it gives link and
  // subtle buttons a body. Disabled beats focus.
  const ColorCase cases[] = {
      {"standard", kLight, ButtonKind::Standard, kNormal, false, kFill, false, true, true, Hex(0xFFFFFF), Hex(0xE1E1E1), Hex(0x202020)},
      {"standard hot", kLight, ButtonKind::Standard, kHot, false, kFill, false, true, true, Hex(0xF6F6F6), Hex(0xE1E1E1), Hex(0x202020)},
      {"standard pressed", kLight, ButtonKind::Standard, kPressed, false, kFill, false, true, true, Hex(0xEDEDED), Hex(0xE1E1E1), Hex(0x202020)},
      {"standard disabled", kLight, ButtonKind::Standard, kDisabled, false, kFill, false, true, true, Hex(0xF9F9F9), Hex(0xE1E1E1), Hex(0xA0A0A0)},
      {"standard hot, accent border", kLight, ButtonKind::Standard, kHot, false, kFill, true, true, true, Hex(0xF9F9F9), Hex(0x0078D4), Hex(0x202020)},
      {"standard pressed, accent border", kLight, ButtonKind::Standard, kPressed, false, kFill, true, true, true, Hex(0xF9F9F9), Hex(0x0078D4), Hex(0x202020)},
      {"accent", kLight, ButtonKind::Accent, kNormal, false, kFill, false, true, false, Hex(0x0078D4), kUnset, Hex(0xFFFFFF)},
      {"accent hot", kLight, ButtonKind::Accent, kHot, false, kFill, false, true, false, Hex(0x0066B4), kUnset, Hex(0xFFFFFF)},
      {"accent pressed", kLight, ButtonKind::Accent, kPressed, false, kFill, false, true, false, Hex(0x004E8C), kUnset, Hex(0xFFFFFF)},
      {"accent disabled", kLight, ButtonKind::Accent, kDisabled, false, kFill, false, true, false, Hex(0xF9F9F9), Hex(0xE1E1E1), Hex(0xA0A0A0)},
      {"accent disabled, accent border", kLight, ButtonKind::Accent, kDisabled, false, kFill, true, true, true, Hex(0xF9F9F9), Hex(0xE1E1E1), Hex(0xA0A0A0)},
      {"danger", kLight, ButtonKind::Danger, kNormal, false, kFill, false, true, false, Hex(0xC42B1C), kUnset, Hex(0xFFFFFF)},
      {"danger hot", kLight, ButtonKind::Danger, kHot, false, kFill, false, true, false, Hex(0xA72518), kUnset, Hex(0xFFFFFF)},
      {"danger pressed", kLight, ButtonKind::Danger, kPressed, false, kFill, false, true, false, Hex(0x811C12), kUnset, Hex(0xFFFFFF)},
      {"link", kLight, ButtonKind::Link, kNormal, false, kFill, false, false, false, kUnset, kUnset, Hex(0x0078D4)},
      {"link hot", kLight, ButtonKind::Link, kHot, false, kFill, false, false, false, kUnset, kUnset, Hex(0x0078D4)},
      {"link pressed", kLight, ButtonKind::Link, kPressed, false, kFill, false, false, false, kUnset, kUnset, Hex(0x0078D4)},
      {"subtle", kLight, ButtonKind::Subtle, kNormal, false, kFill, false, false, false, Hex(0xF9F9F9), kUnset, Hex(0x202020)},
      {"subtle hot", kLight, ButtonKind::Subtle, kHot, false, kFill, false, true, false, Hex(0xF9F9F9), kUnset, Hex(0x202020)},
      {"subtle pressed", kLight, ButtonKind::Subtle, kPressed, false, kFill, false, true, false, Hex(0xF0F0F0), kUnset, Hex(0x202020)},
      {"unknown kind", kLight, static_cast<ButtonKind>(7), kHot, false, kFill, false, true, true, Hex(0xF6F6F6), Hex(0xE1E1E1), Hex(0x202020)},
      // Keyboard focus with the default focus style.
      {"standard focused", kLight, ButtonKind::Standard, kNormal, true, kFill, false, true, true, Hex(0xCCE0FB), Hex(0xE1E1E1), Hex(0x143560)},
      {"standard focused, hot border", kLight, ButtonKind::Standard, kHot, true, kFill, true, true, true, Hex(0xCCE0FB), Hex(0xE1E1E1), Hex(0x143560)},
      {"standard focused pressed", kLight, ButtonKind::Standard, kPressed, true, kFill, false, true, true, Hex(0xACCAF4), Hex(0xE1E1E1), Hex(0x143560)},
      {"accent focused", kLight, ButtonKind::Accent, kNormal, true, kFill, false, true, false, Hex(0x0E428B), kUnset, Hex(0xFFFFFF)},
      {"accent focused pressed", kLight, ButtonKind::Accent, kPressed, true, kFill, false, true, false, Hex(0x092A59), kUnset, Hex(0xFFFFFF)},
      {"danger focused", kLight, ButtonKind::Danger, kNormal, true, kFill, false, true, false, Hex(0x992115), kUnset, Hex(0xFFFFFF)},
      {"subtle focused", kLight, ButtonKind::Subtle, kNormal, true, kFill, false, true, false, Hex(0xCCE0FB), kUnset, Hex(0x143560)},
      {"link focused", kLight, ButtonKind::Link, kNormal, true, kFill, false, true, false, Hex(0xCCE0FB), kUnset, Hex(0x143560)},
      {"disabled focused", kLight, ButtonKind::Standard, kDisabled, true, kFill, false, true, true, Hex(0xF9F9F9), Hex(0xE1E1E1), Hex(0xA0A0A0)},
      // The other focus styles leave the colours alone.
      {"standard focused, ring", kLight, ButtonKind::Standard, kNormal, true, kRing, false, true, true, Hex(0xFFFFFF), Hex(0xE1E1E1), Hex(0x202020)},
      {"subtle focused, rect", kLight, ButtonKind::Subtle, kNormal, true, ButtonFocusStyle::FocusRect, false, false, false, Hex(0xF9F9F9), kUnset, Hex(0x202020)},
  };
  for (const ColorCase& c : cases) ExpectColors(c);
}

TEST(ButtonColors, DarkThemeAndHighContrast) {
  // The high contrast colours are read from the system at run time, so those rows hold under
  // whatever colours the machine uses.
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  const COLORREF window_text = GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const COLORREF highlight_text = GetSysColor(COLOR_HIGHLIGHTTEXT);
  // In the dark theme accent and danger fills are light, so their text turns black. In high
  // contrast the focus fill is not used: a focused standard button keeps the window colours.
  const ColorCase cases[] = {
      {"dark standard hot", kDark, ButtonKind::Standard, kHot, false, kFill, false, true, true, Hex(0x333333), Hex(0x3A3A3A), Hex(0xF2F2F2)},
      {"dark accent: black text", kDark, ButtonKind::Accent, kNormal, false, kFill, false, true, false, Hex(0x60CDFF), kUnset, Hex(0x000000)},
      {"dark danger focused", kDark, ButtonKind::Danger, kNormal, true, kFill, false, true, false, Hex(0xFFAFB7), kUnset, Hex(0x000000)},
      {"high contrast standard focused", Theme::HighContrast, ButtonKind::Standard, kNormal, true, kFill, false, true, true, window, frame, window_text},
      {"high contrast accent", Theme::HighContrast, ButtonKind::Accent, kNormal, false, kFill, false, true, false, highlight, kUnset, highlight_text},
  };
  for (const ColorCase& c : cases) ExpectColors(c);
}

class TextOnAccentOverlay : public ColorPalette::IThemeOverlay {
 public:
  bool TryGetColor(ColorRole role, Theme, COLORREF* color) override {
    // False means the overlay has no answer for the role, so only the text on accent changes. The
    // theme is ignored, so the answer is the same in light and dark.
    if (role != ColorRole::TextOnAccent) return false;
    *color = Hex(0x123456);
    return true;
  }
};

TEST(ButtonColors, AccentTextComesFromAnOverlayThatNamesIt) {
  ColorPalette palette;
  palette.SetOverlay(std::make_shared<TextOnAccentOverlay>());
  ButtonColorInput input;
  input.kind = ButtonKind::Accent;
  EXPECT_EQ(ResolveButtonColors(input, palette, nullptr).text, Hex(0x123456));
  // Without the overlay this text would be black in the dark theme, as the table above shows; the
  // overlay's colour has to win there too.
  input.theme = kDark;
  EXPECT_EQ(ResolveButtonColors(input, palette, nullptr).text, Hex(0x123456));
}

// The callback that tells whether the button is the default is called only for an enabled standard
// button with markDefault set. The rows that must not ask still have is_default true, so a wrong
// call would also show in the border colour.
TEST(ButtonColors, DefaultMarkIsAskedOnlyWhenItCanApply) {
  struct Case {
    const char* name;
    ButtonKind kind;
    ButtonDrawState state;
    bool markDefault;
    bool focused;
    bool is_default;
    // Whether the callback must run at all; the number of calls is not checked.
    bool asked;
    COLORREF border;
  };
  // The mark survives the focus fill, which alone would leave the plain border. An unknown kind
  // borrows the standard colours but not the mark.
  const Case cases[] = {
      {"default", ButtonKind::Standard, kNormal, true, false, true, true, Hex(0x0078D4)},
      {"not the default", ButtonKind::Standard, kNormal, true, false, false, true, Hex(0xE1E1E1)},
      {"default with the focus fill", ButtonKind::Standard, kNormal, true, true, true, true, Hex(0x0078D4)},
      {"no mark asked", ButtonKind::Standard, kNormal, false, false, true, false, Hex(0xE1E1E1)},
      {"disabled", ButtonKind::Standard, kDisabled, true, false, true, false, Hex(0xE1E1E1)},
      {"accent has no border", ButtonKind::Accent, kNormal, true, false, true, false, kUnset},
      {"unknown kind", static_cast<ButtonKind>(9), kNormal, true, false, true, false, Hex(0xE1E1E1)},
  };
  for (const Case& c : cases) {
    ButtonColorInput input;
    input.kind = c.kind;
    input.state = c.state;
    input.markDefault = c.markDefault;
    input.focused = c.focused;
    int asked = 0;
    const ButtonColors colors = ResolveButtonColors(input, ColorPalette(), [&] {
      ++asked;
      return c.is_default;
    });
    EXPECT_EQ(asked > 0, c.asked) << c.name;
    EXPECT_EQ(colors.borderColor, c.border) << c.name;
  }
}

// A dialog answers DM_GETDEFID with the ID in the low word and DC_HASDEFID in the high word.
// Without that flag the low word doesn't count, so a zero answer doesn't match ID 0 either.
TEST(ButtonColors, DefIdAnswerNamesTheButton) {
  EXPECT_TRUE(NamesDefaultButton(MAKELONG(1001, DC_HASDEFID), 1001));
  EXPECT_FALSE(NamesDefaultButton(MAKELONG(1001, DC_HASDEFID), 1002));
  EXPECT_FALSE(NamesDefaultButton(MAKELONG(1001, 0), 1001));
  EXPECT_FALSE(NamesDefaultButton(0, 0));
}

TEST(ButtonGeometry, PillRadiusIsHalfTheHeight) {
  ButtonStyle style;
  style.pill = true;
  style.cornerRadius = 2;
  // For a pill the radius is the full height and cornerRadius is ignored. Half the height comes
  // from the clamp, which limits the radius to half the shorter side: min(100, 32) / 2 = 16.
  EXPECT_FLOAT_EQ(ButtonBodyRadius(style, 32, 96), 32.0f);
  EXPECT_FLOAT_EQ(ClampedBodyRadius(ButtonBodyRadius(style, 32, 96), 100, 32), 16.0f);
  style.pill = false;
  EXPECT_FLOAT_EQ(ButtonBodyRadius(style, 32, 96), 2.0f);
  style.cornerRadius = 4;
  // The corner radius is in DIPs: 4 * 144 / 96 = 6 pixels.
  EXPECT_FLOAT_EQ(ButtonBodyRadius(style, 32, 144), 6.0f);
  style.cornerRadius = 20;
  // A radius of 20 doesn't fit into 30 by 16 and is cut to 16 / 2 = 8.
  EXPECT_FLOAT_EQ(ClampedBodyRadius(ButtonBodyRadius(style, 16, 96), 30, 16), 8.0f);
}

TEST(ButtonGeometry, PlainTextKeepsSixDipsAtEachEnd) {
  ButtonStyle style;
  EXPECT_TRUE(UsesPlainTextContent(style));
  RECT text{};
  ASSERT_TRUE(PlainTextRect({0, 0, 100, 30}, 96, &text));
  EXPECT_EQ(text.left, 6);
  EXPECT_EQ(text.right, 94);
  // 6 DIPs are 9 pixels at 144 DPI.
  ASSERT_TRUE(PlainTextRect({0, 0, 100, 30}, 144, &text));
  EXPECT_EQ(text.left, 9);
  // Two paddings of 6 use up the whole width of 12, and an empty rectangle counts as failure.
  EXPECT_FALSE(PlainTextRect({0, 0, 12, 30}, 96, &text)) << "nothing left between the paddings";

  // Alignment, padding and icon each rule out the plain path by themselves, so every one is set
  // back before the next is tried.
  style.alignment = 1;
  EXPECT_FALSE(UsesPlainTextContent(style));
  style.alignment = 0;
  style.horizontalPadding = 10;
  EXPECT_FALSE(UsesPlainTextContent(style));
  style.horizontalPadding = 6;
  style.icon = IconDescriptor::FromVectorIcon(VectorIcon::Search);
  EXPECT_FALSE(UsesPlainTextContent(style));
}

TEST(ButtonGeometry, ContentLayout) {
  struct Case {
    const char* name;
    bool icon;
    // 0 centres the content, 1 puts it at the left and 2 at the right.
    int alignment;
    // 0 puts the icon before the text, 1 after it.
    int placement;
    UINT dpi;
    bool has_text;
    // Width of the text in pixels. It is not scaled: 50 stays 50 in the row at 144 DPI.
    int extent;
    RECT icon_rect;  // left == right: no icon
    RECT text_rect;  // left == right: no text
  };
  const RECT none{0, 0, 0, 0};
  // At 96 DPI the padding is 6, the icon 16 and the gap 8. Centred: 16 + 8 + 50 = 74, and (200 -
  // 74) / 2 = 63 is where the icon starts; the text follows at 63 + 24 = 87. Right: 194 - 74 =
  // 120. Long text is cut to what the icon leaves, 30 to 194. At 144 DPI the icon starts at 9 and
  // is 24 wide, and a gap of 12 puts the text at 45.
  const Case cases[] = {
      {"centred", true, 0, 0, 96, true, 50, {63, 8, 79, 24}, {87, 0, 137, 32}},
      {"left", true, 1, 0, 96, true, 50, {6, 8, 22, 24}, {30, 0, 80, 32}},
      {"right", true, 2, 0, 96, true, 50, {120, 8, 136, 24}, {144, 0, 194, 32}},
      {"icon after the text", true, 0, 1, 96, true, 50, {121, 8, 137, 24}, {63, 0, 113, 32}},
      {"right, icon only: no gap", true, 2, 0, 96, false, 0, {178, 8, 194, 24}, none},
      {"long text gives way to the icon", true, 0, 0, 96, true, 500, {6, 8, 22, 24}, {30, 0, 194, 32}},
      {"text only, left", false, 1, 0, 96, true, 50, none, {6, 0, 56, 32}},
      {"at 144 DPI", true, 1, 0, 144, true, 50, {9, 4, 33, 28}, {45, 0, 95, 32}},
  };
  for (const Case& c : cases) {
    ButtonStyle style;
    if (c.icon) style.icon = IconDescriptor::FromVectorIcon(VectorIcon::Search);
    style.alignment = c.alignment;
    style.iconPlacement = c.placement;
    const ButtonContentLayout layout = LayoutButtonContent(style, {0, 0, 200, 32}, c.dpi, c.has_text, c.extent);
    // A rectangle of no width in the table stands for an absent part. Its coordinates are compared
    // only when the layout reports the part.
    EXPECT_EQ(layout.hasIcon, c.icon_rect.left != c.icon_rect.right) << c.name;
    if (layout.hasIcon) {
      EXPECT_TRUE(EqualRect(&layout.icon, &c.icon_rect)) << c.name << " icon " << layout.icon.left;
    }
    EXPECT_EQ(layout.hasText, c.text_rect.left != c.text_rect.right) << c.name;
    if (layout.hasText) {
      EXPECT_TRUE(EqualRect(&layout.text, &c.text_rect)) << c.name << " text " << layout.text.left;
    }
  }
}

TEST(ButtonGeometry, FocusCues) {
  ButtonStyle style;
  // The focus rectangle is inset by 3 DIPs on each side, so the bottom is 32 - 3 = 29.
  const RECT focus = ButtonFocusRect({0, 0, 100, 32}, style, 96);
  EXPECT_EQ(focus.left, 3);
  EXPECT_EQ(focus.bottom, 29);

  // A negative last argument means that no body radius is given, and the ring works out its own.
  // The extra half pixel centres the pen on a pixel: x is 3 + 0.5, and the width is 100 - 6 - 1 =
  // 93.
  FocusRingGeometry ring = ComputeFocusRing({0, 0, 100, 32}, style, 96, -1.0f);
  ASSERT_TRUE(ring.draw);
  EXPECT_FLOAT_EQ(ring.x, 3.5f);
  EXPECT_FLOAT_EQ(ring.y, 3.5f);
  EXPECT_FLOAT_EQ(ring.width, 93.0f);
  EXPECT_FLOAT_EQ(ring.height, 25.0f);
  EXPECT_FLOAT_EQ(ring.radius, 3.0f);
  EXPECT_FLOAT_EQ(ring.penWidth, 1.0f);

  // 3 DIPs are 4.5 pixels here and round to 5; the half pixel gives 5.5. The pen's 1.5 pixels
  // round to 2. A radius that is passed in is used unchanged.
  ring = ComputeFocusRing({0, 0, 100, 32}, style, 144, 32.0f);
  EXPECT_FLOAT_EQ(ring.x, 5.5f) << "3 DIPs at 144 DPI round to 5";
  EXPECT_FLOAT_EQ(ring.radius, 32.0f) << "a pill's ring follows its ends";
  EXPECT_FLOAT_EQ(ring.penWidth, 2.0f);
  EXPECT_FLOAT_EQ(ComputeFocusRing({0, 0, 100, 32}, style, 144, -1.0f).radius, 5.0f);

  // 6 pixels less 3 on each side leave no room, so the caller is told not to draw.
  EXPECT_FALSE(ComputeFocusRing({0, 0, 6, 6}, style, 96, -1.0f).draw) << "the inset leaves nothing";
}

}  // namespace
}  // namespace Veltkit

/*
 * Checks the decisions behind a check box's look as plain functions of styles, states and sizes,
 * without creating a window. The style and the surrounding facts first decide whether custom draw
 * or the window's own paint serves a box; geometry, text format, colours and mark points then
 * describe what is drawn. Most tests run a table of cases through one function, and Facts() builds
 * the input for the two tests that choose a painter. The tests share no state, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include "controls/check_box/check_box_look.h"
#include "tests/controls/support/colors.h"

namespace Veltkit {
namespace {

using veltkit_testing::Hex;

TEST(CheckBoxLook, CheckBoxTypes) {
  for (DWORD type : {BS_CHECKBOX, BS_AUTOCHECKBOX, BS_3STATE, BS_AUTO3STATE}) {
    EXPECT_TRUE(IsCheckBoxType(type | WS_TABSTOP | BS_MULTILINE)) << type;
  }
  // The button types are numbers in the low bits, not flags: BS_GROUPBOX is 7 and contains the
  // bits of BS_CHECKBOX, which is 2. A bit test would accept it, so the type has to be masked out
  // and compared whole.
  for (DWORD type : {BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_RADIOBUTTON, BS_AUTORADIOBUTTON, BS_GROUPBOX, BS_OWNERDRAW}) {
    EXPECT_FALSE(IsCheckBoxType(type)) << type;
  }
}

TEST(CheckBoxLook, Geometry) {
  struct Case {
    RECT client;
    DWORD style;
    UINT dpi;
    RECT box;
    int text_left;
    int text_right;
  };
  // At 96 dpi the box is 18 pixels and the gap 6. In a client 24 high the box starts at (24 - 18)
  // / 2 = 3 and the text at 18 + 6 = 24. At 144 dpi these become 27 and 9: the top is (36 - 27) /
  // 2 = 4.5, cut to 4, and the text runs from 36 to 200 - 9 = 191. In the last case the right edge
  // would be 26 - 6 = 20, left of the text's start, so it is held at 24 and the width is zero, not
  // negative.
  const Case cases[] = {
      // The text ends 6 DIP short of the right edge: its overhang's room.
      {{0, 0, 200, 24}, 0, 96, {0, 3, 18, 21}, 24, 194},
      {{0, 0, 200, 12}, 0, 96, {0, 0, 12, 12}, 18, 194},  // a 12-pixel box in a 12-pixel box
      // The gap before the box is that room.
      {{0, 0, 200, 24}, BS_LEFTTEXT, 96, {182, 3, 200, 21}, 0, 176},
      {{0, 0, 200, 36}, 0, 144, {0, 4, 27, 31}, 36, 191},
      {{10, 20, 210, 44}, 0, 96, {10, 23, 28, 41}, 34, 204},
      {{0, 0, 26, 24}, 0, 96, {0, 3, 18, 21}, 24, 24},  // no room left for a text
  };
  for (const Case& c : cases) {
    const CheckBoxGeometry geometry = ComputeCheckBoxGeometry(c.client, c.style, c.dpi);
    EXPECT_TRUE(EqualRect(&geometry.box, &c.box))
        << geometry.box.left << "," << geometry.box.top << " " << geometry.box.right << "," << geometry.box.bottom;
    EXPECT_EQ(geometry.text.left, c.text_left);
    EXPECT_EQ(geometry.text.right, c.text_right);
    EXPECT_EQ(geometry.text.top, c.client.top);
    EXPECT_EQ(geometry.text.bottom, c.client.bottom);
  }
}

TEST(CheckBoxLook, TextFormats) {
  EXPECT_EQ(CheckBoxHorizontalFormat(0), static_cast<UINT>(DT_LEFT));
  EXPECT_EQ(CheckBoxHorizontalFormat(BS_LEFT), static_cast<UINT>(DT_LEFT));
  EXPECT_EQ(CheckBoxHorizontalFormat(BS_RIGHT), static_cast<UINT>(DT_RIGHT));
  // BS_CENTER is BS_LEFT and BS_RIGHT together, just as BS_VCENTER is BS_TOP and BS_BOTTOM
  // together. Both have to be compared as a whole, or a centred text would be taken for a left or
  // top one.
  EXPECT_EQ(CheckBoxHorizontalFormat(BS_CENTER), static_cast<UINT>(DT_CENTER));
  EXPECT_EQ(CheckBoxVerticalFormat(0), static_cast<UINT>(DT_VCENTER));
  EXPECT_EQ(CheckBoxVerticalFormat(BS_TOP), static_cast<UINT>(DT_TOP));
  EXPECT_EQ(CheckBoxVerticalFormat(BS_BOTTOM), static_cast<UINT>(DT_BOTTOM));
  EXPECT_EQ(CheckBoxVerticalFormat(BS_VCENTER), static_cast<UINT>(DT_VCENTER));
  EXPECT_EQ(CheckBoxCustomDrawFormat(BS_RIGHT | BS_TOP, true),
            static_cast<UINT>(DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP | DT_RIGHT | DT_TOP | DT_HIDEPREFIX));
}

// The defaults describe a box that custom draw accepts: light theme, Windows 10, no focus. Fields
// not set here keep the struct's own defaults, and tests change them on the returned copy.
CheckBoxDrawFacts Facts(DWORD style, bool focus = false, Theme theme = Theme::Light, std::uint32_t os = 10) {
  CheckBoxDrawFacts facts;
  facts.style = style;
  facts.hasFocus = focus;
  facts.theme = theme;
  facts.osMajor = os;
  return facts;
}

// The refusals differ from the accepted BS_AUTOCHECKBOX box in one fact at a time, so a failing
// line names the rule that broke.
TEST(CheckBoxLook, CustomDrawServesPlainBoxesOnWindows10) {
  EXPECT_TRUE(CustomDrawPaints(Facts(BS_AUTOCHECKBOX)));
  EXPECT_TRUE(CustomDrawPaints(Facts(BS_3STATE | BS_LEFTTEXT)));
  EXPECT_FALSE(CustomDrawPaints(Facts(BS_AUTOCHECKBOX, false, Theme::HighContrast)));
  EXPECT_FALSE(CustomDrawPaints(Facts(BS_AUTOCHECKBOX, false, Theme::Light, 6)));
  for (DWORD excluded : {BS_MULTILINE, BS_PUSHLIKE, BS_BITMAP, BS_ICON}) {
    EXPECT_FALSE(CustomDrawPaints(Facts(BS_AUTOCHECKBOX | excluded))) << excluded;
  }
  EXPECT_FALSE(CustomDrawPaints(Facts(BS_AUTORADIOBUTTON)));
  CheckBoxDrawFacts mirrored = Facts(BS_AUTOCHECKBOX);
  mirrored.exStyle = WS_EX_LAYOUTRTL;
  EXPECT_FALSE(CustomDrawPaints(mirrored));
  CheckBoxDrawFacts empty = Facts(BS_AUTOCHECKBOX);
  empty.clientEmpty = true;
  EXPECT_FALSE(CustomDrawPaints(empty));
}

TEST(CheckBoxLook, WindowPaintServesTheFocusedBoxesCustomDrawCannot) {
  const CheckBoxPaintOptions none;
  struct Case {
    const char* name;
    CheckBoxDrawFacts facts;
    CheckBoxPaintOptions options;
    bool applies;
  };
  CheckBoxPaintOptions own;
  own.ownPaint = true;
  CheckBoxPaintOptions own_everywhere = own;
  own_everywhere.ownPaintMultiLine = true;
  own_everywhere.ownPaintHighContrast = true;
  own_everywhere.ownPaintBeforeWindows10 = true;
  CheckBoxDrawFacts disabled = Facts(BS_AUTOCHECKBOX | BS_MULTILINE, true);
  disabled.enabled = false;
  // Without ownPaint a box needs the focus, must be enabled and must be one that custom draw
  // refuses: the focused multi-line box qualifies, the focused plain one does not. With ownPaint
  // the focus no longer matters, but multi-line, high contrast and older Windows each need their
  // own permission. A radio button is refused even with all of them.
  const Case cases[] = {
      {"focused multi-line", Facts(BS_AUTOCHECKBOX | BS_MULTILINE, true), none, true},
      {"multi-line without focus", Facts(BS_AUTOCHECKBOX | BS_MULTILINE), none, false},
      {"focused, served by custom draw", Facts(BS_AUTOCHECKBOX, true), none, false},
      {"focused before Windows 10", Facts(BS_AUTOCHECKBOX, true, Theme::Light, 6), none, true},
      {"unfocused before Windows 10", Facts(BS_AUTOCHECKBOX, false, Theme::Light, 6), none, false},
      {"disabled", disabled, none, false},
      {"high contrast", Facts(BS_AUTOCHECKBOX | BS_MULTILINE, true, Theme::HighContrast), none, false},
      {"push-like", Facts(BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_MULTILINE, true), none, false},
      {"own paint", Facts(BS_AUTOCHECKBOX), own, true},
      {"own paint, multi-line not allowed", Facts(BS_AUTOCHECKBOX | BS_MULTILINE), own, false},
      {"own paint, high contrast not allowed", Facts(BS_AUTOCHECKBOX, false, Theme::HighContrast), own, false},
      {"own paint before Windows 10 not allowed", Facts(BS_AUTOCHECKBOX, false, Theme::Light, 6), own, false},
      {"own paint everywhere, high contrast", Facts(BS_AUTOCHECKBOX, false, Theme::HighContrast), own_everywhere, true},
      {"own paint everywhere, Windows 8", Facts(BS_AUTOCHECKBOX | BS_MULTILINE, false, Theme::Light, 6),
       own_everywhere, true},
      {"a radio button", Facts(BS_AUTORADIOBUTTON, true, Theme::Light, 6), own_everywhere, false},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowPaintApplies(c.facts, c.options), c.applies) << c.name;
}

TEST(CheckBoxLook, ClassicGlyphUnlessAllowed) {
  CheckBoxPaintOptions options;
  EXPECT_TRUE(UsesClassicGlyph(options, 10, 0));
  options.ownPaint = true;
  EXPECT_FALSE(UsesClassicGlyph(options, 10, 0));
  EXPECT_TRUE(UsesClassicGlyph(options, 6, 0));
  EXPECT_TRUE(UsesClassicGlyph(options, 10, BS_MULTILINE));
  options.ownPaintMultiLine = true;
  options.ownPaintBeforeWindows10 = true;
  // This box is both multi-line and before Windows 10, so it needs the two permissions together.
  EXPECT_FALSE(UsesClassicGlyph(options, 6, BS_MULTILINE));
}

TEST(CheckBoxLook, CustomDrawColours) {
  // This colour appears in no other expected value, so finding it as the background shows that the
  // caller's surface was passed through.
  const COLORREF surface = Hex(0x336699);
  struct Case {
    const char* name;
    bool enabled, focused, selected, hot;
    int check;
    COLORREF background, text, pen, brush;
  };
  // Pressed wins over hot, as the indeterminate case shows with both set. Focus changes the
  // background and text, and a checked box takes a darker pair than a clear one, but its pen and
  // brush keep the accent colour. An enabled clear box draws its outline in the text colour.
  const Case cases[] = {
      {"clear", true, false, false, false, 0, surface, Hex(0x202020), Hex(0x202020), Hex(0xFFFFFF)},
      {"checked", true, false, false, false, 1, surface, Hex(0x202020), Hex(0x0078D4), Hex(0x0078D4)},
      {"checked hot", true, false, false, true, 1, surface, Hex(0x202020), Hex(0x0066B4), Hex(0x0066B4)},
      {"indeterminate pressed", true, false, true, true, 2, surface, Hex(0x202020), Hex(0x004E8C), Hex(0x004E8C)},
      {"disabled checked", false, false, false, false, 1, surface, Hex(0xA0A0A0), Hex(0xA0A0A0), Hex(0xA0A0A0)},
      {"focused clear", true, true, false, false, 0, Hex(0xCCE0FB), Hex(0x143560), Hex(0x143560), Hex(0xFFFFFF)},
      {"focused pressed", true, true, true, false, 0, Hex(0xACCAF4), Hex(0x143560), Hex(0x143560), Hex(0xFFFFFF)},
      {"focused checked", true, true, false, false, 1, Hex(0x0E428B), Hex(0xFFFFFF), Hex(0x0078D4), Hex(0x0078D4)},
  };
  for (const Case& c : cases) {
    const CustomDrawColors colors =
        ResolveCustomDrawColors(Theme::Light, ColorPalette(), c.enabled, c.focused, c.selected, c.hot, c.check, surface);
    EXPECT_EQ(colors.background, c.background) << c.name;
    EXPECT_EQ(colors.text, c.text) << c.name;
    EXPECT_EQ(colors.boxPen, c.pen) << c.name;
    EXPECT_EQ(colors.boxBrush, c.brush) << c.name;
    EXPECT_EQ(colors.mark, Hex(0xFFFFFF)) << c.name;
  }
  EXPECT_EQ(ResolveCustomDrawColors(Theme::Dark, ColorPalette(), true, false, false, false, 1, surface).mark,
            Hex(0x2B2B2B));
}

TEST(CheckBoxLook, Marks) {
  const RECT box{0, 3, 18, 21};
  EXPECT_EQ(ComputeCheckMark(box, 18, 0).count, 0);
  const CheckMarkPoints bar = ComputeCheckMark(box, 18, 2);
  // The count says how many points are valid, so it is asserted before any of them is read. The
  // bar lies at the box's middle, (3 + 21) / 2 = 12, and ends 4 pixels from either side.
  ASSERT_EQ(bar.count, 2);
  EXPECT_EQ(bar.points[0].x, 4);
  EXPECT_EQ(bar.points[0].y, 12);
  EXPECT_EQ(bar.points[1].x, 14);
  EXPECT_EQ(bar.points[1].y, 12);
  const CheckMarkPoints check = ComputeCheckMark(box, 18, 1);
  ASSERT_EQ(check.count, 3);
  const POINT expected[] = {{4, 12}, {7, 16}, {14, 7}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(check.points[i].x, expected[i].x) << i;
    EXPECT_EQ(check.points[i].y, expected[i].y) << i;
  }
}

TEST(CheckBoxLook, WindowPaintLayout) {
  CheckBoxLayout layout = BaseCheckBoxLayout({0, 0, 200, 24}, 0, 96, false, nullptr);
  EXPECT_EQ(layout.borderWidth, 1);
  EXPECT_EQ(layout.radius, 4);
  EXPECT_EQ(layout.dotInset, 4);
  EXPECT_EQ(layout.markWidth, 2);
  EXPECT_EQ(layout.format, static_cast<int>(DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_VCENTER | DT_NOCLIP));
  const RECT focus{25, 1, 193, 23};
  EXPECT_TRUE(EqualRect(&layout.focus, &focus));

  // Wrapped text loses the single-line and ellipsis flags and has no vertical one, because
  // DrawText honours vertical alignment only for a single line. PlaceMultiLineText moves the
  // rectangle instead: a text 30 high in 60 starts at (60 - 30) / 2 = 15, and the focus rectangle
  // follows one pixel further in.
  layout = BaseCheckBoxLayout({0, 0, 200, 60}, BS_MULTILINE | BS_RIGHT, 96, true, nullptr);
  EXPECT_EQ(layout.format, static_cast<int>(DT_RIGHT | DT_HIDEPREFIX | DT_WORDBREAK | DT_NOCLIP));
  PlaceMultiLineText(&layout, BS_MULTILINE, 30);
  EXPECT_EQ(layout.text.top, 15) << "centred by default";
  EXPECT_EQ(layout.text.bottom, 45);
  EXPECT_EQ(layout.focus.top, 16);

  CheckBoxLayout bottom = BaseCheckBoxLayout({0, 0, 200, 60}, BS_MULTILINE | BS_BOTTOM, 96, false, nullptr);
  PlaceMultiLineText(&bottom, BS_MULTILINE | BS_BOTTOM, 30);
  EXPECT_EQ(bottom.text.top, 30);
  CheckBoxLayout top = BaseCheckBoxLayout({0, 0, 200, 60}, BS_MULTILINE | BS_TOP, 96, false, nullptr);
  PlaceMultiLineText(&top, BS_MULTILINE | BS_TOP, 30);
  EXPECT_EQ(top.text.top, 0);
  EXPECT_EQ(top.text.bottom, 30);
  CheckBoxLayout tall = BaseCheckBoxLayout({0, 0, 200, 60}, BS_MULTILINE, 96, false, nullptr);
  PlaceMultiLineText(&tall, BS_MULTILINE, 90);
  EXPECT_EQ(tall.text.top, 0) << "a text taller than the box keeps the rectangle";
  EXPECT_EQ(tall.text.bottom, 60);

  // The text would start at 24, beyond the client's right edge at 20. The focus rectangle
  // therefore goes around the box at (0, 3, 18, 21), one pixel in on every side.
  const CheckBoxLayout narrow = BaseCheckBoxLayout({0, 0, 20, 24}, 0, 96, false, nullptr);
  const RECT box_focus{1, 4, 17, 20};
  EXPECT_TRUE(EqualRect(&narrow.focus, &box_focus)) << "no room for text: the box";
}

TEST(CheckBoxLook, WindowPaintColours) {
  CheckBoxState state;
  state.checkState = 1;
  CheckBoxColors colors = ResolveCheckBoxColors(state, ColorPalette(), Hex(0x336699));
  EXPECT_EQ(colors.background, Hex(0x336699));
  EXPECT_EQ(colors.boxFill, Hex(0x0078D4));
  EXPECT_EQ(colors.boxBorder, Hex(0x0078D4));
  EXPECT_EQ(colors.glyph, Hex(0xFFFFFF));
  EXPECT_EQ(colors.text, Hex(0x202020));

  state.hasFocus = true;
  colors = ResolveCheckBoxColors(state, ColorPalette(), Hex(0x336699));
  EXPECT_EQ(colors.background, Hex(0x0E428B)) << "the accent focus pair of a checked box";
  EXPECT_EQ(colors.text, Hex(0xFFFFFF));

  // hasFocus is still set from the step before, so this checks that disabled takes precedence over
  // focus. The steps build on one state and cannot be reordered.
  state.enabled = false;
  colors = ResolveCheckBoxColors(state, ColorPalette(), Hex(0x336699));
  EXPECT_EQ(colors.background, Hex(0x336699)) << "no focus look while disabled";
  EXPECT_EQ(colors.text, Hex(0xA0A0A0));
  EXPECT_EQ(colors.boxFill, Hex(0xA0A0A0));
}

}  // namespace
}  // namespace Veltkit

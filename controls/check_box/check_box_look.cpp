/*
 * Works out where a check box's parts go, which painter serves it and in which colours, from
 * styles, facts and a DPI passed in, and hands back plain records. CustomDrawPaints,
 * CheckBoxCustomDrawFormat, ResolveCustomDrawColors and ComputeCheckMark serve the custom-draw
 * painter; WindowPaintApplies, BaseCheckBoxLayout and ResolveCheckBoxColors serve the window-paint
 * one. A multi-line text takes two steps: BaseCheckBoxLayout gives the full text area, then
 * PlaceMultiLineText narrows it once the height has been measured. No state is kept between calls.
 */
#include "controls/check_box/check_box_look.h"

#include <algorithm>

#include "controls/drawing/shape_geometry.h"
#include "controls/system/dpi.h"
#include "controls/typography/text_room.h"

namespace Veltkit {
namespace {

constexpr int kBoxSide = 18;  // DIPs
constexpr int kTextGap = 6;   // DIPs

bool IsMultiLine(DWORD style) { return (style & BS_MULTILINE) != 0; }

// Derived from the text rectangle, so it must run again whenever that moves. With no room for text
// the cue goes round the box instead.
void SetFocusRect(CheckBoxLayout* layout) {
  layout->focus = RectEmpty(layout->text) ? layout->box : layout->text;
  InflateRect(&layout->focus, -1, -1);
}

}  // namespace

CheckGlyphState GlyphStateOf(const CheckBoxState& state) {
  CheckGlyphState glyph;
  glyph.kind = state.kind;
  glyph.state = state.checkState;
  glyph.enabled = state.enabled;
  glyph.hot = state.hot;
  glyph.pressed = state.pressed;
  // The glyph follows the visible cue, not hasFocus, so a focused box whose cues are hidden gets
  // an unfocused glyph.
  glyph.focused = state.focusCue;
  glyph.theme = state.theme;
  return glyph;
}

bool IsCheckBoxType(DWORD style) {
  // The button type is a number in the low bits, not a set of flags, so it is masked out and
  // compared whole.
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return true;
    default:
      return false;
  }
}

CheckBoxGeometry ComputeCheckBoxGeometry(const RECT& client, DWORD style, UINT dpi) {
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  CheckBoxGeometry geometry;
  // A client smaller than the box shrinks it: 100 by 12 pixels at 96 DPI gives a side of 12.
  // Because s never exceeds the height, the two halvings below round alike and the box stays
  // exactly s high: a height of 25 with s = 18 gives top 3 and bottom 21.
  const int s = std::min(ScaleForDpi(kBoxSide, dpi), std::min(width, height));
  const int gap = ScaleForDpi(kTextGap, dpi);
  geometry.side = s;
  geometry.box = {client.left, client.top + (height - s) / 2, client.left + s, client.top + (height + s) / 2};
  geometry.text = client;
  if ((style & BS_LEFTTEXT) != 0) {
    // The gap before the box takes the text's overhang.
    OffsetRect(&geometry.box, width - s, 0);
    // In a client 100 wide at 96 DPI the box spans 82 to 100 and the text ends at 76.
    geometry.text.right = geometry.box.left - gap;
  } else {
    geometry.text.left = geometry.box.right + gap;
    geometry.text = TextRectLeavingOverhang(geometry.text, dpi);
  }
  return geometry;
}

int CheckBoxWidthForText(int text_width) { return kBoxSide + kTextGap + text_width + kTextOverhangDip; }

UINT CheckBoxHorizontalFormat(DWORD style) {
  // BS_CENTER is BS_LEFT and BS_RIGHT together, so it serves as the mask for both bits; neither
  // bit set means left.
  switch (style & BS_CENTER) {
    case BS_CENTER: return DT_CENTER;
    case BS_RIGHT: return DT_RIGHT;
    default: return DT_LEFT;
  }
}

UINT CheckBoxVerticalFormat(DWORD style) {
  // BS_VCENTER is likewise both vertical bits. A style with neither bit centres, just as one with
  // both does.
  switch (style & BS_VCENTER) {
    case BS_TOP: return DT_TOP;
    case BS_BOTTOM: return DT_BOTTOM;
    default: return DT_VCENTER;
  }
}

UINT CheckBoxCustomDrawFormat(DWORD style, bool hide_accelerators) {
  UINT format =
      DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP | CheckBoxHorizontalFormat(style) | CheckBoxVerticalFormat(style);
  if (hide_accelerators) format |= DT_HIDEPREFIX;
  return format;
}

// Each condition must hold; a box that fails one is left to WindowPaintApplies or the system.
bool CustomDrawPaints(const CheckBoxDrawFacts& facts) {
  return facts.theme != Theme::HighContrast && facts.osMajor >= 10 && IsCheckBoxType(facts.style) &&
         (facts.style & kCustomDrawExcludedStyles) == 0 && (facts.exStyle & WS_EX_LAYOUTRTL) == 0 &&
         !facts.clientEmpty;
}

bool WindowPaintApplies(const CheckBoxDrawFacts& facts, const CheckBoxPaintOptions& options) {
  const bool before_10 = facts.osMajor < 10;
  // The focus case stands in for the permissions tested below. With default options on Windows 10,
  // a focused, enabled multi-line box passes, while a focused single-line one stops at the first
  // test and stays with custom draw.
  const bool focus_case = facts.hasFocus && facts.enabled && facts.theme != Theme::HighContrast &&
                          (before_10 || IsMultiLine(facts.style));
  if (!(options.ownPaint || focus_case)) return false;
  if (!IsCheckBoxType(facts.style)) return false;
  if ((facts.style & (BS_PUSHLIKE | BS_BITMAP | BS_ICON)) != 0) return false;
  if (IsMultiLine(facts.style) && !(options.ownPaintMultiLine || focus_case)) return false;
  if ((facts.exStyle & WS_EX_LAYOUTRTL) != 0) return false;
  if (before_10 && !(options.ownPaintBeforeWindows10 || focus_case)) return false;
  // Reached in high contrast only through ownPaint, since the focus case rules that theme out.
  if (facts.theme == Theme::HighContrast && !options.ownPaintHighContrast) return false;
  return true;
}

bool UsesClassicGlyph(const CheckBoxPaintOptions& options, std::uint32_t os_major, DWORD style) {
  // With default options the first term is already true, so a box painted for the focus case gets
  // the classic glyph.
  return !options.ownPaint || (os_major < 10 && !options.ownPaintBeforeWindows10) ||
         (IsMultiLine(style) && !options.ownPaintMultiLine);
}

CustomDrawColors ResolveCustomDrawColors(Theme theme, const ColorPalette& palette, bool enabled, bool focused,
                                         bool selected, bool hot, int check_state, COLORREF surface) {
  auto color = [&](ColorRole role) { return palette.GetColor(role, theme); };
  const FocusColors focus = GetFocusColors(theme, selected, check_state != 0, palette.overlay().get());
  CustomDrawColors colors{};
  colors.text = focused ? focus.text : color(enabled ? ColorRole::TextPrimary : ColorRole::TextDisabled);
  if (!enabled) {
    colors.accent = color(ColorRole::TextDisabled);
  } else {
    // Pressed wins over hot when both are set; a disabled box has taken the branch above and shows
    // neither.
    colors.accent = color(selected ? ColorRole::AccentFillPressed
                          : hot    ? ColorRole::AccentFillHover
                                   : ColorRole::AccentFill);
  }
  colors.background = focused ? focus.fill : surface;
  // A clear box is outlined in the text colour, which is the focus text colour when focused. A
  // checked or indeterminate one is filled with the accent, and the mark stands out in the
  // control's fill.
  colors.boxPen = check_state == 0 ? colors.text : colors.accent;
  colors.boxBrush = check_state == 0 ? color(ColorRole::ControlFill) : colors.accent;
  colors.mark = color(ColorRole::ControlFill);
  return colors;
}

CheckMarkPoints ComputeCheckMark(const RECT& box, int side, int check_state) {
  CheckMarkPoints mark;
  const int x = box.left;
  const int y = box.top;
  const int s = side;
  // For a box from (0, 3) to (18, 21), q is 4: the bar runs from (4, 12) to (14, 12), and the
  // check mark goes (4, 12), (7, 16), (14, 7). Multiplying before dividing keeps the fractions
  // from being lost early.
  const int q = s / 4;
  if (check_state == 2) {
    const int middle = (box.top + box.bottom) / 2;
    mark.count = 2;
    mark.points = {{{x + q, middle}, {box.right - q, middle}, {0, 0}}};
  } else if (check_state == 1) {
    mark.count = 3;
    mark.points = {{{x + q, y + s / 2}, {x + 5 * s / 12, y + 3 * s / 4}, {x + 4 * s / 5, y + s / 4}}};
  }
  return mark;
}

CheckBoxLayout BaseCheckBoxLayout(const RECT& client, DWORD style, UINT dpi, bool hide_accelerators, HFONT font) {
  const CheckBoxGeometry geometry = ComputeCheckBoxGeometry(client, style, dpi);
  CheckBoxLayout layout;
  layout.box = geometry.box;
  layout.text = geometry.text;
  // Line widths and the inset are held to at least one pixel, so that a low DPI or a tiny box does
  // not round them to nothing.
  layout.borderWidth = std::max(1, ScaleForDpi(1, dpi));
  layout.radius = ScaleForDpi(4, dpi);
  layout.dotInset = std::max(1, geometry.side / 4);
  layout.markWidth = std::max(1, ScaleForDpi(2, dpi));
  layout.font = font;
  UINT format = CheckBoxHorizontalFormat(style) | DT_NOCLIP;
  if (hide_accelerators) format |= DT_HIDEPREFIX;
  if (IsMultiLine(style)) {
    // DrawText honours vertical alignment only with DT_SINGLELINE, so wrapped text gets no such
    // flag and PlaceMultiLineText moves its rectangle instead.
    format |= DT_WORDBREAK;
  } else {
    format |= DT_SINGLELINE | DT_END_ELLIPSIS | CheckBoxVerticalFormat(style);
  }
  layout.format = static_cast<std::int32_t>(format);
  SetFocusRect(&layout);
  return layout;
}

void PlaceMultiLineText(CheckBoxLayout* layout, DWORD style, int measured_height) {
  const int available = layout->text.bottom - layout->text.top;
  // With 40 pixels available and 16 measured, the top moves down 24 for BS_BOTTOM, 12 when centred
  // and 0 for BS_TOP. Text that fills or exceeds the area, or was not measured, keeps the whole
  // rectangle and so starts at its top.
  if (measured_height > 0 && measured_height < available) {
    const DWORD vertical = style & BS_VCENTER;
    if (vertical == BS_BOTTOM) {
      layout->text.top += available - measured_height;
    } else if (vertical != BS_TOP) {
      layout->text.top += (available - measured_height) / 2;
    }
    layout->text.bottom = layout->text.top + measured_height;
  }
  SetFocusRect(layout);
}

CheckBoxColors ResolveCheckBoxColors(const CheckBoxState& state, const ColorPalette& palette, COLORREF background) {
  CheckBoxColors colors;
  colors.background = background;
  CheckGlyphStyle glyph;
  GetCheckGlyphColors(GlyphStateOf(state), &glyph, palette.overlay().get());
  colors.boxFill = glyph.fill;
  colors.boxBorder = glyph.border;
  colors.glyph = glyph.glyph;
  colors.text = palette.GetColor(state.enabled ? ColorRole::TextPrimary : ColorRole::TextDisabled, state.theme);
  // Comes after the normal colours because it replaces two of them. It tests hasFocus, not
  // focusCue, so the focus fill shows even when cues are hidden.
  if (state.hasFocus && state.enabled && state.theme != Theme::HighContrast) {
    const FocusColors focus = GetFocusColors(state.theme, state.pressed, state.checkState != 0, palette.overlay().get());
    colors.background = focus.fill;
    colors.text = focus.text;
  }
  return colors;
}

}  // namespace Veltkit

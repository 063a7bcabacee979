#include "controls/button/button_look.h"

#include <algorithm>

#include "controls/drawing/color_mix.h"
#include "controls/drawing/shape_geometry.h"
#include "controls/system/dpi.h"

namespace Veltkit {
namespace {

// The accent body's text when no overlay names TextOnAccent: white on the
// dark light-theme accent, black on the pale dark-theme accent.
COLORREF AccentText(Theme theme, const ColorPalette& palette) {
  COLORREF color = 0;
  // An overlay's colour wins in every theme, high contrast included.
  if (palette.TryGetOverlayColor(ColorRole::TextOnAccent, theme, &color)) return color;
  switch (theme) {
    case Theme::Dark: return RGB(0, 0, 0);
    case Theme::HighContrast: return GetSysColor(COLOR_HIGHLIGHTTEXT);
    default: return RGB(0xFF, 0xFF, 0xFF);
  }
}

ColorRole ByState(ButtonDrawState state, ColorRole normal, ColorRole hot, ColorRole pressed) {
  if (state == ButtonDrawState::Pressed) return pressed;
  if (state == ButtonDrawState::Hot) return hot;
  return normal;
}

}  // namespace

COLORREF LerpColor(COLORREF a, COLORREF b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  // Adding 0.5 before the cast rounds to the nearest step: from 255 to 0 at 0.04 is 244.8, giving
  // 245. The clamp on t keeps the channel between its two ends.
  auto mix = [t](int from, int to) { return static_cast<int>(from + (to - from) * t + 0.5); };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

ButtonDrawState ButtonStateOf(UINT item_state, bool window_enabled, bool hot) {
  // The order is the priority: disabled beats pressed, and pressed beats hot. Either source alone,
  // the item state or the window flag, is enough to disable.
  if ((item_state & ODS_DISABLED) != 0 || !window_enabled) return ButtonDrawState::Disabled;
  if ((item_state & ODS_SELECTED) != 0) return ButtonDrawState::Pressed;
  return hot ? ButtonDrawState::Hot : ButtonDrawState::Normal;
}

bool ButtonFocusCuesVisible(UINT item_state) {
  return (item_state & ODS_FOCUS) != 0 && (item_state & ODS_NOFOCUSRECT) == 0;
}

ButtonKind PaintedKind(const ButtonStyle& style, bool checked) {
  // A checked button with accentWhenChecked is painted as Accent whatever its own kind; unchecked,
  // it falls back to that kind.
  return style.accentWhenChecked && checked ? ButtonKind::Accent : style.kind;
}

ButtonColors ResolveButtonColors(const ButtonColorInput& input, const ColorPalette& palette,
                                 const std::function<bool()>& is_default) {
  auto color = [&](ColorRole role) { return palette.GetColor(role, input.theme); };
  const ButtonDrawState state = input.state;
  const bool disabled = state == ButtonDrawState::Disabled;
  const bool hot_or_pressed = state == ButtonDrawState::Hot || state == ButtonDrawState::Pressed;
  const bool pressed = state == ButtonDrawState::Pressed;
  const ButtonKind kind = input.kind;

  ButtonColors out;
  // High contrast never takes the focus fill, so its colours stay those of the kind and state.
  out.focusFill = input.focusStyle == ButtonFocusStyle::FocusFill && input.theme != Theme::HighContrast &&
                  input.focused && !disabled;
  // A link has no body and a subtle button gets one only when hot or pressed, but the focus fill
  // needs a surface and gives a body to both.
  out.body = out.focusFill || !(kind == ButtonKind::Link || (kind == ButtonKind::Subtle && !hot_or_pressed));

  if (disabled) {
    out.fill = color(ColorRole::LayerBackground);
    out.borderColor = color(ColorRole::Stroke);
    out.text = color(ColorRole::TextDisabled);
    out.border = !(kind == ButtonKind::Accent && !input.accentBorderOnHover);
  } else {
    switch (kind) {
      case ButtonKind::Accent:
        out.fill = color(ByState(state, ColorRole::AccentFill, ColorRole::AccentFillHover, ColorRole::AccentFillPressed));
        out.text = AccentText(input.theme, palette);
        break;
      case ButtonKind::Danger:
        out.fill = color(ByState(state, ColorRole::DangerFill, ColorRole::DangerFillHover, ColorRole::DangerFillPressed));
        out.text = color(ColorRole::TextOnDanger);
        break;
      case ButtonKind::Link:
        // No fill is chosen here: an enabled link has a body only under the focus fill, and that
        // step sets the fill itself.
        out.text = color(ColorRole::AccentFill);
        break;
      case ButtonKind::Subtle:
        out.fill = color(ColorRole::LayerBackground);
        if (pressed) out.fill = LerpColor(out.fill, color(ColorRole::TextPrimary), 0.04);
        out.text = color(ColorRole::TextPrimary);
        break;
      default:  // Standard, and any kind this library does not know
        if (input.accentBorderOnHover && hot_or_pressed) {
          out.fill = color(ColorRole::LayerBackground);
          out.borderColor = color(ColorRole::AccentStroke);
        } else {
          // With a white control fill and black text, each channel is 255 at rest, 245 when hot
          // and 235 when pressed.
          const double t = pressed ? 0.08 : state == ButtonDrawState::Hot ? 0.04 : 0.0;
          out.fill = LerpColor(color(ColorRole::ControlFill), color(ColorRole::TextPrimary), t);
          out.borderColor = color(ColorRole::Stroke);
        }
        out.text = color(ColorRole::TextPrimary);
        out.border = true;
        break;
    }
  }

  // The is_default callback stands last, so it is called only when its answer can change the
  // border, and an empty one is skipped. Kinds that merely fell into the default case above get no
  // mark.
  if (kind == ButtonKind::Standard && input.markDefault && !disabled && out.border && is_default && is_default()) {
    out.borderColor = color(ColorRole::AccentStroke);
  }

  // Runs after the kind's colours because it overrides them. Danger changes only its fill and
  // keeps the TextOnDanger text; the other kinds take both colours from the focus set.
  if (out.focusFill) {
    if (kind == ButtonKind::Danger) {
      out.fill = DangerFocusTint(color(ColorRole::DangerFill), input.theme, pressed);
    } else {
      const FocusColors focus =
          GetFocusColors(input.theme, pressed, kind == ButtonKind::Accent, palette.overlay().get());
      out.fill = focus.fill;
      out.text = focus.text;
    }
    // Without markDefault, an accent border picked for hover or press returns to the plain stroke.
    // With it the border is left alone, so the default button's mark is not lost.
    if (out.border && !input.markDefault) out.borderColor = color(ColorRole::Stroke);
  }
  return out;
}

bool NamesDefaultButton(LRESULT def_id_answer, int control_id) {
  const DWORD answer = static_cast<DWORD>(def_id_answer);
  // The flag in the high word must be tested too: an answer of 0, meaning no default button, would
  // otherwise match a control whose id is 0. Ids are compared as 16 bits, all that the answer
  // carries.
  return HIWORD(answer) == DC_HASDEFID && LOWORD(answer) == static_cast<WORD>(control_id);
}

float ButtonBodyRadius(const ButtonStyle& style, int height, UINT dpi) {
  // A pill gets the full height, twice what a half circle needs; ClampedBodyRadius gives the
  // radius that fits a body of known size.
  return style.pill ? static_cast<float>(height) : static_cast<float>(ScaleForDpi(style.cornerRadius, dpi));
}

float ClampedBodyRadius(float radius, int width, int height) {
  return RoundedRectArcs(0, 0, static_cast<float>(width), static_cast<float>(height), radius).radius;
}

bool UsesPlainTextContent(const ButtonStyle& style) {
  // The 6 is the same unscaled inset that PlainTextRect applies, so the two must change together.
  return style.icon.kind == IconKind::None && style.alignment == 0 && style.horizontalPadding == 6;
}

bool PlainTextRect(const RECT& rect, UINT dpi, RECT* text) {
  const int inset = ScaleForDpi(6, dpi);
  RECT narrowed = rect;
  narrowed.left += inset;
  narrowed.right -= inset;
  // With a scaled inset of 6, a width of 12 leaves no room and returns false with the output
  // untouched; 13 leaves one pixel.
  if (narrowed.right - narrowed.left <= 0) return false;
  if (text != nullptr) *text = narrowed;
  return true;
}

ButtonContentLayout LayoutButtonContent(const ButtonStyle& style, const RECT& rect, UINT dpi, bool has_text,
                                        int text_extent) {
  const bool icon = style.icon.kind != IconKind::None;
  const int padding = ScaleForDpi(style.horizontalPadding, dpi);
  const int inner_left = rect.left + padding;
  const int inner_right = rect.right - padding;
  const int inner_width = inner_right - inner_left;
  const int i = icon ? ScaleForDpi(style.iconSize, dpi) : 0;
  const int g = icon && has_text ? ScaleForDpi(style.iconGap, dpi) : 0;
  // Text gives way first: icon and gap keep their size, and the text shrinks to what is left, down
  // to 0.
  const int w = has_text ? std::min(text_extent, std::max(0, inner_width - g - i)) : 0;

  // An inner span of 6 to 94 with icon 16, gap 8 and text 40 leaves 24 over, so x is 18: icon 18
  // to 34, text 42 to 82. With iconPlacement 1 the text takes 18 to 58 and the icon 66 to 82.
  int x = inner_left + (inner_width - g - w - i) / 2;
  if (style.alignment == 1) x = inner_left;
  if (style.alignment == 2) x = inner_right - g - w - i;

  ButtonContentLayout layout;
  if (icon && i > 0) {
    const int left = style.iconPlacement == 1 ? x + g + w : x;
    const int top = (rect.top + rect.bottom) / 2 - i / 2;
    layout.hasIcon = true;
    layout.icon = {left, top, left + i, top + i};
  }
  if (w > 0) {
    const int left = style.iconPlacement == 1 ? x : x + i + g;
    layout.hasText = true;
    layout.text = {left, rect.top, left + w, rect.bottom};
  }
  return layout;
}

int ButtonWidthForText(const ButtonStyle& style, int text_width) {
  const int icon = style.icon.kind != IconKind::None ? style.iconSize + style.iconGap : 0;
  return 2 * style.horizontalPadding + icon + text_width;
}

RECT ButtonFocusRect(const RECT& rect, const ButtonStyle& style, UINT dpi) {
  RECT focus = rect;
  const int inset = ScaleForDpi(style.focusInset, dpi);
  InflateRect(&focus, -inset, -inset);
  return focus;
}

FocusRingGeometry ComputeFocusRing(const RECT& rect, const ButtonStyle& style, UINT dpi, float radius) {
  FocusRingGeometry ring;
  // The larger value is taken so that scaling can widen the inset but never bring it below the
  // style's own number.
  const int inset = std::max(ScaleForDpi(style.focusInset, dpi), style.focusInset);
  RECT box = rect;
  InflateRect(&box, -inset, -inset);
  if (RectEmpty(box)) return ring;
  ring.draw = true;
  // Half a pixel in puts a one-pixel pen on pixel centres. A box from 4 to 96 gives x 4.5 and
  // width 91, so the right line lies at 95.5, within the last pixel column.
  ring.x = static_cast<float>(box.left) + 0.5f;
  ring.y = static_cast<float>(box.top) + 0.5f;
  ring.width = static_cast<float>(std::max(1, RectWidth(box) - 1));
  ring.height = static_cast<float>(std::max(1, RectHeight(box) - 1));
  ring.radius = radius >= 0 ? radius : static_cast<float>(std::max(3, ScaleForDpi(3, dpi)));
  const int pen = ScaleForDpi(1, dpi);
  ring.penWidth = static_cast<float>(pen > 0 ? pen : 1);
  return ring;
}

}  // namespace Veltkit

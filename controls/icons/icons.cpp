/*
 * Turns an icon description into pixels on a device context. Both DrawIcon overloads meet in
 * DrawIconOn, which dispatches on the kind: vector icons, callbacks and icon handles are finished
 * there, while glyphs, and handle descriptors without a handle, go on to look up the icon-font
 * face and draw one character of it. When the face lacks the character, the missing-glyph drawer
 * gets its turn if there is one. DrawVectorIconForCodePoint is a separate route that DrawIconOn
 * does not take.
 */
#include "controls/icons/icons.h"

#include <algorithm>

#include "controls/drawing/dc_guards.h"
#include "controls/system/dpi.h"

namespace Veltkit {

IconDescriptor IconDescriptor::FromCodePoint(std::uint16_t code_point) {
  IconDescriptor icon;
  icon.kind = IconKind::Glyph;
  icon.code_point = code_point;
  return icon;
}

IconDescriptor IconDescriptor::FromStockGlyph(std::int32_t number) {
  IconDescriptor icon;
  icon.kind = IconKind::Glyph;
  icon.stock_glyph = number;
  return icon;
}

IconDescriptor IconDescriptor::FromVectorIcon(std::int32_t id) {
  IconDescriptor icon;
  icon.kind = IconKind::Vector;
  icon.vector_icon = id;
  return icon;
}

IconDescriptor IconDescriptor::FromCallback(IconCallback callback, std::int32_t parameter) {
  IconDescriptor icon;
  icon.kind = callback != nullptr ? IconKind::Callback : IconKind::None;
  icon.callback = callback;
  icon.parameter = parameter;
  return icon;
}

IconDescriptor IconDescriptor::FromHandle(HICON handle) {
  IconDescriptor icon;
  icon.kind = IconKind::Handle;
  icon.icon = handle;
  return icon;
}

std::uint16_t DescriptorCodePoint(const IconDescriptor& icon) {
  return icon.code_point != 0 ? icon.code_point : StockGlyphCodePoint(icon.stock_glyph);
}

LOGFONTW IconGlyphFont(const wchar_t* face, std::int32_t dpi) {
  LOGFONTW font = FaceOnlyLogFont(face);
  // A negative height asks GDI for the character height without internal leading; a positive one
  // would mean the cell height and give a smaller glyph. 16 DIPs at 144 DPI make -24.
  font.lfHeight = -ScaleForDpi(16, dpi <= 0 ? 0u : static_cast<UINT>(dpi));
  font.lfWeight = FW_NORMAL;
  return font;
}

RECT CenteredSquare(const RECT& rect, int side) {
  // The division drops the odd pixel: a side of 16 in a width of 21 starts 2 pixels in and leaves
  // 3 on the right.
  const int left = rect.left + (RectWidth(rect) - side) / 2;
  const int top = rect.top + (RectHeight(rect) - side) / 2;
  return {left, top, left + side, top + side};
}

namespace internal {

void DrawGlyphIcon(HDC dc, const RECT& rect, const wchar_t* face, std::uint16_t code_point, COLORREF color,
                   std::int32_t dpi, bool enabled) {
  const LOGFONTW request = IconGlyphFont(face, dpi);
  GdiObject<HFONT> font(CreateFontIndirectW(&request));
  if (!font) return;
  const int old_mode = SetBkMode(dc, TRANSPARENT);
  const COLORREF old_color = SetTextColor(dc, enabled ? color : GetSysColor(COLOR_GRAYTEXT));
  {
    // The inner block ends the selection before the font is destroyed, since GDI must not delete a
    // font that is still selected.
    SelectGuard select(dc, font.get());
    const WCHAR character = static_cast<WCHAR>(code_point);
    RECT area = rect;
    // The character has no terminator, so the count of 1 is required; DT_NOPREFIX keeps an
    // ampersand from being taken as an underline mark.
    DrawTextW(dc, &character, 1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  SetTextColor(dc, old_color);
  // SetBkMode returns 0 on failure, which is no mode to restore.
  if (old_mode != 0) SetBkMode(dc, old_mode);
}

}  // namespace internal

namespace {

// cdc is the caller's framework DC when it has one; callbacks get it, or a
// CDC borrowed over dc.
void DrawIconOn(HDC dc, CDC* cdc, const RECT* rect, const IconDescriptor& icon, COLORREF color, std::int32_t dpi,
                bool enabled) {
  if (dc == nullptr || rect == nullptr || RectEmpty(*rect) || icon.kind == IconKind::None) return;
  auto with_cdc = [&](auto&& draw) {
    if (cdc != nullptr) {
      draw(cdc);
    } else {
      // The wrapper lives only for this one call, so a drawer must not keep the pointer.
      BorrowedDc borrowed(dc);
      draw(borrowed.get());
    }
  };
  switch (icon.kind) {
    case IconKind::Vector:
      DrawVectorIcon(dc, rect, icon.vector_icon, enabled ? color : GetSysColor(COLOR_GRAYTEXT));
      return;
    case IconKind::Callback: {
      // The callback may change pens, clip or modes; the saved state is restored when this case's
      // scope ends.
      SavedDc saved(dc);
      if (icon.callback != nullptr) {
        with_cdc([&](CDC* target) { icon.callback(target, rect, icon.parameter, color, dpi, enabled); });
      }
      return;
    }
    case IconKind::Handle:
      if (icon.icon != nullptr) {
        const int side = std::min(RectWidth(*rect), RectHeight(*rect));
        const RECT square = CenteredSquare(*rect, side);
        DrawIconEx(dc, square.left, square.top, icon.icon, side, side, 0, nullptr, DI_NORMAL);
        return;
      }
      break;  // a handle descriptor without a handle is drawn as a glyph
    default:
      break;
  }
  const std::uint16_t code_point = DescriptorCodePoint(icon);
  const std::wstring& face = GetIconFontFace();
  if (HasGlyph(face, code_point)) {
    internal::DrawGlyphIcon(dc, *rect, face.c_str(), code_point, color, dpi, enabled);
    return;
  }
  if (MissingGlyphDrawer drawer = GetMissingGlyphDrawer()) {
    with_cdc([&](CDC* target) { drawer(target, rect, code_point, color, dpi, enabled); });
  }
}

}  // namespace

void DrawIcon(CDC* dc, const RECT* rect, const IconDescriptor& icon, COLORREF color, std::int32_t dpi, bool enabled) {
  DrawIconOn(HdcOf(dc), dc, rect, icon, color, dpi, enabled);
}

void DrawIcon(HDC dc, const RECT* rect, const IconDescriptor& icon, COLORREF color, std::int32_t dpi, bool enabled) {
  DrawIconOn(dc, nullptr, rect, icon, color, dpi, enabled);
}

bool DrawVectorIconForCodePoint(HDC dc, const RECT* rect, std::uint16_t code_point, COLORREF color,
                                std::int32_t dpi, bool enabled) {
  if (rect == nullptr || RectEmpty(*rect)) return false;
  std::int32_t id = 0;
  if (!FindVectorIconForCodePoint(code_point, &id)) return false;
  // In a 12 by 20 rectangle at 96 DPI the side is 12, the least of 16, 12 and 20.
  const int side = std::min({ScaleForDpi(16, dpi <= 0 ? 0u : static_cast<UINT>(dpi)), RectWidth(*rect),
                             RectHeight(*rect)});
  const RECT square = CenteredSquare(*rect, side);
  DrawVectorIcon(dc, &square, id, enabled ? color : GetSysColor(COLOR_GRAYTEXT));
  return true;
}

}  // namespace Veltkit

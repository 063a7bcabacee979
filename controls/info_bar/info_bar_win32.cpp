#include "controls/info_bar/info_bar.h"

#include "controls/drawing/dc_guards.h"
#include "controls/drawing/shapes.h"
#include "controls/icons/icons.h"
#include "controls/system/dpi.h"
#include "controls/theme/theme_manager.h"

namespace Veltkit {
namespace {

constexpr UINT kMeasureFormat = DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
// The text's ink may run past a line's measured end into the bar's inset.
constexpr UINT kDrawFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_NOCLIP;

bool RepaintsAfter(UINT message) {
  switch (message) {
    case WM_SIZE:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_SYSCOLORCHANGE:
    case WM_SETFONT:
    case WM_THEMECHANGED:
      return true;
    default:
      return false;
  }
}

// Fills the corners outside the card with what the parent would show there.
void FillUnderCard(HDC dc, const RECT& rect, HWND bar, const ColorPalette& palette, Theme theme) {
  COLORREF surface = 0;
  if (palette.TryGetSurface(bar, theme, &surface)) {
    FillSolidRect(dc, rect, surface);
    return;
  }
  // The palette's surface comes first, then the parent's answer to WM_CTLCOLORSTATIC; the control
  // fill serves a bar that has neither.
  const COLORREF control_fill = palette.GetColor(ColorRole::ControlFill, theme);
  HWND parent = ::GetParent(bar);
  if (parent == nullptr) {
    FillSolidRect(dc, rect, control_fill);
    return;
  }
  // Set before asking, so that a parent that leaves the background colour alone yields the control
  // fill when GetBkColor is read below.
  SetBkColor(dc, control_fill);
  // The brush stays the parent's and is not deleted here.
  auto brush = reinterpret_cast<HBRUSH>(
      ::SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(bar)));
  LOGBRUSH info{};
  const bool hollow = brush != nullptr && GetObjectW(brush, sizeof(info), &info) == sizeof(info) &&
                      info.lbStyle == BS_HOLLOW;
  // A parent that gives no brush, or a hollow one, may still have set the
  // background colour it wants under its children.
  if (brush == nullptr || hollow || !FillRect(dc, &rect, brush)) FillSolidRect(dc, rect, GetBkColor(dc));
}

}  // namespace

void CVeltInfoBar::SetSeverity(InfoBarSeverity severity) {
  if (severity_ == severity) return;
  severity_ = severity;
  if (m_hWnd != nullptr) Invalidate(FALSE);
}

LRESULT CVeltInfoBar::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Reports the background as erased: Paint covers the whole client area, and a separate erase
      // would flicker.
      return 1;
    case WM_PAINT: {
      CPaintDC dc(this);
      PaintEntry(dc.GetSafeHdc());
      return 0;
    }
    case WM_PRINTCLIENT:
      if (wparam != 0) {
        PaintEntry(reinterpret_cast<HDC>(wparam));
        return 0;
      }
      break;
    default:
      break;
  }
  // The base class goes first, so the new text, font or size is in place before the repaint is
  // requested. The window is checked again because handling the message may have ended it.
  const LRESULT result = CStatic::WindowProc(message, wparam, lparam);
  if (RepaintsAfter(message) && m_hWnd != nullptr) Invalidate(FALSE);
  return result;
}

RECT CVeltInfoBar::GetTextRect(const RECT& rect) const { return InfoBarTextRect(rect, GetWindowDpi(m_hWnd)); }

// Leaves the font selected, so a caller must have saved the DC. The bar's own font wins, then the
// parent's; with neither, the DC keeps the font it has.
void CVeltInfoBar::SelectFont(HDC dc) const {
  auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  if (font == nullptr) {
    HWND parent = ::GetParent(m_hWnd);
    if (parent != nullptr) font = reinterpret_cast<HFONT>(::SendMessageW(parent, WM_GETFONT, 0, 0));
  }
  if (font != nullptr) SelectObject(dc, font);
}

void CVeltInfoBar::PaintEntry(HDC target) {
  RECT client{};
  GetClientRect(&client);
  if (RectEmpty(client)) return;
  HDC memory = CreateCompatibleDC(target);
  // Made from the target, because a new memory DC holds a monochrome bitmap and a bitmap
  // compatible with it would lose the colours.
  GdiObject<HBITMAP> bitmap(memory != nullptr ? CreateCompatibleBitmap(target, client.right, client.bottom) : nullptr);
  bool copied = false;
  if (bitmap) {
    // The inner scope ends the selection before the memory DC is deleted below.
    SelectGuard select(memory, bitmap.get());
    if (select.ok()) {
      Paint(memory, client);
      copied = BitBlt(target, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY) != FALSE;
    }
  }
  if (memory != nullptr) DeleteDC(memory);
  if (!copied) Paint(target, client);
}

void CVeltInfoBar::Paint(HDC dc, const RECT& rect) {
  SavedDc saved(dc);
  if (!saved.ok()) return;
  const Theme theme = CThemeManager::Instance().GetEffectiveTheme();
  const UINT dpi = GetWindowDpi(m_hWnd);
  const InfoBarColors colors = ResolveInfoBarColors(severity_, theme, palette_.overlay().get());

  FillUnderCard(dc, rect, m_hWnd, palette_, theme);
  DrawRoundRectShape(dc, rect, {colors.background, colors.background, 1, ScaleForDpi(kInfoBarCornerRadius, dpi), 1});
  DrawSeverityIcon(dc, InfoBarGlyphSquare(rect, dpi), colors.glyph);

  SelectFont(dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colors.text);
  CString text;
  GetWindowText(text);
  RECT text_rect = GetTextRect(rect);
  if (text.IsEmpty() || RectEmpty(text_rect)) return;
  // Measured on a copy, since DT_CALCRECT overwrites the rectangle it is given and the drawing
  // still needs the full width.
  RECT measured = text_rect;
  DrawTextW(dc, text, text.GetLength(), &measured, kMeasureFormat);
  text_rect.top = InfoBarTextTop(text_rect, RectHeight(measured));
  DrawTextW(dc, text, text.GetLength(), &text_rect, kDrawFormat);
}

void CVeltInfoBar::DrawSeverityIcon(HDC dc, const RECT& square, COLORREF color) {
  const std::uint16_t code_point = GetInfoBarSeverityLook(severity_).codePoint;
  const UINT dpi = GetWindowDpi(m_hWnd);
  const RECT box = InfoBarGlyphBox(square, dpi);
  // Without the glyph in the icon font, the same code point picks a vector drawing in the same
  // box, so the layout does not depend on the installed fonts.
  if (HasGlyph(CopyIconFontFace(), code_point)) {
    DrawIcon(dc, &box, IconDescriptor::FromCodePoint(code_point), color, static_cast<std::int32_t>(dpi), true);
    return;
  }
  SavedDc saved(dc);
  DrawVectorIconForCodePoint(dc, &box, code_point, color, static_cast<std::int32_t>(dpi), true);
}

int CVeltInfoBar::GetPreferredHeight(int width) {
  if (m_hWnd == nullptr || width <= 0) return 0;
  CClientDC client(this);
  HDC dc = client.GetSafeHdc();
  SavedDc saved(dc);
  if (!saved.ok()) return 0;
  SelectFont(dc);
  CString text;
  GetWindowText(text);
  const UINT dpi = GetWindowDpi(m_hWnd);
  int height = 0;
  if (!text.IsEmpty()) {
    RECT measured = InfoBarMeasureRect(width, dpi);
    // DrawTextW returns the text's height. At 96 DPI a bar 300 wide wraps its text at 244; two
    // lines of 16 give 32, and the result is 52.
    height = DrawTextW(dc, text, text.GetLength(), &measured, kMeasureFormat);
  }
  return InfoBarPreferredHeight(height, dpi);
}

}  // namespace Veltkit

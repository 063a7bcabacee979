#include "controls/button/button.h"

#include <algorithm>

#include "controls/drawing/dc_guards.h"
#include "controls/drawing/gdiplus_session.h"
#include "controls/drawing/shapes.h"
#include "controls/system/dpi.h"
#include "controls/theme/theme_manager.h"

namespace Veltkit {

BEGIN_MESSAGE_MAP(CVeltButton, CButton)
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_ENABLE()
  ON_WM_ERASEBKGND()
  ON_WM_SETCURSOR()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

namespace {

// The body and its outline.  GDI+ draws them anti-aliased; without GDI+ the
// GDI shape primitive stands in.
void DrawBody(HDC dc, const RECT& rect, const ButtonColors& colors, float radius) {
  const int width = RectWidth(rect);
  const int height = RectHeight(rect);
  if (!IsGdiplusAvailable()) {
    // A pill passes its full height as radius, so a body of 100 by 30 arrives with 30 and is drawn
    // with 15.
    const int gdi_radius = static_cast<int>(ClampedBodyRadius(radius, width, height));
    DrawRoundRectShape(dc, rect, {colors.fill, colors.border ? colors.borderColor : kNoColor, 1, gdi_radius, 1});
    return;
  }
  Gdiplus::Graphics graphics(dc);
  if (graphics.GetLastStatus() != Gdiplus::Ok) return;
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  UseHalfPixelOffset(graphics);
  Gdiplus::GraphicsPath body;
  AddRoundedRectPath(&body, static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(width),
                     static_cast<float>(height), radius);
  Gdiplus::SolidBrush brush(ToOpaqueColor(colors.fill));
  graphics.FillPath(&brush, &body);
  if (colors.border) {
    Gdiplus::GraphicsPath outline;
    // A pen is centred on its path, so the outline box starts half a pixel in and is one pixel
    // smaller. For a width of 80 it runs from 0.5 to 79.5 and the stroke covers 0 to 80, where a
    // path on the edge itself would lose its outer half. The max keeps a side for a one-pixel
    // body.
    AddRoundedRectPath(&outline, static_cast<float>(rect.left) + 0.5f, static_cast<float>(rect.top) + 0.5f,
                       static_cast<float>(std::max(1, width - 1)), static_cast<float>(std::max(1, height - 1)),
                       radius);
    Gdiplus::Pen pen(ToOpaqueColor(colors.borderColor), 1.0f);
    graphics.DrawPath(&pen, &outline);
  }
}

}  // namespace

BOOL CVeltButton::Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  GdiplusSession();
  return CButton::Create(caption, style | BS_OWNERDRAW, rect, parent, id);
}

void CVeltButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  // Runs for subclassed windows too, which skip Create. The style is OR-ed in: BS_PUSHBUTTON (0)
  // and BS_DEFPUSHBUTTON (1) both end as BS_OWNERDRAW (0xB).
  ModifyStyle(0, BS_OWNERDRAW, SWP_FRAMECHANGED);
}

void CVeltButton::InvalidateIfWindow() {
  // Setters may be called before the window exists; the stored value then waits for the first
  // paint.
  if (m_hWnd != nullptr) Invalidate(FALSE);
}

void CVeltButton::SetStyle(const ButtonStyle& style) {
  style_ = style;
  InvalidateIfWindow();
}

void CVeltButton::SetChecked(bool checked) {
  // The check lives in checked_ alone and no BM_SETCHECK is sent. Setting the same value again
  // costs no repaint.
  if (checked_ == checked) return;
  checked_ = checked;
  InvalidateIfWindow();
}

void CVeltButton::SetSurfaceRole(ColorRole role) {
  palette_.SetSurfaceRole(role);
  InvalidateIfWindow();
}

void CVeltButton::SetThemeOverlay(std::shared_ptr<ColorPalette::IThemeOverlay> overlay) {
  palette_.SetOverlay(std::move(overlay));
  InvalidateIfWindow();
}

bool CVeltButton::ParentNamesThisDefault() const {
  HWND parent = ::GetParent(m_hWnd);
  if (parent == nullptr) return false;
  return NamesDefaultButton(::SendMessageW(parent, DM_GETDEFID, 0, 0), ::GetDlgCtrlID(m_hWnd));
}

void CVeltButton::DrawItem(LPDRAWITEMSTRUCT draw_item) {
  if (draw_item == nullptr || draw_item->hDC == nullptr) return;
  RECT rect = draw_item->rcItem;
  // The bitmap starts at 0,0, so the rectangle is moved there. A button's rcItem is its client
  // area, so the blit back to 0,0 lands in place.
  OffsetRect(&rect, -rect.left, -rect.top);
  if (RectEmpty(rect)) return;
  HDC memory = CreateCompatibleDC(draw_item->hDC);
  if (memory == nullptr) return;
  // Made from the target DC: a new memory DC holds a monochrome bitmap, and one compatible with it
  // would lose the colours.
  GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(draw_item->hDC, rect.right, rect.bottom));
  if (bitmap) {
    // The guard's scope closes before DeleteDC and before the bitmap is released, because GDI does
    // not delete a bitmap that is still selected.
    SelectGuard select(memory, bitmap.get());
    if (select.ok()) {
      const bool enabled = m_hWnd == nullptr || IsWindowEnabled();
      PaintButton(memory, rect, ButtonStateOf(draw_item->itemState, enabled, hot_),
                  ButtonFocusCuesVisible(draw_item->itemState));
      BitBlt(draw_item->hDC, 0, 0, rect.right, rect.bottom, memory, 0, 0, SRCCOPY);
    }
  }
  DeleteDC(memory);
}

void CVeltButton::PaintButton(HDC dc, const RECT& rect, ButtonDrawState state, bool focus_cues) {
  const Theme theme = CThemeManager::Instance().GetEffectiveTheme();
  const UINT dpi = GetWindowDpi(m_hWnd);

  COLORREF surface = 0;
  if (palette_.TryGetSurface(m_hWnd, theme, &surface)) {
    FillSolidRect(dc, rect, surface);
  } else {
    FillSolidRect(dc, rect, palette_.GetColor(ColorRole::WindowBackground, theme));
    HWND parent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    if (parent != nullptr) {
      auto brush = reinterpret_cast<HBRUSH>(
          ::SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_hWnd)));
      if (brush != nullptr) FillRect(dc, &rect, brush);
    }
  }

  ButtonColorInput input;
  input.theme = theme;
  input.kind = PaintedKind(style_, checked_);
  input.state = state;
  input.focused = m_hWnd != nullptr && ::GetFocus() == m_hWnd;
  input.focusStyle = style_.focusStyle;
  input.markDefault = style_.markDefault;
  input.accentBorderOnHover = style_.accentBorderOnHover;
  const ButtonColors colors = ResolveButtonColors(input, palette_, [this] { return ParentNamesThisDefault(); });

  if (colors.body) DrawBody(dc, rect, colors, ButtonBodyRadius(style_, RectHeight(rect), dpi));

  CString text;
  GetWindowText(text);
  const bool enabled = state != ButtonDrawState::Disabled;
  if (UsesPlainTextContent(style_)) {
    RECT text_rect{};
    if (!text.IsEmpty() && PlainTextRect(rect, dpi, &text_rect)) {
      SavedDc saved(dc);
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, colors.text);
      // The padding takes the ink that runs past the text's measured end.
      DrawTextW(dc, text, text.GetLength(), &text_rect,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_NOCLIP);
    }
  } else {
    DrawContent(dc, rect, text, colors.text, enabled);
  }

  if (!focus_cues || !enabled) return;
  if (theme == Theme::HighContrast || style_.focusStyle == ButtonFocusStyle::FocusRect) {
    RECT focus = ButtonFocusRect(rect, style_, dpi);
    SavedDc saved(dc);
    SetTextColor(dc, colors.text);
    SetBkMode(dc, TRANSPARENT);
    DrawFocusRect(dc, &focus);
  } else if (style_.focusStyle == ButtonFocusStyle::AccentRing) {
    DrawFocusRing(dc, rect, style_.pill ? static_cast<float>(RectHeight(rect)) : -1.0f);
  }
}

void CVeltButton::DrawContent(HDC dc, const RECT& rect, const CString& text, COLORREF text_color, bool enabled) {
  SavedDc saved(dc);
  HFONT font = m_hWnd != nullptr ? reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)) : nullptr;
  if (font != nullptr) SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, text_color);
  const UINT dpi = GetWindowDpi(m_hWnd);

  int extent = 0;
  if (!text.IsEmpty()) {
    SIZE size{};
    if (GetTextExtentPoint32W(dc, text, text.GetLength(), &size)) extent = size.cx;
  }
  const ButtonContentLayout layout = LayoutButtonContent(style_, rect, dpi, !text.IsEmpty(), extent);
  if (layout.hasIcon) DrawIcon(dc, &layout.icon, style_.icon, text_color, static_cast<std::int32_t>(dpi), enabled);
  if (layout.hasText) {
    RECT text_rect = layout.text;
    // The rectangle is exactly as wide as the text measures; its ink may run
    // on into the gap or the padding beside it, inside the body.
    DrawTextW(dc, text, text.GetLength(), &text_rect,
              DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_NOCLIP);
  }
}

void CVeltButton::DrawFocusRing(HDC dc, const RECT& rect, float radius) {
  const Theme theme = CThemeManager::Instance().GetEffectiveTheme();
  const FocusRingGeometry ring = ComputeFocusRing(rect, style_, GetWindowDpi(m_hWnd), radius);
  if (!ring.draw || !IsGdiplusAvailable()) return;
  Gdiplus::Graphics graphics(dc);
  if (graphics.GetLastStatus() != Gdiplus::Ok) return;
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  UseHalfPixelOffset(graphics);
  const COLORREF accent = palette_.GetColor(ColorRole::AccentStroke, theme);
  // An alpha of 230 out of 255 is about 90 percent, so a little of the body shows through the
  // ring.
  Gdiplus::Pen pen(Gdiplus::Color(kFocusRingAlpha, GetRValue(accent), GetGValue(accent), GetBValue(accent)),
                   ring.penWidth);
  Gdiplus::GraphicsPath path;
  AddRoundedRectPath(&path, ring.x, ring.y, ring.width, ring.height, ring.radius);
  graphics.DrawPath(&pen, &path);
}

BOOL CVeltButton::PreTranslateMessage(MSG* msg) {
  // This runs before the dialog handles its keys. Returning TRUE ends the message before
  // translation, so no WM_CHAR follows a swallowed Enter.
  if (style_.enterClicks && msg != nullptr && msg->hwnd == m_hWnd && m_hWnd != nullptr && msg->wParam == VK_RETURN) {
    if (msg->message == WM_KEYDOWN) {
      // A disabled button swallows the key too: Enter never falls through
      // to the dialog's default button.
      if (IsWindowEnabled()) SendMessage(BM_CLICK);
      return TRUE;
    }
    if (msg->message == WM_KEYUP) return TRUE;
  }
  return CButton::PreTranslateMessage(msg);
}

void CVeltButton::OnSize(UINT type, int cx, int cy) {
  CButton::OnSize(type, cx, cy);
  Invalidate(FALSE);
}

void CVeltButton::OnSetFocus(CWnd* old_window) {
  CButton::OnSetFocus(old_window);
  Invalidate(FALSE);
}

void CVeltButton::OnKillFocus(CWnd* new_window) {
  CButton::OnKillFocus(new_window);
  Invalidate(FALSE);
}

void CVeltButton::OnEnable(BOOL enable) {
  CButton::OnEnable(enable);
  if (!enable) {
    // A disabled window gets no mouse input, so the hot look is dropped at once. Clearing
    // leave_pending_ lets the first move after enabling ask for tracking again.
    hot_ = false;
    leave_pending_ = false;
  }
  Invalidate(FALSE);
}

BOOL CVeltButton::OnEraseBkgnd(CDC* dc) {
  // The owner-drawn paint covers every pixel; erasing first would flicker.
  if ((GetStyle() & BS_TYPEMASK) == BS_OWNERDRAW) return TRUE;
  return CButton::OnEraseBkgnd(dc);
}

BOOL CVeltButton::OnSetCursor(CWnd* window, UINT hit_test, UINT message) {
  if (style_.handCursor && hit_test == HTCLIENT && IsWindowEnabled()) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    // TRUE ends the handling; otherwise the default cursor would replace the hand.
    return TRUE;
  }
  return CButton::OnSetCursor(window, hit_test, message);
}

void CVeltButton::OnMouseMove(UINT flags, CPoint point) {
  if (!hot_ && IsWindowEnabled()) {
    hot_ = true;
    Invalidate(FALSE);
  }
  // TME_LEAVE is good for one WM_MOUSELEAVE and must then be requested again. The flag holds it to
  // one request per stay, and a failed request leaves it false so the next move retries.
  if (!leave_pending_) {
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    leave_pending_ = ::TrackMouseEvent(&track) != FALSE;
  }
  CButton::OnMouseMove(flags, point);
}

void CVeltButton::OnMouseLeave() {
  // The system button tracks the pointer too; it hears the leave as well.
  CButton::OnMouseLeave();
  leave_pending_ = false;
  // hot_ can already be false here, after the button was disabled under the pointer; no repaint is
  // needed then.
  if (hot_) {
    hot_ = false;
    Invalidate(FALSE);
  }
}

}  // namespace Veltkit

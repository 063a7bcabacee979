#include "controls/drawing/color_mix.h"
#include "controls/drawing/dc_guards.h"
#include "controls/drawing/shapes.h"
#include "controls/navbar/nav_bar.h"
#include "controls/system/dpi.h"
#include "controls/theme/theme_manager.h"

namespace Veltkit {

void CVeltNavBar::OnPaint() {
  CPaintDC paint(this);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  Paint(paint.GetSafeHdc(), client);
}

void CVeltNavBar::Paint(HDC dc, const RECT& client) {
  if (dc == nullptr || IsRectEmpty(&client)) return;
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  HDC memory = CreateCompatibleDC(dc);
  if (memory == nullptr) return;
  // The bitmap is made from dc because a new memory DC holds a monochrome bitmap, and one
  // compatible with that would lose the colours.
  GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc, width, height));
  if (!bitmap) {
    DeleteDC(memory);
    return;
  }
  {
    // The inner block ends both selection guards while the memory DC still exists; the bitmap
    // object outlives them.
    SelectGuard bitmap_selection(memory, bitmap.get());
    const COLORREF background = NavBackgroundColor(palette_, theme_);
    FillSolidRect(memory, client, background);

    HFONT font = EffectiveFont();
    SelectGuard font_selection(memory, font);
    const int previous_mode = SetBkMode(memory, TRANSPARENT);
    const Theme current_theme = CThemeManager::Instance().ResolveTheme(theme_mode_);
    const UINT dpi = GetWindowDpi(m_hWnd);
    for (int i = 0; i < GetItemCount(); ++i) {
      const RECT item = NavItemRect(client, i, dpi, metrics_);
      if (item.bottom <= client.top || item.top >= client.bottom) continue;
      PaintItem(memory, client, i, background, current_theme, dpi);
    }
    SetBkMode(memory, previous_mode);
    BitBlt(dc, client.left, client.top, width, height, memory, 0, 0, SRCCOPY);
  }
  DeleteDC(memory);
}

void CVeltNavBar::PaintItem(HDC dc, const RECT& client, int index, COLORREF background, Theme current_theme, UINT dpi) {
  const NavItem& item = items_[static_cast<size_t>(index)];
  const RECT rect = NavItemRect(client, index, dpi, metrics_);
  const bool selected = index == selected_index_;
  const bool pressed = index == pressed_index_;
  const bool focused_window = ::GetFocus() == m_hWnd;
  const bool focus_cursor = index == focus_index_;

  COLORREF fill = NavItemFill(palette_, theme_, background, pressed, selected, index == hot_index_);
  if (current_theme != Theme::HighContrast && IsWindowEnabled() && item.enabled && focused_window && focus_cursor) {
    fill = FocusTint(current_theme, fill, pressed, palette_.overlay().get());
  }
  if (fill != background) FillRoundRect(dc, rect, ScaleForDpi(metrics_.corner_radius, dpi), fill, fill, 0);

  if (selected) {
    const RECT indicator = NavIndicatorRect(rect, dpi);
    const COLORREF accent = palette_.GetColor(ColorRole::AccentFill, theme_);
    FillRoundRect(dc, indicator, ScaleForDpi(2, dpi), accent, accent, 0);
  }

  const COLORREF text_color = NavItemTextColor(palette_, theme_, item.enabled, selected);
  const RECT icon = NavIconRect(rect, dpi, metrics_);
  DrawIcon(dc, &icon, item.icon, NavItemIconColor(palette_, theme_, selected, text_color), static_cast<int>(dpi),
           item.enabled);

  // A rail too narrow for the texts shows the icons alone.  The text's ink
  // may run past its measured end into the item's right margin.
  RECT text = NavTextRect(rect, icon, dpi, metrics_);
  if (text.right > text.left) {
    const COLORREF previous_color = SetTextColor(dc, text_color);
    DrawTextW(dc, item.text.c_str(), -1, &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | DT_NOCLIP);
    SetTextColor(dc, previous_color);
  }

  if (theme_ == Theme::HighContrast && focused_window && focus_cursor) {
    const LRESULT ui_state = ::SendMessageW(m_hWnd, WM_QUERYUISTATE, 0, 0);
    if ((ui_state & UISF_HIDEFOCUS) == 0) {
      RECT focus = rect;
      InflateRect(&focus, -ScaleForDpi(metrics_.focus_inset_x, dpi), -ScaleForDpi(metrics_.focus_inset_y, dpi));
      DrawFocusRect(dc, &focus);
    }
  }
}

}  // namespace Veltkit

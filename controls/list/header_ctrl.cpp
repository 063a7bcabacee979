/*
 * Draws a header control's items and the space after them in the current theme, through the
 * custom-draw notifications reflected back to it. OnCustomDraw first asks PaintsItems whether
 * theming applies, then paints each item in its prepaint stage and the empty end once the items
 * are done. Whatever it declines falls to the system's drawing. WindowProc lets the base class
 * handle a message first, then adjusts the layout or repaints, except that the theme subscription
 * is released before the window goes.
 */
#include "controls/list/header_ctrl.h"

#include <vector>

#include "controls/drawing/double_buffer.h"
#include "controls/system/common_controls.h"
#include "controls/system/dpi.h"
#include "controls/system/os_version.h"
#include "controls/theme/theme_manager.h"

namespace Veltkit {

BEGIN_MESSAGE_MAP(CVeltHeaderCtrl, CHeaderCtrl)
ON_NOTIFY_REFLECT_EX(NM_CUSTOMDRAW, OnCustomDraw)
END_MESSAGE_MAP()

CVeltHeaderCtrl::~CVeltHeaderCtrl() = default;

BOOL CVeltHeaderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CHeaderCtrl::Create(style, rect, parent, id)) return FALSE;
  InitializeControl();
  return TRUE;
}

void CVeltHeaderCtrl::PreSubclassWindow() {
  CHeaderCtrl::PreSubclassWindow();
  InitializeControl();
}

void CVeltHeaderCtrl::InitializeControl() {
  // Both Create and PreSubclassWindow come here, so this has to bear repeated calls for one
  // window.
  if (m_hWnd == nullptr) return;
  subscription_.Subscribe([this] { InvalidateHeader(); });
}

void CVeltHeaderCtrl::SetThemeMode(ThemeMode mode) {
  theme_mode_ = mode;
  InvalidateHeader();
}

void CVeltHeaderCtrl::InvalidateHeader() {
  if (m_hWnd != nullptr) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Gathers the conditions afresh for each notification, so a changed theme or style counts at the
// next paint with nothing to reset.
bool CVeltHeaderCtrl::PaintsItems(HDC dc) {
  HeaderThemeConditions conditions;
  conditions.os_major = static_cast<int>(GetOsVersion().major);
  conditions.theme = CThemeManager::Instance().ResolveTheme(theme_mode_);
  conditions.style = GetStyle();
  conditions.ex_style = GetExStyle();
  conditions.comctl32_major = CommonControlsMajorVersion(m_hWnd);
  conditions.has_dc = dc != nullptr;
  return IsHeaderThemed(options_, conditions);
}

BOOL CVeltHeaderCtrl::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(header);
  if (!PaintsItems(draw->hdc)) return FALSE;
  switch (draw->dwDrawStage) {
    // Both flags are needed: without them the control would send neither the item stages nor the
    // postpaint stage handled below.
    case CDDS_PREPAINT:
      *result = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
      return TRUE;
    case CDDS_ITEMPREPAINT:
      if (!PaintItem(*draw)) return FALSE;  // the system draws this item
      *result = CDRF_SKIPDEFAULT;
      return TRUE;
    case CDDS_POSTPAINT:
      PaintEmptyEnd(*draw);
      *result = CDRF_DODEFAULT;
      return TRUE;
    default:
      return FALSE;
  }
}

bool CVeltHeaderCtrl::PaintItem(const NMCUSTOMDRAW& draw) {
  const int index = static_cast<int>(draw.dwItemSpec);
  // Returning false at any step before the drawing leaves the item untouched, and OnCustomDraw
  // hands it to the system.
  if (index < 0 || index >= GetItemCount()) return false;
  HDITEMW format{};
  format.mask = HDI_FORMAT;
  if (!GetItem(index, &format) || !IsPaintableHeaderFormat(format.fmt)) return false;

  // Read the text, doubling the buffer while the text fills it.
  std::vector<wchar_t> text;
  // A text of 200 characters fills the first buffer of 128 and is read again with 256. One that
  // still fills 32768 is left to the system.
  for (size_t size = 128;; size *= 2) {
    if (size > 32768) return false;
    text.assign(size, L'\0');
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(size);
    if (!GetItem(index, &item)) return false;
    // A length of size - 1 may be a cut-off text, so even one that fits exactly is read again.
    if (wcsnlen(text.data(), size) < size - 1) break;
  }
  RECT rect{};
  if (!GetItemRect(index, &rect) || IsRectEmpty(&rect)) return false;

  HeaderItemInputs inputs;
  inputs.text = text.data();
  inputs.format = format.fmt;
  inputs.font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  inputs.hot = (draw.uItemState & CDIS_HOT) != 0;
  inputs.pressed = (draw.uItemState & CDIS_SELECTED) != 0;
  inputs.enabled = IsWindowEnabled() != FALSE;
  inputs.theme = CThemeManager::Instance().ResolveTheme(theme_mode_);
  inputs.dpi = GetWindowDpi(m_hWnd);
  const HeaderItemStyle style = MakeHeaderItemStyle(options_, inputs, palette_);
  DoubleBufferedPaint(
      draw.hdc, &rect, [&style](HDC dc, const RECT& area) { DrawHeaderItem(dc, area, style); }, false);
  return true;
}

void CVeltHeaderCtrl::PaintEmptyEnd(const NMCUSTOMDRAW& draw) {
  RECT client{};
  GetClientRect(&client);
  // Starts as the whole client area and loses each item's rectangle. With items at 0-100 and
  // 100-220 in a client 300 wide, 220-300 remains.
  HRGN empty = CreateRectRgnIndirect(&client);
  if (empty == nullptr) return;
  for (int i = 0; i < GetItemCount(); ++i) {
    RECT item{};
    if (!GetItemRect(i, &item)) continue;
    HRGN covered = CreateRectRgnIndirect(&item);
    if (covered != nullptr) {
      CombineRgn(empty, empty, covered, RGN_DIFF);
      DeleteObject(covered);
    }
  }
  const int saved = SaveDC(draw.hdc);
  if (saved != 0) {
    // RGN_AND keeps the clipping the DC already had. The end is drawn over the full client
    // rectangle, and the clip keeps it off the items.
    if (ExtSelectClipRgn(draw.hdc, empty, RGN_AND) != NULLREGION) {
      const Theme theme = CThemeManager::Instance().ResolveTheme(theme_mode_);
      DrawHeaderItem(draw.hdc, client, MakeHeaderEndStyle(options_, theme, palette_));
    }
    // Takes the clip away again before the DC goes back to the control.
    RestoreDC(draw.hdc, saved);
  }
  DeleteObject(empty);
}

LRESULT CVeltHeaderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Released before the base class handles the message, so no theme callback can reach the header
  // once its window is gone.
  if (message == WM_NCDESTROY) subscription_.Release();
  const LRESULT result = CHeaderCtrl::WindowProc(message, wParam, lParam);
  switch (message) {
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
      CThemeManager::Instance().Refresh();
      InvalidateHeader();
      break;
    case HDM_LAYOUT:
      // Corrects the layout the base class has just computed, so it must come after that call and
      // only when it succeeded. Without a positive height option the system's height stands.
      if (result != 0 && options_.height > 0) {
        auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
        if (layout != nullptr) ApplyHeaderHeight(ScaleForWindow(options_.height, m_hWnd), layout->prc, layout->pwpos);
      }
      break;
    case WM_SIZE:
    case WM_ENABLE:
    case WM_SETFONT:
    case WM_DPICHANGED_AFTERPARENT:
    case HDM_INSERTITEMA:
    case HDM_INSERTITEMW:
    case HDM_DELETEITEM:
    case HDM_SETITEMA:
    case HDM_SETITEMW:
    case HDM_SETORDERARRAY:
      InvalidateHeader();
      break;
    default:
      break;
  }
  return result;
}

}  // namespace Veltkit

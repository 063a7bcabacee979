/*
 * Themes a list view's colours, rows and header, and sets its row height through a small image
 * list of its own. InitializeControl saves the native colours, subscribes to theme changes,
 * attaches header_ and applies the theme; ApplyThemeColors later switches between the palette and
 * the saved colours. WindowProc guards the image list and the subscription before the base class
 * runs, and UpdateColorsAfter refreshes afterwards. The row-height list belongs to this class, so
 * it must be taken out of the control before it is destroyed.
 */
#include "controls/list/list_ctrl.h"

#include <utility>

#include "controls/list/list_theming.h"
#include "controls/system/common_controls.h"
#include "controls/system/dpi.h"
#include "controls/system/os_version.h"
#include "controls/theme/theme_manager.h"

namespace Veltkit {

BEGIN_MESSAGE_MAP(CVeltListCtrl, CListCtrl)
ON_NOTIFY_REFLECT_EX(NM_CUSTOMDRAW, OnCustomDraw)
END_MESSAGE_MAP()

CVeltListCtrl::~CVeltListCtrl() {
  subscription_.Release();
  if (header_.GetSafeHwnd() != nullptr) header_.UnsubclassWindow();
  if (row_height_images_ != nullptr) ImageList_Destroy(row_height_images_);
}

BOOL CVeltListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // Creation runs PreSubclassWindow before Create has returned. The flag holds initialisation back
  // until the list view is complete, while a subclassed window is initialised there at once.
  creating_ = true;
  const BOOL created = CListCtrl::Create(style, rect, parent, id);
  creating_ = false;
  if (created) InitializeControl();
  return created;
}

void CVeltListCtrl::PreSubclassWindow() {
  CListCtrl::PreSubclassWindow();
  if (!creating_) InitializeControl();
}

Theme CVeltListCtrl::ResolvedTheme() const { return CThemeManager::Instance().ResolveTheme(theme_mode_); }

bool CVeltListCtrl::IsThemed() const {
  if (m_hWnd == nullptr) return false;
  ListThemeConditions conditions;
  conditions.style = GetStyle();
  conditions.os_major = static_cast<int>(GetOsVersion().major);
  conditions.theme = ResolvedTheme();
  conditions.comctl32_major = CommonControlsMajorVersion(m_hWnd);
  return IsListThemed(conditions);
}

void CVeltListCtrl::InitializeControl() {
  if (m_hWnd == nullptr) return;
  // Saved once per window: a second pass would record the theme's colours as the native ones.
  // WM_NCDESTROY clears the flag for the next window.
  if (!initialized_) {
    saved_background_ = GetBkColor();
    saved_text_background_ = GetTextBkColor();
    saved_text_ = GetTextColor();
    initialized_ = true;
  }
  subscription_.Subscribe([this] {
    if (m_hWnd != nullptr) ApplyThemeColors();
  });
  SyncHeader();
  ApplyThemeColors();
  // Makes up for a SetRowHeight call that came before the window existed.
  if (row_height_ > 0) RefreshRowHeightImageList();
}

// Keeps header_ on the list's current header window. The same header needs nothing; after a change
// the old one is let go before the new one is attached.
void CVeltListCtrl::SyncHeader() {
  if (m_hWnd == nullptr) return;
  HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
  if (header != nullptr && header_.GetSafeHwnd() == header) return;
  if (header_.GetSafeHwnd() != nullptr) header_.UnsubclassWindow();
  // A header that already has a permanent framework object is left to it, since a window can be
  // attached to only one.
  if (header != nullptr && CWnd::FromHandlePermanent(header) == nullptr && header_.SubclassWindow(header)) {
    header_.SetThemeMode(theme_mode_);
  }
}

void CVeltListCtrl::ApplyThemeColors() {
  if (!initialized_ || native_look_ || m_hWnd == nullptr) return;
  if (IsThemed()) {
    const Theme theme = ResolvedTheme();
    SetBkColor(palette_.GetColor(ColorRole::WindowBackground, theme));
    SetTextBkColor(palette_.GetColor(ColorRole::WindowBackground, theme));
    SetTextColor(palette_.GetColor(ColorRole::TextPrimary, theme));
  } else {
    // Puts the native colours back when theming stops applying, for instance after a theme or
    // style change.
    SetBkColor(saved_background_);
    SetTextBkColor(saved_text_background_);
    SetTextColor(saved_text_);
  }
  header_.SetThemeMode(theme_mode_);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

BOOL CVeltListCtrl::OnCustomDraw(NMHDR* header, LRESULT* result) {
  // Returning FALSE leaves the drawing to the list view and lets the parent see the notification.
  if (native_look_ || !IsThemed()) return FALSE;
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      *result = CDRF_NOTIFYITEMDRAW;
      return TRUE;
    case CDDS_ITEMPREPAINT: {
      const Theme theme = ResolvedTheme();
      const int item = static_cast<int>(draw->nmcd.dwItemSpec);
      const UINT state = GetItemState(item, LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED);
      ListRowState row;
      row.list_enabled = IsWindowEnabled() != FALSE;
      row.list_focused = ::GetFocus() == m_hWnd;
      row.item_focused = (state & LVIS_FOCUSED) != 0;
      row.item_selected = (state & LVIS_SELECTED) != 0;
      row.item_drop_highlighted = (state & LVIS_DROPHILITED) != 0;
      // The list's current colours are passed in as the starting point, so the row follows what
      // ApplyThemeColors last set.
      const ListRowColors colors = ChooseListRowColors(row, theme, GetTextColor(), GetTextBkColor(), palette_);
      draw->clrText = colors.text;
      draw->clrTextBk = colors.background;
      // The list view would paint its own selection, focus and hot looks over ours.
      draw->nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED | CDIS_FOCUS | CDIS_HOT);
      *result = CDRF_DODEFAULT;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// Returns false and changes nothing when the window already shows someone else's small icons. Zero
// or less drops the row height and always succeeds.
bool CVeltListCtrl::SetRowHeight(int row_height_dips, int extra_pixels) {
  if (row_height_dips <= 0) {
    ForgetRowHeight();
    return true;
  }
  if (m_hWnd != nullptr) {
    HIMAGELIST current = GetImageList(LVSIL_SMALL);
    if (current != nullptr && current != row_height_images_) return false;
  }
  row_height_ = row_height_dips;
  extra_pixels_ = extra_pixels;
  if (m_hWnd == nullptr) return true;  // made at initialisation
  RefreshRowHeightImageList();
  return true;
}

void CVeltListCtrl::SetOwnSmallImageList(HIMAGELIST list) {
  // SetImageList comes back through WindowProc as LVM_SETIMAGELIST; the flag keeps that handler
  // from taking this call for a caller's icons.
  setting_own_images_ = true;
  SetImageList(list, LVSIL_SMALL);
  setting_own_images_ = false;
}

void CVeltListCtrl::RefreshRowHeightImageList() {
  if (m_hWnd == nullptr || row_height_ <= 0) return;
  HIMAGELIST current = GetImageList(LVSIL_SMALL);
  if (current != nullptr && current != row_height_images_) {
    // Someone else's icons came meanwhile: theirs decide the row height.
    row_height_ = 0;
    extra_pixels_ = 0;
    if (row_height_images_ != nullptr) ImageList_Destroy(row_height_images_);
    row_height_images_ = nullptr;
    return;
  }
  const int height = RowHeightImageHeight(row_height_, extra_pixels_, GetWindowDpi(m_hWnd));
  int width = 0;
  int current_height = 0;
  // A list of the right height that is still in use is kept, so repeated calls cost no new image
  // list.
  if (row_height_images_ != nullptr && current == row_height_images_ &&
      ImageList_GetIconSize(row_height_images_, &width, &current_height) && current_height == height) {
    return;
  }
  // A report row is at least as tall as the small images, so a list one pixel wide sets the height
  // while taking almost no room.
  HIMAGELIST made = ImageList_Create(1, height, ILC_COLOR32, 1, 1);
  // On failure the old list stays in place and the rows keep their height.
  if (made == nullptr) return;
  // The new list goes in before the old one is destroyed, so the control is not left holding a
  // dead handle.
  SetOwnSmallImageList(made);
  if (row_height_images_ != nullptr) ImageList_Destroy(row_height_images_);
  row_height_images_ = made;
}

void CVeltListCtrl::ForgetRowHeight() {
  row_height_ = 0;
  extra_pixels_ = 0;
  if (row_height_images_ == nullptr) return;
  // Taken out only if it is the one in use; a list set by someone else stays.
  if (m_hWnd != nullptr && GetImageList(LVSIL_SMALL) == row_height_images_) SetOwnSmallImageList(nullptr);
  ImageList_Destroy(row_height_images_);
  row_height_images_ = nullptr;
}

void CVeltListCtrl::UpdateColorsAfter(UINT message) {
  switch (message) {
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
      CThemeManager::Instance().Refresh();
      ApplyThemeColors();
      break;
    case WM_ENABLE:
      ApplyThemeColors();
      break;
    case WM_STYLECHANGED:
    case LVM_INSERTCOLUMNA:
    case LVM_INSERTCOLUMNW:
      // A new column may come with a header window that did not exist before, so the header is
      // synchronised before the colours are applied.
      SyncHeader();
      ApplyThemeColors();
      break;
    case WM_SIZE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SETFONT:
    case WM_UPDATEUISTATE:
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      break;
    case WM_DPICHANGED_AFTERPARENT:
      // The row height is kept in DIPs, so a new DPI calls for an image list of another height.
      RefreshRowHeightImageList();
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      break;
    default:
      break;
  }
}

LRESULT CVeltListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      // Catches a header that was created or replaced without any of the messages
      // UpdateColorsAfter watches.
      SyncHeader();
      break;
    case WM_DESTROY:
      // Taken back first, or the list view would destroy it with itself.
      if (row_height_images_ != nullptr) {
        if (GetImageList(LVSIL_SMALL) == row_height_images_) SetOwnSmallImageList(nullptr);
        ImageList_Destroy(row_height_images_);
        row_height_images_ = nullptr;
      }
      break;
    case WM_NCDESTROY:
      subscription_.Release();
      // Lets InitializeControl save the native colours anew if the object is given another window.
      initialized_ = false;
      break;
    case LVM_SETIMAGELIST:
      if (wParam == LVSIL_SMALL && !setting_own_images_ && row_height_images_ != nullptr) {
        // Cleared before the base class runs, so code reached during the call no longer sees the
        // list as owned; it is destroyed only after the control has let go of it.
        HIMAGELIST own = std::exchange(row_height_images_, nullptr);
        const LRESULT previous = CListCtrl::WindowProc(message, wParam, lParam);
        // A caller's icons replace the control's row-height list, which is
        // destroyed here and so not handed back to the caller.
        row_height_ = 0;
        extra_pixels_ = 0;
        ImageList_Destroy(own);
        // The previous list is normally the control's own, and the caller then gets 0, as if no
        // list had been set; any other handle is passed through.
        return previous == reinterpret_cast<LRESULT>(own) ? 0 : previous;
      }
      break;
    default:
      break;
  }
  const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
  // After WM_NCDESTROY the handle is gone, and there is nothing left to refresh.
  if (m_hWnd != nullptr) UpdateColorsAfter(message);
  return result;
}

}  // namespace Veltkit

/*
 * Holds the bar's items and four indexes into them (selection, cursor, hover, press), each -1 when
 * there is none, and turns mouse, keyboard and posted default-action messages into changes of
 * them. A user's choice ends in SelectItem, which updates the indexes first, then raises the
 * accessibility events and notifies the parent last. Changes do not draw: they invalidate the
 * window through Repaint. The theme is resolved ahead of painting and kept in theme_, renewed at
 * creation, by the theme subscription and on setting changes.
 */
#include "controls/navbar/nav_bar.h"

#include <utility>

#include "controls/system/dpi.h"
#include "controls/theme/theme_manager.h"

namespace Veltkit {

// Registering the same string yields the same number, so the sender in the accessibility code and
// WindowProc agree. Zero means registration failed, and both test for it.
UINT GetNavBarDefaultActionMessage() {
  static const UINT message = RegisterWindowMessageW(L"Veltkit.NavBar.DefaultAction.v1");
  return message;
}

BEGIN_MESSAGE_MAP(CVeltNavBar, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_MESSAGE(WM_SETFONT, OnSetFont)
ON_MESSAGE(WM_GETFONT, OnGetFont)
ON_WM_SETTINGCHANGE()
ON_WM_KEYDOWN()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCodeMessage)
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CVeltNavBar::CVeltNavBar() : theme_(CThemeManager::Instance().ResolveTheme(ThemeMode::Inherit)) {}

CVeltNavBar::~CVeltNavBar() { subscription_.Release(); }

BOOL CVeltNavBar::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style) {
  LPCWSTR class_name = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
  if (class_name == nullptr || class_name[0] == L'\0') class_name = L"Veltkit.VeltNavBar";
  return CWnd::CreateEx(0, class_name, nullptr, style, rect, parent, id);
}

const NavItem* CVeltNavBar::GetItem(int index) const {
  // Accepts -1, so callers can pass an unset index directly. The pointer leads into items_ and is
  // good only until the items change.
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return &items_[static_cast<size_t>(index)];
}

int CVeltNavBar::AddItem(int id, const std::wstring& text, const IconDescriptor& icon, std::uint64_t value,
                         bool enabled) {
  NavItem item;
  item.id = id;
  item.text = text;
  item.icon = icon;
  item.enabled = enabled;
  item.value = value;
  items_.push_back(std::move(item));
  const int index = GetItemCount() - 1;
  // Holds whenever nothing is selected, not just for the first item: after ClearSelection the next
  // enabled item added becomes the selection.
  if (selected_index_ < 0 && enabled) {
    selected_index_ = index;
    focus_index_ = index;
  }
  Repaint();
  return index;
}

void CVeltNavBar::RemoveAllItems() {
  items_.clear();
  // All four would otherwise point into the emptied vector. The parent is not told.
  selected_index_ = hot_index_ = pressed_index_ = focus_index_ = -1;
  Repaint();
}

void CVeltNavBar::SelectItem(int index, bool notify) {
  const NavItem* item = GetItem(index);
  if (item == nullptr || !item->enabled) return;
  // The cursor moves even when the selection does not, so this comes before the early return.
  focus_index_ = index;
  if (index == selected_index_) {
    Repaint();
    return;
  }
  const int old_index = selected_index_;
  // Set before the events and the notification, so a handler that asks the bar sees the new
  // selection.
  selected_index_ = index;
  Repaint();

  if (accessibility_enabled_ && m_hWnd != nullptr) {
    // Child ids start at 1 for items: index 2 is reported as child 3.
    NotifyWinEvent(EVENT_OBJECT_SELECTION, m_hWnd, OBJID_CLIENT, index + 1);
    if (::GetFocus() == m_hWnd) NotifyWinEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT, index + 1);
  }
  HWND parent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
  if (notify && parent != nullptr) {
    // The parent may change the items while it handles the notice: copy first.
    const NavItem* old_item = GetItem(old_index);
    NavBarSelChangeInfo info{};
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = NavBarSelChange;
    // Is -1 when nothing was selected before.
    info.oldId = old_item != nullptr ? old_item->id : -1;
    info.newId = item->id;
    info.value = item->value;
    ::SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(info.hdr.idFrom), reinterpret_cast<LPARAM>(&info));
  }
}

bool CVeltNavBar::SelectItemById(int id, bool notify) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].id != id) continue;
    // The first item with the id decides: if it is disabled the search ends, even if a later
    // duplicate is enabled.
    if (!items_[i].enabled) return false;
    SelectItem(static_cast<int>(i), notify);
    return true;
  }
  return false;
}

void CVeltNavBar::ClearSelection() {
  const bool had_selection = selected_index_ >= 0;
  selected_index_ = -1;
  Repaint();
  if (accessibility_enabled_ && had_selection && m_hWnd != nullptr) {
    // No item is left to name, so the event goes to the bar itself, and only if there was a
    // selection to lose.
    NotifyWinEvent(EVENT_OBJECT_SELECTIONWITHIN, m_hWnd, OBJID_CLIENT, CHILDID_SELF);
  }
}

void CVeltNavBar::EnableAccessibility(bool enable) {
  accessibility_enabled_ = enable;
  if (enable) EnableActiveAccessibility();
}

void CVeltNavBar::SetSurfaceRole(ColorRole role) {
  palette_.SetSurfaceRole(role);
  Repaint();
}

void CVeltNavBar::SetThemeOverlay(std::shared_ptr<ColorPalette::IThemeOverlay> overlay) {
  palette_.SetOverlay(std::move(overlay));
  Repaint();
}

bool CVeltNavBar::GetItemRect(int index, RECT* rect) const {
  // The client size and DPI come from the window, so before creation this fails and leaves rect
  // untouched; HitTestItem then finds nothing.
  if (rect == nullptr || GetItem(index) == nullptr || m_hWnd == nullptr) return false;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  *rect = NavItemRect(client, index, GetWindowDpi(m_hWnd), metrics_);
  return true;
}

int CVeltNavBar::HitTestItem(POINT point) const {
  for (int i = 0; i < GetItemCount(); ++i) {
    RECT rect{};
    // Disabled items are passed over here, which keeps hover, press and click off them.
    if (items_[static_cast<size_t>(i)].enabled && GetItemRect(i, &rect) && PtInRect(&rect, point)) return i;
  }
  return -1;
}

void CVeltNavBar::Repaint() {
  if (m_hWnd != nullptr) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CVeltNavBar::ResolveTheme() { theme_ = CThemeManager::Instance().ResolveTheme(theme_mode_); }

HFONT CVeltNavBar::EffectiveFont() const {
  // A font of the bar's own wins; otherwise the parent is asked, and null means neither has one.
  if (font_ != nullptr) return font_;
  HWND parent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
  return parent != nullptr ? reinterpret_cast<HFONT>(::SendMessageW(parent, WM_GETFONT, 0, 0)) : nullptr;
}

// --- messages ---

int CVeltNavBar::OnCreate(LPCREATESTRUCT createStruct) {
  const int result = CWnd::OnCreate(createStruct);
  if (result == -1 || created_) return result;
  created_ = true;
  if (font_ == nullptr) font_ = EffectiveFont();
  // The bar unsubscribes before it goes away, so the callback may hold it.
  subscription_.Subscribe([this] {
    ResolveTheme();
    Repaint();
  });
  // The constructor's answer may be stale by now; resolving after subscribing leaves no gap in
  // which a change is missed.
  ResolveTheme();
  return result;
}

void CVeltNavBar::OnDestroy() {
  // Done while the window still exists; losing the capture also clears a press in progress through
  // OnCaptureChanged.
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  subscription_.Release();
  CWnd::OnDestroy();
}

// TRUE tells the system the background is dealt with, which avoids flicker but leaves the whole
// client area to painting.
BOOL CVeltNavBar::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CVeltNavBar::OnSetFont(WPARAM wParam, LPARAM lParam) {
  // Only the handle is kept, so the caller must keep the font alive while the bar uses it.
  font_ = reinterpret_cast<HFONT>(wParam);
  if (lParam != 0) Repaint();
  return 0;
}

LRESULT CVeltNavBar::OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(font_); }

void CVeltNavBar::OnSettingChange(UINT flags, LPCWSTR section) {
  CWnd::OnSettingChange(flags, section);
  // The manager must reread the settings before ResolveTheme asks it for the result.
  CThemeManager::Instance().Refresh();
  ResolveTheme();
  Repaint();
}

void CVeltNavBar::OnSetFocus(CWnd* oldWindow) {
  CWnd::OnSetFocus(oldWindow);
  // Places a missing cursor on the selection, else on the first enabled item. If it stays -1, the
  // event below names child 0, the bar.
  if (focus_index_ == -1) focus_index_ = selected_index_ >= 0 ? selected_index_ : FirstEnabledItem(items_);
  if (accessibility_enabled_) NotifyWinEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT, focus_index_ + 1);
  Repaint();
}

void CVeltNavBar::OnKillFocus(CWnd* newWindow) {
  CWnd::OnKillFocus(newWindow);
  Repaint();
}

LRESULT CVeltNavBar::OnGetDlgCodeMessage(WPARAM, LPARAM lParam) {
  // Without these a dialog takes the arrows (group moves) and Enter (the
  // default button) before the bar sees them.
  LRESULT code = DLGC_WANTARROWS;
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  // The lParam is null for a general query. Enter is claimed only when it is the key in question,
  // so other keys keep their dialog meaning.
  if (message != nullptr && message->message == WM_KEYDOWN && message->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
  return code;
}

void CVeltNavBar::OnKeyDown(UINT key, UINT repeatCount, UINT flags) {
  CWnd::OnKeyDown(key, repeatCount, flags);
  if (items_.empty()) return;
  // Arrows start from the cursor, which may differ from the selection, for instance after a press
  // released elsewhere.
  const int cursor = focus_index_ != -1 ? focus_index_ : selected_index_;
  int target = -1;
  switch (key) {
    case VK_RETURN:
    case VK_SPACE: {
      const NavItem* item = GetItem(focus_index_);
      // Enter on the item already selected sends no notification, as SelectItem returns early for
      // it.
      if (item != nullptr && item->enabled) SelectItem(focus_index_, true);
      return;
    }
    case VK_HOME:
      target = FirstEnabledItem(items_);
      break;
    case VK_END:
      target = LastEnabledItem(items_);
      break;
    case VK_UP:
      target = FindNextEnabledItem(items_, cursor, -1);
      break;
    case VK_DOWN:
      target = FindNextEnabledItem(items_, cursor, +1);
      break;
    default:
      return;
  }
  if (target < 0) return;
  focus_index_ = target;
  SelectItem(target, true);
}

void CVeltNavBar::OnMouseMove(UINT flags, CPoint point) {
  CWnd::OnMouseMove(flags, point);
  if (!leave_tracking_) {
    // A leave request is used up by one WM_MOUSELEAVE, so it is renewed on the first move after
    // each. The flag is set only on success, so a failed request is tried again on the next move.
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    if (TrackMouseEvent(&track)) leave_tracking_ = true;
  }
  const int hot = HitTestItem(point);
  // Moves come in streams; repainting only when the hovered item changes keeps them cheap.
  if (hot != hot_index_) {
    hot_index_ = hot;
    Repaint();
  }
}

void CVeltNavBar::OnMouseLeave() {
  leave_tracking_ = false;
  if (hot_index_ != -1) {
    hot_index_ = -1;
    Repaint();
  }
}

void CVeltNavBar::OnLButtonDown(UINT flags, CPoint point) {
  CWnd::OnLButtonDown(flags, point);
  SetFocus();
  const int hit = HitTestItem(point);
  if (hit < 0) return;
  // The press only moves the cursor; selection waits for the release. Pressing item 3 and
  // releasing outside leaves the cursor on 3 and the selection as it was.
  pressed_index_ = hit;
  focus_index_ = hit;
  // Without the capture, a release outside the bar would not be delivered here.
  SetCapture();
  Repaint();
}

void CVeltNavBar::OnLButtonUp(UINT flags, CPoint point) {
  CWnd::OnLButtonUp(flags, point);
  // Taken before the capture goes: losing the capture clears the press.
  const int pressed = std::exchange(pressed_index_, -1);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  // A click needs press and release on the same item: down on 2 and up on 3 only repaints.
  if (pressed >= 0 && HitTestItem(point) == pressed) {
    SelectItem(pressed, true);
  } else {
    Repaint();
  }
}

// An ordinary release comes through here too, but OnLButtonUp has already reset pressed_index_, so
// nothing more happens.
void CVeltNavBar::OnCaptureChanged(CWnd* window) {
  CWnd::OnCaptureChanged(window);
  // A press that loses the mouse (a menu, a message box, another window
  // taking the capture) ends without a click.
  if (pressed_index_ != -1) {
    pressed_index_ = -1;
    Repaint();
  }
}

BOOL CVeltNavBar::PreTranslateMessage(MSG* msg) { return CWnd::PreTranslateMessage(msg); }

LRESULT CVeltNavBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const UINT default_action = GetNavBarDefaultActionMessage();
  if (accessibility_enabled_ && default_action != 0 && message == default_action) {
    // The message was posted, so the bar or the item may have been disabled since; both are
    // checked again.
    if (!IsWindowEnabled()) return 0;
    SetFocus();
    for (size_t i = 0; i < items_.size(); ++i) {
      // The wParam carries the item's id, not its index, so the right item is found even if
      // positions shifted. If the item is gone, nothing is selected.
      if (items_[i].id != static_cast<int>(wParam)) continue;
      if (items_[i].enabled) SelectItem(static_cast<int>(i), true);
      break;
    }
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace Veltkit

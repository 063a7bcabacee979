// What a screen reader learns of the bar through MSAA: the bar is a list,
// each item a simple list item (child id index + 1).
#include "controls/navbar/nav_bar.h"

namespace Veltkit {
namespace {

// Initialises without freeing, as suits an out parameter that may arrive holding garbage; do not
// use it on a variant that owns a string or object.
void SetI4(VARIANT* variant, long value) {
  VariantInit(variant);
  variant->vt = VT_I4;
  variant->lVal = value;
}

// The length is passed on, so embedded nulls survive and an empty text gives an empty BSTR, not a
// failure. The caller owns the result.
HRESULT AllocateText(const std::wstring& text, BSTR* out) {
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

bool CVeltNavBar::ChildIndex(const VARIANT& child, int* index) const {
  // With three items, child 0 gives -1, child 3 gives index 2, and child 4 is refused. After
  // success, an index of 0 or more can be used on items_ without another check.
  if (child.vt != VT_I4 || child.lVal < 0 || child.lVal > GetItemCount()) return false;
  *index = static_cast<int>(child.lVal) - 1;
  return true;
}

HRESULT CVeltNavBar::get_accChildCount(long* count) {
  // The accessors below share this pattern: while accessibility is off, the base class answers.
  if (!accessibility_enabled_) return CWnd::get_accChildCount(count);
  if (count == nullptr) return E_POINTER;
  *count = GetItemCount();
  return S_OK;
}

HRESULT CVeltNavBar::get_accChild(VARIANT child, IDispatch** dispatch) {
  if (!accessibility_enabled_) return CWnd::get_accChild(child, dispatch);
  // The out value is cleared before the id is checked, so a refused id still leaves the client
  // with null.
  if (dispatch == nullptr) return E_POINTER;
  *dispatch = nullptr;
  int index = -1;
  if (!ChildIndex(child, &index)) return E_INVALIDARG;
  // S_FALSE with a null dispatch tells the client to keep asking the bar, passing the child id.
  return S_FALSE;  // items are simple elements
}

HRESULT CVeltNavBar::get_accName(VARIANT child, BSTR* name) {
  if (!accessibility_enabled_) return CWnd::get_accName(child, name);
  if (name == nullptr) return E_POINTER;
  *name = nullptr;
  int index = -1;
  if (!ChildIndex(child, &index)) return E_INVALIDARG;
  // An item is named by its text, the bar by its window text.
  if (index >= 0) return AllocateText(items_[static_cast<size_t>(index)].text, name);
  CString text;
  GetWindowText(text);
  return AllocateText(std::wstring(text.GetString(), static_cast<size_t>(text.GetLength())), name);
}

HRESULT CVeltNavBar::get_accRole(VARIANT child, VARIANT* role) {
  if (!accessibility_enabled_) return CWnd::get_accRole(child, role);
  if (role == nullptr) return E_POINTER;
  // Emptied first, so a refused id returns VT_EMPTY rather than whatever the caller had there.
  VariantInit(role);
  int index = -1;
  if (!ChildIndex(child, &index)) return E_INVALIDARG;
  SetI4(role, index < 0 ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM);
  return S_OK;
}

HRESULT CVeltNavBar::get_accState(VARIANT child, VARIANT* state) {
  if (!accessibility_enabled_) return CWnd::get_accState(child, state);
  if (state == nullptr) return E_POINTER;
  VariantInit(state);
  int index = -1;
  if (!ChildIndex(child, &index)) return E_INVALIDARG;
  // Disabling the bar makes every item unavailable, whatever its own flag says.
  const bool available = IsWindowEnabled() && (index < 0 || items_[static_cast<size_t>(index)].enabled);
  long flags = available ? STATE_SYSTEM_FOCUSABLE : STATE_SYSTEM_UNAVAILABLE;
  if (!IsWindowVisible()) flags |= STATE_SYSTEM_INVISIBLE;
  if (index >= 0) {
    if (available) flags |= STATE_SYSTEM_SELECTABLE;
    if (index == selected_index_) flags |= STATE_SYSTEM_SELECTED;
    RECT client{};
    RECT item{};
    RECT overlap{};
    ::GetClientRect(m_hWnd, &client);
    GetItemRect(index, &item);
    // The intersection is empty only when no part of the item shows, so a row cut off by the edge
    // does not count as off screen.
    if (!IntersectRect(&overlap, &item, &client)) flags |= STATE_SYSTEM_OFFSCREEN;
  }
  const bool has_focus = ::GetFocus() == m_hWnd;
  // The focus belongs to the item under the cursor; the bar claims it for itself only while there
  // is no cursor.
  if (available && has_focus && (index >= 0 ? index == focus_index_ : focus_index_ == -1))
    flags |= STATE_SYSTEM_FOCUSED;
  SetI4(state, flags);
  return S_OK;
}

HRESULT CVeltNavBar::get_accFocus(VARIANT* child) {
  if (!accessibility_enabled_) return CWnd::get_accFocus(child);
  if (child == nullptr) return E_POINTER;
  VariantInit(child);
  // With the focus elsewhere the variant stays empty, even though the cursor is remembered.
  if (::GetFocus() != m_hWnd) return S_FALSE;
  // Cursor 2 becomes child 3, and -1 becomes 0, the bar.
  SetI4(child, focus_index_ + 1);
  return S_OK;
}

HRESULT CVeltNavBar::get_accSelection(VARIANT* children) {
  if (!accessibility_enabled_) return CWnd::get_accSelection(children);
  if (children == nullptr) return E_POINTER;
  VariantInit(children);
  // No selection is a valid answer: S_OK with an empty variant.
  if (selected_index_ >= 0) SetI4(children, selected_index_ + 1);
  return S_OK;
}

HRESULT CVeltNavBar::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!accessibility_enabled_) return CWnd::get_accDefaultAction(child, action);
  if (action == nullptr) return E_POINTER;
  *action = nullptr;
  int index = -1;
  if (!ChildIndex(child, &index)) return E_INVALIDARG;
  // S_FALSE with a null string says there is no action; accDoDefaultAction refuses under the same
  // conditions, so the two must change together.
  if (index < 0 || !IsWindowEnabled() || !items_[static_cast<size_t>(index)].enabled) return S_FALSE;
  return AllocateText(default_action_name_, action);
}

HRESULT CVeltNavBar::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
  if (!accessibility_enabled_) return CWnd::accLocation(left, top, width, height, child);
  if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
  int index = -1;
  if (!ChildIndex(child, &index)) return E_INVALIDARG;
  // Filled in client coordinates on both paths, then mapped to the screen as two points, since
  // MSAA expects screen positions.
  RECT rect{};
  if (index < 0) {
    ::GetClientRect(m_hWnd, &rect);
  } else {
    GetItemRect(index, &rect);
  }
  ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  *left = rect.left;
  *top = rect.top;
  *width = rect.right - rect.left;
  *height = rect.bottom - rect.top;
  return S_OK;
}

HRESULT CVeltNavBar::accHitTest(long x, long y, VARIANT* child) {
  if (!accessibility_enabled_) return CWnd::accHitTest(x, y, child);
  if (child == nullptr) return E_POINTER;
  VariantInit(child);
  // MSAA passes screen coordinates, while the item rectangles are in client ones.
  POINT point{x, y};
  ::ScreenToClient(m_hWnd, &point);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  if (!IsWindowVisible() || !PtInRect(&client, point)) return S_FALSE;
  // Does not use HitTestItem, which skips disabled items: a screen reader must be able to find
  // those as well.
  for (int i = 0; i < GetItemCount(); ++i) {
    RECT item{};
    if (GetItemRect(i, &item) && PtInRect(&item, point)) {
      SetI4(child, i + 1);
      return S_OK;
    }
  }
  // Inside the bar but on no item: the bar itself is the answer.
  SetI4(child, CHILDID_SELF);
  return S_OK;
}

HRESULT CVeltNavBar::accDoDefaultAction(VARIANT child) {
  if (!accessibility_enabled_) return CWnd::accDoDefaultAction(child);
  int index = -1;
  if (!ChildIndex(child, &index)) return E_INVALIDARG;
  if (index < 0 || !IsWindowEnabled() || !items_[static_cast<size_t>(index)].enabled) return S_FALSE;
  // Carried out later: a screen reader's call must not wait for the parent.
  const UINT message = GetNavBarDefaultActionMessage();
  // The id is posted rather than the index because the items may change before the message
  // arrives. S_OK therefore means queued, not done; WindowProc makes the selection later.
  if (message == 0 || !PostMessage(message, static_cast<WPARAM>(items_[static_cast<size_t>(index)].id), 0)) {
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace Veltkit

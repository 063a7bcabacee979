// CWnd's thin wrappers of the Win32 window calls.  A member called on an
// object without a window does nothing (and answers 0, FALSE or null), so
// that code which places controls not yet created stays harmless.
#include "framework/window/wnd.h"

#include <vector>

CWnd* CWnd::GetParent() const { return m_hWnd != nullptr ? FromHandle(::GetParent(m_hWnd)) : nullptr; }

// A null newParent, or one without a window, passes a null handle, which Win32 takes as the
// desktop. The return value is the previous parent. The call does not touch WS_CHILD or WS_POPUP,
// so a caller that moves a window between child and top level adjusts those with ModifyStyle.
CWnd* CWnd::SetParent(CWnd* newParent) {
  if (m_hWnd == nullptr) return nullptr;
  return FromHandle(::SetParent(m_hWnd, newParent != nullptr ? newParent->m_hWnd : nullptr));
}

CWnd* CWnd::GetOwner() const { return m_hWnd != nullptr ? FromHandle(::GetWindow(m_hWnd, GW_OWNER)) : nullptr; }

// For a top-level window the GWLP_HWNDPARENT slot holds the owner, not a parent; null clears it.
void CWnd::SetOwner(CWnd* owner) {
  if (m_hWnd != nullptr) {
    ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner != nullptr ? owner->m_hWnd : nullptr));
  }
}

// Climbs only while the current window has WS_CHILD. The test matters because ::GetParent of a
// popup answers its owner; without it the walk would leave the popup and end at the owner's frame.
CWnd* CWnd::GetTopLevelParent() const {
  if (m_hWnd == nullptr) return nullptr;
  HWND top = m_hWnd;
  while (::GetWindowLongW(top, GWL_STYLE) & WS_CHILD) {
    HWND parent = ::GetParent(top);
    if (parent == nullptr) break;
    top = parent;
  }
  return FromHandle(top);
}

CWnd* CWnd::GetWindow(UINT command) const { return m_hWnd != nullptr ? FromHandle(::GetWindow(m_hWnd, command)) : nullptr; }
CWnd* CWnd::GetNextWindow(UINT direction) const { return GetWindow(direction); }
CWnd* CWnd::GetDlgItem(int id) const { return m_hWnd != nullptr ? FromHandle(::GetDlgItem(m_hWnd, id)) : nullptr; }

// Writes null to out when there is no window or no such control, so the caller's variable is set
// in either case.
void CWnd::GetDlgItem(int id, HWND* out) const {
  if (out != nullptr) *out = m_hWnd != nullptr ? ::GetDlgItem(m_hWnd, id) : nullptr;
}

// Searches the descendants level by level; the window itself is not compared with id. A match with
// a permanent object is returned as that object, and any other match goes through FromHandle
// unless onlyPermanent is set.
CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPermanent) const {
  if (m_hWnd == nullptr) return nullptr;
  // Breadth first, so that a direct child wins over a deeper one with the same id.
  std::vector<HWND> level{m_hWnd};
  while (!level.empty()) {
    std::vector<HWND> next;
    for (HWND parent : level) {
      for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(child) == id) {
          CWnd* permanent = FromHandlePermanent(child);
          if (permanent != nullptr) return permanent;
          if (!onlyPermanent) return FromHandle(child);
        }
        // Reached by a matching child too when onlyPermanent rejected it, so the search goes on
        // below it and among its siblings.
        next.push_back(child);
      }
    }
    // The children just gathered become the level to scan; a level without children leaves this
    // empty and ends the loop.
    level.swap(next);
  }
  return nullptr;
}

int CWnd::GetDlgCtrlID() const { return m_hWnd != nullptr ? ::GetDlgCtrlID(m_hWnd) : 0; }

// Answers the previous id, so 0 can mean an old id of 0 as well as no window.
int CWnd::SetDlgCtrlID(int id) {
  return m_hWnd != nullptr ? static_cast<int>(::SetWindowLongPtrW(m_hWnd, GWLP_ID, id)) : 0;
}

BOOL CWnd::IsChild(const CWnd* window) const {
  return m_hWnd != nullptr && window != nullptr && window->m_hWnd != nullptr && ::IsChild(m_hWnd, window->m_hWnd);
}

// Focus, capture and active window belong to the calling thread's input queue, so these getters
// find no window of another thread unless the queues are attached. The setters answer the window
// that held the role before.
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetFocus() { return m_hWnd != nullptr ? FromHandle(::SetFocus(m_hWnd)) : nullptr; }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::SetCapture() { return m_hWnd != nullptr ? FromHandle(::SetCapture(m_hWnd)) : nullptr; }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::SetActiveWindow() { return m_hWnd != nullptr ? FromHandle(::SetActiveWindow(m_hWnd)) : nullptr; }
// The foreground window is system-wide and may belong to another process.
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }

DWORD CWnd::GetStyle() const { return m_hWnd != nullptr ? static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)) : 0; }
DWORD CWnd::GetExStyle() const { return m_hWnd != nullptr ? static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)) : 0; }

namespace {

// Shared by ModifyStyle and ModifyStyleEx; index selects the style word. Answers TRUE only when a
// bit really changed, and skips SetWindowPos otherwise, even if flags were given.
BOOL ModifyWindowLong(HWND window, int index, DWORD remove, DWORD add, UINT flags) {
  if (window == nullptr) return FALSE;
  const DWORD style = static_cast<DWORD>(::GetWindowLongW(window, index));
  // Removal comes first, so a bit named in both masks ends up set: style 5, remove 4, add 2 gives
  // (5 & ~4) | 2 = 3.
  const DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  ::SetWindowLongW(window, index, static_cast<LONG>(changed));
  // Windows caches frame data, so a change to border or caption styles shows only after
  // SWP_FRAMECHANGED, which the caller passes in flags. The fixed flags keep size, position,
  // z-order and activation as they are.
  if (flags != 0) {
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  }
  return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) { return ModifyWindowLong(m_hWnd, GWL_STYLE, remove, add, flags); }
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) { return ModifyWindowLong(m_hWnd, GWL_EXSTYLE, remove, add, flags); }
// Also FALSE when the window has WS_VISIBLE but one of its parents is hidden.
BOOL CWnd::IsWindowVisible() const { return m_hWnd != nullptr && ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return m_hWnd != nullptr && ::IsWindowEnabled(m_hWnd); }
// Answers whether the window was disabled before, not whether the call succeeded; ShowWindow
// likewise reports the earlier visibility.
BOOL CWnd::EnableWindow(BOOL enable) { return m_hWnd != nullptr ? ::EnableWindow(m_hWnd, enable) : FALSE; }
BOOL CWnd::ShowWindow(int command) { return m_hWnd != nullptr ? ::ShowWindow(m_hWnd, command) : FALSE; }
BOOL CWnd::IsIconic() const { return m_hWnd != nullptr && ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return m_hWnd != nullptr && ::IsZoomed(m_hWnd); }

// A missing window or a failed call gives an all-zero rectangle, so the caller does not read stale
// values.
void CWnd::GetWindowRect(RECT* rect) const {
  if (rect == nullptr) return;
  if (m_hWnd == nullptr || !::GetWindowRect(m_hWnd, rect)) *rect = RECT{};
}

void CWnd::GetClientRect(RECT* rect) const {
  if (rect == nullptr) return;
  if (m_hWnd == nullptr || !::GetClientRect(m_hWnd, rect)) *rect = RECT{};
}

void CWnd::ClientToScreen(POINT* point) const {
  if (m_hWnd != nullptr && point != nullptr) ::ClientToScreen(m_hWnd, point);
}
// A RECT is laid out as two POINTs, left/top and right/bottom, hence the count of 2. With that
// count MapWindowPoints also swaps left and right for mirrored windows, which converting each
// corner on its own would not do. The null handle stands for the screen.
void CWnd::ClientToScreen(RECT* rect) const {
  if (m_hWnd != nullptr && rect != nullptr) ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2);
}
void CWnd::ScreenToClient(POINT* point) const {
  if (m_hWnd != nullptr && point != nullptr) ::ScreenToClient(m_hWnd, point);
}
void CWnd::ScreenToClient(RECT* rect) const {
  if (m_hWnd != nullptr && rect != nullptr) ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}
// A null target, or one without a window, maps to screen coordinates.
void CWnd::MapWindowPoints(CWnd* to, POINT* points, UINT count) const {
  if (m_hWnd != nullptr) ::MapWindowPoints(m_hWnd, to != nullptr ? to->m_hWnd : nullptr, points, count);
}
void CWnd::MapWindowPoints(CWnd* to, RECT* rect) const { MapWindowPoints(to, reinterpret_cast<POINT*>(rect), 2); }

// A null insertAfter equals HWND_TOP, so the window rises to the top of the z-order unless flags
// contain SWP_NOZORDER.
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags) {
  if (m_hWnd == nullptr) return FALSE;
  return ::SetWindowPos(m_hWnd, insertAfter != nullptr ? insertAfter->m_hWnd : nullptr, x, y, width, height, flags);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  if (m_hWnd != nullptr) ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

// Turns corners into a size: {10, 20, 110, 70} becomes position 10, 20 with width 100 and height
// 50.
void CWnd::MoveWindow(const RECT* rect, BOOL repaint) {
  if (rect != nullptr) MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

// Centers over alternateOwner or, without one, over the window's owner. When that reference is
// missing, hidden or minimized, the work area of the nearest monitor is used, which leaves out the
// taskbar.
void CWnd::CenterWindow(CWnd* alternateOwner) {
  if (m_hWnd == nullptr) return;
  HWND reference = alternateOwner != nullptr ? alternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
  RECT area{};
  if (reference != nullptr && ::IsWindowVisible(reference) && !::IsIconic(reference)) {
    ::GetWindowRect(reference, &area);
  } else {
    MONITORINFO monitor{};
    // GetMonitorInfoW fails unless cbSize is set beforehand.
    monitor.cbSize = sizeof(monitor);
    if (!::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    area = monitor.rcWork;
  }
  RECT own{};
  ::GetWindowRect(m_hWnd, &own);
  // Half the spare room goes on each side: an area from 0 to 1920 and a width of 400 give x = 760.
  // A window larger than the area gets a negative share and overhangs both edges evenly.
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  ::SetWindowPos(m_hWnd, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// InvalidateRect with a null window would invalidate every window of the desktop.
void CWnd::Invalidate(BOOL erase) {
  if (m_hWnd != nullptr) ::InvalidateRect(m_hWnd, nullptr, erase);
}
// A null rect marks the whole client area. Painting waits for the next WM_PAINT; UpdateWindow
// forces it at once if anything is marked.
void CWnd::InvalidateRect(const RECT* rect, BOOL erase) {
  if (m_hWnd != nullptr) ::InvalidateRect(m_hWnd, rect, erase);
}
void CWnd::InvalidateRgn(CRgn* region, BOOL erase) {
  if (m_hWnd != nullptr) ::InvalidateRgn(m_hWnd, region != nullptr ? static_cast<HRGN>(region->m_hObject) : nullptr, erase);
}
void CWnd::ValidateRect(const RECT* rect) {
  if (m_hWnd != nullptr) ::ValidateRect(m_hWnd, rect);
}
void CWnd::UpdateWindow() {
  if (m_hWnd != nullptr) ::UpdateWindow(m_hWnd);
}
BOOL CWnd::RedrawWindow(const RECT* updateRect, CRgn* updateRegion, UINT flags) {
  if (m_hWnd == nullptr) return FALSE;
  return ::RedrawWindow(m_hWnd, updateRect, updateRegion != nullptr ? static_cast<HRGN>(updateRegion->m_hObject) : nullptr,
                        flags);
}
// While redraw is off, changes to the window are not painted; after switching it back on, the
// caller invalidates the window to show them.
void CWnd::SetRedraw(BOOL redraw) { SendMessage(WM_SETREDRAW, static_cast<WPARAM>(redraw), 0); }

// Each DC obtained here or from GetWindowDC is to be given back through ReleaseDC of the same
// object, since that call passes this window's handle.
CDC* CWnd::GetDC() { return m_hWnd != nullptr ? CDC::FromHandle(::GetDC(m_hWnd)) : nullptr; }
CDC* CWnd::GetWindowDC() { return m_hWnd != nullptr ? CDC::FromHandle(::GetWindowDC(m_hWnd)) : nullptr; }
int CWnd::ReleaseDC(CDC* dc) {
  if (dc == nullptr || dc->m_hDC == nullptr) return 0;
  return ::ReleaseDC(m_hWnd, dc->m_hDC);
}

void CWnd::SetWindowText(LPCWSTR text) {
  if (m_hWnd != nullptr) ::SetWindowTextW(m_hWnd, text != nullptr ? text : L"");
}
// The buffer is terminated up front, so it reads as an empty string even when there is no window.
int CWnd::GetWindowText(LPWSTR buffer, int maxCount) const {
  if (buffer != nullptr && maxCount > 0) buffer[0] = L'\0';
  return m_hWnd != nullptr ? ::GetWindowTextW(m_hWnd, buffer, maxCount) : 0;
}
void CWnd::GetWindowText(CString& text) const {
  text.Empty();
  // A length of 0 also covers the object without a window, so the handle is known to be set below.
  const int length = GetWindowTextLength();
  if (length <= 0) return;
  // The extra character is for the terminator: a text of 5 needs 6. The length query may
  // overestimate, so ReleaseBuffer cuts the string to the count really copied.
  const int copied = ::GetWindowTextW(m_hWnd, text.GetBufferSetLength(length + 1), length + 1);
  text.ReleaseBuffer(copied >= 0 ? copied : 0);
}
int CWnd::GetWindowTextLength() const { return m_hWnd != nullptr ? ::GetWindowTextLengthW(m_hWnd) : 0; }

// The control keeps using the font handle without owning it, so the font must live as long as the
// control uses it. A null font selects the system font.
void CWnd::SetFont(CFont* font, BOOL redraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font != nullptr ? font->m_hObject : nullptr), redraw);
}
CFont* CWnd::GetFont() const { return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))); }

// Answers the icon set before for that size, which the caller may then have to destroy.
HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
  return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}
HICON CWnd::GetIcon(BOOL bigIcon) const {
  return reinterpret_cast<HICON>(SendMessage(WM_GETICON, bigIcon ? ICON_BIG : ICON_SMALL, 0));
}

void CWnd::SetDlgItemText(int id, LPCWSTR text) {
  if (m_hWnd != nullptr) ::SetDlgItemTextW(m_hWnd, id, text != nullptr ? text : L"");
}
// Reads through the CString form of GetWindowText, so the text is not limited by a fixed buffer. A
// missing control gives an empty string and 0.
int CWnd::GetDlgItemText(int id, CString& text) const {
  text.Empty();
  HWND item = m_hWnd != nullptr ? ::GetDlgItem(m_hWnd, id) : nullptr;
  if (item != nullptr) FromHandle(item)->GetWindowText(text);
  return text.GetLength();
}
int CWnd::GetDlgItemText(int id, LPWSTR buffer, int maxCount) const {
  if (buffer != nullptr && maxCount > 0) buffer[0] = L'\0';
  return m_hWnd != nullptr ? static_cast<int>(::GetDlgItemTextW(m_hWnd, id, buffer, maxCount)) : 0;
}
void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
  if (m_hWnd != nullptr) ::SetDlgItemInt(m_hWnd, id, value, isSigned);
}
// Because 0 is also a valid number, translated is what tells a real 0 from a failure; it is set to
// FALSE here when there is no window.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  if (m_hWnd == nullptr) {
    if (translated != nullptr) *translated = FALSE;
    return 0;
  }
  return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}
void CWnd::CheckDlgButton(int id, UINT check) {
  if (m_hWnd != nullptr) ::CheckDlgButton(m_hWnd, id, check);
}
UINT CWnd::IsDlgButtonChecked(int id) const { return m_hWnd != nullptr ? ::IsDlgButtonChecked(m_hWnd, id) : 0; }

// Runs even without a window: the null handle simply gives a box without an owner.
int CWnd::MessageBox(LPCWSTR text, LPCWSTR caption, UINT type) {
  return ::MessageBoxW(m_hWnd, text != nullptr ? text : L"", caption != nullptr ? caption : L"Sorvader", type);
}

// The check for a window matters because ::SetTimer with a null handle ignores id and starts a
// thread timer. With a null timerProc the ticks arrive as WM_TIMER; reusing an id replaces the
// timer.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC timerProc) {
  return m_hWnd != nullptr ? ::SetTimer(m_hWnd, id, elapseMs, timerProc) : 0;
}
BOOL CWnd::KillTimer(UINT_PTR id) { return m_hWnd != nullptr ? ::KillTimer(m_hWnd, id) : FALSE; }
// With revert TRUE Windows restores the default menu and answers null, so a handle is obtained
// only with FALSE.
HMENU CWnd::GetSystemMenu(BOOL revert) const { return m_hWnd != nullptr ? ::GetSystemMenu(m_hWnd, revert) : nullptr; }

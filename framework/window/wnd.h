// CWnd: a C++ object bound to one window.
//
// How a window meets its object:
// - Each thread keeps a map from HWND to its permanent CWnd.  Create/CreateEx
//   attach the object from a creation hook (WH_CBT, HCBT_CREATEWND), before the
//   window's first message, so WM_NCCREATE, WM_CREATE and the WM_MEASUREITEM
//   of an owner-drawn control already reach the object; SubclassWindow and
//   DDX_Control attach an existing window.  Either way PreSubclassWindow runs
//   and the window procedure is replaced by the framework's, which calls
//   WindowProc; Default() passes the current message to the procedure that
//   was there before.
// - At WM_NCDESTROY the object lets go of the window and PostNcDestroy runs.
// - WindowProc dispatches through the message map (message_map.h).  WM_COMMAND
//   goes to OnCommand, WM_NOTIFY to OnNotify.  WM_NOTIFY, WM_DRAWITEM,
//   WM_MEASUREITEM and WM_CTLCOLOR* are first offered to the object of the
//   control they concern (OnChildNotify: reflection), so that a control class
//   draws and colours itself.
// - No C++ exception leaves the framework's window procedure: it reports the
//   error to the user and answers the message as a failure (WM_CREATE -1; a
//   dialog whose WM_INITDIALOG fails ends with -1).
// - FromHandle gives the permanent object of a window or a temporary one;
//   temporaries live until the outermost modal loop of the thread is idle.
#pragma once

#include <memory>

#include "framework/core/object.h"
#include "framework/core/string.h"
#include "framework/core/types.h"
#include "framework/gdi/dc.h"
#include "framework/gdi/gdi_objects.h"
#include "framework/window/message_map.h"

class CWnd;
class CScrollBar;
class AfxAccessibleProxy;

namespace afx_detail {
CScrollBar* ScrollBarFromHandle(HWND handle);
// The object of a window as class T: its permanent object when that is a T,
// else a temporary T bound to the handle (as FromHandle makes temporaries).
CWnd* TemporaryWindow(HWND handle, const void* typeKey, CWnd* (*make)());
template <class T>
T* WindowAs(HWND handle);
// Registers the common-control window classes once per process (list view,
// header, tab, progress, tooltip...), as dialog templates and Create need them.
void EnsureCommonControls();
}  // namespace afx_detail

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
public:
  // Looks up a WM_COMMAND entry for (id, code) in the map chain and runs it.
  virtual BOOL OnCmdMsg(UINT id, int code);

protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
  // Runs the first entry of the map chain that matches; true when one handled it.
  bool DispatchMapEntry(AfxEntryKind kind, UINT lookupMessage, UINT code, UINT id, AfxMessageCall& call);

  friend class CWnd;
};

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)
public:
  CWnd();
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;

  // --- objects and handles ---
  static CWnd* FromHandle(HWND handle);
  static CWnd* FromHandlePermanent(HWND handle);
  HWND GetSafeHwnd() const noexcept { return m_hWnd; }
  operator HWND() const noexcept { return m_hWnd; }
  bool operator==(const CWnd& other) const noexcept { return m_hWnd == other.m_hWnd; }
  BOOL Attach(HWND handle);
  HWND Detach();
  BOOL SubclassWindow(HWND handle);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  // --- creation and destruction ---
  virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                      void* context = nullptr);
  virtual BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, LPVOID param = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width, int height,
                HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
  virtual BOOL DestroyWindow();
  virtual BOOL PreCreateWindow(CREATESTRUCTW& cs);
  // Called with the object attached and before the framework's procedure is
  // installed: from SubclassWindow, and from the creation hook for windows
  // that the object creates.
  virtual void PreSubclassWindow();
  // Called after WM_NCDESTROY, once the object has let go of the window.
  virtual void PostNcDestroy();

  // --- messages ---
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The current message of this thread, passed to the previous procedure.
  LRESULT Default();
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Offers msg to PreTranslateMessage of every window object from msg->hwnd up
  // through its parents (owners for pop-ups); true when one consumed it.
  static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE);

  // --- family ---
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* newParent);
  CWnd* GetOwner() const;
  void SetOwner(CWnd* owner);
  CWnd* GetTopLevelParent() const;
  CWnd* GetWindow(UINT command) const;
  CWnd* GetNextWindow(UINT direction = GW_HWNDNEXT) const;
  CWnd* GetDlgItem(int id) const;
  void GetDlgItem(int id, HWND* out) const;
  CWnd* GetDescendantWindow(int id, BOOL onlyPermanent = FALSE) const;
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int id);
  BOOL IsChild(const CWnd* window) const;
  static CWnd* GetFocus();
  CWnd* SetFocus();
  static CWnd* GetCapture();
  CWnd* SetCapture();
  static CWnd* GetActiveWindow();
  CWnd* SetActiveWindow();
  static CWnd* GetForegroundWindow();
  static CWnd* GetDesktopWindow();

  // --- style and state ---
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  // Removes and adds style bits; with flags, SetWindowPos applies them (for
  // example SWP_FRAMECHANGED).  True when the style changed.
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
  BOOL IsWindowVisible() const;
  BOOL IsWindowEnabled() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL ShowWindow(int command);
  BOOL IsIconic() const;
  BOOL IsZoomed() const;

  // --- geometry ---
  void GetWindowRect(RECT* rect) const;
  void GetClientRect(RECT* rect) const;
  void ClientToScreen(POINT* point) const;
  void ClientToScreen(RECT* rect) const;
  void ScreenToClient(POINT* point) const;
  void ScreenToClient(RECT* rect) const;
  void MapWindowPoints(CWnd* to, POINT* points, UINT count) const;
  void MapWindowPoints(CWnd* to, RECT* rect) const;
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags);
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
  void CenterWindow(CWnd* alternateOwner = nullptr);

  // --- painting ---
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
  void InvalidateRgn(CRgn* region, BOOL erase = TRUE);
  void ValidateRect(const RECT* rect);
  void UpdateWindow();
  BOOL RedrawWindow(const RECT* updateRect = nullptr, CRgn* updateRegion = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  void SetRedraw(BOOL redraw = TRUE);
  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* dc);

  // --- text, font, icon ---
  void SetWindowText(LPCWSTR text);
  int GetWindowText(LPWSTR buffer, int maxCount) const;
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  HICON SetIcon(HICON icon, BOOL bigIcon);
  HICON GetIcon(BOOL bigIcon) const;
  void SetDlgItemText(int id, LPCWSTR text);
  int GetDlgItemText(int id, CString& text) const;
  int GetDlgItemText(int id, LPWSTR buffer, int maxCount) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = MB_OK);

  // --- timers, menus ---
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC timerProc = nullptr);
  BOOL KillTimer(UINT_PTR id);
  HMENU GetSystemMenu(BOOL revert) const;

  // --- accessibility ---
  // Serves the get_acc*/acc* operations below to screen readers through
  // WM_GETOBJECT (OBJID_CLIENT).  The defaults answer what the system's
  // standard object for the window answers.
  void EnableActiveAccessibility();
  virtual HRESULT get_accParent(IDispatch** parent);
  virtual HRESULT get_accChildCount(long* count);
  virtual HRESULT get_accChild(VARIANT child, IDispatch** dispatch);
  virtual HRESULT get_accName(VARIANT child, BSTR* name);
  virtual HRESULT get_accValue(VARIANT child, BSTR* value);
  virtual HRESULT get_accDescription(VARIANT child, BSTR* description);
  virtual HRESULT get_accRole(VARIANT child, VARIANT* role);
  virtual HRESULT get_accState(VARIANT child, VARIANT* state);
  virtual HRESULT get_accHelp(VARIANT child, BSTR* help);
  virtual HRESULT get_accHelpTopic(BSTR* helpFile, VARIANT child, long* topic);
  virtual HRESULT get_accKeyboardShortcut(VARIANT child, BSTR* shortcut);
  virtual HRESULT get_accFocus(VARIANT* child);
  virtual HRESULT get_accSelection(VARIANT* children);
  virtual HRESULT get_accDefaultAction(VARIANT child, BSTR* action);
  virtual HRESULT accSelect(long flags, VARIANT child);
  virtual HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child);
  virtual HRESULT accNavigate(long direction, VARIANT start, VARIANT* end);
  virtual HRESULT accHitTest(long x, long y, VARIANT* child);
  virtual HRESULT accDoDefaultAction(VARIANT child);
  virtual HRESULT put_accName(VARIANT child, BSTR name);
  virtual HRESULT put_accValue(VARIANT child, BSTR value);

  // --- reflection and commands ---
  // Called on the control's object with a message its parent received
  // (WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM, WM_CTLCOLOR*).  True when the
  // control handled it; *result then answers the parent's message.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // The default OnChildNotify: the control's reflected map entries.
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Handles the error of an exception that escaped a handler of `message`;
  // returns the answer to that message.
  virtual LRESULT ProcessWndProcException(UINT message, const wchar_t* errorText);

protected:
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Map dispatch of one message; false when no entry handled it.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  BOOL SendChildNotifyLastMsg(LRESULT* result = nullptr);

  // Handlers of the ON_WM_* entries.  Each default passes the message on
  // (Default()); the reflecting ones offer it to the control first.
  afx_msg int OnCreate(LPCREATESTRUCT createStruct);
  afx_msg void OnDestroy();
  afx_msg void OnNcDestroy();
  afx_msg void OnClose();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnEnable(BOOL enable);
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg void OnSetFocus(CWnd* oldWindow);
  afx_msg void OnKillFocus(CWnd* newWindow);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonUp(UINT flags, CPoint point);
  afx_msg void OnNcLButtonDblClk(UINT hitTest, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg void OnKeyDown(UINT ch, UINT repeatCount, UINT flags);
  afx_msg void OnKeyUp(UINT ch, UINT repeatCount, UINT flags);
  afx_msg void OnChar(UINT ch, UINT repeatCount, UINT flags);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* scrollBar);
  afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* scrollBar);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
  afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT drawItem);
  afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT measureItem);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg void OnSettingChange(UINT flags, LPCWSTR section);
  afx_msg void OnSysColorChange();
  afx_msg LRESULT OnThemeChanged();
  afx_msg void OnCompositionChanged();
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
  afx_msg void OnNcPaint();
  afx_msg BOOL OnNcActivate(BOOL active);
  afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
  afx_msg void OnCaptureChanged(CWnd* window);
  afx_msg void OnCancelMode();
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnSysCommand(UINT id, LPARAM lParam);
  afx_msg void OnStyleChanged(int styleType, LPSTYLESTRUCT styleStruct);
  afx_msg LRESULT OnPrintClient(CDC* dc, UINT flags);
  afx_msg void OnUpdateUIState(UINT action, UINT element);

  DECLARE_MESSAGE_MAP()

private:
  friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  friend LRESULT CALLBACK AfxCbtHook(int, WPARAM, LPARAM);
  friend class AfxAccessibleProxy;
  // Installs the framework's procedure on the attached window (once per window).
  void InstallWindowProc();
  // Lets go of the window after WM_NCDESTROY.
  void DetachAfterNcDestroy();
  IAccessible* StandardAccessible();
  LRESULT ServeAccessibleObject(WPARAM wParam, LPARAM lParam);

  WNDPROC m_pfnSuper = nullptr;
  bool m_bActiveAccessibility = false;
  IAccessible* m_pStdAccessible = nullptr;
  AfxAccessibleProxy* m_pAccessibleProxy = nullptr;
};

template <class T>
T* afx_detail::WindowAs(HWND handle) {
  static const char typeKey = 0;
  if (handle == nullptr) return nullptr;
  CWnd* permanent = CWnd::FromHandlePermanent(handle);
  if (permanent != nullptr) {
    if (T* typed = dynamic_cast<T*>(permanent)) return typed;
  }
  return static_cast<T*>(TemporaryWindow(handle, &typeKey, []() -> CWnd* { return new T(); }));
}

// The framework's window procedure, installed on every window with an object.
LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A class registered once per distinct (style, cursor, brush, icon), with
// DefWindowProc as its procedure; returns its name (kept for the process), or
// an empty name when registration fails.
LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr, HICON icon = nullptr);

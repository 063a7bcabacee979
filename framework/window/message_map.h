// Message maps: the table of messages a window class handles, chained to the
// table of its base class.  A class declares its map with DECLARE_MESSAGE_MAP()
// and defines it between BEGIN_MESSAGE_MAP(Class, Base) and END_MESSAGE_MAP().
//
// Every entry carries a small function that unpacks WPARAM and LPARAM into
// the handler's arguments (the usual cracking of each message) and stores the
// handler's answer as the message result.  Window messages are looked up in
// the most derived map first; the first entry that matches handles the
// message.  Command (WM_COMMAND) and notification (WM_NOTIFY) entries match on
// the notification code and a control id range.
#pragma once

#include "framework/core/platform.h"

class CCmdTarget;

// One message as the entry's function sees it.
struct AfxMessageCall {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result;
  UINT id;  // the control id of a command or notification entry
};

// Returns false when the handler declines the message (a reflected
// notification handler that answers FALSE); the search then goes on.
using AfxMessageHandler = bool (*)(CCmdTarget* target, AfxMessageCall& call);

enum class AfxEntryKind : UINT {
  End,
  Message,            // a window message number
  RegisteredMessage,  // a message number held in a variable (RegisterWindowMessage)
  Command,            // WM_COMMAND: notification code and id range
  Notify,             // WM_NOTIFY sent to the parent: code and id range
  NotifyReflect,      // WM_NOTIFY reflected to the control that sent it
  ReflectedMessage,   // another message reflected to the control it concerns
};

struct AFX_MSGMAP_ENTRY {
  AfxEntryKind kind;
  UINT message;
  const UINT* registeredMessage;
  UINT code;
  UINT firstId;
  UINT lastId;
  AfxMessageHandler handler;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                      \
 protected:                                        \
  static const AFX_MSGMAP* GetThisMessageMap();    \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                    \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                               \
    using ThisClass = theClass;                                                   \
    using TheBaseClass = baseClass;                                               \
    static_assert(sizeof(ThisClass) > 0 && sizeof(TheBaseClass) > 0);             \
    static const AFX_MSGMAP_ENTRY afxEntries[] = {

#define END_MESSAGE_MAP()                                                       \
  {AfxEntryKind::End, 0, nullptr, 0, 0, 0, nullptr}};                           \
  static const AFX_MSGMAP afxMap = {&TheBaseClass::GetThisMessageMap, &afxEntries[0]}; \
  return &afxMap;                                                               \
  }

// Building blocks: an entry whose function runs `body` with `self` (the object
// as ThisClass) and `afxCall` (the message) in scope.
#define AFX_MESSAGE_ENTRY(kind, message, registered, code, firstId, lastId, body)                           \
  {kind, (message), (registered), static_cast<UINT>(code), static_cast<UINT>(firstId), static_cast<UINT>(lastId), \
   [](CCmdTarget* afxTarget, AfxMessageCall& afxCall) -> bool {                                            \
     [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(afxTarget);                                \
     static_cast<void>(afxCall);                                                                            \
     body                                                                                                   \
   }},

#define AFX_WINDOW_MESSAGE(message, body) AFX_MESSAGE_ENTRY(AfxEntryKind::Message, message, nullptr, 0, 0, 0, body)

#define AFX_WP afxCall.wParam
#define AFX_LP afxCall.lParam

// Window messages, each calling its handler with the arguments it carries.
#define ON_WM_CREATE() \
  AFX_WINDOW_MESSAGE(WM_CREATE, afxCall.result = self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(AFX_LP)); return true;)
#define ON_WM_DESTROY() AFX_WINDOW_MESSAGE(WM_DESTROY, self->OnDestroy(); return true;)
#define ON_WM_NCDESTROY() AFX_WINDOW_MESSAGE(WM_NCDESTROY, self->OnNcDestroy(); return true;)
#define ON_WM_CLOSE() AFX_WINDOW_MESSAGE(WM_CLOSE, self->OnClose(); return true;)
#define ON_WM_PAINT() AFX_WINDOW_MESSAGE(WM_PAINT, self->OnPaint(); return true;)
#define ON_WM_ERASEBKGND()                                                                    \
  AFX_WINDOW_MESSAGE(WM_ERASEBKGND,                                                           \
                     afxCall.result = self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(AFX_WP))); \
                     return true;)
// Sizes are unsigned words (unlike points, which are signed).
#define ON_WM_SIZE()                                                                             \
  AFX_WINDOW_MESSAGE(WM_SIZE, self->OnSize(static_cast<UINT>(AFX_WP), LOWORD(AFX_LP), HIWORD(AFX_LP)); \
                     return true;)
#define ON_WM_ENABLE() AFX_WINDOW_MESSAGE(WM_ENABLE, self->OnEnable(static_cast<BOOL>(AFX_WP)); return true;)
#define ON_WM_SHOWWINDOW() \
  AFX_WINDOW_MESSAGE(WM_SHOWWINDOW, self->OnShowWindow(static_cast<BOOL>(AFX_WP), static_cast<UINT>(AFX_LP)); return true;)
#define ON_WM_SETFOCUS() \
  AFX_WINDOW_MESSAGE(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(AFX_WP))); return true;)
#define ON_WM_KILLFOCUS() \
  AFX_WINDOW_MESSAGE(WM_KILLFOCUS, self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(AFX_WP))); return true;)
#define ON_WM_SETCURSOR()                                                                                  \
  AFX_WINDOW_MESSAGE(WM_SETCURSOR,                                                                         \
                     afxCall.result = self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(AFX_WP)),  \
                                                        LOWORD(AFX_LP), HIWORD(AFX_LP));                  \
                     return true;)
#define AFX_MOUSE_MESSAGE(message, handler) \
  AFX_WINDOW_MESSAGE(message, self->handler(static_cast<UINT>(AFX_WP), CPoint(AFX_LP)); return true;)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_MESSAGE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_MESSAGE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() AFX_MOUSE_MESSAGE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_MOUSELEAVE() AFX_WINDOW_MESSAGE(WM_MOUSELEAVE, self->OnMouseLeave(); return true;)
#define ON_WM_MOUSEWHEEL()                                                                                 \
  AFX_WINDOW_MESSAGE(WM_MOUSEWHEEL,                                                                        \
                     afxCall.result = self->OnMouseWheel(GET_KEYSTATE_WPARAM(AFX_WP),                      \
                                                         GET_WHEEL_DELTA_WPARAM(AFX_WP), CPoint(AFX_LP)); \
                     return true;)
#define AFX_KEY_MESSAGE(message, handler)                                                              \
  AFX_WINDOW_MESSAGE(message, self->handler(static_cast<UINT>(AFX_WP), LOWORD(AFX_LP), HIWORD(AFX_LP)); \
                     return true;)
#define ON_WM_KEYDOWN() AFX_KEY_MESSAGE(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_MESSAGE(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_MESSAGE(WM_CHAR, OnChar)
#define ON_WM_TIMER() AFX_WINDOW_MESSAGE(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(AFX_WP)); return true;)
#define AFX_SCROLL_MESSAGE(message, handler)                                                     \
  AFX_WINDOW_MESSAGE(message,                                                                    \
                     self->handler(LOWORD(AFX_WP), HIWORD(AFX_WP),                               \
                                   afx_detail::ScrollBarFromHandle(reinterpret_cast<HWND>(AFX_LP))); \
                     return true;)
#define ON_WM_VSCROLL() AFX_SCROLL_MESSAGE(WM_VSCROLL, OnVScroll)
#define ON_WM_HSCROLL() AFX_SCROLL_MESSAGE(WM_HSCROLL, OnHScroll)
// Every WM_CTLCOLOR* message; the handler learns which one from its last argument (CTLCOLOR_*).
#define ON_WM_CTLCOLOR()                                                                                    \
  AFX_WINDOW_MESSAGE(WM_CTLCOLOR,                                                                           \
                     afxCall.result = reinterpret_cast<LRESULT>(self->OnCtlColor(                           \
                         CDC::FromHandle(reinterpret_cast<HDC>(AFX_WP)),                                    \
                         CWnd::FromHandle(reinterpret_cast<HWND>(AFX_LP)), afxCall.message - WM_CTLCOLORMSGBOX)); \
                     return true;)
#define ON_WM_DRAWITEM()                                                                                     \
  AFX_WINDOW_MESSAGE(WM_DRAWITEM,                                                                            \
                     self->OnDrawItem(static_cast<int>(AFX_WP), reinterpret_cast<LPDRAWITEMSTRUCT>(AFX_LP)); \
                     afxCall.result = TRUE; return true;)
#define ON_WM_MEASUREITEM()                                                                                         \
  AFX_WINDOW_MESSAGE(WM_MEASUREITEM,                                                                                \
                     self->OnMeasureItem(static_cast<int>(AFX_WP), reinterpret_cast<LPMEASUREITEMSTRUCT>(AFX_LP)); \
                     afxCall.result = TRUE; return true;)
#define ON_WM_GETMINMAXINFO() \
  AFX_WINDOW_MESSAGE(WM_GETMINMAXINFO, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(AFX_LP)); return true;)
#define ON_WM_SETTINGCHANGE()                                                                                \
  AFX_WINDOW_MESSAGE(WM_SETTINGCHANGE,                                                                       \
                     self->OnSettingChange(static_cast<UINT>(AFX_WP), reinterpret_cast<LPCWSTR>(AFX_LP)); \
                     return true;)
#define ON_WM_SYSCOLORCHANGE() AFX_WINDOW_MESSAGE(WM_SYSCOLORCHANGE, self->OnSysColorChange(); return true;)
#define ON_WM_THEMECHANGED() AFX_WINDOW_MESSAGE(WM_THEMECHANGED, afxCall.result = self->OnThemeChanged(); return true;)
#define ON_WM_DWMCOMPOSITIONCHANGED() \
  AFX_WINDOW_MESSAGE(WM_DWMCOMPOSITIONCHANGED, self->OnCompositionChanged(); return true;)
#define ON_WM_NCHITTEST() \
  AFX_WINDOW_MESSAGE(WM_NCHITTEST, afxCall.result = self->OnNcHitTest(CPoint(AFX_LP)); return true;)
#define ON_WM_NCCALCSIZE()                                                                                  \
  AFX_WINDOW_MESSAGE(WM_NCCALCSIZE,                                                                         \
                     self->OnNcCalcSize(static_cast<BOOL>(AFX_WP), reinterpret_cast<NCCALCSIZE_PARAMS*>(AFX_LP)); \
                     return true;)
#define ON_WM_NCPAINT() AFX_WINDOW_MESSAGE(WM_NCPAINT, self->OnNcPaint(); return true;)
#define ON_WM_NCACTIVATE() \
  AFX_WINDOW_MESSAGE(WM_NCACTIVATE, afxCall.result = self->OnNcActivate(static_cast<BOOL>(AFX_WP)); return true;)
#define ON_WM_ACTIVATE()                                                                           \
  AFX_WINDOW_MESSAGE(WM_ACTIVATE,                                                                  \
                     self->OnActivate(LOWORD(AFX_WP), CWnd::FromHandle(reinterpret_cast<HWND>(AFX_LP)), \
                                      static_cast<BOOL>(HIWORD(AFX_WP)));                          \
                     return true;)
#define ON_WM_CAPTURECHANGED() \
  AFX_WINDOW_MESSAGE(WM_CAPTURECHANGED, self->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(AFX_LP))); return true;)
#define ON_WM_CANCELMODE() AFX_WINDOW_MESSAGE(WM_CANCELMODE, self->OnCancelMode(); return true;)
#define ON_WM_GETDLGCODE() AFX_WINDOW_MESSAGE(WM_GETDLGCODE, afxCall.result = self->OnGetDlgCode(); return true;)
#define ON_WM_SYSCOMMAND() \
  AFX_WINDOW_MESSAGE(WM_SYSCOMMAND, self->OnSysCommand(static_cast<UINT>(AFX_WP), AFX_LP); return true;)
#define ON_WM_STYLECHANGED()                                                                                 \
  AFX_WINDOW_MESSAGE(WM_STYLECHANGED,                                                                        \
                     self->OnStyleChanged(static_cast<int>(AFX_WP), reinterpret_cast<LPSTYLESTRUCT>(AFX_LP)); \
                     return true;)
#define ON_WM_PRINTCLIENT()                                                                                 \
  AFX_WINDOW_MESSAGE(WM_PRINTCLIENT,                                                                        \
                     afxCall.result = self->OnPrintClient(CDC::FromHandle(reinterpret_cast<HDC>(AFX_WP)),   \
                                                          static_cast<UINT>(AFX_LP));                       \
                     return true;)
#define ON_WM_UPDATEUISTATE() \
  AFX_WINDOW_MESSAGE(WM_UPDATEUISTATE, self->OnUpdateUIState(LOWORD(AFX_WP), HIWORD(AFX_WP)); return true;)

// Any message, with its raw arguments: LRESULT handler(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) \
  AFX_WINDOW_MESSAGE(message, afxCall.result = self->memberFxn(AFX_WP, AFX_LP); return true;)
// A message whose number is held in a UINT variable, read when a message arrives.
#define ON_REGISTERED_MESSAGE(messageVariable, memberFxn)                                             \
  AFX_MESSAGE_ENTRY(AfxEntryKind::RegisteredMessage, 0, &(messageVariable), 0, 0, 0,                  \
                    afxCall.result = self->memberFxn(AFX_WP, AFX_LP); return true;)

// Commands and control notifications carried by WM_COMMAND.
#define ON_CONTROL(code, id, memberFxn) \
  AFX_MESSAGE_ENTRY(AfxEntryKind::Command, WM_COMMAND, nullptr, code, id, id, self->memberFxn(); return true;)
#define ON_CONTROL_RANGE(code, firstId, lastId, memberFxn)                                 \
  AFX_MESSAGE_ENTRY(AfxEntryKind::Command, WM_COMMAND, nullptr, code, firstId, lastId, \
                    self->memberFxn(afxCall.id); return true;)
#define ON_COMMAND(id, memberFxn) ON_CONTROL(CN_COMMAND, id, memberFxn)
#define ON_COMMAND_RANGE(firstId, lastId, memberFxn) ON_CONTROL_RANGE(CN_COMMAND, firstId, lastId, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)

// Notifications carried by WM_NOTIFY: void handler(NMHDR*, LRESULT* result).
#define ON_NOTIFY(code, id, memberFxn)                                                                \
  AFX_MESSAGE_ENTRY(AfxEntryKind::Notify, WM_NOTIFY, nullptr, code, id, id,                          \
                    self->memberFxn(reinterpret_cast<NMHDR*>(AFX_LP), &afxCall.result); return true;)
#define ON_NOTIFY_RANGE(code, firstId, lastId, memberFxn)                                                       \
  AFX_MESSAGE_ENTRY(AfxEntryKind::Notify, WM_NOTIFY, nullptr, code, firstId, lastId,                           \
                    self->memberFxn(afxCall.id, reinterpret_cast<NMHDR*>(AFX_LP), &afxCall.result); return true;)
// A notification reflected to the control that sent it.  The plain form
// always keeps it from the parent; the _EX form keeps it only when the
// handler answers TRUE, and otherwise the parent's map sees it too.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                           \
  AFX_MESSAGE_ENTRY(AfxEntryKind::NotifyReflect, WM_REFLECT_BASE + WM_NOTIFY, nullptr, code, 0, 0, \
                    self->memberFxn(reinterpret_cast<NMHDR*>(AFX_LP), &afxCall.result); return true;)
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                                        \
  AFX_MESSAGE_ENTRY(AfxEntryKind::NotifyReflect, WM_REFLECT_BASE + WM_NOTIFY, nullptr, code, 0, 0, \
                    return self->memberFxn(reinterpret_cast<NMHDR*>(AFX_LP), &afxCall.result) != FALSE;)
// WM_CTLCOLOR* reflected to the control: HBRUSH CtlColor(CDC*, UINT ctlType).
// A null brush lets the parent colour the control after all.
#define ON_WM_CTLCOLOR_REFLECT()                                                                           \
  AFX_MESSAGE_ENTRY(AfxEntryKind::ReflectedMessage, WM_REFLECT_BASE + WM_CTLCOLOR, nullptr, 0, 0, 0,      \
                    HBRUSH afxBrush = self->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(AFX_WP)),       \
                                                     afxCall.message - WM_CTLCOLORMSGBOX);                 \
                    afxCall.result = reinterpret_cast<LRESULT>(afxBrush); return afxBrush != nullptr;)

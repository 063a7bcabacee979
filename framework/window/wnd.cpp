/*
 * Binds C++ objects to Win32 windows and routes the windows' messages to them. A handle enters the
 * thread's permanent map through Attach, which runs in the creation hook, in SubclassWindow or as
 * a fallback in CreateEx; InstallWindowProc then puts AfxWndProc in front of the existing
 * procedure. From there a message goes through WindowProc and OnWndMsg to the message map, and
 * what no entry handles ends in DefWindowProc, which calls the replaced procedure. Maps, hook and
 * current message live in a per-thread ThreadState, so an object belongs to the thread that
 * attached it. After WM_NCDESTROY, DetachAfterNcDestroy undoes the binding and calls PostNcDestroy
 * last.
 */
#include "framework/window/wnd.h"

#include <new>
#include <vector>

#include "framework/core/per_thread.h"
#include "framework/core/temporary_objects.h"
#include "framework/window/app.h"
#include "framework/window/thread_state.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace afx_detail {

// The hook stays installed between creations, as UnhookWindowCreate just clears windowInit; it is
// removed here, with the thread's state.
ThreadState::~ThreadState() {
  if (cbtHook != nullptr) ::UnhookWindowsHookEx(cbtHook);
}

ThreadState& State() { return PerThread<ThreadState>(); }

}  // namespace afx_detail

using afx_detail::State;

// In accessibility.cpp.
void AfxReleaseAccessibility(CWnd* window, AfxAccessibleProxy** proxy, IAccessible** standard);

// ---------------------------------------------------------------------------
// The creation hook and the framework's window procedure.

LRESULT CALLBACK AfxCbtHook(int code, WPARAM wParam, LPARAM lParam) {
  // Runs while CreateWindowEx is still in progress; for HCBT_CREATEWND, wParam is the new window's
  // handle. With windowInit null the call is simply passed on, so an idle hook does no harm.
  auto& state = State();
  if (code == HCBT_CREATEWND && state.windowInit != nullptr) {
    HWND window = reinterpret_cast<HWND>(wParam);
    // Creating the first top-level window may create the system's IME window
    // first; it is never the window the object asked for.
    wchar_t className[8] = {};
    // Eight characters are enough: a longer class name is cut to seven plus the terminator and
    // still differs from the three letters. For an IME window windowInit stays set and waits for
    // the next window.
    const bool isImeWindow = ::GetClassNameW(window, className, 8) > 0 && ::lstrcmpiW(className, L"IME") == 0;
    if (!isImeWindow) {
      CWnd* object = state.windowInit;
      // Cleared before the callbacks below: PreSubclassWindow may create windows itself, and those
      // must not be attached to this object.
      state.windowInit = nullptr;
      if (object->Attach(window)) {
        try {
          object->PreSubclassWindow();
          object->InstallWindowProc();
        } catch (const CException& error) {
          // Takes the handle out of the permanent map again, since the window is about to be
          // refused. The exception ends here because it must not unwind through the system's
          // CreateWindowEx, which then returns null.
          object->Detach();
          AfxReportError(nullptr, error.GetErrorText());
          return 1;  // refuse the creation
        } catch (...) {
          object->Detach();
          AfxReportError(nullptr, CException().GetErrorText());
          return 1;
        }
      }
    }
  }
  return ::CallNextHookEx(state.cbtHook, code, wParam, lParam);
}

namespace afx_detail {

void HookWindowCreate(CWnd* window) {
  auto& state = State();
  // One hook per thread serves later creations too. If installing it fails, cbtHook stays null and
  // CreateEx attaches the window after CreateWindowExW returns, too late for WM_CREATE to reach
  // the object.
  if (state.cbtHook == nullptr) {
    state.cbtHook = ::SetWindowsHookExW(WH_CBT, &AfxCbtHook, nullptr, ::GetCurrentThreadId());
  }
  state.windowInit = window;
}

void UnhookWindowCreate(CWnd* window) {
  auto& state = State();
  // A creation that fails before the hook runs leaves windowInit set, and the thread's next window
  // would be bound to the wrong object. The comparison leaves another object's arming alone.
  if (state.windowInit == window) state.windowInit = nullptr;
}

}  // namespace afx_detail

namespace {

// Keeps the thread's current message for Default() and puts the outer one
// back when a nested message is done.
class CurrentMessage {
public:
  // Messages nest: a handler that calls SendMessage re-enters AfxWndProc on the same thread.
  // Without the saved copy, a later Default() in the outer handler would pass on the inner
  // message.
  CurrentMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) : saved_(State().lastMessage) {
    MSG& current = State().lastMessage;
    current.hwnd = window;
    current.message = message;
    current.wParam = wParam;
    current.lParam = lParam;
  }
  ~CurrentMessage() { State().lastMessage = saved_; }
  CurrentMessage(const CurrentMessage&) = delete;
  CurrentMessage& operator=(const CurrentMessage&) = delete;

private:
  MSG saved_;
};

// Serves windows that carry AfxWndProc but have no object now, for example after Detach. A missing
// record or a null predecessor means DefWindowProcW.
LRESULT PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& state = State();
  const auto record = state.installed.find(window);
  WNDPROC previous = record != state.installed.end() ? record->second : nullptr;
  // The window's last message. Windows may reuse the handle value, and a stale record would make
  // InstallWindowProc take a new window for one already subclassed. The old procedure is restored
  // only while AfxWndProc is on top, so that a later subclass is not cut off.
  if (message == WM_NCDESTROY && record != state.installed.end()) {
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC)) == &AfxWndProc) {
      ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
    // `previous` was copied above because erasing invalidates the iterator, and the call below
    // still needs the procedure.
    state.installed.erase(record);
  }
  return previous != nullptr ? ::CallWindowProcW(previous, window, message, wParam, lParam)
                             : ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* object = CWnd::FromHandlePermanent(window);
  if (object == nullptr) return PassOn(window, message, wParam, lParam);

  LRESULT result = 0;
  {
    // The scope covers the catch blocks, so ProcessWndProcException still runs with this message
    // as the current one. It closes before the detach below.
    CurrentMessage current(window, message, wParam, lParam);
    try {
      result = object->WindowProc(message, wParam, lParam);
    } catch (const CException& error) {
      result = object->ProcessWndProcException(message, error.GetErrorText());
    } catch (const std::bad_alloc&) {
      result = object->ProcessWndProcException(message, CMemoryException().GetErrorText());
    } catch (...) {
      result = object->ProcessWndProcException(message, CException().GetErrorText());
    }
  }
  // The handle is looked up again because a handler may have detached or deleted the object;
  // comparing pointers does not touch it. Detaching waits until WindowProc is done so that
  // WM_NCDESTROY handlers still have m_hWnd. PostNcDestroy may delete the object, so nothing uses
  // it afterwards.
  if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(window) == object) object->DetachAfterNcDestroy();
  return result;
}

// ---------------------------------------------------------------------------
// Message maps.

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The End entry stops the entry loop in DispatchMapEntry, and the null base pointer in the map
  // ends the walk through the classes.
  static const AFX_MSGMAP_ENTRY entries[] = {{AfxEntryKind::End, 0, nullptr, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// Walks from the map of the object's own class towards the base classes, so a derived class's
// entry wins over a base entry for the same message.
bool CCmdTarget::DispatchMapEntry(AfxEntryKind kind, UINT lookupMessage, UINT code, UINT id, AfxMessageCall& call) {
  for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
       map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->kind != AfxEntryKind::End; ++entry) {
      bool match = false;
      switch (kind) {
        case AfxEntryKind::Message:
          // A registered message gets its number at run time, so the entry points to a variable
          // that is read at each lookup. Zero there means no number was obtained and must not
          // match message 0 (WM_NULL).
          match = (entry->kind == AfxEntryKind::Message && entry->message == lookupMessage) ||
                  (entry->kind == AfxEntryKind::RegisteredMessage && entry->registeredMessage != nullptr &&
                   *entry->registeredMessage != 0 && *entry->registeredMessage == lookupMessage);
          break;
        case AfxEntryKind::Command:
        case AfxEntryKind::Notify:
          // Both ends of the id range count: an entry for 100 to 110 takes 100, 105 and 110,
          // provided the code is equal too.
          match = entry->kind == kind && entry->code == code && id >= entry->firstId && id <= entry->lastId;
          break;
        case AfxEntryKind::NotifyReflect:
          // No id is compared: the entry stands in the control's own map, so the sender is already
          // known.
          match = entry->kind == kind && entry->code == code;
          break;
        case AfxEntryKind::ReflectedMessage:
          match = entry->kind == kind && entry->message == lookupMessage;
          break;
        default:
          break;
      }
      if (match) {
        // Set before the call so that a handler serving a range of ids can tell which one it got.
        call.id = id;
        // The first matching entry decides, as a handler that declines (a
        // reflected notification answered FALSE) hands the message back.
        return entry->handler(this, call);
      }
    }
  }
  return false;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code) {
  // The call is rebuilt from id and code, so the handler sees lParam 0 even when OnCommand got the
  // command from a control.
  AfxMessageCall call{WM_COMMAND, MAKEWPARAM(id, code), 0, 0, id};
  return DispatchMapEntry(AfxEntryKind::Command, WM_COMMAND, static_cast<UINT>(code), id, call) ? TRUE : FALSE;
}

// CWnd's own map: the reflecting defaults of owner-draw and colour messages.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------
// Objects and handles.

CWnd::CWnd() = default;

// Derived destructors have already run, so virtual calls made while the window is destroyed reach
// CWnd's versions. Derived handlers and a derived PostNcDestroy no longer run; clean-up that needs
// them must happen through DestroyWindow before the object dies.
CWnd::~CWnd() {
  if (m_hWnd != nullptr) {
    // Tells a permanent object from a temporary one. A temporary is not in the map, so its end
    // leaves the window alone.
    if (FromHandlePermanent(m_hWnd) == this) {
      // A window must not outlive its object: its messages would reach freed memory.
      if (!::DestroyWindow(m_hWnd) && m_hWnd != nullptr) {
        UnsubclassWindow();
      }
      // A window that was only attached (no framework procedure) never sees
      // WM_NCDESTROY reach this object, so its map entry is still here; left
      // behind, it would hand this freed object to whoever looks the handle up.
      if (m_hWnd != nullptr) Detach();
    }
    m_hWnd = nullptr;
  }
  // Accessibility objects can still be held when the window is already gone. With m_hWnd null,
  // DetachAfterNcDestroy releases them and returns before it would call PostNcDestroy.
  if (m_pAccessibleProxy != nullptr || m_pStdAccessible != nullptr) DetachAfterNcDestroy();
}

// Searches the calling thread's map, so a window whose object belongs to another thread gives
// null.
CWnd* CWnd::FromHandlePermanent(HWND handle) {
  if (handle == nullptr) return nullptr;
  auto& map = State().permanent;
  const auto found = map.find(handle);
  return found == map.end() ? nullptr : found->second;
}

CWnd* afx_detail::TemporaryWindow(HWND handle, const void* typeKey, CWnd* (*make)()) {
  if (handle == nullptr) return nullptr;
  // typeKey is part of the search, so one handle can have temporaries of several classes and each
  // caller gets back the class it asked for.
  if (CObject* found = afx_detail::FindTemporary(typeKey, handle)) return static_cast<CWnd*>(found);
  CWnd* temporary = make();
  temporary->m_hWnd = handle;  // bound, but not in the permanent map
  // The callback unbinds the temporary, so that its destructor finds no handle to deal with.
  afx_detail::AddTemporary(typeKey, handle, temporary, [](CObject* object) { static_cast<CWnd*>(object)->m_hWnd = nullptr; });
  return temporary;
}

CWnd* CWnd::FromHandle(HWND handle) {
  if (handle == nullptr) return nullptr;
  if (CWnd* permanent = FromHandlePermanent(handle)) return permanent;
  // The address is the key, not the value. WindowAs has such a variable for each T, which is what
  // keeps its static_cast valid.
  static const char typeKey = 0;
  return afx_detail::TemporaryWindow(handle, &typeKey, []() -> CWnd* { return new CWnd(); });
}

BOOL CWnd::Attach(HWND handle) {
  if (handle == nullptr || m_hWnd != nullptr) return FALSE;
  auto& map = State().permanent;
  // Keeps the binding one to one: an object holds at most one window, and a handle has at most one
  // permanent object per thread. A refusal changes nothing.
  if (map.count(handle) != 0) return FALSE;
  // The map comes first because inserting can throw; m_hWnd is then still null and the object
  // stays unbound.
  map[handle] = this;
  m_hWnd = handle;
  // A window that already carries the framework's procedure (left behind by
  // an earlier object) passes messages on to the procedure it replaced.
  const auto& installed = State().installed;
  const auto record = installed.find(handle);
  m_pfnSuper = record != installed.end() ? record->second : nullptr;
  return TRUE;
}

// Unbinds without touching the window or its procedure. If AfxWndProc is still installed, PassOn
// serves the window from now on. The owner check protects the entry of a permanent object when a
// temporary for the same handle is detached.
HWND CWnd::Detach() {
  HWND handle = m_hWnd;
  if (handle != nullptr) {
    auto& map = State().permanent;
    const auto found = map.find(handle);
    if (found != map.end() && found->second == this) map.erase(found);
  }
  m_hWnd = nullptr;
  m_pfnSuper = nullptr;
  return handle;
}

void CWnd::InstallWindowProc() {
  auto& installed = State().installed;
  const auto record = installed.find(m_hWnd);
  // Installing twice would record AfxWndProc as its own predecessor, and passing a message on
  // would then recurse without end.
  if (record != installed.end()) {
    m_pfnSuper = record->second;
    return;
  }
  WNDPROC previous = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  // Guards against the same recursion when the window carries AfxWndProc but has no record; null
  // stands for DefWindowProcW.
  if (previous == &AfxWndProc) previous = nullptr;
  installed[m_hWnd] = previous;
  m_pfnSuper = previous;
}

BOOL CWnd::SubclassWindow(HWND handle) {
  if (handle == nullptr || !::IsWindow(handle)) return FALSE;
  // The framework's procedure can only serve windows of its own thread.
  if (::GetWindowThreadProcessId(handle, nullptr) != ::GetCurrentThreadId()) return FALSE;
  if (!Attach(handle)) return FALSE;
  // Runs before the procedure is replaced, so messages sent from an override still go to the
  // window's old procedure.
  PreSubclassWindow();
  InstallWindowProc();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (parent == nullptr || parent->m_hWnd == nullptr) return FALSE;
  HWND control = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
  return control != nullptr ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  if (m_hWnd == nullptr) return nullptr;
  auto& installed = State().installed;
  const auto record = installed.find(m_hWnd);
  // With another subclass on top, restoring would drop it from the chain, so procedure and record
  // both stay and PassOn keeps using them. This has to precede Detach, which clears the handle
  // needed here.
  if (record != installed.end() &&
      reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == &AfxWndProc) {
    ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(record->second));
    installed.erase(record);
  }
  m_pfnSuper = nullptr;
  return Detach();
}

void CWnd::DetachAfterNcDestroy() {
  // Released first, while m_hWnd still names the window.
  if (m_pAccessibleProxy != nullptr || m_pStdAccessible != nullptr) {
    AfxReleaseAccessibility(this, &m_pAccessibleProxy, &m_pStdAccessible);
  }
  if (m_hWnd == nullptr) return;
  HWND window = m_hWnd;
  auto& installed = State().installed;
  const auto record = installed.find(window);
  // Unlike in UnsubclassWindow, the record goes even when another subclass is on top: the window
  // has had its last message.
  if (record != installed.end()) {
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC)) == &AfxWndProc) {
      ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(record->second));
    }
    installed.erase(record);
  }
  m_pfnSuper = nullptr;
  Detach();
  // The main window's end is the application's end: forget it and let the
  // thread's message loop finish.
  if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this) {
    app->m_pMainWnd = nullptr;
    ::PostQuitMessage(0);
  }
  // Must stay the last step, because an override may delete the object.
  PostNcDestroy();
}

// ---------------------------------------------------------------------------
// Creation and destruction.

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void* /*context*/) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, nullptr);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
  // Turns corners into position and size: left 10, top 20, right 110, bottom 70 becomes x 10, y
  // 20, width 100, height 50. For a child window the menu argument carries the control id.
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent != nullptr ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param) {
  if (m_hWnd != nullptr) return FALSE;
  CREATESTRUCTW cs{};
  cs.dwExStyle = exStyle;
  cs.lpszClass = className;
  cs.lpszName = windowName;
  cs.style = style;
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.hwndParent = parent;
  cs.hMenu = idOrMenu;
  cs.hInstance = ::GetModuleHandleW(nullptr);
  cs.lpCreateParams = param;
  // A veto still calls PostNcDestroy, so an object that deletes itself there is freed although no
  // window existed. No member is touched after it, and the caller must not rely on such an object
  // either.
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  // Checked after PreCreateWindow, which may have supplied a class name of its own.
  if (cs.lpszClass == nullptr || cs.lpszClass[0] == L'\0') {
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
  }
  auto& state = State();
  // Creations nest when a WM_CREATE handler creates child windows through CreateEx. OnMeasureItem
  // reads windowCreating, so the outer object has to be back once the inner creation ends.
  CWnd* outerCreating = state.windowCreating;
  state.windowCreating = this;
  afx_detail::HookWindowCreate(this);
  HWND made = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  afx_detail::UnhookWindowCreate(this);
  state.windowCreating = outerCreating;
  // If WM_CREATE answered -1, the window has already been through WM_NCDESTROY and PostNcDestroy
  // may have deleted the object. Hence no member is read between the creation call and this
  // return.
  if (made == nullptr) return FALSE;
  if (m_hWnd != made) {
    // The hook did not see this window (another hook refused it?); bind it now.
    if (m_hWnd == nullptr && Attach(made)) {
      PreSubclassWindow();
      InstallWindowProc();
    }
  }
  return m_hWnd == made ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  HWND window = m_hWnd;
  const BOOL destroyed = ::DestroyWindow(window);
  // A window attached without the framework's procedure gets no WM_NCDESTROY here.
  if (destroyed && m_hWnd == window) Detach();
  return destroyed;
}

// TRUE lets CreateEx go on. An override may edit cs, and CreateWindowExW gets the edited values.
BOOL CWnd::PreCreateWindow(CREATESTRUCTW& /*cs*/) { return TRUE; }
void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}

// ---------------------------------------------------------------------------
// Message handling.

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A handler may have detached the object before asking for default handling; 0 is the answer
  // then.
  if (m_hWnd == nullptr) return 0;
  if (m_pfnSuper != nullptr) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  // Makes sense while AfxWndProc is handling a message for this object; at other times lastMessage
  // holds something else. To pass on changed parameters, call DefWindowProc directly.
  const MSG& current = State().lastMessage;
  return DefWindowProc(current.message, current.wParam, current.lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT answer = 0;
  bool handled = false;
  if (message == WM_COMMAND) {
    handled = OnCommand(wParam, lParam) != FALSE;
    answer = 1;
  } else if (message == WM_NOTIFY) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    // OnNotify dereferences the header and uses the sender's handle without checking, so both are
    // tested here.
    handled = header != nullptr && header->hwndFrom != nullptr && OnNotify(wParam, lParam, &answer);
  } else if (message == WM_GETOBJECT && m_bActiveAccessibility &&
             static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT) {
    // The object id is compared as a 32-bit value because OBJID_CLIENT is negative and lParam may
    // be wider. An answer of 0 counts as unhandled and lets the message map and the default
    // procedure try.
    answer = ServeAccessibleObject(wParam, lParam);
    handled = answer != 0;
  }
  // Commands and notifications have their own entry kinds, matched by code and id, so an unhandled
  // one goes straight to the default procedure.
  if (!handled && message != WM_COMMAND && message != WM_NOTIFY) {
    // The seven WM_CTLCOLOR* messages share one entry: WM_CTLCOLOREDIT, for example, is looked up
    // as WM_CTLCOLOR, while call.message keeps the real number.
    const UINT lookup = (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ? WM_CTLCOLOR : message;
    AfxMessageCall call{message, wParam, lParam, 0, 0};
    if (DispatchMapEntry(AfxEntryKind::Message, lookup, 0, 0, call)) {
      handled = true;
      answer = call.result;
    }
  }
  if (handled && result != nullptr) *result = answer;
  return handled ? TRUE : FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  int code = HIWORD(wParam);
  // For a control the high word is the notification code: wParam 0x03000065 means id 101, code
  // 0x0300 (EN_CHANGE). With lParam 0 that word is 0 for a menu and 1 for an accelerator;
  // replacing it lets one entry serve both.
  if (lParam == 0) {
    code = CN_COMMAND;  // a menu or an accelerator
  } else if (id == 0) {
    return FALSE;
  }
  return OnCmdMsg(id, code);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
  HWND sender = header->hwndFrom;
  CWnd* control = FromHandlePermanent(sender);
  // The control's own object is asked first, and its TRUE keeps the notification from this
  // window's map. *result is then the control's answer.
  if (control != nullptr && control != this && control->OnChildNotify(WM_NOTIFY, wParam, lParam, result)) return TRUE;
  UINT id = static_cast<UINT>(::GetDlgCtrlID(sender));
  // A sender without a control id gives 0 above; the id it put in the header is used instead.
  if (id == 0) id = static_cast<UINT>(header->idFrom);
  AfxMessageCall call{WM_NOTIFY, wParam, lParam, 0, id};
  if (!DispatchMapEntry(AfxEntryKind::Notify, WM_NOTIFY, header->code, id, call)) return FALSE;
  if (result != nullptr) *result = call.result;
  return TRUE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return ReflectChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  AfxMessageCall call{message, wParam, lParam, 0, 0};
  bool handled = false;
  if (message == WM_NOTIFY) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    // WM_REFLECT_BASE keeps reflected entries apart from the control's own messages; for this kind
    // the lookup itself compares the notification code.
    handled = DispatchMapEntry(AfxEntryKind::NotifyReflect, WM_REFLECT_BASE + WM_NOTIFY, header->code, 0, call);
  } else {
    const UINT lookup = (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ? WM_CTLCOLOR : message;
    handled = DispatchMapEntry(AfxEntryKind::ReflectedMessage, WM_REFLECT_BASE + lookup, 0, 0, call);
  }
  // Left unwritten when nothing handled the message, so the caller's value stands.
  if (handled && result != nullptr) *result = call.result;
  return handled ? TRUE : FALSE;
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* result) {
  // Reflects whatever message the thread is handling, so call it from within a parent's message
  // handler.
  const MSG& current = State().lastMessage;
  return OnChildNotify(current.message, current.wParam, current.lParam, result);
}

LRESULT CWnd::ProcessWndProcException(UINT message, const wchar_t* errorText) {
  HWND owner = m_hWnd != nullptr && ::IsWindow(m_hWnd) ? ::GetAncestor(m_hWnd, GA_ROOT) : nullptr;
  AfxReportError(owner, errorText);
  // These answers make CreateWindowEx give up and return null, so CreateEx returns FALSE instead
  // of leaving a half-built window.
  if (message == WM_CREATE || message == WM_NCCREATE) return message == WM_CREATE ? -1 : FALSE;
  // An invalid area that stays invalid makes Windows send WM_PAINT again and again, and the error
  // would be reported each time.
  if (message == WM_PAINT && m_hWnd != nullptr) ::ValidateRect(m_hWnd, nullptr);
  return 0;
}

BOOL CWnd::PreTranslateMessage(MSG* /*msg*/) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
  for (HWND window = msg->hwnd; window != nullptr; window = ::GetParent(window)) {
    if (CWnd* object = FromHandlePermanent(window)) {
      if (object->PreTranslateMessage(msg)) return TRUE;
    }
    // Tested after the object was asked, so the stop window takes part too. A null stop lets the
    // walk run to the top.
    if (window == stop) break;
  }
  return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return m_hWnd != nullptr ? ::SendMessageW(m_hWnd, message, wParam, lParam) : 0;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return m_hWnd != nullptr ? ::PostMessageW(m_hWnd, message, wParam, lParam) : FALSE;
}

// ---------------------------------------------------------------------------
// Default handlers.

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// The handlers here ignore their arguments, as Default() takes the original wParam and lParam.
// Changing an argument before calling the base handler therefore has no effect on the previous
// procedure.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }

HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor) {
  if (window != nullptr && window->m_hWnd != m_hWnd) {
    if (CWnd* control = FromHandlePermanent(window->m_hWnd)) {
      LRESULT brush = 0;
      // Rebuilds the original message from the control type: CTLCOLOR_EDIT is 1, so 0x0132 + 1
      // gives 0x0133, WM_CTLCOLOREDIT. The control's brush is used when it handles this; otherwise
      // Default() supplies one.
      if (control->OnChildNotify(WM_CTLCOLORMSGBOX + ctlColor, reinterpret_cast<WPARAM>(dc != nullptr ? dc->m_hDC : nullptr),
                                 reinterpret_cast<LPARAM>(window->m_hWnd), &brush)) {
        return reinterpret_cast<HBRUSH>(brush);
      }
    }
  }
  return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int id, LPDRAWITEMSTRUCT drawItem) {
  // For a menu item hwndItem holds a menu handle, not a window, so it must not be looked up.
  if (drawItem != nullptr && drawItem->CtlType != ODT_MENU) {
    if (CWnd* control = FromHandlePermanent(drawItem->hwndItem)) {
      LRESULT ignored = 0;
      if (control != this && control->OnChildNotify(WM_DRAWITEM, static_cast<WPARAM>(id),
                                                    reinterpret_cast<LPARAM>(drawItem), &ignored)) {
        return;
      }
    }
  }
  Default();
}

void CWnd::OnMeasureItem(int id, LPMEASUREITEMSTRUCT measureItem) {
  if (measureItem != nullptr && measureItem->CtlType != ODT_MENU) {
    CWnd* control = nullptr;
    // A control still inside its CreateWindowEx asks for its item height
    // before the creator has the handle; the creation record knows it.
    CWnd* creating = State().windowCreating;
    // The structure carries a control id but no handle, so the object being created must match on
    // three points: attached by the hook, same id, and a child of this window.
    if (creating != nullptr && creating != this && creating->m_hWnd != nullptr &&
        static_cast<UINT>(::GetDlgCtrlID(creating->m_hWnd)) == measureItem->CtlID &&
        ::IsChild(m_hWnd, creating->m_hWnd)) {
      control = creating;
    }
    // Asks for permanent objects only, since a temporary CWnd has no reflected entries of a
    // control class.
    if (control == nullptr) control = GetDescendantWindow(static_cast<int>(measureItem->CtlID), TRUE);
    LRESULT ignored = 0;
    if (control != nullptr && control != this &&
        control->OnChildNotify(WM_MEASUREITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(measureItem), &ignored)) {
      return;
    }
  }
  Default();
}

void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnSettingChange(UINT, LPCWSTR) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
LRESULT CWnd::OnThemeChanged() { return Default(); }
void CWnd::OnCompositionChanged() { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
void CWnd::OnNcPaint() { Default(); }
// The previous procedure's answer has to come back: FALSE would keep the title bar from changing
// when the window is deactivated.
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnCancelMode() { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnStyleChanged(int, LPSTYLESTRUCT) { Default(); }
LRESULT CWnd::OnPrintClient(CDC*, UINT) { return Default(); }
void CWnd::OnUpdateUIState(UINT, UINT) { Default(); }

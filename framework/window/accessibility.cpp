// The IAccessible object that WM_GETOBJECT hands out for a window whose
// object enabled active accessibility.  Every call is passed to the window
// object's get_acc*/acc* virtuals; once the window is gone the object answers
// that it is disconnected.  No exception crosses into the caller (a screen
// reader, through COM).
#include <new>

#include "framework/window/wnd.h"

namespace {

// The interface ids, spelled out here: mingw's import library does not carry
// a usable IID_IAccessible.
const IID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// IAccessible derives from IDispatch, so a client asking for this id can be given the same
// pointer.
const IID kIidDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// This id is used in three places: matching in QueryInterface, asking the system for its standard
// object, and telling LresultFromObject which interface is being handed out.
const IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// Runs one call against the window and turns each way it can end into an HRESULT, because a C++
// exception must not unwind through a COM method. The window pointer is tested first, so call can
// use its argument without a null check. A result that call returns normally, success or failure,
// passes through unchanged.
template <class Call>
HRESULT Guarded(CWnd* window, Call call) {
  if (window == nullptr) return RPC_E_DISCONNECTED;
  try {
    return call(window);
  } catch (const CMemoryException&) {
    // The two out-of-memory cases come before the catch-all, which would otherwise report them as
    // a plain E_FAIL.
    return E_OUTOFMEMORY;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace

// Gives code outside this file access to the id, which has internal linkage here. The reference is
// to a constant with static storage, so it stays valid for the whole run.
const IID& AfxAccessibleInterfaceId() { return kIidAccessible; }

// The object has its own reference count because a client may keep it longer than the window
// exists. The window holds the first reference and gives it up in AfxReleaseAccessibility. If
// clients still hold others at that point, the proxy lives on with a null window_, and its
// IAccessible methods answer RPC_E_DISCONNECTED.
class AfxAccessibleProxy final : public IAccessible {
public:
  explicit AfxAccessibleProxy(CWnd* window) : window_(window) {}
  // Must be called before the window object goes away, since window_ is a plain pointer that does
  // not notice its destruction. It leaves the reference count alone.
  void Disconnect() { window_ = nullptr; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    // All three ids get the same pointer, which also meets COM's rule that asking for IUnknown
    // gives one fixed identity.
    if (IsEqualIID(riid, kIidUnknown) || IsEqualIID(riid, kIidDispatch) || IsEqualIID(riid, kIidAccessible)) {
      *object = static_cast<IAccessible*>(this);
      // The pointer handed out carries its own reference, which the caller must release.
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    // The out pointer has been cleared by now, so a caller that ignores the result does not use a
    // stale value.
    return E_NOINTERFACE;
  }
  // The count is changed atomically, so overlapping AddRef and Release calls do not lose an
  // update.
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    // The new count is kept in a local because references_ no longer exists once the object has
    // deleted itself. With the window's reference and one client's, the first Release returns 1
    // and the second returns 0 and frees the object.
    const LONG left = ::InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: the accessible operations are reached through the vtable only.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    // Reporting zero type infos tells an automation client that there is no type description to
    // ask for, which agrees with GetTypeInfo answering E_NOTIMPL.
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info != nullptr) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    // This method and those below share one pattern: the lambda captures the caller's arguments by
    // reference, which is sound because Guarded runs it before returning. The virtual call lets a
    // derived window class supply its own answer.
    return Guarded(window_, [&](CWnd* w) { return w->get_accParent(parent); });
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    return Guarded(window_, [&](CWnd* w) { return w->get_accChildCount(count); });
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override {
    return Guarded(window_, [&](CWnd* w) { return w->get_accChild(child, dispatch); });
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return Guarded(window_, [&](CWnd* w) { return w->get_accName(child, name); });
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return Guarded(window_, [&](CWnd* w) { return w->get_accValue(child, value); });
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return Guarded(window_, [&](CWnd* w) { return w->get_accDescription(child, description); });
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return Guarded(window_, [&](CWnd* w) { return w->get_accRole(child, role); });
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return Guarded(window_, [&](CWnd* w) { return w->get_accState(child, state); });
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return Guarded(window_, [&](CWnd* w) { return w->get_accHelp(child, help); });
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* helpFile, VARIANT child, long* topic) override {
    return Guarded(window_, [&](CWnd* w) { return w->get_accHelpTopic(helpFile, child, topic); });
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return Guarded(window_, [&](CWnd* w) { return w->get_accKeyboardShortcut(child, shortcut); });
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return Guarded(window_, [&](CWnd* w) { return w->get_accFocus(child); });
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return Guarded(window_, [&](CWnd* w) { return w->get_accSelection(children); });
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return Guarded(window_, [&](CWnd* w) { return w->get_accDefaultAction(child, action); });
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    return Guarded(window_, [&](CWnd* w) { return w->accSelect(flags, child); });
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
    return Guarded(window_, [&](CWnd* w) { return w->accLocation(left, top, width, height, child); });
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return Guarded(window_, [&](CWnd* w) { return w->accNavigate(direction, start, end); });
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
    return Guarded(window_, [&](CWnd* w) { return w->accHitTest(x, y, child); });
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return Guarded(window_, [&](CWnd* w) { return w->accDoDefaultAction(child); });
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return Guarded(window_, [&](CWnd* w) { return w->put_accName(child, name); });
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return Guarded(window_, [&](CWnd* w) { return w->put_accValue(child, value); });
  }

private:
  // Private, so that outside code cannot delete the proxy or put it on the stack; Release is the
  // one place that destroys it.
  ~AfxAccessibleProxy() = default;
  // Not owned; null after Disconnect.
  CWnd* window_;
  // Starts at 1 for the window's own reference, so creating the proxy needs no AddRef.
  LONG references_ = 1;
};

// Drops what the window holds for accessibility. The proxy is disconnected before it is released
// because that Release may not be the last one. Both pointers are reset to null, so a second call
// does nothing, and a window that never served an object passes through without effect.
void AfxReleaseAccessibility(CWnd* /*window*/, AfxAccessibleProxy** proxy, IAccessible** standard) {
  if (*proxy != nullptr) {
    (*proxy)->Disconnect();
    (*proxy)->Release();
    *proxy = nullptr;
  }
  if (*standard != nullptr) {
    (*standard)->Release();
    *standard = nullptr;
  }
}

void CWnd::EnableActiveAccessibility() { m_bActiveAccessibility = true; }

// Creates the system's object for the client area on first use and keeps it. The returned pointer
// is borrowed: the window keeps the reference and callers must not release it. With no window
// handle, or when creation fails, the result is null and nothing is stored, so a later call tries
// again.
IAccessible* CWnd::StandardAccessible() {
  if (m_pStdAccessible == nullptr && m_hWnd != nullptr) {
    void* made = nullptr;
    if (SUCCEEDED(::CreateStdAccessibleObject(m_hWnd, OBJID_CLIENT, kIidAccessible, &made))) {
      m_pStdAccessible = static_cast<IAccessible*>(made);
    }
  }
  return m_pStdAccessible;
}

// Builds the reply to WM_GETOBJECT. One proxy is made at the first request and reused for later
// ones, so clients of the same window share it.
LRESULT CWnd::ServeAccessibleObject(WPARAM wParam, LPARAM /*lParam*/) {
  if (m_pAccessibleProxy == nullptr) {
    m_pAccessibleProxy = new (std::nothrow) AfxAccessibleProxy(this);
    // Zero tells the system that the window offers no object of its own, so running out of memory
    // here costs only the custom answers.
    if (m_pAccessibleProxy == nullptr) return 0;
  }
  // LresultFromObject takes the references it needs for the client, so the window's own reference
  // is not used up and stays for AfxReleaseAccessibility to release.
  const LRESULT answer = ::LresultFromObject(kIidAccessible, wParam, static_cast<IAccessible*>(m_pAccessibleProxy));
  // Failures come back as negative HRESULT values; E_INVALIDARG, for example, becomes 0 here
  // instead of being sent on as if it were an object reference.
  return answer > 0 ? answer : 0;
}

// The defaults: what the system's standard object for the window answers.
#define AFX_STANDARD_ACCESSIBLE(call)                    \
  IAccessible* standard = StandardAccessible();          \
  return standard != nullptr ? standard->call : E_FAIL;

// Without a standard object these defaults return E_FAIL and leave the out arguments untouched.
// Otherwise the arguments and the result pass straight through, so an override can call the base
// version for the children it does not describe itself.
HRESULT CWnd::get_accParent(IDispatch** parent) { AFX_STANDARD_ACCESSIBLE(get_accParent(parent)) }
HRESULT CWnd::get_accChildCount(long* count) { AFX_STANDARD_ACCESSIBLE(get_accChildCount(count)) }
HRESULT CWnd::get_accChild(VARIANT child, IDispatch** dispatch) { AFX_STANDARD_ACCESSIBLE(get_accChild(child, dispatch)) }
HRESULT CWnd::get_accName(VARIANT child, BSTR* name) { AFX_STANDARD_ACCESSIBLE(get_accName(child, name)) }
HRESULT CWnd::get_accValue(VARIANT child, BSTR* value) { AFX_STANDARD_ACCESSIBLE(get_accValue(child, value)) }
HRESULT CWnd::get_accDescription(VARIANT child, BSTR* description) {
  AFX_STANDARD_ACCESSIBLE(get_accDescription(child, description))
}
HRESULT CWnd::get_accRole(VARIANT child, VARIANT* role) { AFX_STANDARD_ACCESSIBLE(get_accRole(child, role)) }
HRESULT CWnd::get_accState(VARIANT child, VARIANT* state) { AFX_STANDARD_ACCESSIBLE(get_accState(child, state)) }
HRESULT CWnd::get_accHelp(VARIANT child, BSTR* help) { AFX_STANDARD_ACCESSIBLE(get_accHelp(child, help)) }
HRESULT CWnd::get_accHelpTopic(BSTR* helpFile, VARIANT child, long* topic) {
  AFX_STANDARD_ACCESSIBLE(get_accHelpTopic(helpFile, child, topic))
}
HRESULT CWnd::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  AFX_STANDARD_ACCESSIBLE(get_accKeyboardShortcut(child, shortcut))
}
HRESULT CWnd::get_accFocus(VARIANT* child) { AFX_STANDARD_ACCESSIBLE(get_accFocus(child)) }
HRESULT CWnd::get_accSelection(VARIANT* children) { AFX_STANDARD_ACCESSIBLE(get_accSelection(children)) }
HRESULT CWnd::get_accDefaultAction(VARIANT child, BSTR* action) { AFX_STANDARD_ACCESSIBLE(get_accDefaultAction(child, action)) }
HRESULT CWnd::accSelect(long flags, VARIANT child) { AFX_STANDARD_ACCESSIBLE(accSelect(flags, child)) }
HRESULT CWnd::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
  AFX_STANDARD_ACCESSIBLE(accLocation(left, top, width, height, child))
}
HRESULT CWnd::accNavigate(long direction, VARIANT start, VARIANT* end) { AFX_STANDARD_ACCESSIBLE(accNavigate(direction, start, end)) }
HRESULT CWnd::accHitTest(long x, long y, VARIANT* child) { AFX_STANDARD_ACCESSIBLE(accHitTest(x, y, child)) }
HRESULT CWnd::accDoDefaultAction(VARIANT child) { AFX_STANDARD_ACCESSIBLE(accDoDefaultAction(child)) }
HRESULT CWnd::put_accName(VARIANT child, BSTR name) { AFX_STANDARD_ACCESSIBLE(put_accName(child, name)) }
HRESULT CWnd::put_accValue(VARIANT child, BSTR value) { AFX_STANDARD_ACCESSIBLE(put_accValue(child, value)) }

#undef AFX_STANDARD_ACCESSIBLE

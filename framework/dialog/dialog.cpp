/*
 * Runs modal and modeless dialogs on windows made with CreateDialogIndirectParam. DoModal finds
 * the template, disables the owner, creates the window and stays in RunModalLoop until EndDialog
 * clears m_bContinueModal; then it enables the owner again and destroys the window. The loop
 * offers messages to the PreTranslateMessage chain, where the dialog hands keyboard and mouse
 * input to the dialog manager. UpdateData runs DoDataExchange, through which DDX_Control binds
 * control objects to their windows.
 */
#include "framework/dialog/dialog.h"

#include "framework/core/temporary_objects.h"
#include "framework/window/app.h"
#include "framework/window/thread_state.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

namespace {

// The dialog procedure that DefDlgProc consults.  Every message reaches the
// object through the framework's window procedure first, so nothing is left
// to answer here and the dialog manager's defaults apply.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

bool IsKeyboardOrMouseMessage(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

// Names longer than the buffer are cut to seven characters, which can't equal "Edit":
// "RichEdit20W" is read as "RichEdi".
bool IsMultiLineEdit(HWND window) {
  wchar_t className[8] = {};
  return ::GetClassNameW(window, className, 8) > 0 && ::lstrcmpiW(className, L"Edit") == 0 &&
         (::GetWindowLongW(window, GWL_STYLE) & ES_MULTILINE) != 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Data exchange.

HWND CDataExchange::PrepareCtrl(int id) {
  HWND control = m_pDlgWnd != nullptr && m_pDlgWnd->m_hWnd != nullptr ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
  if (control == nullptr) Fail();
  return control;
}

void CDataExchange::Fail() { AfxThrowNotSupportedException(); }

void DDX_Control(CDataExchange* exchange, int id, CWnd& control) {
  // OnInitDialog and OnOK both run the exchange, so a control that is already bound has to be
  // passed over, not subclassed twice.
  if (control.m_hWnd != nullptr) return;
  HWND window = exchange->PrepareCtrl(id);
  if (!control.SubclassWindow(window)) exchange->Fail();
}

// ---------------------------------------------------------------------------
// CDialog.

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

// Here the name is the id packed into a pointer, not a string; it may go to FindResource but must
// not be read as text.
CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDHelp(templateId), m_lpszTemplateName(MAKEINTRESOURCEW(templateId)), m_pParentWnd(parent) {}

CDialog::CDialog(LPCWSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

// Derived parts are already destroyed here, so messages sent during DestroyWindow no longer reach
// overrides in a derived class.
CDialog::~CDialog() {
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATEW dialogTemplate, CWnd* parent) {
  m_lpDialogTemplate = dialogTemplate;
  m_pParentWnd = parent;
  return dialogTemplate != nullptr;
}

// An in-memory template wins over a resource name. The memory from LockResource belongs to the
// loaded module and is not freed.
LPCDLGTEMPLATEW CDialog::FindTemplate() const {
  if (m_lpDialogTemplate != nullptr) return m_lpDialogTemplate;
  if (m_lpszTemplateName == nullptr) return nullptr;
  HINSTANCE module = AfxGetResourceHandle();
  HRSRC resource = ::FindResourceW(module, m_lpszTemplateName, MAKEINTRESOURCEW(5) /* RT_DIALOG */);
  if (resource == nullptr) return nullptr;
  HGLOBAL loaded = ::LoadResource(module, resource);
  return loaded != nullptr ? static_cast<LPCDLGTEMPLATEW>(::LockResource(loaded)) : nullptr;
}

HWND CDialog::ModalOwner() const {
  HWND owner = m_pParentWnd != nullptr ? m_pParentWnd->GetSafeHwnd() : nullptr;
  if (owner == nullptr) {
    CWnd* main = AfxGetMainWnd();
    // A dialog can itself be the main window, and must not become its own owner.
    if (main != nullptr && main != this) owner = main->GetSafeHwnd();
  }
  // A pop-up belongs to a top-level window, never to a child.
  while (owner != nullptr && (::GetWindowLongW(owner, GWL_STYLE) & WS_CHILD) != 0) owner = ::GetParent(owner);
  return owner;
}

BOOL CDialog::CreateFromTemplate(LPCDLGTEMPLATEW dialogTemplate, HWND owner) {
  // Templates name common-control classes (progress bar, tab, list view).
  afx_detail::EnsureCommonControls();
  afx_detail::HookWindowCreate(this);
  HWND made = ::CreateDialogIndirectParamW(AfxGetResourceHandle(), dialogTemplate, owner, &AfxDlgProc, 0);
  afx_detail::UnhookWindowCreate(this);
  return made != nullptr && m_hWnd == made;
}

INT_PTR CDialog::DoModal() {
  LPCDLGTEMPLATEW dialogTemplate = FindTemplate();
  if (dialogTemplate == nullptr || m_hWnd != nullptr) return -1;
  HWND owner = ModalOwner();
  bool reenableOwner = false;
  // An owner that was already disabled is left alone, so with nested dialogs a window is enabled
  // again by the DoModal call that disabled it.
  if (owner != nullptr && owner != ::GetDesktopWindow() && ::IsWindowEnabled(owner)) {
    ::EnableWindow(owner, FALSE);
    reenableOwner = true;
  }
  // These are set before creation because WM_INITDIALOG arrives during it, and OnInitDialog may
  // call EndDialog, which reads and changes them.
  m_bModal = true;
  m_bContinueModal = true;
  m_nModalResult = -1;
  try {
    if (CreateFromTemplate(dialogTemplate, owner)) {
      // If OnInitDialog has already ended the dialog, the loop is skipped and the result it gave
      // is kept.
      if (m_bContinueModal) RunModalLoop();
      if (m_hWnd != nullptr) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
      }
    } else if (m_bContinueModal) {
      m_nModalResult = -1;
    }
  } catch (const CException& error) {
    AfxReportError(owner, error.GetErrorText());
    m_nModalResult = -1;
  } catch (...) {
    AfxReportError(owner, CException().GetErrorText());
    m_nModalResult = -1;
  }
  // The owner must be enabled before the dialog goes away, or Windows would activate some other
  // window, perhaps one of another application.
  if (reenableOwner) ::EnableWindow(owner, TRUE);
  if (owner != nullptr && m_hWnd != nullptr && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
  if (m_hWnd != nullptr) DestroyWindow();
  m_bModal = false;
  m_bContinueModal = false;
  return m_nModalResult;
}

INT_PTR CDialog::RunModalLoop() {
  auto& state = afx_detail::State();
  ++state.modalDepth;
  bool shown = false;
  MSG msg{};
  while (m_bContinueModal) {
    if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      // Idle: show the dialog the first time (the template need not be
      // visible), and free the temporary objects when no outer handler can
      // still hold one.
      if (!shown) {
        shown = true;
        if (m_hWnd != nullptr && !::IsWindowVisible(m_hWnd)) {
          ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
          ::UpdateWindow(m_hWnd);
        }
      }
      // At depth 2, say for a dialog opened from a button handler of another, that handler may
      // hold a temporary pointer across DoModal, so nothing is freed.
      if (state.modalDepth == 1) AfxDeleteTemporaryObjects();
      // Showing the window runs handlers, and one of them may have ended the dialog.
      if (!m_bContinueModal) break;
    }
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) break;
    if (got == 0) {
      // WM_QUIT ends every loop; the outer ones see it again.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      m_nModalResult = -1;
      break;
    }
    bool consumed = false;
    try {
      // An exception here would otherwise leave the loop for good. The handlers below report it
      // and count the message as consumed, so that it is not dispatched after a failed filter.
      consumed = CWnd::WalkPreTranslateTree(nullptr, &msg) != FALSE;
    } catch (const CException& error) {
      AfxReportError(m_hWnd, error.GetErrorText());
      consumed = true;
    } catch (...) {
      AfxReportError(m_hWnd, CException().GetErrorText());
      consumed = true;
    }
    if (!consumed) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  --state.modalDepth;
  return m_nModalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_lpszTemplateName = MAKEINTRESOURCEW(templateId);
  m_pParentWnd = parent;
  LPCDLGTEMPLATEW dialogTemplate = FindTemplate();
  return dialogTemplate != nullptr ? CreateIndirect(dialogTemplate, parent) : FALSE;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEW dialogTemplate, CWnd* parent) {
  if (dialogTemplate == nullptr || m_hWnd != nullptr) return FALSE;
  m_pParentWnd = parent;
  m_bModal = false;
  return CreateFromTemplate(dialogTemplate, parent != nullptr ? parent->GetSafeHwnd() : nullptr);
}

// For a modal dialog this stops the loop but leaves destroying the window to DoModal, so the
// handler that called it can return through a live window.
void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  if (m_bModal) {
    m_bContinueModal = false;
    // Wakes the loop when EndDialog comes from outside a message.
    if (m_hWnd != nullptr) ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
  }
  if (m_hWnd != nullptr) ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_INITDIALOG) {
    PreInitDialog();
    const BOOL focusDefault = OnInitDialog();
    // TRUE asks the dialog manager to set the default focus; an override that has set the focus
    // itself returns FALSE.
    if (result != nullptr) *result = focusDefault;
    return TRUE;
  }
  return CWnd::OnWndMsg(message, wParam, lParam, result);
}

BOOL CDialog::OnCmdMsg(UINT id, int code) { return CWnd::OnCmdMsg(id, code); }

void CDialog::PreInitDialog() {}

BOOL CDialog::OnInitDialog() {
  // An override must call this version before it uses bound control members, which have no window
  // until the exchange has run.
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange exchange(this, saveAndValidate);
  // A failed exchange throws, and the exception passes through to the caller: in OnOK it skips
  // EndDialog, so the dialog stays open.
  DoDataExchange(&exchange);
  return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (m_hWnd == nullptr) return FALSE;
  if (CWnd::PreTranslateMessage(msg)) return TRUE;
  // A multi-line edit keeps Esc for itself (and would close its own parent,
  // which may be a container rather than the dialog); the dialog takes it
  // as Cancel first, unless its Cancel button is disabled.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_CANCEL) &&
      (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)) && IsMultiLineEdit(msg->hwnd)) {
    HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    if (cancel == nullptr || ::IsWindowEnabled(cancel)) {
      // Goes through the message map to OnCancel, as a click on the button would. A dialog with no
      // such button is cancelled too.
      SendMessage(WM_COMMAND, IDCANCEL, 0);
      return TRUE;
    }
  }
  return PreTranslateInput(msg);
}

BOOL CDialog::PreTranslateInput(MSG* msg) {
  if (!IsKeyboardOrMouseMessage(msg->message)) return FALSE;
  // IsDialogMessage translates and dispatches the messages it takes, so a TRUE result must keep
  // the loop from dispatching them again.
  return ::IsDialogMessageW(m_hWnd, msg);
}

LRESULT CDialog::ProcessWndProcException(UINT message, const wchar_t* errorText) {
  if (message != WM_INITDIALOG) return CWnd::ProcessWndProcException(message, errorText);
  // A dialog that cannot initialise must not stay up half-built.
  AfxReportError(m_hWnd, errorText);
  // Under DoModal this clears m_bContinueModal while the window is being created, so the loop
  // never starts and the caller gets -1.
  EndDialog(-1);
  return FALSE;
}

void CDialog::SetDefID(UINT id) { SendMessage(DM_SETDEFID, id, 0); }
// The low word is the id and the high word is DC_HASDEFID; the value is 0 when there is no default
// button.
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID, 0, 0)); }

void CDialog::MapDialogRect(RECT* rect) const {
  // Rewrites the rectangle in place from dialog units to pixels, which depend on the dialog's
  // font; without a window it stays unchanged.
  if (m_hWnd != nullptr && rect != nullptr) ::MapDialogRect(m_hWnd, rect);
}

void CDialog::NextDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 1, 0); }

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control != nullptr && control->m_hWnd != nullptr) {
    // With lParam TRUE, wParam is a window handle; the two methods above pass 0, which makes it a
    // direction. Unlike a bare SetFocus, the message also updates the default button's border.
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
  }
}

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
END_MESSAGE_MAP()

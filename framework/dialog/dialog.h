// Dialogs.
//
// CDialog::DoModal creates the dialog from its template (a resource id, or an
// in-memory template given to InitModalIndirect) and runs a modal loop of its
// own: each message is first offered to PreTranslateMessage of the window it
// is for and then of each parent up the chain; the dialog's own
// PreTranslateMessage is where IsDialogMessage runs (Tab, Enter, Esc).  So a
// control that consumes a key in its PreTranslateMessage keeps it from the
// dialog manager: a button that eats VK_RETURN stops IDOK.
//
// WM_INITDIALOG reaches OnInitDialog, whose default binds the controls
// through DoDataExchange (DDX_Control).  An exception out of OnInitDialog is
// reported to the user and ends DoModal with -1.
#pragma once

#include "framework/window/wnd.h"

class CDialog;

// The direction of one data exchange and the dialog it runs for.
class CDataExchange {
public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  // The control's window; throws CNotSupportedException when there is none.
  HWND PrepareCtrl(int id);
  void Fail();
};

// Binds `control` to the dialog's control with that id (SubclassWindow, which
// runs the control's PreSubclassWindow), once.
void DDX_Control(CDataExchange* exchange, int id, CWnd& control);

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
public:
  CDialog();
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  explicit CDialog(LPCWSTR templateName, CWnd* parent = nullptr);
  ~CDialog() override;

  // Uses an in-memory template (which must stay valid during DoModal).
  BOOL InitModalIndirect(LPCDLGTEMPLATEW dialogTemplate, CWnd* parent = nullptr);
  // Runs the dialog; returns the value given to EndDialog, or -1 when it could
  // not be created or its initialisation failed.
  virtual INT_PTR DoModal();
  // A modeless dialog from the template.
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  BOOL CreateIndirect(LPCDLGTEMPLATEW dialogTemplate, CWnd* parent = nullptr);
  void EndDialog(int result);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange* exchange);
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT ProcessWndProcException(UINT message, const wchar_t* errorText) override;

  void SetDefID(UINT id);
  DWORD GetDefID() const;
  void MapDialogRect(RECT* rect) const;
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* control);

  UINT m_nIDHelp = 0;
  LPCWSTR m_lpszTemplateName = nullptr;
  LPCDLGTEMPLATEW m_lpDialogTemplate = nullptr;
  CWnd* m_pParentWnd = nullptr;

protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnCmdMsg(UINT id, int code) override;
  // Filters keyboard and mouse messages through IsDialogMessage.
  BOOL PreTranslateInput(MSG* msg);
  virtual void PreInitDialog();

  DECLARE_MESSAGE_MAP()

private:
  LPCDLGTEMPLATEW FindTemplate() const;
  HWND ModalOwner() const;
  INT_PTR RunModalLoop();
  BOOL CreateFromTemplate(LPCDLGTEMPLATEW dialogTemplate, HWND owner);

  bool m_bModal = false;
  bool m_bContinueModal = false;
  INT_PTR m_nModalResult = -1;
};

// The dialog class the Parts build on: a CDialog whose appearance hooks are
// those of the ordinary dialog (background and control colours from the
// system, no background image).
class CDialogEx : public CDialog {
  DECLARE_DYNAMIC(CDialogEx)
public:
  CDialogEx() = default;
  explicit CDialogEx(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}
  explicit CDialogEx(LPCWSTR templateName, CWnd* parent = nullptr) : CDialog(templateName, parent) {}

protected:
  DECLARE_MESSAGE_MAP()
};

// The program's one application object and its start-up.
#include "app/main/sorvader_app.h"

#include "app/main_dialog/sorvader_dlg.h"

CSorvadeGuiApp theApp;

BOOL CSorvadeGuiApp::InitInstance() {
  CWinApp::InitInstance();
  // The manifest already declares the awareness, so this may fail (Wine
  // refuses a process that is aware already): nothing to do then.  Looked up
  // at run time: systems before Windows 10 1703 do not have it.
  using SetAwarenessContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  if (HMODULE user32 = ::GetModuleHandleW(L"user32.dll")) {
    if (auto set_awareness = reinterpret_cast<SetAwarenessContext>(
            reinterpret_cast<void*>(::GetProcAddress(user32, "SetProcessDpiAwarenessContext")))) {
      set_awareness(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    }
  }
  CSorvadeDlg dialog;
  m_pMainWnd = &dialog;
  dialog.DoModal();
  m_pMainWnd = nullptr;
  // FALSE: the framework ends the process; its own message pump never runs.
  return FALSE;
}

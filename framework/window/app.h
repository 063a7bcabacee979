// The application object and the process-wide helpers around it.
//
// The program defines one global CWinApp-derived object.  The framework's
// entry point (wWinMain, in entry_point.cpp) calls its InitInstance; when
// that returns FALSE the process ends with ExitInstance's code, otherwise Run
// pumps messages until WM_QUIT.
#pragma once

#include "framework/core/string.h"
#include "framework/window/wnd.h"

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)
public:
  explicit CWinApp(LPCWSTR appName = nullptr);
  ~CWinApp() override;

  HINSTANCE m_hInstance = nullptr;
  CWnd* m_pMainWnd = nullptr;
  LPCWSTR m_pszAppName = nullptr;

  virtual BOOL InitInstance();
  virtual int ExitInstance();
  virtual int Run();
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
// The module whose resources (dialog templates, icons, pictures) are used.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);

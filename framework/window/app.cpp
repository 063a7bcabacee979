/*
 * Keeps the process's one application object and runs the program through it. AfxWinMain stores
 * the instance handle, calls InitInstance and then either ends at once or enters the message loop
 * in Run, turning exceptions into an exit code of -1. The helpers for the main window, module
 * handles and message boxes read the same global pointer, and the first two have fallbacks for
 * when no application object exists. Window classes are registered on demand and remembered by
 * their attributes.
 */
#include "framework/window/app.h"

#include <cwchar>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {

CWinApp* g_app = nullptr;
HINSTANCE g_resourceModule = nullptr;

}  // namespace

CWinApp::CWinApp(LPCWSTR appName) : m_pszAppName(appName) {
  // The program's single application object registers itself while globals
  // are constructed, before the entry point runs.
  if (g_app == nullptr) g_app = this;
}

CWinApp::~CWinApp() {
  // Only the registered object clears the pointer, so destroying a second one leaves the first in
  // place.
  if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }

int CWinApp::Run() {
  MSG msg{};
  for (;;) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    // GetMessageW returns 0 for WM_QUIT and -1 on an error; testing only for zero would keep
    // looping on the error.
    if (got == 0 || got == -1) break;
    if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  const int exitCode = ExitInstance();
  // After WM_QUIT the posted code wins, so PostQuitMessage(3) gives 3 whatever ExitInstance
  // returned. ExitInstance's value counts only when the loop ended on an error.
  return msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : exitCode;
}

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app != nullptr ? g_app->m_pMainWnd : nullptr; }

HINSTANCE AfxGetInstanceHandle() {
  if (g_app != nullptr && g_app->m_hInstance != nullptr) return g_app->m_hInstance;
  return ::GetModuleHandleW(nullptr);
}

HINSTANCE AfxGetResourceHandle() { return g_resourceModule != nullptr ? g_resourceModule : AfxGetInstanceHandle(); }
void AfxSetResourceHandle(HINSTANCE module) { g_resourceModule = module; }

int AfxMessageBox(LPCWSTR text, UINT type, UINT /*helpId*/) {
  CWnd* main = AfxGetMainWnd();
  HWND owner = main != nullptr ? main->GetSafeHwnd() : nullptr;
  // If the main window has a dialog open, that dialog becomes the owner, so the box appears above
  // it.
  if (owner != nullptr) owner = ::GetLastActivePopup(owner);
  return ::MessageBoxW(owner, text != nullptr ? text : L"", L"Sorvader", type);
}

int AfxWinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPWSTR /*commandLine*/, int /*showCommand*/) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return -1;
  app->m_hInstance = instance;
  int exitCode = 0;
  try {
    if (!app->InitInstance()) {
      exitCode = app->ExitInstance();
    } else {
      exitCode = app->Run();
    }
  } catch (const CException& error) {
    AfxReportError(nullptr, error.GetErrorText());
    exitCode = -1;
  } catch (...) {
    AfxReportError(nullptr, CException().GetErrorText());
    exitCode = -1;
  }
  return exitCode;
}

// Equal arguments give the same class name. The returned pointer stays valid because map entries
// do not move when others are added.
LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  static std::mutex lock;
  static std::map<std::tuple<UINT, HCURSOR, HBRUSH, HICON>, std::wstring> registered;
  std::lock_guard<std::mutex> guard(lock);
  const auto key = std::make_tuple(classStyle, cursor, background, icon);
  const auto found = registered.find(key);
  if (found != registered.end()) return found->second.c_str();

  HINSTANCE module = ::GetModuleHandleW(nullptr);
  wchar_t name[96];
  std::swprintf(name, 96, L"Sorvader:%p:%x:%p:%p:%p", static_cast<void*>(module), classStyle,
                static_cast<void*>(cursor), static_cast<void*>(background), static_cast<void*>(icon));
  WNDCLASSW existing{};
  // The class may already exist under this name without being in the map; registering it again
  // would fail.
  if (!::GetClassInfoW(module, name, &existing)) {
    WNDCLASSW wc{};
    wc.style = classStyle;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = module;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    if (!::RegisterClassW(&wc)) {
      static const wchar_t kEmpty[] = L"";
      // A failure is not stored, so the next call with these arguments tries again.
      return kEmpty;
    }
  }
  return registered.emplace(key, name).first->second.c_str();
}

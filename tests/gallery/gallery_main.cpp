// The control gallery program: one window with every page, in the theme the
// command line names (--theme light or --theme dark; else the system's).
#include <cwchar>
#include <memory>

#include "controls/drawing/gdiplus_session.h"
#include "controls/system/system_facts.h"
#include "controls/theme/theme_manager.h"
#include "framework/framework.h"
#include "tests/gallery/basic_controls_page.h"
#include "tests/gallery/gallery_window.h"

namespace {

Veltkit::ThemeMode ThemeFromCommandLine() {
  int count = 0;
  LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  Veltkit::ThemeMode mode = Veltkit::ThemeMode::System;
  for (int i = 1; arguments != nullptr && i + 1 < count; ++i) {
    if (std::wcscmp(arguments[i], L"--theme") != 0) continue;
    if (std::wcscmp(arguments[i + 1], L"dark") == 0) mode = Veltkit::ThemeMode::Dark;
    if (std::wcscmp(arguments[i + 1], L"light") == 0) mode = Veltkit::ThemeMode::Light;
  }
  ::LocalFree(arguments);
  return mode;
}

class GalleryApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    CWinApp::InitInstance();
    // The gallery carries the manifest of the common controls 6; Wine's
    // answer 5.x when asked, so the table says what they are, and the
    // controls that paint themselves only there show their own paint.
    Veltkit::internal::TestSystemFacts().comctl32_major_version = 6;
    Veltkit::CThemeManager::Instance().SetThemeMode(ThemeFromCommandLine());
    Veltkit::GdiplusSession();
    window_.AddPage(std::make_unique<gallery::BasicControlsPage>());
    if (!window_.CreateGallery(L"Veltkit gallery", 1000, 560)) return FALSE;
    m_pMainWnd = &window_;
    return TRUE;
  }

 private:
  gallery::GalleryWindow window_;
};

GalleryApp g_app;

}  // namespace

// The control gallery: every control of the library, in the light or dark
// theme at 96 or 144 DPI, for people to look at (and for scripts/screenshot).
// Built with the tests; not part of the program.
//   gallery.exe [light|dark] [96|144] [basic|lists] [--exit]
#include <memory>
#include <string>
#include <vector>

#include "framework/framework.h"

#include <shellapi.h>

#include "controls/system/common_controls.h"
#include "controls/system/system_facts.h"
#include "controls/theme/theme_manager.h"
#include "tests/gallery/gallery_options.h"
#include "tests/gallery/gallery_page.h"
#include "tests/gallery/sections.h"

namespace gallery {
namespace {

std::vector<std::wstring> Arguments() {
  std::vector<std::wstring> arguments;
  int count = 0;
  LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (words == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.emplace_back(words[i]);
  ::LocalFree(words);
  return arguments;
}

void BecomePerMonitorDpiAware() {
  using SetContextFn = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  auto set_context = user32 != nullptr ? reinterpret_cast<SetContextFn>(reinterpret_cast<void*>(
                                             ::GetProcAddress(user32, "SetProcessDpiAwarenessContext")))
                                       : nullptr;
  if (set_context != nullptr) set_context(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

class GalleryApp : public CWinApp {
 public:
  // Runs the page as the program runs its main dialog, and ends.
  BOOL InitInstance() override {
    CWinApp::InitInstance();
    const Options options = ParseOptions(Arguments());
    if (!options.error.empty()) {
      ::MessageBoxW(nullptr,
                    (L"Not understood: " + options.error + L"\nUsage: gallery [light|dark] [96|144] [basic|lists]").c_str(),
                    L"Veltkit gallery", MB_OK);
      exit_code_ = 2;
      return FALSE;
    }
    BecomePerMonitorDpiAware();
    // The page is drawn at the asked DPI whatever the display's, and in the
    // themed look that Windows 10 with common controls 6 gives (Wine's
    // comctl32 6 calls itself 5.x).
    Veltkit::internal::SystemFacts& facts = Veltkit::internal::TestSystemFacts();
    facts.dpi = options.dpi;
    if (Veltkit::CommonControlsMajorVersion(nullptr) < 6) facts.comctl32_major_version = 6;
    Veltkit::CThemeManager::Instance().SetThemeMode(options.theme);
    const Veltkit::Theme theme = Veltkit::CThemeManager::Instance().ResolveTheme(options.theme);

    const std::wstring caption = std::wstring(L"Veltkit gallery \x2014 ") + PageTitle(options.page) + L" \x00B7 " +
                                 (options.theme == Veltkit::ThemeMode::Dark ? L"dark" : L"light") + L", " +
                                 std::to_wstring(options.dpi) + L" DPI";
    GalleryPage page(AllSections(options.page), options.dpi, options.theme, theme, caption, options.exit_after_paint);
    m_pMainWnd = &page;
    exit_code_ = page.Run();
    m_pMainWnd = nullptr;
    return FALSE;
  }
  int ExitInstance() override { return exit_code_; }

 private:
  int exit_code_ = 0;
};

GalleryApp the_app;

}  // namespace
}  // namespace gallery

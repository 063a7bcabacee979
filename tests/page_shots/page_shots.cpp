// page_shots: pictures of every page of the real program for a person to
// look at, taken from outside as a user would get there: the program is
// started with no arguments, a FAT32 image is analysed and an image whose
// halves repeat is screened, and each page (the Report page in each of its
// four views) is captured after each run, in the light and dark themes and
// in both interface languages.  Pages taller than the window are captured
// again scrolled to their end.  With "maximized" the window is maximized
// from its first size after the first picture, and every later one shows the
// maximized window.  Not run by CTest: scripts/screenshot --pages runs it on
// a virtual display and turns the pictures into PNG files.
//
//   page_shots.exe OUTDIR [english|chinese] [light|dark] [narrow] [maximized]
//   (SORVADER_EXE names the program; without a language and theme, all four)
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "tests/app/test_images.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/window_pixels.h"
#include "tests/support/window_driver.h"

namespace {

using namespace qorvex::testing;

struct Scenario {
  bool english;
  bool dark;
  bool narrow;  // the window at its minimum width, where the cards stack
  bool maximized;  // maximized from its first size after the first picture
};

// The window's pixels as the screen shows them, as a 24-bit BMP file.
bool Capture(HWND window, const std::wstring& path) {
  // A maximized window hangs its frame over the screen's edges: the picture
  // is of the part the screen shows.
  RECT shown{};
  const RECT screen{::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN),
                    ::GetSystemMetrics(SM_XVIRTUALSCREEN) + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    ::GetSystemMetrics(SM_YVIRTUALSCREEN) + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  RECT frame{};
  if (!::GetWindowRect(window, &frame) || !::IntersectRect(&shown, &frame, &screen)) return false;
  e2e::WindowPixels pixels;
  if (!e2e::CaptureScreen(shown, &pixels)) return false;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = pixels.width;
  header.biHeight = pixels.height;  // bottom-up, as the rows are
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.bgr.size());
  FILE* out = nullptr;
  if (_wfopen_s(&out, path.c_str(), L"wb") != 0 || out == nullptr) return false;
  const bool written = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&header, sizeof header, 1, out) == 1 &&
                       std::fwrite(pixels.bgr.data(), 1, pixels.bgr.size(), out) == pixels.bgr.size();
  std::fclose(out);
  return written;
}

class Shooter {
 public:
  Shooter(const e2e::ProgramRun& run, std::wstring out, std::wstring prefix)
      : run_(run), out_(std::move(out)), prefix_(std::move(prefix)) {}

  HWND window() const { return run_.window(); }

  // Lets the program handle what was posted and repaint.
  void Settle() const {
    if (!run_.Settle()) std::fwprintf(stderr, L"the program did not settle\n");
  }

  void Shoot(const std::wstring& name) {
    Settle();
    const std::wstring path = out_ + L"\\" + prefix_ + L"-" + name + L".bmp";
    std::fwprintf(stdout, L"%ls %ls\n", Capture(window(), path) ? L"shot" : L"FAILED", path.c_str());
    std::fflush(stdout);
  }

  // The page at its top and, when it scrolls, at its end.
  void ShootPage(const std::wstring& name) {
    Shoot(name);
    HWND bar = FindItem(window(), IDC_CONTENT_SCROLLBAR);
    if (bar == nullptr || !::IsWindowVisible(bar)) return;
    ::PostMessageW(window(), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), reinterpret_cast<LPARAM>(bar));
    Shoot(name + L"-end");
    ::PostMessageW(window(), WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), reinterpret_cast<LPARAM>(bar));
  }

  void ShowPage(int page) {
    run_.ShowPage(page);
  }

  // Every page; the Report page in its four views.
  void ShootEveryPage(const std::wstring& phase) {
    static const wchar_t* const kPages[] = {L"analysis", L"screening", L"report", L"settings", L"help"};
    for (int page = 0; page < 5; ++page) {
      ShowPage(page);
      if (page != 2) {
        ShootPage(phase + L"-" + kPages[page]);
        continue;
      }
      static const wchar_t* const kViews[] = {L"summary", L"issues", L"text", L"json"};
      for (int view = 0; view < 4; ++view) {
        PostButtonClick(window(), IDC_VIEW_SUMMARY + view);
        ShootPage(phase + L"-report-" + kViews[view]);
      }
      PostButtonClick(window(), IDC_VIEW_SUMMARY);
    }
  }

  bool OpenImage(const std::wstring& path) { return run_.OpenImage(path); }

  // Starts a run and waits for its result (Copy comes on with it).
  bool Run(int command) {
    PostButtonClick(window(), command);
    Settle();
    return WaitFor([&] { return ItemEnabled(window(), IDC_COPY); });
  }

 private:
  const e2e::ProgramRun& run_;
  std::wstring out_;
  std::wstring prefix_;
};

bool ShootScenario(const std::wstring& out, const Scenario& scenario) {
  std::wstring prefix = scenario.english ? L"en" : L"zh";
  prefix += scenario.dark ? L"-dark" : L"-light";
  if (scenario.narrow) prefix += L"-narrow";
  if (scenario.maximized) prefix += L"-maximized";
  // The prefix's system DPI, which the program's windows report.
  HDC screen = ::GetDC(nullptr);
  const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSX) : 96;
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  if (dpi != 96) prefix += L"-" + std::to_wstring(dpi) + L"dpi";

  app_testing::TempImage fat32(L"shots_fat32.img", app_testing::Fat32Volume());
  app_testing::TempImage halves(L"shots_halves.img", app_testing::RepeatingHalves());
  if (!fat32.written || !halves.written) return false;
  e2e::ProgramRun run;
  if (!run.started()) {
    std::fprintf(stderr, "the program did not start (SORVADER_EXE)\n");
    return false;
  }
  Shooter shooter(run, out, prefix);
  HWND window = run.window();
  if (scenario.narrow) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    ::SetWindowPos(window, nullptr, 0, 0, 900, 720, SWP_NOMOVE | SWP_NOZORDER);
  }

  // Settings first, as a user would: the theme and the language.
  shooter.ShowPage(3);
  SelectComboEntry(window, IDC_THEME_MODE, scenario.dark ? 2 : 1);
  shooter.Settle();
  if (scenario.english) {
    SelectComboEntry(window, IDC_UI_LANGUAGE, 1);
    shooter.Settle();
  }
  shooter.ShowPage(0);
  shooter.ShootPage(L"0-start");
  if (scenario.maximized) {
    ::ShowWindow(window, SW_MAXIMIZE);
    shooter.ShootPage(L"0-start-maximized");
  }

  bool ok = shooter.OpenImage(fat32.path);
  SendButtonPress(FindItem(window, IDC_COLLECT_FILE_LIST));
  ok = ok && shooter.Run(IDC_ANALYZE);
  if (ok) shooter.ShootEveryPage(L"1-after-analysis");

  shooter.ShowPage(1);
  ok = ok && shooter.OpenImage(halves.path);
  ok = ok && shooter.Run(IDC_SCREEN_CAPACITY);
  if (ok) shooter.ShootEveryPage(L"2-after-screening");

  ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  run.WaitForExit();
  if (!ok) std::fprintf(stderr, "%ls: a step did not complete\n", prefix.c_str());
  return ok;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: page_shots.exe OUTDIR [english|chinese] [light|dark] [narrow] [maximized]\n");
    return 2;
  }
  // Window rectangles and pixels in the program's own (physical) pixels,
  // whatever the prefix's DPI.
  ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  const std::wstring out = argv[1];
  std::vector<bool> languages = {false, true};
  std::vector<bool> themes = {false, true};
  bool narrow = false;
  bool maximized = false;
  for (int i = 2; i < argc; ++i) {
    const std::wstring word = argv[i];
    if (word == L"english" || word == L"chinese") languages = {word == L"english"};
    if (word == L"light" || word == L"dark") themes = {word == L"dark"};
    if (word == L"narrow") narrow = true;
    if (word == L"maximized") maximized = true;
  }
  bool all = true;
  for (bool english : languages) {
    for (bool dark : themes) all = ShootScenario(out, Scenario{english, dark, narrow, maximized}) && all;
  }
  return all ? 0 : 1;
}

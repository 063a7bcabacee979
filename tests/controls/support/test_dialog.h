// A themed dialog for window tests: opened modeless from an in-memory
// template, it records the system commands it receives and its hooks, and a
// fixture gives every test the same machine (Windows 10, light apps, no high
// contrast) unless the test says otherwise.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/dialog/velt_dialog_ex.h"
#include "controls/system/system_facts.h"
#include "tests/support/window_harness.h"

namespace veltkit_testing {

constexpr int kLabelId = 1001;
constexpr int kCheckId = 1002;
constexpr int kCardId = 1003;

constexpr DWORD kSizableDialog =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;

// A dialog of 260 x 140 dialog units with a label, a check box, a card
// (a static meant for a surface role) and an OK button.
inline qorvex::testing::DialogTemplate TestDialogTemplate(DWORD style = kSizableDialog) {
  using qorvex::testing::DialogTemplate;
  DialogTemplate made(style, 260, 140, L"Themed test dialog");
  made.Add(DialogTemplate::kStatic, L"Label", kLabelId, WS_VISIBLE, 10, 40, 60, 10)
      .Add(DialogTemplate::kButton, L"Check", kCheckId, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 10, 56, 80, 12)
      .Add(DialogTemplate::kStatic, L"", kCardId, WS_VISIBLE, 100, 40, 100, 30)
      .Add(DialogTemplate::kButton, L"OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 200, 118, 50, 14);
  return made;
}

class TestDialog : public Veltkit::CVeltDialogEx {
 public:
  explicit TestDialog(const Veltkit::DialogOptions& options) { ApplyOptions(options); }
  ~TestDialog() override { Close(); }

  bool Open(DWORD style = kSizableDialog) {
    template_ = TestDialogTemplate(style);
    if (!CreateIndirect(template_.Get())) return false;
    // Above other windows, since some tests read the screen or move the
    // real pointer; shown without taking the activation from anyone.
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(SW_SHOWNOACTIVATE);
    qorvex::testing::PumpPending();
    return true;
  }
  void Close() {
    if (m_hWnd != nullptr) DestroyWindow();
    qorvex::testing::PumpPending();
  }
  HWND hwnd() const { return m_hWnd; }
  HWND item(int id) const { return ::GetDlgItem(m_hWnd, id); }

  std::vector<UINT> commands;  // WM_SYSCOMMAND, the low four bits cleared
  bool run_commands = false;   // pass them on to the default handling
  std::vector<Veltkit::Theme> themes;
  std::vector<UINT> dpis;

 protected:
  void OnThemeChangedHook(Veltkit::Theme theme) override { themes.push_back(theme); }
  void OnDpiChangedHook(UINT dpi) override { dpis.push_back(dpi); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SYSCOMMAND) {
      commands.push_back(static_cast<UINT>(wParam & 0xFFF0));
      if (!run_commands) return 0;
    }
    return CVeltDialogEx::WindowProc(message, wParam, lParam);
  }

 private:
  qorvex::testing::DialogTemplate template_{0, 0, 0};
};

// Options of a custom-frame dialog in a fixed theme.
inline Veltkit::DialogOptions CustomFrameOptions(Veltkit::ThemeMode mode = Veltkit::ThemeMode::Light) {
  Veltkit::DialogOptions options;
  options.themeMode = mode;
  options.customFrame = true;
  options.titleBarHeight = 40;
  options.backdrop = false;
  return options;
}

inline const Veltkit::OsVersion kWindows10{10, 0, 19045};
inline const Veltkit::OsVersion kWindows11{10, 0, 22631};

// The machine of the window tests; a test may change the facts it needs.
class DialogWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { Use(kWindows10, false); }
  void TearDown() override { scoped_.reset(); }
  void Use(const Veltkit::OsVersion& version, bool high_contrast) {
    Veltkit::internal::SystemFacts facts;
    facts.os_version = version;
    facts.high_contrast = high_contrast;
    facts.app_theme = Veltkit::internal::AppThemeValue{true, true, REG_DWORD, 4, 1};
    scoped_.reset();
    scoped_ = std::make_unique<Veltkit::internal::ScopedSystemFacts>(facts);
  }

 private:
  std::unique_ptr<Veltkit::internal::ScopedSystemFacts> scoped_;
};

// What the screen shows at a point (the window's own frame included).
inline COLORREF ScreenPixel(int x, int y) {
  HDC screen = ::GetDC(nullptr);
  const COLORREF color = ::GetPixel(screen, x, y);
  ::ReleaseDC(nullptr, screen);
  return color;
}

// A client point of the window in screen coordinates.
inline POINT OnScreen(HWND window, POINT client) {
  ::ClientToScreen(window, &client);
  return client;
}

}  // namespace veltkit_testing

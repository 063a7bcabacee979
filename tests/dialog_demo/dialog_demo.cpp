// A themed dialog with its custom frame and a few system controls, for a
// person to look at in light and dark:
//   dialog_demo [light|dark] [maximized] [hover] [grip] [resized]
// hover puts the pointer on the close button; grip shows the size grip;
// resized makes the dialog larger once it is shown (what a drag of its corner
// does), to see that the new area is painted.
#include <windows.h>

#include <string>

#include "controls/dialog/velt_dialog_ex.h"
#include "controls/system/dpi.h"
#include "tests/support/window_harness.h"

namespace {

using qorvex::testing::DialogTemplate;

constexpr int kTargetLabel = 1001;
constexpr int kTargetEdit = 1002;
constexpr int kIntegrity = 1003;
constexpr int kFileList = 1004;
constexpr int kCard = 1005;
constexpr int kRadioFast = 1006;
constexpr int kRadioFull = 1007;

class DemoDialog : public Veltkit::CVeltDialogEx {
 public:
  DemoDialog(LPCDLGTEMPLATEW dialog_template, bool dark, bool maximized, bool hover, bool grip, bool resized)
      : maximized_(maximized), hover_(hover), resized_(resized) {
    InitModalIndirect(dialog_template);
    Veltkit::DialogOptions options;
    options.themeMode = dark ? Veltkit::ThemeMode::Dark : Veltkit::ThemeMode::Light;
    options.backdrop = false;
    options.customFrame = true;
    options.titleBarHeight = 40;
    options.captionButtonsFollowStyle = true;
    options.answerSurfaceColor = true;
    options.titleBar.sizeGrip = grip;
    options.minTrackWidth = 360;
    options.minTrackHeight = 240;
    ApplyOptions(options);
  }

 protected:
  BOOL OnInitDialog() override {
    CVeltDialogEx::OnInitDialog();
    // A stock icon stands in for the program's own.
    HICON small_icon = static_cast<HICON>(::LoadImageW(nullptr, IDI_APPLICATION, IMAGE_ICON, 16, 16, LR_SHARED));
    if (small_icon != nullptr) SetIcon(small_icon, FALSE);
    SetChildSurfaceRole(::GetDlgItem(m_hWnd, kCard), Veltkit::ColorRole::ControlFill);
    ::CheckDlgButton(m_hWnd, kIntegrity, BST_CHECKED);
    ::CheckRadioButton(m_hWnd, kRadioFast, kRadioFull, kRadioFast);
    if (maximized_) ShowWindow(SW_MAXIMIZE);
    // The pointer goes to the close button once the dialog is up and shown.
    if (hover_) SetTimer(kHoverTimer, 500);
    if (resized_) SetTimer(kResizeTimer, 700);
    return TRUE;
  }

  afx_msg void OnTimer(UINT_PTR id) {
    KillTimer(id);
    if (id == kResizeTimer) {
      RECT window{};
      GetWindowRect(&window);
      SetWindowPos(nullptr, 0, 0, window.right - window.left + 240, window.bottom - window.top + 140,
                   SWP_NOMOVE | SWP_NOZORDER);
      return;
    }
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    POINT close{client.right - Veltkit::ScaleForWindow(20, m_hWnd), Veltkit::ScaleForWindow(20, m_hWnd)};
    ::ClientToScreen(m_hWnd, &close);
    ::SetCursorPos(close.x, close.y);
  }
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT_PTR kHoverTimer = 1;
  static constexpr UINT_PTR kResizeTimer = 2;
  bool maximized_;
  bool hover_;
  bool resized_;
};

BEGIN_MESSAGE_MAP(DemoDialog, Veltkit::CVeltDialogEx)
  ON_WM_TIMER()
END_MESSAGE_MAP()

bool HasArgument(const wchar_t* command_line, const wchar_t* word) {
  return command_line != nullptr && std::wstring(command_line).find(word) != std::wstring::npos;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR command_line, int) {
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                      WS_CLIPCHILDREN | DS_CENTER;
  DialogTemplate made(style, 280, 150, L"Sorvader dialog test", L"Tahoma", 9);
  made.Add(DialogTemplate::kStatic, L"Target:", kTargetLabel, WS_VISIBLE, 10, 32, 40, 10)
      .Add(DialogTemplate::kEdit, L"\\\\.\\PhysicalDrive1", kTargetEdit, WS_VISIBLE | WS_BORDER | WS_TABSTOP, 52, 30,
           150, 13)
      .Add(DialogTemplate::kButton, L"Check integrity", kIntegrity, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 10, 50,
           110, 12)
      .Add(DialogTemplate::kButton, L"Collect the file list", kFileList, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 10,
           64, 110, 12)
      .Add(DialogTemplate::kButton, L"Fast", kRadioFast, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 130,
           50, 60, 12)
      .Add(DialogTemplate::kButton, L"Full", kRadioFull, WS_VISIBLE | BS_AUTORADIOBUTTON, 130, 64, 60, 12)
      .Add(DialogTemplate::kStatic, L"A surface of its own (ControlFill)", kCard, WS_VISIBLE | SS_CENTERIMAGE, 10, 84,
           192, 20)
      .Add(DialogTemplate::kButton, L"OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 160, 126, 50, 14)
      .Add(DialogTemplate::kButton, L"Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP, 218, 126, 50, 14);
  DemoDialog dialog(made.Get(), HasArgument(command_line, L"dark"), HasArgument(command_line, L"maximized"),
                    HasArgument(command_line, L"hover"), HasArgument(command_line, L"grip"),
                    HasArgument(command_line, L"resized"));
  dialog.DoModal();
  return 0;
}

// A window of the framework to host controls in tests (Windows build).  Its
// controls get their WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM and WM_CTLCOLOR*
// back from it (reflection), as they do inside the program's dialogs, which
// a plain Win32 host window would not do.  Header only, so that the support
// library needs no link to the framework.
#pragma once

#include "framework/framework.h"
#include "tests/support/window_harness.h"

namespace qorvex::testing {

class FrameworkHost : public CWnd {
public:
  explicit FrameworkHost(int clientWidth = 400, int clientHeight = 300, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
    RECT frame{0, 0, clientWidth, clientHeight};
    ::AdjustWindowRectEx(&frame, style, FALSE, 0);
    CreateEx(0,
             AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                 reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))),
             L"Test host", style, 40, 40, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr);
    PumpPending();
  }
  ~FrameworkHost() override {
    DestroyWindow();
    PumpPending();
  }
};

}  // namespace qorvex::testing

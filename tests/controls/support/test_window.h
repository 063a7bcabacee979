// Plain windows for tests: a parent that answers the surface-colour request
// with a set reply, and children of it.
#pragma once

#include <windows.h>

#include "controls/theme/surface_color.h"

namespace veltkit_testing {

// The reply a SurfaceParent window gives, kept in its user data; 0 falls to
// the default procedure (an unaware window).
inline LRESULT CALLBACK SurfaceParentProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const UINT surface = Veltkit::GetSurfaceColorMessage();
  if (surface != 0 && message == surface) {
    const LONG_PTR reply = GetWindowLongPtrW(window, GWLP_USERDATA);
    if (reply != 0) return static_cast<LRESULT>(reply);
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

inline const wchar_t* SurfaceParentClass() {
  static const wchar_t* name = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = SurfaceParentProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VeltkitTestSurfaceParent";
    RegisterClassW(&wc);
    return L"VeltkitTestSurfaceParent";
  }();
  return name;
}

class TestWindow {
 public:
  TestWindow(HWND parent, DWORD style, int width = 200, int height = 100) {
    window_ = CreateWindowExW(parent != nullptr ? WS_EX_NOPARENTNOTIFY : 0, SurfaceParentClass(), L"", style, 0, 0,
                              width, height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~TestWindow() {
    if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND get() const { return window_; }
  void SetReply(LRESULT reply) { SetWindowLongPtrW(window_, GWLP_USERDATA, static_cast<LONG_PTR>(reply)); }

 private:
  HWND window_ = nullptr;
};

}  // namespace veltkit_testing

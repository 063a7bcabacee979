// The custom frame: the non-client area, the hit test, the thin border drawn
// before Windows 11, the minimum track size and fitting into the work area.
#include "controls/dialog/dialog_geometry.h"
#include "controls/dialog/dwm_effects.h"
#include "controls/dialog/velt_dialog_ex.h"
#include "controls/system/dpi.h"
#include "controls/system/os_version.h"
#include "controls/titlebar/frame_hit_test.h"
#include "controls/titlebar/title_bar_layout.h"

namespace Veltkit {
namespace {

using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);

// GetSystemMetricsForDpi is missing from older Windows 10 builds and everything before them, so it
// is looked up at run time instead of being linked. The static keeps the first answer, null
// included, and null sends MaximizedFrameInset to its fallback.
GetSystemMetricsForDpiFn SystemMetricsForDpi() {
  static const GetSystemMetricsForDpiFn function = [] {
    HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    return user32 != nullptr ? reinterpret_cast<GetSystemMetricsForDpiFn>(
                                   reinterpret_cast<void*>(::GetProcAddress(user32, "GetSystemMetricsForDpi")))
                             : nullptr;
  }();
  return function;
}

// What the system hangs outside the monitor of a maximized sizable window.
int MaximizedFrameInset(UINT dpi) {
  if (GetSystemMetricsForDpiFn metrics = SystemMetricsForDpi()) {
    return metrics(SM_CXFRAME, dpi) + metrics(SM_CXPADDEDBORDER, dpi);
  }
  // GetSystemMetrics takes no DPI, so on this path the dpi argument has no influence on the inset.
  return ::GetSystemMetrics(SM_CXFRAME) + ::GetSystemMetrics(SM_CXPADDEDBORDER);
}

// Fills work, in screen coordinates, only when it returns true. The nearest monitor is asked for,
// so a window lying off every screen still gets a work area.
bool WorkAreaOf(HWND window, RECT* work) {
  HMONITOR monitor = ::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (monitor == nullptr || !::GetMonitorInfoW(monitor, &info)) return false;
  *work = info.rcWork;
  return true;
}

// A visible, enabled child under the screen point, inside its window region
// when it has one.
bool ChildCovers(HWND child, POINT screen) {
  if (!::IsWindowVisible(child) || !::IsWindowEnabled(child)) return false;
  RECT frame{};
  if (!::GetWindowRect(child, &frame) || !::PtInRect(&frame, screen)) return false;
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  // With no region object to test against, the rectangle hit found above decides.
  if (region == nullptr) return true;
  // Without a region of its own (ERROR) the rectangle decides; region
  // coordinates are relative to the window's corner.
  const bool inside = ::GetWindowRgn(child, region) == ERROR ||
                      ::PtInRegion(region, screen.x - frame.left, screen.y - frame.top) != FALSE;
  ::DeleteObject(region);
  return inside;
}

}  // namespace

// Brings the system's view of the frame in line with the options, the window style and the Windows
// version. It can be called at any time and as often as wanted: the frame is recalculated only
// when a wanted value differs from the applied one. S_FALSE means there was no window to work on.
HRESULT CVeltDialogEx::UpdateFrame() {
  if (!HasWindow()) return S_FALSE;
  const bool custom = options_.customFrame;
  const bool thin = ThinFrameApplies(custom, GetStyle(), IsWindows11());
  if (custom != applied_custom_frame_ || thin != applied_thin_frame_) {
    const bool previous_custom = applied_custom_frame_;
    const bool previous_thin = applied_thin_frame_;
    // Both fields are set before SetWindowPos because SWP_FRAMECHANGED sends WM_NCCALCSIZE during
    // that call, and OnNcCalcSize reads applied_thin_frame_. A WM_SIZE arriving from inside the
    // call also finds nothing left to change, which keeps UpdateFrame from recursing.
    applied_custom_frame_ = custom;
    applied_thin_frame_ = thin;
    if (!::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                        SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE)) {
      // Tried again at the next trigger.
      const HRESULT error = HRESULT_FROM_WIN32(::GetLastError());
      applied_custom_frame_ = previous_custom;
      applied_thin_frame_ = previous_thin;
      // A last error of 0 would convert to S_OK, so E_FAIL stands in for it and the caller still
      // sees a failure.
      return FAILED(error) ? error : E_FAIL;
    }
  }
  if (thin) {
    // The flag records that a removal is owed. It is cleared only once SetCustomFrame(false)
    // succeeds, so a failed removal is repeated at the next UpdateFrame.
    dwm_frame_applied_ = true;
    SetCustomFrame(m_hWnd, true);
  } else if (dwm_frame_applied_ && SUCCEEDED(SetCustomFrame(m_hWnd, false))) {
    dwm_frame_applied_ = false;
  }
  return S_OK;
}

void CVeltDialogEx::AfterDispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DPICHANGED_AFTERPARENT:
      // The system sends this message to child windows, hence the WS_CHILD test.
      if (options_.notifyDpiChangedAfterParent && HasWindow() && (GetStyle() & WS_CHILD) != 0) {
        OnDpiChangedHook(GetWindowDpi(m_hWnd));
        PostDeferredRedraw();
      }
      break;
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED && CustomFrameOn()) InvalidateStripAndGrip();
      UpdateFrame();
      break;
    case WM_ACTIVATE:
      UpdateFrame();
      break;
    case WM_THEMECHANGED:
    case WM_DWMCOMPOSITIONCHANGED:
      UpdateFrame();
      // RDW_FRAME brings a WM_NCPAINT with it, so the thin border is redrawn in the new colours
      // together with the client area.
      if (HasWindow()) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      break;
    case WM_STYLECHANGED:
      // wParam tells whether the normal or the extended style changed; only the normal one enters
      // ThinFrameApplies.
      if (static_cast<int>(wParam) == GWL_STYLE) UpdateFrame();
      break;
    case WM_NCPAINT:
    case WM_NCACTIVATE:
      if (ThinBorderDrawn()) {
        // A window DC is needed because it covers the whole window from its outer corner; a client
        // DC could not reach the border.
        HDC dc = ::GetWindowDC(m_hWnd);
        if (dc != nullptr) {
          DrawThinBorder(dc);
          ::ReleaseDC(m_hWnd, dc);
        }
      }
      break;
    case WM_PRINT:
      // Here wParam carries the sender's DC, so it is drawn on but not released.
      if ((lParam & PRF_NONCLIENT) != 0 && wParam != 0 && ThinBorderDrawn()) DrawThinBorder(reinterpret_cast<HDC>(wParam));
      break;
    case WM_NCDESTROY:
      // Every child that held the dialog font is gone now.
      dialog_font_.Reset();
      break;
    default:
      break;
  }
}

// Screen painting and WM_PRINT both ask this, so a printed image shows the border under the same
// conditions as the window itself.
bool CVeltDialogEx::ThinBorderDrawn() const {
  if (!CustomFrameOn() || !HasWindow() || IsWindows11()) return false;
  return (GetStyle() & WS_CHILD) == 0 && !::IsZoomed(m_hWnd) && !::IsIconic(m_hWnd);
}

void CVeltDialogEx::DrawThinBorder(HDC window_dc) const {
  RECT frame{};
  ::GetWindowRect(m_hWnd, &frame);
  ::OffsetRect(&frame, -frame.left, -frame.top);
  // FrameRect draws an edge one unit wide just inside the rectangle, whatever the DPI.
  GdiObject<HBRUSH> brush(::CreateSolidBrush(FrameBorderColor(options_, theme_, palette_)));
  if (brush) ::FrameRect(window_dc, &frame, brush.get());
}

// With calcValidRects set, rgrc[0] arrives as the proposed window rectangle and must leave as the
// client rectangle. Not calling Default here is what keeps the system from reserving its own
// caption.
void CVeltDialogEx::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
  if (!CustomFrameOn() || !calcValidRects || params == nullptr) {
    Default();
    return;
  }
  const bool zoomed = ::IsZoomed(m_hWnd) != FALSE;
  // Only a maximized window hangs over its monitor. With frame and padding metrics of 4 each, the
  // inset is 4 + 4 = 8 pixels.
  const int inset = zoomed ? MaximizedFrameInset(GetWindowDpi(m_hWnd)) : 0;
  params->rgrc[0] = CustomFrameClientRect(params->rgrc[0], zoomed, applied_thin_frame_, inset);
}

LRESULT CVeltDialogEx::OnNcHitTest(CPoint point) {
  if (!CustomFrameOn() || !HasWindow()) return Default();
  POINT client_point{point.x, point.y};
  ::ScreenToClient(m_hWnd, &client_point);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);

  FrameHitContext context;
  context.client = SIZE{client.right, client.bottom};
  context.style = GetStyle();
  context.zoomed = ::IsZoomed(m_hWnd) != FALSE;
  context.dpi = GetWindowDpi(m_hWnd);
  context.options = title_bar_.options();
  context.title_bar_height_dip = title_bar_.height_dip();
  context.follow_style = title_bar_.follow_style();
  // The null rectangle asks only whether there is an icon, and the question is skipped when the
  // icon does not open the system menu.
  context.has_window_icon = context.options.iconOpensSystemMenu && title_bar_.TryGetIconRect(m_hWnd, nullptr);
  const POINT screen{point.x, point.y};
  // The child search works in screen coordinates while the classification uses client ones, so
  // both forms of the point are kept. An empty result leaves the answer to the system.
  const auto hit = ClassifyFrameHit(context, client_point, [&] { return ChildClaimsStripPoint(screen); });
  return hit ? *hit : Default();
}

bool CVeltDialogEx::ChildClaimsStripPoint(POINT screen) const {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!ChildCovers(child, screen)) continue;
    // Sending to a window of another thread would wait for that thread to respond, so such a child
    // counts as claiming the point without being asked.
    if (::GetWindowThreadProcessId(child, nullptr) != ::GetCurrentThreadId()) return true;
    const LRESULT answer = ::SendMessageW(child, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    // HTTRANSPARENT passes the point on, so the search continues with the siblings further down
    // the z-order.
    if (answer != HTTRANSPARENT) return true;
  }
  return false;
}

void CVeltDialogEx::InvalidateStripAndGrip() {
  if (!HasWindow()) return;
  const RECT strip = title_bar_.GetStripRect(m_hWnd);
  ::InvalidateRect(m_hWnd, &strip, TRUE);
  // The grip follows the bottom right corner, so both the square painted last and the one for the
  // present size need repainting. Clearing the flag leaves it to EraseInto to record the new
  // place.
  if (has_last_grip_) {
    ::InvalidateRect(m_hWnd, &last_grip_, TRUE);
    has_last_grip_ = false;
  }
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const UINT dpi = GetWindowDpi(m_hWnd);
  if (SizeGripActive(CustomFrameOn(), title_bar_.options().sizeGrip, true, GetStyle(), ::IsZoomed(m_hWnd) != FALSE,
                     client, dpi)) {
    const RECT grip = SizeGripSquare(client, dpi);
    ::InvalidateRect(m_hWnd, &grip, TRUE);
  }
}

void CVeltDialogEx::OnGetMinMaxInfo(MINMAXINFO* info) {
  // Default runs first so that ptMinTrackSize already holds the system's minimum when it is passed
  // to MinimumTrackSize.
  Default();
  if (info == nullptr || (options_.minTrackWidth <= 0 && options_.minTrackHeight <= 0) || !HasWindow()) return;
  RECT work{};
  const SIZE work_size = WorkAreaOf(m_hWnd, &work) ? SIZE{work.right - work.left, work.bottom - work.top} : SIZE{};
  info->ptMinTrackSize = MinimumTrackSize(info->ptMinTrackSize, options_.minTrackWidth, options_.minTrackHeight,
                                          GetWindowDpi(m_hWnd), work_size);
}

void CVeltDialogEx::FitToWorkArea() {
  // A child is positioned relative to its parent, whereas the work area is in screen coordinates,
  // so children are left alone.
  if (!HasWindow() || (GetStyle() & WS_CHILD) != 0) return;
  RECT work{};
  if (!WorkAreaOf(m_hWnd, &work)) return;
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  const RECT fitted = FitRectToWorkArea(window, work);
  ::SetWindowPos(m_hWnd, nullptr, fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top,
                 SWP_NOACTIVATE | SWP_NOZORDER);
}

}  // namespace Veltkit

/*
 * Hosts the page controls in a child window and lets the dialog paint its surface and answer its
 * children's messages. WindowProc routes edit and static colours through the dialog's view hook
 * first, and other child requests straight to the dialog's window procedure.
 */
#include "app/pages/disk_content_view.h"

#include "app/main_dialog/sorvader_dlg.h"
#include "controls/theme/surface_color.h"

DiskContentView::~DiskContentView() = default;

BOOL DiskContentView::Create(const CString& windowName, const RECT& rect, CWnd* parent, UINT id) {
  LPCWSTR window_class = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
  return CreateEx(WS_EX_CONTROLPARENT, window_class, windowName, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect,
                  parent, id);
}

LRESULT DiskContentView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages also arrive during creation and teardown, when there is no dialog window to ask.
  if (m_dialog == nullptr || m_dialog->GetSafeHwnd() == nullptr) return CWnd::WindowProc(message, wParam, lParam);

  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      HBRUSH brush = nullptr;
      if (m_dialog->HandleViewCtlColor(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), &brush)) {
        return reinterpret_cast<LRESULT>(brush);
      }
      // The hook declined this control, so the dialog's ordinary colour handling supplies the
      // brush.
      return ::SendMessageW(m_dialog->GetSafeHwnd(), message, wParam, lParam);
    }
    case WM_PAINT: {
      // Constructing the paint DC validates the update region; without it WM_PAINT would keep
      // coming.
      CPaintDC dc(this);
      m_dialog->PaintContent(&dc);
      return 0;
    }
    case WM_ERASEBKGND:
      // The painter fills the whole client area.
      return 1;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_NOTIFY:
    case WM_COMMAND:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
      return ::SendMessageW(m_dialog->GetSafeHwnd(), message, wParam, lParam);
    default: break;
  }
  const UINT surface_message = Veltkit::GetSurfaceColorMessage();
  // The number is obtained at run time and cannot be a case label. Zero is WM_NULL and must not
  // match.
  if (surface_message != 0 && message == surface_message) {
    return ::SendMessageW(m_dialog->GetSafeHwnd(), message, wParam, lParam);
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

/*
 * Hosts gallery pages side by side in an ordinary top-level window and answers its children's
 * questions about colours and the default button. Pages must be added before CreateGallery, which
 * builds each one once and shows the window afterwards. Background is the one source for the
 * erased client area, the surface-colour answer and the child brush, so children blend with the
 * window even after a theme change.
 */
#include "tests/gallery/gallery_window.h"

#include "controls/drawing/shapes.h"
#include "controls/system/dpi.h"
#include "controls/theme/color_palette.h"
#include "controls/theme/surface_color.h"
#include "controls/theme/theme_manager.h"
#include "controls/typography/typography.h"

namespace gallery {

namespace {
constexpr int kMargin = 24;
constexpr int kPageGap = 32;
}  // namespace

void GalleryWindow::AddPage(std::unique_ptr<GalleryPage> page) { pages_.push_back(std::move(page)); }

COLORREF GalleryWindow::Background() const {
  return Veltkit::GetThemeColor(Veltkit::ColorRole::WindowBackground,
                                Veltkit::CThemeManager::Instance().GetEffectiveTheme(), nullptr);
}

HBRUSH GalleryWindow::ChildColors(HDC dc) {
  const COLORREF background = Background();
  // The brush is kept between calls and replaced only when the background colour changes. The
  // window owns it, so whoever receives it must not delete it.
  if (!brush_ || brush_color_ != background) {
    brush_ = Veltkit::GdiObject<HBRUSH>(::CreateSolidBrush(background));
    brush_color_ = background;
  }
  ::SetBkColor(dc, background);
  ::SetTextColor(dc, Veltkit::GetThemeColor(Veltkit::ColorRole::TextPrimary,
                                            Veltkit::CThemeManager::Instance().GetEffectiveTheme(), nullptr));
  return brush_.get();
}

BOOL GalleryWindow::CreateGallery(const wchar_t* title, int width, int height) {
  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  // The given width and height are those of the client area; this adds the frame and caption
  // around them.
  RECT frame{0, 0, width, height};
  ::AdjustWindowRectEx(&frame, style, FALSE, 0);
  LPCWSTR window_class = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursorW(nullptr, IDC_ARROW));
  if (!CreateEx(0, window_class, title, style, 0, 0, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                nullptr)) {
    return FALSE;
  }
  const UINT dpi = Veltkit::GetWindowDpi(m_hWnd);
  GalleryContext context;
  context.parent = this;
  context.origin = {kMargin, kMargin};
  context.body = Veltkit::TypographyService::GetFont(Veltkit::TextStyle::Body, dpi);
  context.strong = Veltkit::TypographyService::GetFont(Veltkit::TextStyle::BodyStrong, dpi);
  for (const auto& page : pages_) {
    const SIZE used = page->Build(context);
    // Only x moves on, so the pages share a top edge. A first page 400 pixels wide puts the next
    // at 24 + 400 + 32 = 456.
    context.origin.x += used.cx + kPageGap;
  }
  ShowWindow(SW_SHOW);
  UpdateWindow();
  return TRUE;
}

LRESULT GalleryWindow::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  const UINT surface = Veltkit::GetSurfaceColorMessage();
  // Zero is also the value of WM_NULL, so without the first test a missing message number would
  // make WM_NULL look like a colour request.
  if (surface != 0 && message == surface) return Veltkit::EncodeSurfaceColor(Background());
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(&client);
      Veltkit::FillSolidRect(reinterpret_cast<HDC>(wparam), client, Background());
      return 1;
    }
    case DM_GETDEFID:
      // The id goes in the low word and DC_HASDEFID in the high word; 0 says that there is no
      // default button.
      return default_id_ != 0 ? MAKELONG(default_id_, DC_HASDEFID) : 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      for (const auto& page : pages_) {
        HBRUSH brush = nullptr;
        if (page->HandleCtlColor(reinterpret_cast<HWND>(lparam), reinterpret_cast<HDC>(wparam), &brush)) {
          return reinterpret_cast<LRESULT>(brush);
        }
      }
      // An EDIT that no page claims leaves the switch and gets the default colours.
      if (message != WM_CTLCOLOREDIT) return reinterpret_cast<LRESULT>(ChildColors(reinterpret_cast<HDC>(wparam)));
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wparam, lparam);
}

}  // namespace gallery

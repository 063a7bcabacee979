#include "tests/gallery/gallery_page.h"

#include "controls/drawing/shapes.h"
#include "controls/system/dpi.h"
#include "controls/theme/color_palette.h"
#include "controls/theme/surface_color.h"
#include "controls/typography/typography.h"

namespace gallery {

using Veltkit::ColorRole;
using Veltkit::GetThemeColor;

int SectionContext::Scale(int dips) const { return Veltkit::ScaleForDpi(dips, dpi); }

RECT SectionContext::Place(const RECT& area, int x, int y, int width, int height) const {
  const int left = area.left + Scale(x);
  const int top = area.top + Scale(y);
  return RECT{left, top, left + Scale(width), top + Scale(height)};
}

BEGIN_MESSAGE_MAP(GalleryPage, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

GalleryPage::GalleryPage(std::vector<Section> sections, UINT dpi, Veltkit::Theme theme)
    : sections_(std::move(sections)) {
  context_.page = this;
  context_.dpi = dpi;
  context_.theme = theme;
  context_.body_font = Veltkit::TypographyService::GetFont(Veltkit::TextStyle::Body, dpi);
  context_.caption_font = Veltkit::TypographyService::GetFont(Veltkit::TextStyle::Caption, dpi);
}

BOOL GalleryPage::CreatePage(const std::wstring& caption) {
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  RECT frame{0, 0, context_.Scale(kPageWidth), context_.Scale(kPageHeight)};
  ::AdjustWindowRectEx(&frame, style, FALSE, 0);
  const LPCWSTR window_class = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
  return CreateEx(0, window_class, caption.c_str(), style, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                  nullptr, nullptr);
}

void GalleryPage::LayOut() {
  placed_.clear();
  const int column_width = (kPageWidth - 2 * kMargin - kColumnGap) / 2;
  int top[2] = {kMargin, kMargin};
  for (const Section& section : sections_) {
    const int column = section.column == 1 ? 1 : 0;
    const int left = kMargin + column * (column_width + kColumnGap);
    Placed placed{&section, {}, {}};
    placed.title = RECT{context_.Scale(left), context_.Scale(top[column]), context_.Scale(left + column_width),
                        context_.Scale(top[column] + kTitleHeight)};
    placed.area = RECT{placed.title.left, placed.title.bottom, placed.title.right,
                       placed.title.bottom + context_.Scale(section.content_height)};
    top[column] += kTitleHeight + section.content_height + kSectionGap;
    placed_.push_back(placed);
  }
}

int GalleryPage::OnCreate(LPCREATESTRUCT create) {
  if (CWnd::OnCreate(create) == -1) return -1;
  LayOut();
  for (const Placed& placed : placed_) {
    if (placed.section->create) placed.section->create(context_, placed.area);
  }
  for (const auto& step : after_creation_) step();
  return 0;
}

BOOL GalleryPage::OnEraseBkgnd(CDC*) { return TRUE; }

void GalleryPage::OnPaint() {
  CPaintDC paint(this);
  HDC dc = paint.GetSafeHdc();
  RECT client{};
  GetClientRect(&client);
  const Veltkit::Theme theme = context_.theme;
  Veltkit::FillSolidRect(dc, client, GetThemeColor(ColorRole::WindowBackground, theme, nullptr));
  HFONT title_font = Veltkit::TypographyService::GetFont(Veltkit::TextStyle::BodyStrong, context_.dpi);
  HGDIOBJ previous_font = ::SelectObject(dc, title_font);
  ::SetBkMode(dc, TRANSPARENT);
  for (const Placed& placed : placed_) {
    ::SetTextColor(dc, GetThemeColor(ColorRole::TextPrimary, theme, nullptr));
    RECT title = placed.title;
    ::DrawTextW(dc, placed.section->title.c_str(), -1, &title, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    RECT line{title.left, title.bottom - context_.Scale(4), title.right, title.bottom - context_.Scale(4) + 1};
    Veltkit::FillSolidRect(dc, line, GetThemeColor(ColorRole::Stroke, theme, nullptr));
    if (placed.section->paint) {
      const int saved = ::SaveDC(dc);
      placed.section->paint(dc, context_, placed.area);
      ::RestoreDC(dc, saved);
    }
  }
  ::SelectObject(dc, previous_font);
}

void GalleryPage::OnDestroy() {
  CWnd::OnDestroy();
  ::PostQuitMessage(0);
}

LRESULT GalleryPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const UINT surface = Veltkit::GetSurfaceColorMessage();
  if (surface != 0 && message == surface) {
    return Veltkit::EncodeSurfaceColor(GetThemeColor(ColorRole::WindowBackground, context_.theme, nullptr));
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace gallery

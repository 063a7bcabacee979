/*
 * Runs a modal dialog that stacks sections in columns and paints their titles and pictures through
 * a back buffer. Run starts it; OnInitDialog sizes the window, computes the pixel areas in placed_
 * and lets the sections create their controls there. A posted message then runs the
 * after_creation_ steps and, in a smoke run, starts the timer that closes the dialog. Creation and
 * painting share placed_ and context_, so a picture and its controls agree on where they stand.
 */
#include "tests/gallery/gallery_page.h"

#include <algorithm>
#include <cstdio>

#include "controls/drawing/double_buffer.h"
#include "controls/drawing/shapes.h"
#include "controls/icons/vector_icons.h"
#include "controls/system/dpi.h"
#include "controls/theme/color_palette.h"
#include "controls/typography/typography.h"
#include "tests/support/window_harness.h"

namespace gallery {

using Veltkit::ColorRole;
using Veltkit::GetThemeColor;

int SectionContext::Scale(int dips) const { return Veltkit::ScaleForDpi(dips, dpi); }

// The width is scaled by itself rather than as the difference of two scaled edges, so controls of
// equal width stay equal in pixels wherever they start.
RECT SectionContext::Place(const RECT& area, int x, int y, int width, int height) const {
  const int left = area.left + Scale(x);
  const int top = area.top + Scale(y);
  return RECT{left, top, left + Scale(width), top + Scale(height)};
}

BEGIN_MESSAGE_MAP(GalleryPage, Veltkit::CVeltDialogEx)
ON_WM_PAINT()
ON_WM_TIMER()
ON_MESSAGE(kShownMessage, OnShown)
END_MESSAGE_MAP()

GalleryPage::GalleryPage(std::vector<Section> sections, UINT dpi, Veltkit::ThemeMode mode, Veltkit::Theme theme,
                         std::wstring caption, bool exit_after_paint)
    : sections_(std::move(sections)), caption_(std::move(caption)), exit_after_paint_(exit_after_paint) {
  context_.page = this;
  context_.dpi = dpi;
  context_.theme = theme;
  context_.body_font = Veltkit::TypographyService::GetFont(Veltkit::TextStyle::Body, dpi);
  context_.caption_font = Veltkit::TypographyService::GetFont(Veltkit::TextStyle::Caption, dpi);

  // The program's main window: the custom frame with a 40-DIP title bar.
  Veltkit::DialogOptions options;
  options.themeMode = mode;
  options.customFrame = true;
  options.titleBarHeight = kTitleBarHeight;
  options.answerSurfaceColor = true;
  options.titleBar.icon = Veltkit::IconDescriptor::FromVectorIcon(Veltkit::VectorIcon::HardDrive);
  options.titleBar.iconRole = ColorRole::AccentFill;
  // The message font the dialog would use is the display's size, not the
  // DPI the page is drawn at.
  options.titleBar.titleFont = context_.body_font;
  options.titleBar.sizeGrip = true;
  ApplyOptions(options);
}

// Popping from the back destroys the newest object first; a vector's own destruction promises no
// such order.
GalleryPage::~GalleryPage() {
  // Surfaces and helpers were taken after the controls they dress.
  while (!owned_.empty()) owned_.pop_back();
}

int GalleryPage::Run() {
  const DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                      WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
  // The size is set in pixels once the window exists.
  qorvex::testing::DialogTemplate made(style, 200, 100, caption_);
  InitModalIndirect(made.Get());
  const INT_PTR result = DoModal();
  for (const std::wstring& failure : failures_) std::fwprintf(stderr, L"gallery: %ls was not made\n", failure.c_str());
  // DoModal gives -1 when the dialog itself could not be created; failures_ covers the controls
  // inside it.
  return result == -1 || !failures_.empty() ? 1 : 0;
}

void GalleryPage::Check(bool made, const wchar_t* what) {
  if (!made) failures_.emplace_back(what);
}

BOOL GalleryPage::OnInitDialog() {
  Veltkit::CVeltDialogEx::OnInitDialog();
  SizeWindow();
  LayOut();
  for (const Placed& placed : placed_) {
    if (placed.section->create) placed.section->create(context_, placed.area);
  }
  // Posted rather than sent, so the steps run from the message loop, after this function has
  // returned and the dialog has finished its own start-up.
  PostMessage(kShownMessage);
  return FALSE;  // the sections choose the focus
}

void GalleryPage::SizeWindow() {
  RECT window{};
  RECT client{};
  GetWindowRect(&window);
  GetClientRect(&client);
  // What the frame takes (the custom frame's one-pixel border before Windows 11).
  const int width = context_.Scale(kPageWidth) + (window.right - window.left) - client.right;
  // The title bar is part of the client area here, so its height is added to the page's; window
  // size less client size is what the real frame takes.
  const int height = context_.Scale(kTitleBarHeight + kPageHeight) + (window.bottom - window.top) - client.bottom;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  int left = 0;
  int top = 0;
  if (::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& work = monitor.rcWork;
    // A window larger than the work area would get a negative offset; the maximum with 0 keeps its
    // top left corner on the screen.
    left = work.left + std::max(0, static_cast<int>(work.right - work.left - width) / 2);
    top = work.top + std::max(0, static_cast<int>(work.bottom - work.top - height) / 2);
  }
  SetWindowPos(nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  FitToWorkArea();
}

// Works in DIPs and scales only the finished edges. With three columns each is (1240 - 40 - 48) /
// 3 = 384 DIPs wide, with two (1240 - 40 - 24) / 2 = 588.
void GalleryPage::LayOut() {
  placed_.clear();
  int columns = 1;
  for (const Section& section : sections_) columns = std::max(columns, section.column + 1);
  const int column_width = (kPageWidth - 2 * kMargin - (columns - 1) * kColumnGap) / columns;
  std::vector<int> top(static_cast<size_t>(columns), kTitleBarHeight + kMargin);
  for (const Section& section : sections_) {
    const int column = std::max(0, section.column);
    const int left = kMargin + column * (column_width + kColumnGap);
    // Each column keeps its own next free line, starting at 40 + 20 = 60. A section with 200 DIPs
    // of content moves it to 60 + 30 + 200 + 14 = 304.
    int& next = top[static_cast<size_t>(column)];
    // Placed points into sections_, so that vector must not change once the layout is made.
    Placed placed{&section, {}, {}};
    placed.title = RECT{context_.Scale(left), context_.Scale(next), context_.Scale(left + column_width),
                        context_.Scale(next + kTitleHeight)};
    placed.area = RECT{placed.title.left, placed.title.bottom, placed.title.right,
                       placed.title.bottom + context_.Scale(section.content_height)};
    next += kTitleHeight + section.content_height + kSectionGap;
    placed_.push_back(placed);
  }
}

void GalleryPage::OnPaint() {
  CPaintDC paint(this);
  RECT client{};
  GetClientRect(&client);
  Veltkit::DoubleBufferedPaint(
      paint.GetSafeHdc(), &client,
      [this](HDC dc, const RECT&) {
        // The dialog's own background, size grip and title bar first.
        SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        PaintPage(dc);
      },
      false);
}

// Draws over what WM_PRINTCLIENT has already put into the buffer; in the other order the dialog's
// background would cover the sections.
void GalleryPage::PaintPage(HDC dc) {
  const Veltkit::Theme theme = context_.theme;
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
      // Whatever a section selects or sets in the DC is undone here, so it cannot leak into the
      // next section's title or picture.
      const int saved = ::SaveDC(dc);
      placed.section->paint(dc, context_, placed.area);
      ::RestoreDC(dc, saved);
    }
  }
  ::SelectObject(dc, previous_font);
}

LRESULT GalleryPage::OnShown(WPARAM, LPARAM) {
  // A step must not call AfterCreation itself: growing the vector would invalidate this loop.
  for (const auto& step : after_creation_) step();
  if (exit_after_paint_) {
    // Paints the page and its children at once, before the timer can close the dialog.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    SetTimer(kExitTimer, 300, nullptr);
  }
  return 0;
}

void GalleryPage::OnTimer(UINT_PTR id) {
  if (id != kExitTimer) return;
  KillTimer(kExitTimer);
  EndDialog(IDOK);
}

// The handlers are asked in the order they were registered and the first to return true supplies
// the brush; if none does, the dialog answers.
LRESULT GalleryPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
    for (const auto& handler : control_colors_) {
      HBRUSH brush = nullptr;
      if (handler(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), &brush)) {
        return reinterpret_cast<LRESULT>(brush);
      }
    }
  }
  return Veltkit::CVeltDialogEx::WindowProc(message, wParam, lParam);
}

}  // namespace gallery

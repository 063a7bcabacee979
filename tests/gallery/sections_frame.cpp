// The themed dialog and its title bar.  The gallery's own window is the
// dialog with its custom frame; here the title bar's states stand side by
// side in small strips, and system children show the colours the dialog
// gives them.
#include <memory>

#include "controls/button/button.h"
#include "controls/drawing/dc_guards.h"
#include "controls/drawing/shapes.h"
#include "controls/icons/vector_icons.h"
#include "controls/system/dpi.h"
#include "controls/theme/color_palette.h"
#include "controls/titlebar/title_bar.h"
#include "controls/titlebar/title_bar_layout.h"
#include "tests/gallery/sections.h"

namespace gallery {
namespace {

using Veltkit::ColorRole;
using Veltkit::GetThemeColor;
using Veltkit::TitleBarPart;

constexpr int kColumnWidth = 384;  // DIPs: a third of the page
constexpr int kStripHeight = 32;
constexpr int kStripPitch = kStripHeight + 8;
constexpr int kStrips = 4;

// A title bar drawn in a child window whose client is the strip; it keeps
// the state it was given (it takes no mouse input).
class TitleBarStrip : public CWnd {
 public:
  TitleBarStrip(Veltkit::Theme theme, const Veltkit::TitleBarOptions& options, bool follow_style)
      : theme_(theme) {
    bar_.set_options(options);
    bar_.set_follow_style(follow_style);
    bar_.SetHeight(kStripHeight);
  }
  BOOL CreateStrip(const wchar_t* title, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    const LPCWSTR window_class = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    return CreateEx(0, window_class, title, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | style, rect, parent, id);
  }
  Veltkit::TitleBar& bar() { return bar_; }

 protected:
  afx_msg void OnPaint() {
    CPaintDC paint(this);
    RECT client{};
    GetClientRect(&client);
    Veltkit::FillSolidRect(paint.GetSafeHdc(), client, GetThemeColor(ColorRole::WindowBackground, theme_, nullptr));
    bar_.Paint(m_hWnd, paint.GetSafeHdc(), theme_, palette_);
  }
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  Veltkit::Theme theme_;
  Veltkit::TitleBar bar_;
  Veltkit::ColorPalette palette_;
};

BEGIN_MESSAGE_MAP(TitleBarStrip, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

TitleBarStrip& MakeStrip(SectionContext& context, const RECT& area, int index, const wchar_t* title, DWORD style,
                         const Veltkit::TitleBarOptions& options, bool follow_style = false) {
  auto& strip = context.page->Own(std::make_unique<TitleBarStrip>(context.theme, options, follow_style));
  context.page->Check(strip.CreateStrip(title, style, context.Place(area, 1, index * kStripPitch + 1,
                                                                     kColumnWidth - 2, kStripHeight),
                                        context.page, context.page->NextControlId()) != FALSE,
                      title);
  return strip;
}

// A client point in the middle of one of the strip's caption buttons.
POINT CentreOf(TitleBarStrip& strip, TitleBarPart part) {
  RECT client{};
  strip.GetClientRect(&client);
  const Veltkit::CaptionButtons buttons = Veltkit::LayoutCaptionButtons(
      client, client.bottom, Veltkit::GetWindowDpi(strip.GetSafeHwnd()), strip.GetStyle(),
      strip.bar().follow_style(), strip.bar().options().captionMode);
  const RECT& button = part == TitleBarPart::Close      ? buttons.close
                       : part == TitleBarPart::Minimize ? buttons.minimize
                                                        : buttons.maximize;
  return POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
}

void CreateTitleBars(SectionContext& context, const RECT& area) {
  Veltkit::TitleBarOptions options;
  options.icon = Veltkit::IconDescriptor::FromVectorIcon(Veltkit::VectorIcon::HardDrive);
  options.iconRole = ColorRole::AccentFill;
  options.titleFont = context.body_font;

  // IsZoomed reads the style bit: the maximize button shows the restore glyph.
  TitleBarStrip& zoomed = MakeStrip(context, area, 0, L"Maximized: the restore glyph", 0, options);
  zoomed.ModifyStyle(0, WS_MAXIMIZE);
  zoomed.bar().SetHover(zoomed.GetSafeHwnd(), TitleBarPart::MaximizeRestore);

  TitleBarStrip& close = MakeStrip(context, area, 1, L"The pointer over close", 0, options);
  close.bar().SetHover(close.GetSafeHwnd(), TitleBarPart::Close);

  // Following a style with a minimize box and no maximize box (for a child
  // window those bits are WS_GROUP and WS_TABSTOP).
  TitleBarStrip& pressed = MakeStrip(context, area, 2, L"Close pressed; no maximize box", WS_MINIMIZEBOX, options,
                                     true);
  // A press takes the capture; letting it go without telling the bar keeps
  // the pressed look.
  pressed.bar().OnLButtonDown(pressed.GetSafeHwnd(), CentreOf(pressed, TitleBarPart::Close));
  ::ReleaseCapture();
  pressed.bar().SetHover(pressed.GetSafeHwnd(), TitleBarPart::Close);

  // No caption buttons: a child in the strip takes the mouse there.  The
  // window's own icon stands in the icon place.
  Veltkit::TitleBarOptions shared = options;
  shared.icon = Veltkit::IconDescriptor();
  shared.captionMode = Veltkit::TitleBarCaptionMode::SharedWithChildren;
  TitleBarStrip& with_child = MakeStrip(context, area, 3, L"Shared with a child window", 0, shared);
  HICON icon = static_cast<HICON>(::LoadImageW(nullptr, IDI_APPLICATION, IMAGE_ICON, context.Scale(16),
                                               context.Scale(16), LR_SHARED));
  with_child.SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  auto& search = context.page->Own(std::make_unique<Veltkit::CVeltButton>());
  RECT strip_client{};
  with_child.GetClientRect(&strip_client);
  const RECT search_rect{strip_client.right - context.Scale(36), context.Scale(2), strip_client.right - context.Scale(4),
                         context.Scale(30)};
  context.page->Check(search.Create(L"", WS_CHILD | WS_VISIBLE, search_rect, &with_child, 1) != FALSE,
                      L"a button in the strip");
  Veltkit::ButtonStyle subtle;
  subtle.kind = Veltkit::ButtonKind::Subtle;
  subtle.icon = Veltkit::IconDescriptor::FromVectorIcon(Veltkit::VectorIcon::Search);
  search.SetStyle(subtle);
  search.SetSurfaceRole(ColorRole::WindowBackground);
}

void PaintTitleBarFrames(HDC dc, const SectionContext& context, const RECT& area) {
  // Each strip as the top of a small window with a one-pixel border.
  const COLORREF stroke = GetThemeColor(ColorRole::Stroke, context.theme, nullptr);
  for (int index = 0; index < kStrips; ++index) {
    RECT strip = context.Place(area, 1, index * kStripPitch + 1, kColumnWidth - 2, kStripHeight);
    ::InflateRect(&strip, 1, 1);
    Veltkit::GdiObject<HBRUSH> brush(::CreateSolidBrush(stroke));
    ::FrameRect(dc, &strip, brush.get());
  }
}

constexpr int kDialogRows = 3 * 28;

void CreateDialogChildren(SectionContext& context, const RECT& area) {
  auto make = [&](const wchar_t* window_class, const wchar_t* text, DWORD style, const RECT& rect) -> CWnd& {
    auto& child = context.page->Own(std::make_unique<CWnd>());
    context.page->Check(child.CreateEx(0, window_class, text, WS_CHILD | WS_VISIBLE | style, rect, context.page,
                                       context.page->NextControlId()) != FALSE,
                        text);
    UseBodyFont(child, context);
    return child;
  };
  make(WC_STATICW, L"A system static text", 0, context.Place(area, 0, 0, 184, 22));
  CWnd& check = make(WC_BUTTONW, L"A system check box", BS_AUTOCHECKBOX | WS_TABSTOP, context.Place(area, 192, 0, 192, 22));
  check.SendMessage(BM_SETCHECK, BST_CHECKED);
  CWnd& first = make(WC_BUTTONW, L"System radio: on", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                     context.Place(area, 0, 28, 184, 22));
  first.SendMessage(BM_SETCHECK, BST_CHECKED);
  make(WC_BUTTONW, L"System radio: off", BS_AUTORADIOBUTTON, context.Place(area, 192, 28, 192, 22));
  CWnd& surface = make(WC_STATICW, L"  A static with a surface role of its own (ControlFill)", SS_CENTERIMAGE,
                       context.Place(area, 0, 56, kColumnWidth, 26));
  context.page->SetChildSurfaceRole(surface.GetSafeHwnd(), ColorRole::ControlFill);
}

void PaintDialogNotes(HDC dc, const SectionContext& context, const RECT& area) {
  DrawNote(dc, context, context.Place(area, 0, kDialogRows + 4, kColumnWidth, 32),
           L"The window itself: the custom frame, a 40-DIP title bar with a vector icon, the one-pixel border "
           L"before Windows 11, the size grip.");
}

}  // namespace

void AddTitleBarSections(std::vector<Section>& sections, int column) {
  sections.push_back({L"Title bar", column, kStrips * kStripPitch - 6, CreateTitleBars, PaintTitleBarFrames});
}

void AddDialogSections(std::vector<Section>& sections, int column) {
  sections.push_back({L"Themed dialog", column, kDialogRows + 36, CreateDialogChildren, PaintDialogNotes});
}

}  // namespace gallery

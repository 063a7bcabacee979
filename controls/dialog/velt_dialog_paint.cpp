// The dialog's background, its title bar, the colours it gives its children
// and the title bar's mouse handling.
#include <algorithm>

#include "controls/dialog/dialog_geometry.h"
#include "controls/dialog/velt_dialog_ex.h"
#include "controls/drawing/double_buffer.h"
#include "controls/system/dpi.h"
#include "controls/titlebar/title_bar_layout.h"

namespace Veltkit {
namespace {

// Group boxes and push buttons share the "Button" class, so the type bits of the style decide. A
// longer class name is cut to 15 characters and still cannot equal "Button".
bool IsCheckOrRadioButton(HWND window) {
  if (window == nullptr) return false;
  wchar_t class_name[16] = {};
  if (::GetClassNameW(window, class_name, 16) == 0 || ::lstrcmpiW(class_name, L"Button") != 0) return false;
  switch (static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE)) & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON:
      return true;
    default:
      return false;
  }
}

void FillWithColor(HDC dc, const RECT& rect, COLORREF color) {
  GdiObject<HBRUSH> brush(::CreateSolidBrush(color));
  if (brush) ::FillRect(dc, &rect, brush.get());
}

}  // namespace

// Fills the client area except the title strip, which PaintTitleBarInto covers with its own
// background; filling it here as well would make it flicker. OnEraseBkgnd and OnPrintClient share
// this routine.
void CVeltDialogEx::EraseInto(HDC dc) {
  if (BackdropShowsThrough()) return;
  // Created at first need and then kept, because OnCtlColor hands the same brush to the children.
  if (!background_brush_) background_brush_ = GdiObject<HBRUSH>(::CreateSolidBrush(BackgroundColor()));
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  RECT below_strip = client;
  // The minimum keeps the rectangle from turning over in a very low window: with a client height
  // of 20 and a title bar of 32, top becomes 20 and nothing is filled.
  if (CustomFrameOn()) below_strip.top = std::min(client.bottom, client.top + GetTitleBarHeight());
  if (background_brush_) {
    ::FillRect(dc, &below_strip, background_brush_.get());
  } else {
    FillWithColor(dc, below_strip, BackgroundColor());
  }
  const UINT dpi = GetWindowDpi(m_hWnd);
  if (SizeGripActive(CustomFrameOn(), title_bar_.options().sizeGrip, true, GetStyle(), ::IsZoomed(m_hWnd) != FALSE,
                     client, dpi)) {
    PaintSizeGrip(dc, client, dpi, palette_.GetColor(ColorRole::TextSecondary, theme_));
    const RECT square = SizeGripSquare(client, dpi);
    // A resize erases the new area before WM_SIZE arrives, so the dots left
    // at the old corner are sent for repainting here.
    if (has_last_grip_ && !::EqualRect(&square, &last_grip_)) ::InvalidateRect(m_hWnd, &last_grip_, TRUE);
    last_grip_ = square;
    has_last_grip_ = true;
  }
}

BOOL CVeltDialogEx::OnEraseBkgnd(CDC* dc) {
  // Reporting the background as erased without filling it leaves the backdrop visible.
  if (BackdropShowsThrough()) return TRUE;
  if (dc == nullptr || dc->GetSafeHdc() == nullptr) return static_cast<BOOL>(Default());
  EraseInto(dc->GetSafeHdc());
  return TRUE;
}

void CVeltDialogEx::PaintTitleBarInto(HDC dc) {
  if (BackdropShowsThrough()) {
    // With a backdrop the title bar is painted straight onto dc, so its state is saved here; on
    // the other path DoubleBufferedPaint does that.
    SavedDc saved(dc);
    title_bar_.Paint(m_hWnd, dc, theme_, palette_);
    return;
  }
  const RECT strip = title_bar_.GetStripRect(m_hWnd);
  const COLORREF background = BackgroundColor();
  DoubleBufferedPaint(
      dc, &strip,
      [&](HDC target, const RECT& area) {
        // The bitmap starts with undefined content because copy_background is false, so the whole
        // area is filled before the title bar is drawn.
        FillWithColor(target, area, background);
        title_bar_.Paint(m_hWnd, target, theme_, palette_);
      },
      false);
}

void CVeltDialogEx::OnPaint() {
  if (!CustomFrameOn()) {
    // The base class does its own painting of the update region, so only one of the two paths may
    // run for a message.
    CDialogEx::OnPaint();
    return;
  }
  CPaintDC paint(this);
  PaintTitleBarInto(paint.GetSafeHdc());
}

LRESULT CVeltDialogEx::OnPrintClient(CDC* dc, UINT) {
  if (!CustomFrameOn() || dc == nullptr || dc->GetSafeHdc() == nullptr) return Default();
  // Erasing comes first, as in a normal paint, since the title bar is drawn beside and after the
  // background.
  EraseInto(dc->GetSafeHdc());
  PaintTitleBarInto(dc->GetSafeHdc());
  return 0;
}

// Picks the brush in order: a registered surface, then the dialog background for statics, check
// boxes and radio buttons, then the base class's answer. The returned brushes stay owned by the
// dialog, so the caller must not delete them.
HBRUSH CVeltDialogEx::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor) {
  HBRUSH answer = CDialogEx::OnCtlColor(dc, window, ctlColor);
  HDC hdc = dc != nullptr ? dc->GetSafeHdc() : nullptr;
  HWND child = window != nullptr ? window->GetSafeHwnd() : nullptr;
  if (ctlColor == CTLCOLOR_BTN || ctlColor == CTLCOLOR_STATIC) {
    if (HBRUSH surface = ChildSurfaceBrush(child)) {
      ::SetBkMode(hdc, TRANSPARENT);
      ::SetTextColor(hdc, DialogTextColor(options_, theme_));
      return surface;
    }
    if (ctlColor == CTLCOLOR_STATIC || IsCheckOrRadioButton(child)) {
      ::SetBkMode(hdc, TRANSPARENT);
      ::SetTextColor(hdc, DialogTextColor(options_, theme_));
      if (background_brush_) return background_brush_.get();
      // background_brush_ is still empty until EraseInto has filled once, and with a backdrop it
      // returns before creating the brush.
      return answer != nullptr ? answer : static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    return answer;
  }
  if (ctlColor == CTLCOLOR_DLG) {
    if (BackdropShowsThrough()) return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    if (background_brush_) return background_brush_.get();
  }
  return answer;
}

// Keeps one entry per child: a second call only changes the role, and ChildSurfaceBrush replaces
// the cached brush when the colour turns out different.
void CVeltDialogEx::SetChildSurfaceRole(HWND child, ColorRole role) {
  if (child == nullptr) return;
  for (ChildSurface& surface : child_surfaces_) {
    if (surface.child == child) {
      surface.role = role;
      return;
    }
  }
  child_surfaces_.push_back(ChildSurface{child, role, CLR_INVALID, GdiObject<HBRUSH>()});
}

HBRUSH CVeltDialogEx::ChildSurfaceBrush(HWND child) {
  if (child == nullptr) return nullptr;
  for (ChildSurface& surface : child_surfaces_) {
    if (surface.child != child) continue;
    const COLORREF color = palette_.GetColor(surface.role, theme_);
    // Comparing colours instead of listening for theme changes means a new theme or role takes
    // effect at the next request. Replacing the brush deletes the old handle, so callers should
    // not hold on to one.
    if (!surface.brush || surface.cached_color != color) {
      GdiObject<HBRUSH> brush(::CreateSolidBrush(color));
      if (!brush) return nullptr;  // treated as unregistered
      surface.brush = std::move(brush);
      surface.cached_color = color;
    }
    return surface.brush.get();
  }
  return nullptr;
}

// A null or unregistered child gets the dialog's background colour, so the answer is true in every
// case.
bool CVeltDialogEx::GetChildSurfaceColor(HWND child, COLORREF* color) {
  COLORREF answer = BackgroundColor();
  for (const ChildSurface& surface : child_surfaces_) {
    if (child != nullptr && surface.child == child) {
      answer = palette_.GetColor(surface.role, theme_);
      break;
    }
  }
  if (color != nullptr) *color = answer;
  return true;
}

// Destroying the entries also deletes their cached brushes.
void CVeltDialogEx::ReleaseChildSurfaces() { child_surfaces_.clear(); }

void CVeltDialogEx::OnMouseMove(UINT, CPoint point) {
  if (CustomFrameOn()) title_bar_.OnMouseMove(m_hWnd, POINT{point.x, point.y});
  Default();
}

void CVeltDialogEx::OnMouseLeave() {
  if (CustomFrameOn()) title_bar_.OnMouseLeave(m_hWnd);
  Default();
}

void CVeltDialogEx::OnLButtonDown(UINT, CPoint point) {
  // A click the title bar has used stops here; any other goes on to the default handling.
  // OnLButtonUp follows the same rule.
  if (CustomFrameOn() && title_bar_.OnLButtonDown(m_hWnd, POINT{point.x, point.y})) return;
  Default();
}

void CVeltDialogEx::OnLButtonUp(UINT, CPoint point) {
  if (CustomFrameOn() && title_bar_.OnLButtonUp(m_hWnd, POINT{point.x, point.y})) return;
  Default();
}

void CVeltDialogEx::OnRButtonUp(UINT, CPoint point) {
  if (CustomFrameOn()) title_bar_.OnRButtonUp(m_hWnd, POINT{point.x, point.y});
  // Default runs even after the title bar has seen the click, because the system derives
  // WM_CONTEXTMENU from this message.
  Default();
}

void CVeltDialogEx::OnCaptureChanged(CWnd*) {
  if (CustomFrameOn()) title_bar_.OnCaptureChanged(m_hWnd);
  Default();
}

}  // namespace Veltkit

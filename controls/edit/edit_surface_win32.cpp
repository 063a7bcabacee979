#include "controls/edit/edit_surface.h"

#include <commctrl.h>

#include "controls/edit/edit_border.h"
#include "controls/system/common_controls.h"
#include "controls/system/dpi.h"
#include "controls/theme/theme_manager.h"

namespace Veltkit {
namespace {

// Compares the class name itself, ignoring case, so an EDIT registered under another name is
// refused, as is a window whose name cannot be read.
bool IsEditClass(HWND window) {
  wchar_t name[32] = {};
  return GetClassNameW(window, name, 32) > 0 && lstrcmpiW(name, L"Edit") == 0;
}

bool HasStyle(HWND window, int index, LONG_PTR bit) { return (GetWindowLongPtrW(window, index) & bit) != 0; }

// Changes only the stored style word; bit may combine several flags. A border or edge change takes
// effect with the SWP_FRAMECHANGED call that Attach and Detach make afterwards.
void SetStyleBit(HWND window, int index, LONG_PTR bit, bool on) {
  const LONG_PTR style = GetWindowLongPtrW(window, index);
  SetWindowLongPtrW(window, index, on ? (style | bit) : (style & ~bit));
}

// The height of the EDIT's font as the EDIT draws it.
int EditFontHeight(HWND edit) {
  HDC dc = GetDC(edit);
  if (dc == nullptr) return 0;
  TEXTMETRICW metrics{};
  BOOL measured = FALSE;
  {
    // A fresh DC holds the system font, so the EDIT's own font must be selected before measuring.
    // The block ends the guard's life before the DC is released.
    auto font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
    SelectGuard select(dc, font);
    measured = GetTextMetricsW(dc, &metrics);
  }
  ReleaseDC(edit, dc);
  // 0 means unknown; Layout then leaves the scroll bar as it is.
  return measured ? metrics.tmHeight : 0;
}

// Sets the format rectangle so that EM_GETRECT reports it back, as near as
// the EDIT allows, and returns what it reports.  Some EDITs (Wine's among
// them) add their margins and the client edge to a rectangle set with
// EM_SETRECTNP; a second set takes that difference back.
RECT SetFormatRect(HWND edit, const RECT& wanted) {
  RECT rect = wanted;
  SendMessageW(edit, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&rect));
  RECT got{};
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&got));
  if (EqualRect(&got, &wanted)) return got;
  rect.left -= got.left - wanted.left;
  rect.top -= got.top - wanted.top;
  rect.right -= got.right - wanted.right;
  rect.bottom -= got.bottom - wanted.bottom;
  SendMessageW(edit, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&rect));
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&got));
  return got;
}

// The lines of a text before any wrapping: as many as it has line feeds, plus one.
int HardLineCount(const wchar_t* text) {
  int lines = 1;
  for (const wchar_t* at = text; *at != L'\0'; ++at) {
    if (*at == L'\n') ++lines;
  }
  return lines;
}

}  // namespace

CVeltEditSurface::CVeltEditSurface(EditSurfaceMode mode) : mode_(mode) {}

CVeltEditSurface::~CVeltEditSurface() {
  Detach();
  UnsubscribeTheme();
}

// Also runs with no EDIT attached: the colours are resolved, while Layout and Invalidate return at
// once.
void CVeltEditSurface::SetVariant(EditSurfaceVariant variant) {
  variant_ = variant;
  RefreshColors();
  Layout();
  Invalidate();
}

// Windows can reuse a handle after the EDIT is gone, so IsWindow alone is not enough: the
// reference stored with the subclass must point to this object.
bool CVeltEditSurface::OwnsLiveEdit() const {
  if (edit_ == nullptr || !IsWindow(edit_)) return false;
  DWORD_PTR reference = 0;
  return FindWindowSubclass(edit_, &EditSurfaceSubclassProc, kEditSurfaceSubclassId, &reference) &&
         reinterpret_cast<const CVeltEditSurface*>(reference) == this;
}

bool CVeltEditSurface::Attach(HWND edit) {
  if (edit != nullptr && edit == edit_) return IsWindow(edit) != FALSE;
  if (edit == nullptr || !IsWindow(edit)) return false;
  // A subclass procedure runs on the EDIT's thread; this surface lives on its own.
  if (GetWindowThreadProcessId(edit, nullptr) != GetCurrentThreadId()) return false;
  if (!IsEditClass(edit)) return false;
  if (HasStyle(edit, GWL_STYLE, ES_MULTILINE) != (mode_ == EditSurfaceMode::MultiLine)) return false;
  DWORD_PTR other = 0;
  if (FindWindowSubclass(edit, &EditSurfaceSubclassProc, kEditSurfaceSubclassId, &other)) return false;
  if (GetPropW(edit, kAppearanceOwnerProperty) != nullptr) return false;

  Detach();
  if (!SetWindowSubclass(edit, &EditSurfaceSubclassProc, kEditSurfaceSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
    return false;
  }
  if (!SetPropW(edit, kAppearanceOwnerProperty, this)) {
    RemoveWindowSubclass(edit, &EditSurfaceSubclassProc, kEditSurfaceSubclassId);
    return false;
  }

  saved_ = SavedLook{};
  format_set_ = false;
  saved_.border = HasStyle(edit, GWL_STYLE, WS_BORDER);
  saved_.clientEdge = HasStyle(edit, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
  saved_.staticEdge = HasStyle(edit, GWL_EXSTYLE, WS_EX_STATICEDGE);
  saved_.verticalScroll = HasStyle(edit, GWL_STYLE, WS_VSCROLL);
  saved_.margins = static_cast<DWORD>(SendMessageW(edit, EM_GETMARGINS, 0, 0));
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&saved_.format));
  GetWindowRect(edit, &saved_.window);
  MapWindowPoints(nullptr, GetParent(edit), reinterpret_cast<POINT*>(&saved_.window), 2);
  changed_scroll_bar_ = false;
  edit_ = edit;

  StripEditBorder(edit);

  SubscribeTheme();
  RefreshColors();
  Layout();
  Invalidate();
  return true;
}

void CVeltEditSurface::Detach() {
  if (OwnsLiveEdit()) {
    HWND edit = edit_;
    // Goes first, so that the size and scroll bar changes below no longer reach React, whose
    // Layout would work against them.
    RemoveWindowSubclass(edit, &EditSurfaceSubclassProc, kEditSurfaceSubclassId);
    if (GetPropW(edit, kAppearanceOwnerProperty) == this) RemovePropW(edit, kAppearanceOwnerProperty);
    SetStyleBit(edit, GWL_STYLE, WS_BORDER, saved_.border);
    SetStyleBit(edit, GWL_EXSTYLE, WS_EX_CLIENTEDGE, saved_.clientEdge);
    SetStyleBit(edit, GWL_EXSTYLE, WS_EX_STATICEDGE, saved_.staticEdge);
    const RECT& window = saved_.window;
    // The order counts: a new size, margin or scroll bar can make the EDIT work out its format
    // rectangle afresh, so the saved rectangle is set last.
    SetWindowPos(edit, nullptr, window.left, window.top, window.right - window.left, window.bottom - window.top,
                 SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, static_cast<LPARAM>(saved_.margins));
    if (mode_ == EditSurfaceMode::MultiLine) {
      if (changed_scroll_bar_) ShowScrollBar(edit, SB_VERT, saved_.verticalScroll);
      SetFormatRect(edit, saved_.format);
    }
    InvalidateRect(edit, nullptr, TRUE);
  }
  Forget();
}

// Sends nothing to the window, which lets the subclass procedure call it while the EDIT is being
// destroyed.
void CVeltEditSurface::Forget() {
  edit_ = nullptr;
  UnsubscribeTheme();
}

void CVeltEditSurface::SubscribeTheme() {
  if (subscription_ != 0) return;
  if (!alive_) alive_ = std::make_shared<int>(0);
  // The callback holds a weak pointer beside this: once the surface is gone the pointer has
  // expired, and the callback returns before it touches a member.
  std::weak_ptr<int> alive = alive_;
  subscription_ = CThemeManager::Instance().Subscribe([this, alive](Theme) {
    if (alive.expired()) return;
    if (edit_ != nullptr && IsWindow(edit_)) {
      RefreshColors();
      Invalidate();
    }
  });
}

void CVeltEditSurface::UnsubscribeTheme() {
  if (subscription_ == 0) return;
  CThemeManager::Instance().Unsubscribe(subscription_);
  subscription_ = 0;
}

void CVeltEditSurface::RefreshColors() {
  // Starts with every field unset, because ResolveColors fills only unset ones; passing colors_
  // again would keep the old theme's colours.
  EditSurfaceColors colors;
  ResolveColors(CThemeManager::Instance().GetEffectiveTheme(), colors);
  colors_ = colors;
  UpdateBrush();
}

void CVeltEditSurface::ResolveColors(Theme theme, EditSurfaceColors& colors) {
  const COLORREF surface =
      palette_.ResolveSurface(edit_, theme, palette_.GetColor(ColorRole::WindowBackground, theme));
  FillEditSurfaceColors(theme, palette_, surface, &colors);
}

// brush_color_ is the colour of the brush in hand, not of the wish in colors_. When creation fails
// both keep their old values, so HandleCtlColor still gives out a matching pair.
void CVeltEditSurface::UpdateBrush() {
  const COLORREF color = colors_.fill;
  if (color == kNoColor || (brush_ && brush_color_ == color)) return;
  GdiObject<HBRUSH> made(CreateSolidBrush(color));
  if (!made) return;  // the old brush stays
  brush_ = std::move(made);
  brush_color_ = color;
}

void CVeltEditSurface::Invalidate() {
  if (edit_ != nullptr && IsWindow(edit_)) InvalidateRect(edit_, nullptr, TRUE);
}

void CVeltEditSurface::Layout() {
  if (laying_out_ || edit_ == nullptr || !IsWindow(edit_)) return;
  laying_out_ = true;
  // Showing or hiding the scroll bar changes the client width, so the text
  // is laid out again; two decisions at most keep a text that fits only
  // without the bar from switching it forever.
  for (int pass = 0;; ++pass) {
    RECT client{};
    GetClientRect(edit_, &client);
    if (mode_ == EditSurfaceMode::MultiLine && variant_ == EditSurfaceVariant::Reading) {
      RECT format{};
      if (ReadingFormatRect(client, ScaleForWindow(kReadingInsetX, edit_), ScaleForWindow(kReadingInsetY, edit_),
                            &format)) {
        // Each set lays the whole text out again: a rectangle that stands
        // as it was set is not set again.
        RECT current{};
        SendMessageW(edit_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&current));
        if (!format_set_ || !EqualRect(&format, &format_wanted_) || !EqualRect(&current, &format_got_)) {
          format_got_ = SetFormatRect(edit_, format);
          format_wanted_ = format;
          format_set_ = true;
        }
      }
    }
    if (mode_ != EditSurfaceMode::MultiLine || pass == 2 || text_coming_) break;
    RECT format{};
    SendMessageW(edit_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const int font_height = EditFontHeight(edit_);
    if (font_height <= 0) break;
    const int lines = static_cast<int>(SendMessageW(edit_, EM_GETLINECOUNT, 0, 0));
    const bool needed =
        NeedsVerticalScrollBar(GetWindowTextLengthW(edit_) > 0, lines, format.bottom - format.top, font_height);
    if (needed == HasStyle(edit_, GWL_STYLE, WS_VSCROLL)) break;
    changed_scroll_bar_ = true;
    if (!ShowScrollBar(edit_, SB_VERT, needed)) break;
  }
  laying_out_ = false;
}

void CVeltEditSurface::PrepareForText(const wchar_t* text) {
  if (mode_ != EditSurfaceMode::MultiLine || laying_out_ || text == nullptr || *text == L'\0') return;
  if (HasStyle(edit_, GWL_STYLE, WS_VSCROLL)) return;
  RECT format{};
  SendMessageW(edit_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  // Wrapping only adds lines: a text whose own lines need the bar needs it.
  if (!NeedsVerticalScrollBar(true, HardLineCount(text), format.bottom - format.top, EditFontHeight(edit_))) return;
  changed_scroll_bar_ = true;
  // The EDIT is still empty: the pass that follows the new size must not
  // take the bar away again.
  text_coming_ = true;
  ShowScrollBar(edit_, SB_VERT, TRUE);
  text_coming_ = false;
}

bool CVeltEditSurface::HandleCtlColor(HWND control, HDC dc, HBRUSH* brush) {
  if (control == nullptr || control != edit_ || dc == nullptr) return false;
  UpdateBrush();
  if (!brush_) return false;
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, brush_color_);
  // Disabled text takes the system's grey instead of a palette colour.
  SetTextColor(dc, IsWindowEnabled(control) ? colors_.text : GetSysColor(COLOR_GRAYTEXT));
  if (brush != nullptr) *brush = brush_.get();
  return true;
}

// The EDIT has already handled the message, so Layout measures the new size, font or text. Focus
// and enabling change no measurement and need only the brush and a repaint.
void CVeltEditSurface::React(UINT message) {
  switch (message) {
    case WM_SIZE:
      Layout();
      break;
    case WM_SYSCOLORCHANGE:
    case WM_SETFONT:
    case WM_DPICHANGED_AFTERPARENT:
    case WM_THEMECHANGED:
      Layout();
      Invalidate();
      break;
    case WM_SETTEXT:
    case EM_REPLACESEL:
      Layout();  // the scroll bar follows the new text
      Invalidate();
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      UpdateBrush();
      Invalidate();
      break;
    case EM_UNDO:
    case WM_CHAR:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
      Invalidate();
      break;
    default:
      break;
  }
}

LRESULT CALLBACK CVeltEditSurface::EditSurfaceSubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                                           UINT_PTR id, DWORD_PTR reference) {
  auto* surface = reinterpret_cast<CVeltEditSurface*>(reference);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, &EditSurfaceSubclassProc, id);
    if (GetPropW(window, kAppearanceOwnerProperty) == surface) RemovePropW(window, kAppearanceOwnerProperty);
    if (surface->edit_ == window) surface->Forget();
    return DefSubclassProc(window, message, wparam, lparam);
  }
  // A long text costs the EDIT a pass over every line, and another when the
  // scroll bar it brings narrows the EDIT: the bar comes first.
  if (message == WM_SETTEXT && surface->edit_ == window && surface->OwnsLiveEdit()) {
    surface->PrepareForText(reinterpret_cast<const wchar_t*>(lparam));
  }
  const LRESULT result = DefSubclassProc(window, message, wparam, lparam);
  if (surface->edit_ == window && surface->OwnsLiveEdit()) surface->React(message);
  return result;
}

}  // namespace Veltkit

/*
 * Draws the label in a single paint path: OnPaint and OnPrintClient both hand the client rectangle
 * to PaintInto, which has PaintLabel draw it through a buffer. Roles, overlay, font and theme are
 * stored as they arrive, and colours are looked up while painting, so a change needs no more than
 * an invalidation. The theme subscription runs from creation or subclassing until the window is
 * destroyed.
 */
#include "controls/label/static.h"

#include "controls/drawing/dc_guards.h"
#include "controls/drawing/double_buffer.h"
#include "controls/drawing/shapes.h"
#include "controls/label/label_look.h"
#include "controls/system/dpi.h"
#include "controls/theme/theme_manager.h"

namespace Veltkit {

BEGIN_MESSAGE_MAP(CVeltStatic, CWnd)
  ON_WM_PAINT()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
  ON_WM_ERASEBKGND()
  ON_WM_ENABLE()
  ON_MESSAGE(WM_SETFONT, OnSetFont)
  ON_MESSAGE(WM_GETFONT, OnGetFont)
  ON_MESSAGE(WM_SETTEXT, OnSetText)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CVeltStatic::~CVeltStatic() { Unsubscribe(); }

BOOL CVeltStatic::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // Stored before CreateEx, so a paint during creation already finds the flags; painting reads
  // these and not the window's own style.
  layout_flags_ = LabelLayoutFlags(style);
  LPCWSTR window_class = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursorW(nullptr, IDC_ARROW));
  if (!CreateEx(0, window_class, text, LabelWindowStyle(style), rect, parent, id)) return FALSE;
  SubscribeThemeChanges();
  return TRUE;
}

void CVeltStatic::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  SubscribeThemeChanges();
}

// Both Create and PreSubclassWindow come here; a nonzero id makes the later call do nothing. The
// callback holds a bare this, so Unsubscribe must run before the object dies.
void CVeltStatic::SubscribeThemeChanges() {
  if (subscription_ != 0) return;
  subscription_ = CThemeManager::Instance().Subscribe([this](Theme) {
    // The theme passed in is ignored, because this label's own mode decides what it shows.
    theme_ = CThemeManager::Instance().ResolveTheme(theme_mode_);
    InvalidateIfWindow();
  });
  theme_ = CThemeManager::Instance().ResolveTheme(theme_mode_);
}

// Runs from OnDestroy and again from the destructor; zeroing the id makes the second run harmless.
void CVeltStatic::Unsubscribe() {
  if (subscription_ == 0) return;
  CThemeManager::Instance().Unsubscribe(subscription_);
  subscription_ = 0;
}

// Setters may run before there is a window; the first paint then picks up the stored values.
void CVeltStatic::InvalidateIfWindow() {
  if (m_hWnd != nullptr) Invalidate(FALSE);
}

void CVeltStatic::SetTextRole(ColorRole role) {
  if (text_role_ == role) return;
  text_role_ = role;
  InvalidateIfWindow();
}

void CVeltStatic::SetBackgroundRole(ColorRole role) {
  if (background_role_ == role) return;
  background_role_ = role;
  InvalidateIfWindow();
}

void CVeltStatic::SetThemeOverlay(std::shared_ptr<ColorPalette::IThemeOverlay> overlay) {
  palette_.SetOverlay(std::move(overlay));
  InvalidateIfWindow();
}

void CVeltStatic::PaintLabel(HDC dc, const RECT& client) {
  // Must cover the whole client area, since OnEraseBkgnd reports the erasing as done without
  // drawing.
  FillSolidRect(dc, client, palette_.GetColor(background_role_, theme_));
  SetTextColor(dc, palette_.GetColor(IsWindowEnabled() ? text_role_ : ColorRole::TextDisabled, theme_));
  SetBkMode(dc, TRANSPARENT);
  HFONT font = font_;
  // Asked again at each paint, so the parent's current font is used while the label has none.
  if (font == nullptr) {
    HWND parent = ::GetParent(m_hWnd);
    if (parent != nullptr) font = reinterpret_cast<HFONT>(::SendMessageW(parent, WM_GETFONT, 0, 0));
  }
  SelectGuard select(dc, font);
  CString text;
  GetWindowText(text);
  const RECT text_rect = LabelTextRect(client, GetWindowDpi(m_hWnd));
  if (text_rect.right <= text_rect.left) return;
  if ((layout_flags_ & SS_ENDELLIPSIS) != 0) {
    RECT area = text_rect;
    DrawTextW(dc, text, text.GetLength(), &area, LabelEllipsisFormat(layout_flags_));
    return;
  }
  // DT_CALCRECT draws nothing and overwrites its rectangle, hence the copy. Three wrapped lines of
  // 16 pixels measure 48, from which LabelTextTop places the text.
  RECT measured = text_rect;
  DrawTextW(dc, text, text.GetLength(), &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  RECT area = text_rect;
  area.top = LabelTextTop(layout_flags_, client, measured.bottom - measured.top);
  DrawTextW(dc, text, text.GetLength(), &area, LabelWrapFormat(layout_flags_));
}

void CVeltStatic::PaintInto(HDC dc, const RECT& client) {
  DoubleBufferedPaint(dc, &client, [this](HDC target, const RECT& rect) { PaintLabel(target, rect); }, false);
}

void CVeltStatic::OnPaint() {
  // Constructing CPaintDC validates the update region; without it WM_PAINT would keep coming.
  CPaintDC paint(this);
  RECT client{};
  GetClientRect(&client);
  PaintInto(paint.GetSafeHdc(), client);
}

LRESULT CVeltStatic::OnPrintClient(WPARAM wparam, LPARAM) {
  if (wparam == 0) return 0;
  RECT client{};
  GetClientRect(&client);
  PaintInto(reinterpret_cast<HDC>(wparam), client);
  return 0;
}

BOOL CVeltStatic::OnEraseBkgnd(CDC*) { return TRUE; }

void CVeltStatic::OnEnable(BOOL enable) {
  CWnd::OnEnable(enable);
  Invalidate(FALSE);
}

LRESULT CVeltStatic::OnSetFont(WPARAM wparam, LPARAM) {
  font_ = reinterpret_cast<HFONT>(wparam);
  Invalidate(FALSE);
  return 0;
}

LRESULT CVeltStatic::OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(font_); }

// The window keeps the text, and PaintLabel reads it back with GetWindowText.
LRESULT CVeltStatic::OnSetText(WPARAM, LPARAM) {
  const LRESULT result = Default();
  Invalidate(FALSE);
  return result;
}

void CVeltStatic::OnDestroy() {
  Unsubscribe();
  CWnd::OnDestroy();
}

}  // namespace Veltkit

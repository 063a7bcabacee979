#include "controls/edit/edit.h"

#include "controls/drawing/shapes.h"
#include "controls/edit/edit_border.h"
#include "controls/system/dpi.h"
#include "controls/theme/theme_manager.h"

namespace Veltkit {

BEGIN_MESSAGE_MAP(CVeltEdit, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_LBUTTONDOWN()
  ON_WM_ENABLE()
  ON_MESSAGE(WM_SETFONT, OnSetFont)
  ON_MESSAGE(WM_GETFONT, OnGetFont)
  ON_WM_CTLCOLOR()
  ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

CVeltEdit::CVeltEdit() { ResolveTheme(); }

CVeltEdit::~CVeltEdit() { Unsubscribe(); }

BOOL CVeltEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  afx_detail::EnsureCommonControls();
  // MFC calls PreSubclassWindow while CreateEx is still running; the flag makes it leave the setup
  // to OnCreate.
  creating_ = true;
  const BOOL made = CreateEx(0, WC_EDITW, L"", style | WS_CHILD, rect, parent, id);
  creating_ = false;
  return made;
}

// Serves a window that already exists, such as one from a dialog template: it gets no further
// WM_CREATE, so the setup runs here. Its text is kept for the inner EDIT, unless another text is
// already pending, which then wins.
void CVeltEdit::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  if (creating_) return;
  if (!has_pending_text_) {
    CString text;
    GetWindowText(text);
    if (!text.IsEmpty()) {
      pending_text_ = static_cast<LPCWSTR>(text);
      has_pending_text_ = true;
    }
  }
  InitializeOnCreate();
}

int CVeltEdit::OnCreate(LPCREATESTRUCT create) {
  const int result = CWnd::OnCreate(create);
  if (result != -1) InitializeOnCreate();
  return result;
}

void CVeltEdit::ResolveTheme() { theme_ = CThemeManager::Instance().ResolveTheme(theme_mode_); }

void CVeltEdit::InitializeOnCreate() {
  if (initialized_ || m_hWnd == nullptr) return;
  initialized_ = true;
  // The field paints its own rounded frame: a template's border would stand
  // square around it.
  StripEditBorder(m_hWnd);
  ModifyStyle(0, WS_CLIPCHILDREN);
  if (inner_edit_.GetSafeHwnd() == nullptr) {
    if (inner_edit_.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, kInnerEditId)) {
      // Marks the inner EDIT as dressed already: no edit surface may take it.
      ::SetPropW(inner_edit_.GetSafeHwnd(), kAppearanceOwnerProperty, reinterpret_cast<HANDLE>(1));
      inner_edit_.EnableWindow((GetStyle() & WS_DISABLED) == 0);
    }
  }
  if (font_ == nullptr) {
    CWnd* parent = GetParent();
    if (parent != nullptr) font_ = reinterpret_cast<HFONT>(parent->SendMessage(WM_GETFONT));
  }
  if (inner_edit_.GetSafeHwnd() != nullptr) {
    if (font_ != nullptr) inner_edit_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    if (has_pending_text_) {
      inner_edit_.SetWindowText(pending_text_.c_str());
      pending_text_.clear();
      has_pending_text_ = false;
    }
  }
  if (subscription_ == 0) {
    subscription_ = CThemeManager::Instance().Subscribe([this](Theme) {
      ResolveTheme();
      UpdateBrushes();
      if (m_hWnd != nullptr) Invalidate(FALSE);
    });
  }
  ResolveTheme();
  UpdateBrushes();
  LayoutInnerEdit(true);
}

void CVeltEdit::Unsubscribe() {
  if (subscription_ == 0) return;
  CThemeManager::Instance().Unsubscribe(subscription_);
  subscription_ = 0;
}

// Call it after the window is made: a limit given before the inner EDIT exists is not kept.
void CVeltEdit::SetLimitText(UINT limit) {
  if (inner_edit_.GetSafeHwnd() != nullptr) inner_edit_.SendMessage(EM_LIMITTEXT, limit);
}

// A missing outer window counts as disabled, a missing inner EDIT as enabled.
bool CVeltEdit::BothEnabled() const {
  const bool outer = m_hWnd != nullptr && IsWindowEnabled();
  const bool inner = inner_edit_.GetSafeHwnd() == nullptr || inner_edit_.IsWindowEnabled();
  return outer && inner;
}

EditFieldLook CVeltEdit::CurrentLook() const {
  return ResolveEditFieldLook(theme_, palette_, BothEnabled(), focused_, GetWindowDpi(m_hWnd));
}

HFONT CVeltEdit::EffectiveFont() const {
  if (font_ != nullptr) return font_;
  CWnd* parent = GetParent();
  return parent != nullptr ? reinterpret_cast<HFONT>(parent->SendMessage(WM_GETFONT)) : nullptr;
}

// Both brushes are made ahead, so OnCtlColor only picks one. The inner EDIT is repainted because
// it asks for its colours as it paints.
void CVeltEdit::UpdateBrushes() {
  field_brush_ = GdiObject<HBRUSH>(CreateSolidBrush(GetFieldFill()));
  disabled_brush_ = GdiObject<HBRUSH>(CreateSolidBrush(palette_.GetColor(ColorRole::LayerBackground, theme_)));
  if (inner_edit_.GetSafeHwnd() != nullptr) inner_edit_.Invalidate(TRUE);
}

// Measures the font and moves the inner EDIT only if its place differs. At 96 DPI a 15-pixel font
// asks for a height of 17; a failed measurement leaves 0, which gives the EDIT the whole band.
void CVeltEdit::LayoutInnerEdit(bool redraw) {
  HWND inner = inner_edit_.GetSafeHwnd();
  if (inner == nullptr || m_hWnd == nullptr) return;
  RECT client{};
  GetClientRect(&client);
  if (RectEmpty(client)) return;

  int font_height = 0;
  {
    CClientDC dc(this);
    SelectGuard select(dc.GetSafeHdc(), EffectiveFont());
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc.GetSafeHdc(), &metrics)) font_height = metrics.tmHeight;
  }
  RECT target{};
  if (!InnerEditRect(client, GetWindowDpi(m_hWnd), font_height, &target)) return;
  RECT current{};
  ::GetWindowRect(inner, &current);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&current), 2);
  if (!EqualRect(&current, &target)) {
    // Moves without drawing or copying old pixels, so that frame and text are drawn together by
    // the RedrawWindow below, or by the caller when redraw is false.
    if (!::SetWindowPos(inner, nullptr, target.left, target.top, target.right - target.left,
                        target.bottom - target.top,
                        SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS | SWP_DEFERERASE)) {
      return;
    }
  }
  if (redraw) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT CVeltEdit::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  // Makes SetWindowText and GetWindowText on the field work on the inner EDIT's text. Until that
  // EDIT exists, the outer window answers itself.
  if ((message == WM_SETTEXT || message == WM_GETTEXT || message == WM_GETTEXTLENGTH) &&
      inner_edit_.GetSafeHwnd() != nullptr) {
    return ::SendMessageW(inner_edit_.GetSafeHwnd(), message, wparam, lparam);
  }
  return CWnd::WindowProc(message, wparam, lparam);
}

BOOL CVeltEdit::OnCommand(WPARAM wparam, LPARAM lparam) {
  HWND inner = inner_edit_.GetSafeHwnd();
  if (inner == nullptr || reinterpret_cast<HWND>(lparam) != inner) return CWnd::OnCommand(wparam, lparam);
  const UINT code = HIWORD(wparam);
  if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
    // The outer window passes its focus on, so the focused look has to follow the inner EDIT's
    // notifications.
    focused_ = code == EN_SETFOCUS;
    UpdateBrushes();
    Invalidate(FALSE);
  }
  // Sends the code on with the outer window's id and handle, so the parent sees a single control.
  HWND parent = ::GetParent(m_hWnd);
  if (parent != nullptr) {
    ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(m_hWnd));
  }
  return TRUE;
}

void CVeltEdit::OnDestroy() {
  Unsubscribe();
  CWnd::OnDestroy();
}

void CVeltEdit::OnPaint() {
  // Comes before the early returns, because it validates the update region; without that Windows
  // would keep sending WM_PAINT.
  CPaintDC paint(this);
  RECT client{};
  GetClientRect(&client);
  if (RectEmpty(client)) return;
  HDC target = paint.GetSafeHdc();
  HDC memory = CreateCompatibleDC(target);
  if (memory == nullptr) return;
  GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(target, client.right, client.bottom));
  if (bitmap) {
    // The guard's block ends before DeleteDC and before the bitmap is freed, as a bitmap still
    // selected into a DC cannot be deleted.
    SelectGuard select(memory, bitmap.get());
    if (select.ok()) {
      const EditFieldLook look = CurrentLook();
      // The whole rectangle first gets the colour under the field, which stays visible outside the
      // rounded corners.
      FillSolidRect(memory, client,
                    palette_.ResolveSurface(m_hWnd, theme_, palette_.GetColor(ColorRole::WindowBackground, theme_)));
      FillRoundRect(memory, client, ScaleForWindow(kEditFieldRadius, m_hWnd), GetFieldFill(), GetFieldBorder(),
                    look.borderWidth);
      BitBlt(target, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    }
  }
  DeleteDC(memory);
}

// Claims the background is erased: OnPaint covers the client area in one copy, and erasing before
// it would flicker.
BOOL CVeltEdit::OnEraseBkgnd(CDC*) { return TRUE; }

void CVeltEdit::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  LayoutInnerEdit(true);
}

void CVeltEdit::OnSetFocus(CWnd* old_window) {
  CWnd::OnSetFocus(old_window);
  if (inner_edit_.GetSafeHwnd() != nullptr) inner_edit_.SetFocus();
}

// A click on the border or the padding hits the outer window, yet the caret belongs in the inner
// EDIT.
void CVeltEdit::OnLButtonDown(UINT flags, CPoint point) {
  CWnd::OnLButtonDown(flags, point);
  if (inner_edit_.GetSafeHwnd() != nullptr) inner_edit_.SetFocus();
}

void CVeltEdit::OnEnable(BOOL enable) {
  CWnd::OnEnable(enable);
  // Comes before the repaint, since BothEnabled looks at both windows.
  if (inner_edit_.GetSafeHwnd() != nullptr) inner_edit_.EnableWindow(enable);
  UpdateBrushes();
  Invalidate(FALSE);
}

// Neither the inner WM_SETFONT nor the layout redraws; the sender's own redraw flag in lparam
// decides that once, at the end.
LRESULT CVeltEdit::OnSetFont(WPARAM wparam, LPARAM lparam) {
  font_ = reinterpret_cast<HFONT>(wparam);
  if (inner_edit_.GetSafeHwnd() != nullptr && font_ != nullptr) {
    inner_edit_.SendMessage(WM_SETFONT, wparam, FALSE);
    LayoutInnerEdit(false);
  }
  if (lparam != 0) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  return 0;
}

LRESULT CVeltEdit::OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(font_); }

HBRUSH CVeltEdit::OnCtlColor(CDC* dc, CWnd* window, UINT ctl_color) {
  if (window == nullptr || window->GetSafeHwnd() != inner_edit_.GetSafeHwnd() || dc == nullptr) {
    return CWnd::OnCtlColor(dc, window, ctl_color);
  }
  // A disabled EDIT asks through WM_CTLCOLORSTATIC, which MFC also brings here, so the brush is
  // chosen by the enabled state and not by ctl_color.
  const EditFieldLook look = CurrentLook();
  dc->SetBkColor(GetFieldFill());
  dc->SetTextColor(look.text);
  return BothEnabled() ? field_brush_.get() : disabled_brush_.get();
}

void CVeltEdit::OnSettingChange(UINT flags, LPCWSTR section) {
  CWnd::OnSettingChange(flags, section);
  // Must precede ResolveTheme, which reads its answer from the theme manager.
  CThemeManager::Instance().Refresh();
  ResolveTheme();
  UpdateBrushes();
  Invalidate(FALSE);
}

}  // namespace Veltkit

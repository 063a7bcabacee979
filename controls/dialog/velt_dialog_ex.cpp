/*
 * Runs the dialog's life cycle and keeps its look in step with its options and the theme.
 * OnInitDialog sets the font, records the layout, subscribes to theme changes and calls
 * ApplyAppearance, which ApplyOptions and the theme callback run again later. That call renews the
 * cached theme, brush and title bar settings, invalidates the window and posts one more repaint.
 * WindowProc answers the surface-colour query and drops one kind of double-click before the
 * message map sees them.
 */
#include "controls/dialog/velt_dialog_ex.h"

#include "controls/dialog/dialog_geometry.h"
#include "controls/dialog/dwm_effects.h"
#include "controls/system/dpi.h"
#include "controls/theme/surface_color.h"
#include "controls/theme/theme_manager.h"
#include "controls/typography/typography.h"

namespace Veltkit {

IMPLEMENT_DYNAMIC(CVeltDialogEx, CDialogEx)

BEGIN_MESSAGE_MAP(CVeltDialogEx, CDialogEx)
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_DPICHANGED, OnDpiChanged)
  ON_MESSAGE(WM_GETFONT, OnGetFont)
  ON_MESSAGE(DeferredRedrawMessage, OnDeferredRedraw)
  ON_WM_SETTINGCHANGE()
  ON_WM_DESTROY()
  ON_WM_NCHITTEST()
  ON_WM_NCCALCSIZE()
  ON_WM_PAINT()
  ON_WM_PRINTCLIENT()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSELEAVE()
  ON_WM_CAPTURECHANGED()
  ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CVeltDialogEx::CVeltDialogEx() = default;

CVeltDialogEx::CVeltDialogEx(UINT templateId, CWnd* parent) : CDialogEx(templateId, parent) {}

CVeltDialogEx::CVeltDialogEx(LPCWSTR templateName, CWnd* parent) : CDialogEx(templateName, parent) {}

// The subscribed callback holds this, so it must be gone before the object is. OnDestroy normally
// unsubscribes already and leaves subscription_ at 0; this covers an object whose window never
// went through it.
CVeltDialogEx::~CVeltDialogEx() {
  if (subscription_ != 0) {
    CThemeManager::Instance().Unsubscribe(subscription_);
    subscription_ = 0;
  }
  ReleaseChildSurfaces();
}

bool CVeltDialogEx::HasWindow() const { return m_hWnd != nullptr && ::IsWindow(m_hWnd); }

COLORREF CVeltDialogEx::BackgroundColor() const { return DialogBackgroundColor(options_, theme_); }

void CVeltDialogEx::ApplyOptions(const DialogOptions& options) {
  options_ = options;
  title_bar_.set_options(options.titleBar);
  ApplyAppearance();
}

void CVeltDialogEx::ApplyAppearance() {
  if (!HasWindow()) return;
  const Theme theme = CThemeManager::Instance().ResolveTheme(options_.themeMode);
  const AppearanceRequests requests = AppearanceRequestsFor(options_, theme);
  SetDarkTitleBar(m_hWnd, requests.dark_title_bar);
  SetCornerPreference(m_hWnd, requests.corner_preference);
  const HRESULT backdrop = SetBackdrop(m_hWnd, requests.backdrop_type);
  backdrop_applied_ = requests.backdrop_shows && SUCCEEDED(backdrop);

  // theme_ has to be set before the brush is made, because BackgroundColor reads it.
  theme_ = theme;
  background_brush_ = GdiObject<HBRUSH>(::CreateSolidBrush(BackgroundColor()));
  UpdateFrame();

  title_bar_.SetHeight(options_.titleBarHeight);
  title_bar_.set_follow_style(options_.captionButtonsFollowStyle);
  title_bar_.ResetInteraction(m_hWnd);

  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
  PostDeferredRedraw();
}

void CVeltDialogEx::PostDeferredRedraw() {
  // The flag folds a burst of calls into one queued message. It is cleared again when posting
  // fails, or no later call could post.
  if (!HasWindow() || redraw_pending_) return;
  redraw_pending_ = true;
  if (!::PostMessageW(m_hWnd, DeferredRedrawMessage, 0, 0)) redraw_pending_ = false;
}

LRESULT CVeltDialogEx::OnDeferredRedraw(WPARAM, LPARAM) {
  // Cleared before the repaint, so a change made while painting can queue another one.
  redraw_pending_ = false;
  if (HasWindow()) {
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
  }
  return 0;
}

BOOL CVeltDialogEx::OnInitDialog() {
  const BOOL result = CDialogEx::OnInitDialog();
  if (HasWindow()) {
    LOGFONTW message_font{};
    if (GetMessageFont(&message_font, static_cast<int>(GetWindowDpi(m_hWnd)))) {
      if (HFONT font = ::CreateFontIndirectW(&message_font)) SetDialogFont(font);
    }
  }
  // Has to follow SetDialogFont: RecordLayout asks for the font with WM_GETFONT, which OnGetFont
  // answers from dialog_font_.
  RecordLayout();
  if (subscription_ == 0) {
    subscription_ = CThemeManager::Instance().Subscribe([this](Theme) {
      // Runs before the hook so that the hook gets the new theme_. The callback's own argument is
      // ignored, since options_.themeMode decides which theme this dialog resolves to.
      ApplyAppearance();
      OnThemeChangedHook(theme_);
    });
  }
  ApplyAppearance();
  return result;
}

LRESULT CVeltDialogEx::OnGetFont(WPARAM, LPARAM) {
  if (dialog_font_) return reinterpret_cast<LRESULT>(dialog_font_.get());
  return Default();
}

void CVeltDialogEx::OnSettingChange(UINT, LPCWSTR) {
  Default();
  CThemeManager::Instance().Refresh();
}

void CVeltDialogEx::OnDestroy() {
  // A queued redraw message is lost with the window; a flag left true would block redraws if the
  // object later got a new window. The frame flags likewise describe only the window that is going
  // away.
  redraw_pending_ = false;
  dwm_frame_applied_ = false;
  applied_custom_frame_ = false;
  applied_thin_frame_ = false;
  // The dialog font stays: the children still answer WM_GETFONT with it
  // until they are gone, so it is released at WM_NCDESTROY.
  if (subscription_ != 0) {
    CThemeManager::Instance().Unsubscribe(subscription_);
    subscription_ = 0;
  }
  ReleaseChildSurfaces();
  CDialogEx::OnDestroy();
}

LRESULT CVeltDialogEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const UINT surface_message = GetSurfaceColorMessage();
  // Without the test for 0, a surface_message of 0 would match WM_NULL.
  if (options_.answerSurfaceColor && surface_message != 0 && message == surface_message) {
    COLORREF color = 0;
    GetChildSurfaceColor(reinterpret_cast<HWND>(wParam), &color);
    return EncodeSurfaceColor(color);
  }
  if (message == WM_NCLBUTTONDBLCLK && wParam == HTCAPTION && CustomFrameOn() &&
      title_bar_.options().honourFrameStyle && (GetStyle() & WS_MAXIMIZEBOX) == 0) {
    return 0;  // a window that cannot maximize ignores the double-click
  }
  const LRESULT result = CDialogEx::WindowProc(message, wParam, lParam);
  // Runs after the handlers, so it works on the state they left; the two early returns above skip
  // it.
  AfterDispatch(message, wParam, lParam);
  return result;
}

void CVeltDialogEx::OnThemeChangedHook(Theme) {}

void CVeltDialogEx::OnDpiChangedHook(UINT) {}

int CVeltDialogEx::GetTitleBarHeight() const {
  if (!CustomFrameOn()) return 0;
  return title_bar_.GetHeightPx(GetWindowDpi(m_hWnd));
}

}  // namespace Veltkit

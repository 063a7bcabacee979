// The base of every dialog of the program: the theme (background, control
// colours, title-bar colours in light, dark and high contrast, re-applied on
// every theme change), the window manager's effects where the system offers
// them, an optional custom frame whose title bar is drawn in the client
// area's top strip, the system message font at the window's DPI, DPI
// changes, a minimum track size and colours for registered child windows.
//
// A derived dialog fills DialogOptions in its constructor and hands them over
// with ApplyOptions; the appearance is applied in OnInitDialog.  Derived
// handlers of WM_INITDIALOG, WM_DESTROY, WM_PAINT and WM_GETMINMAXINFO, and
// WindowProc overrides, chain to the ones here.
#pragma once

#include <vector>

#include "controls/dialog/dialog_options.h"
#include "controls/drawing/dc_guards.h"
#include "controls/theme/color_palette.h"
#include "controls/theme/color_role.h"
#include "controls/theme/theme.h"
#include "controls/titlebar/title_bar.h"
#include "framework/framework.h"

namespace Veltkit {

class CVeltDialogEx : public CDialogEx {
  DECLARE_DYNAMIC(CVeltDialogEx)

 public:
  // Posted to itself after a burst of changes for one more synchronous
  // repaint of the window and its children; derived dialogs leave it alone.
  static constexpr UINT DeferredRedrawMessage = WM_APP + 0x4D7;

  CVeltDialogEx();
  explicit CVeltDialogEx(UINT templateId, CWnd* parent = nullptr);
  explicit CVeltDialogEx(LPCWSTR templateName, CWnd* parent = nullptr);
  ~CVeltDialogEx() override;

  // Takes every option (the title bar's too) and applies the appearance when
  // the window exists.
  void ApplyOptions(const DialogOptions& options);
  // Resolves the theme and re-applies effects, colours, frame and title bar.
  void ApplyAppearance();
  // WM_CTLCOLOR and the surface-colour answer give this child the role's colour.
  void SetChildSurfaceRole(HWND child, ColorRole role);
  // The title bar's strip in pixels with the custom frame on, else 0.
  int GetTitleBarHeight() const;
  // Cuts the window to the work area of its monitor and moves it inside.
  void FitToWorkArea();

  // The colour under a child: its registered role's, else the dialog
  // background.  Always true.
  virtual bool GetChildSurfaceColor(HWND child, COLORREF* color);

  const DialogOptions& GetOptions() const { return options_; }
  Theme GetTheme() const { return theme_; }
  const TitleBar& GetTitleBar() const { return title_bar_; }
  const ColorPalette& GetPalette() const { return palette_; }
  bool IsBackdropApplied() const { return backdrop_applied_; }
  HFONT GetDialogFont() const { return dialog_font_.get(); }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;

 protected:
  // Called after a theme change was applied, with the dialog's own theme.
  virtual void OnThemeChangedHook(Theme theme);
  // Called after WM_DPICHANGED was handled (and, when asked, for a child
  // dialog on WM_DPICHANGED_AFTERPARENT).
  virtual void OnDpiChangedHook(UINT dpi);

  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
  afx_msg LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDeferredRedraw(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSettingChange(UINT flags, LPCWSTR section);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
  afx_msg void OnPaint();
  afx_msg LRESULT OnPrintClient(CDC* dc, UINT flags);
  afx_msg void OnRButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnCaptureChanged(CWnd* window);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);

  DECLARE_MESSAGE_MAP()

 private:
  struct RecordedChild {
    HWND child;
    RECT rect;  // client coordinates at the recorded DPI
  };
  struct ChildSurface {
    HWND child;
    ColorRole role;
    COLORREF cached_color = CLR_INVALID;
    GdiObject<HBRUSH> brush;
  };

  bool HasWindow() const;
  bool CustomFrameOn() const { return options_.customFrame; }
  bool BackdropShowsThrough() const { return backdrop_applied_ && options_.transparentBackground; }
  COLORREF BackgroundColor() const;

  // Frame and non-client area (velt_dialog_frame.cpp).
  HRESULT UpdateFrame();
  void AfterDispatch(UINT message, WPARAM wParam, LPARAM lParam);
  bool ThinBorderDrawn() const;
  void DrawThinBorder(HDC window_dc) const;
  void InvalidateStripAndGrip();
  bool ChildClaimsStripPoint(POINT screen) const;

  // Background, title bar and child colours (velt_dialog_paint.cpp).
  void EraseInto(HDC dc);
  void PaintTitleBarInto(HDC dc);
  HBRUSH ChildSurfaceBrush(HWND child);
  void ReleaseChildSurfaces();

  // Fonts and DPI (velt_dialog_dpi.cpp).
  void SetDialogFont(HFONT font);
  void RecordLayout();
  void Rescale(UINT dpi);

  void PostDeferredRedraw();

  DialogOptions options_;
  Theme theme_ = Theme::Light;
  int subscription_ = 0;
  GdiObject<HBRUSH> background_brush_;
  GdiObject<HFONT> dialog_font_;
  LOGFONTW recorded_font_{};
  bool font_recorded_ = false;
  UINT recorded_dpi_ = USER_DEFAULT_SCREEN_DPI;
  std::vector<RecordedChild> recorded_children_;
  bool backdrop_applied_ = false;
  bool redraw_pending_ = false;
  bool dwm_frame_applied_ = false;
  bool applied_custom_frame_ = false;
  bool applied_thin_frame_ = false;
  TitleBar title_bar_;
  ColorPalette palette_;
  std::vector<ChildSurface> child_surfaces_;
  RECT last_grip_{};
  bool has_last_grip_ = false;
};

}  // namespace Veltkit

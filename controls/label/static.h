// CVeltStatic: a label that paints its own background and text with colour
// roles.  Its theme comes from its own ThemeMode (Inherit: the application's
// preference), cached when it subscribes and at every theme notification.
#pragma once

#include <memory>

#include "controls/theme/color_palette.h"
#include "controls/theme/theme.h"
#include "framework/framework.h"

namespace Veltkit {

class CVeltStatic : public CWnd {
 public:
  CVeltStatic() = default;
  ~CVeltStatic() override;

  // style may carry SS_CENTER, SS_RIGHT, SS_CENTERIMAGE and SS_ENDELLIPSIS;
  // the label lays out its text by them.
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // The text colour while enabled (disabled: TextDisabled) and the colour of
  // the whole client area; both repaint when they change.
  void SetTextRole(ColorRole role);
  void SetBackgroundRole(ColorRole role);
  // Overrides chosen roles; repaints.
  void SetThemeOverlay(std::shared_ptr<ColorPalette::IThemeOverlay> overlay);
  void SubscribeThemeChanges();

  Theme theme() const { return theme_; }
  DWORD layout_flags() const { return layout_flags_; }

 protected:
  // A template static taken over lays out its text from the left, wrapped.
  void PreSubclassWindow() override;

  afx_msg void OnPaint();
  afx_msg LRESULT OnPrintClient(WPARAM wparam, LPARAM lparam);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnEnable(BOOL enable);
  afx_msg LRESULT OnSetFont(WPARAM wparam, LPARAM lparam);
  afx_msg LRESULT OnGetFont(WPARAM wparam, LPARAM lparam);
  afx_msg LRESULT OnSetText(WPARAM wparam, LPARAM lparam);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void PaintInto(HDC dc, const RECT& client);
  void PaintLabel(HDC dc, const RECT& client);
  void Unsubscribe();
  void InvalidateIfWindow();

  ColorPalette palette_;
  ThemeMode theme_mode_ = ThemeMode::Inherit;
  Theme theme_ = Theme::Light;
  int subscription_ = 0;
  HFONT font_ = nullptr;  // not owned
  ColorRole text_role_ = ColorRole::TextPrimary;
  ColorRole background_role_ = ColorRole::ControlFill;
  DWORD layout_flags_ = 0;
};

}  // namespace Veltkit

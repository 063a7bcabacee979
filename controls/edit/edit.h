// CVeltEdit: a framed single-line field.  It takes over an EDIT of a dialog
// template (DDX_Control), paints a rounded field over it and hosts an inner
// EDIT child (control id 1) that does the typing.  The owner reads and
// writes the text and hears the EDIT's notifications through the field's own
// control id: WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH go to the inner
// EDIT, and its WM_COMMAND notifications are re-sent to the parent under the
// field's id.  The inner EDIT takes no style bits from the template, and the
// field drops the template's border and edges.
#pragma once

#include <string>

#include "controls/drawing/dc_guards.h"
#include "controls/edit/edit_look.h"
#include "controls/theme/color_palette.h"
#include "controls/theme/theme.h"
#include "framework/framework.h"

namespace Veltkit {

class CVeltEdit : public CWnd {
 public:
  static constexpr UINT kInnerEditId = 1;

  CVeltEdit();
  ~CVeltEdit() override;

  // A field without a template: an EDIT window of its own, set up on WM_CREATE.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetLimitText(UINT limit);
  HWND inner_edit() const { return inner_edit_.GetSafeHwnd(); }
  // True while the inner EDIT has the keyboard focus.
  bool IsFocused() const { return focused_; }

 protected:
  // A template EDIT taken over keeps its text, handed to the inner EDIT.
  void PreSubclassWindow() override;
  BOOL OnCommand(WPARAM wparam, LPARAM lparam) override;
  LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override;

  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* old_window);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnEnable(BOOL enable);
  afx_msg LRESULT OnSetFont(WPARAM wparam, LPARAM lparam);
  afx_msg LRESULT OnGetFont(WPARAM wparam, LPARAM lparam);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctl_color);
  afx_msg void OnSettingChange(UINT flags, LPCWSTR section);
  DECLARE_MESSAGE_MAP()

 private:
  void InitializeOnCreate();
  void LayoutInnerEdit(bool redraw);
  void UpdateBrushes();
  void ResolveTheme();
  void Unsubscribe();
  bool BothEnabled() const;
  EditFieldLook CurrentLook() const;
  COLORREF GetFieldFill() const { return CurrentLook().fill; }
  COLORREF GetFieldBorder() const { return CurrentLook().border; }
  HFONT EffectiveFont() const;

  ColorPalette palette_;
  CEdit inner_edit_;
  ThemeMode theme_mode_ = ThemeMode::Inherit;
  Theme theme_ = Theme::Light;
  int subscription_ = 0;
  HFONT font_ = nullptr;  // not owned
  bool initialized_ = false;
  bool focused_ = false;
  bool creating_ = false;  // inside Create: set up on WM_CREATE instead
  GdiObject<HBRUSH> field_brush_;
  GdiObject<HBRUSH> disabled_brush_;
  std::wstring pending_text_;
  bool has_pending_text_ = false;
};

}  // namespace Veltkit

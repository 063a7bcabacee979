// CVeltButton: the library's owner-drawn push button.  A Win32 BUTTON with
// BS_OWNERDRAW whose every paint the class produces in the application's
// effective theme, read at each paint (no theme subscription: the dialog
// redraws its children after a theme change).
//
// Clicks are the BUTTON's own (BN_CLICKED through WM_COMMAND); accessibility
// is the system push button's.
#pragma once

#include <memory>

#include "controls/button/button_look.h"
#include "controls/button/button_style.h"
#include "controls/theme/color_palette.h"
#include "framework/framework.h"

namespace Veltkit {

class CVeltButton : public CButton {
 public:
  CVeltButton() = default;
  ~CVeltButton() override = default;

  // The CButton arguments; BS_OWNERDRAW is or-ed into the style.  Starts the
  // process's GDI+ session first.
  BOOL Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

  // Copies the whole record and repaints.
  void SetStyle(const ButtonStyle& style);
  const ButtonStyle& button_style() const { return style_; }
  // The selected look of a segmented choice.
  void SetChecked(bool checked);
  bool IsChecked() const { return checked_; }
  // The colour under the button, and an overlay of chosen roles; both repaint.
  void SetSurfaceRole(ColorRole role);
  void SetThemeOverlay(std::shared_ptr<ColorPalette::IThemeOverlay> overlay);
  // True while the pointer is over the enabled button.
  bool IsHot() const { return hot_; }

  void DrawItem(LPDRAWITEMSTRUCT draw_item) override;
  // With enterClicks, Enter on this button clicks it and never reaches the
  // dialog's default button.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  // A template button taken over gets BS_OWNERDRAW.
  void PreSubclassWindow() override;

  void PaintButton(HDC dc, const RECT& rect, ButtonDrawState state, bool focus_cues);
  void DrawContent(HDC dc, const RECT& rect, const CString& text, COLORREF text_color, bool enabled);
  // radius < 0: the default ring radius.
  void DrawFocusRing(HDC dc, const RECT& rect, float radius);

  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* old_window);
  afx_msg void OnKillFocus(CWnd* new_window);
  afx_msg void OnEnable(BOOL enable);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hit_test, UINT message);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnMouseLeave();
  DECLARE_MESSAGE_MAP()

 private:
  void InvalidateIfWindow();
  bool ParentNamesThisDefault() const;

  ColorPalette palette_;
  ButtonStyle style_;
  bool checked_ = false;
  bool hot_ = false;
  bool leave_pending_ = false;  // a TME_LEAVE request is outstanding
};

}  // namespace Veltkit

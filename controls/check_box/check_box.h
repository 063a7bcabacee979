// CVeltCheckBox: a Win32 check box whose box, mark and text the class draws
// in the light and dark themes, through the reflected NM_CUSTOMDRAW of the
// common controls (version 6) on Windows 10 and later.  A focused box that
// custom draw cannot serve (multi-line, or an older system) is painted by the
// class in WM_PAINT; everything else, and high contrast, is the system's.
// Input, notifications and accessibility are the system's own.  The theme
// comes from its own ThemeMode (Inherit), resolved at each paint.
#pragma once

#include <memory>

#include "controls/check_box/check_box_look.h"
#include "controls/theme/color_palette.h"
#include "framework/framework.h"

namespace Veltkit {

class CVeltCheckBox : public CButton {
 public:
  CVeltCheckBox() = default;
  ~CVeltCheckBox() override;

  // Fails, making no window, unless the style is one of the check-box types.
  BOOL Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

  // A derived class may lay out or colour the window-paint path its own way.
  virtual void GetLayout(HDC dc, const RECT& client, const CheckBoxState& state, CheckBoxLayout* layout);
  virtual void GetStateColors(const CheckBoxState& state, CheckBoxColors* colors);

  // For tests: the program leaves every permission off.
  void SetPaintOptions(const CheckBoxPaintOptions& options) { options_ = options; }
  // Whether the class paints the box in WM_PAINT now.
  bool ShouldCustomPaint() const;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override;
  afx_msg BOOL OnCustomDraw(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void InitializeControl();
  void Release();
  Theme ResolvedTheme() const;
  CheckBoxDrawFacts DrawFacts() const;
  CheckBoxState ReadState() const;
  bool HidesAccelerators() const;
  void PaintBox(HDC dc);
  void PaintCustomDraw(HDC dc, const RECT& client, UINT item_state);

  ColorPalette palette_;
  ThemeMode theme_mode_ = ThemeMode::Inherit;
  int subscription_ = 0;
  std::shared_ptr<int> alive_;
  CheckBoxPaintOptions options_;
};

}  // namespace Veltkit

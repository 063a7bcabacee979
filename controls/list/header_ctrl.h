// CVeltHeaderCtrl: a header whose items and empty end the library paints in
// the theme through the header's custom draw (items of unusual formats are
// left to the system).  The themed list attaches one to its header window.
#pragma once

#include <windows.h>

#include "controls/list/list_theming.h"
#include "controls/theme/color_palette.h"
#include "controls/theme/theme.h"
#include "controls/theme/theme_subscription.h"
#include "framework/framework.h"

namespace Veltkit {

class CVeltHeaderCtrl : public CHeaderCtrl {
 public:
  CVeltHeaderCtrl() = default;
  ~CVeltHeaderCtrl() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
  // Subscribes to theme changes once the control has a window.
  void InitializeControl();
  // The owning list hands its own preference on; the header repaints.
  void SetThemeMode(ThemeMode mode);
  ThemeMode GetThemeMode() const { return theme_mode_; }
  const HeaderOptions& options() const { return options_; }

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnCustomDraw(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  bool PaintsItems(HDC dc);
  bool PaintItem(const NMCUSTOMDRAW& draw);
  void PaintEmptyEnd(const NMCUSTOMDRAW& draw);
  void InvalidateHeader();

  ColorPalette palette_;
  ThemeMode theme_mode_ = ThemeMode::Inherit;
  ThemeSubscription subscription_;
  const HeaderOptions options_;
};

}  // namespace Veltkit

// CVeltListCtrl: the library's report list.  The list view keeps its own
// drawing; the control gives it the theme's colours, marks the selected and
// focused row in the library's colours through the item pre-paint, can force
// a row height in DIPs (through a 1-pixel-wide small image list) and attaches
// a CVeltHeaderCtrl to its header window.  Where theming is not possible
// (before Windows 10, common controls before 6, high contrast, another view
// than report, an owner-drawn list) it keeps the colours it had.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "controls/list/header_ctrl.h"
#include "controls/theme/color_palette.h"
#include "controls/theme/theme.h"
#include "controls/theme/theme_subscription.h"
#include "framework/framework.h"

namespace Veltkit {

class CVeltListCtrl : public CListCtrl {
 public:
  CVeltListCtrl() = default;
  ~CVeltListCtrl() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
  // Saves the list's own colours once, subscribes to theme changes, attaches
  // the header and applies the theme.
  void InitializeControl();
  // Row height in DIPs (0 or less: the list's own) plus extra pixels.  False,
  // changing nothing, when the list already has a small image list of
  // someone else's; a small image list set later ends the setting.
  bool SetRowHeight(int row_height_dips, int extra_pixels);
  int GetRowHeight() const { return row_height_; }

  CVeltHeaderCtrl& header() { return header_; }
  // Whether the list is drawn in the library's colours now.
  bool IsThemed() const;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnCustomDraw(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void SyncHeader();
  void ApplyThemeColors();
  void UpdateColorsAfter(UINT message);
  void RefreshRowHeightImageList();
  void ForgetRowHeight();
  // Sets the control's own small image list, telling it apart from a caller's.
  void SetOwnSmallImageList(HIMAGELIST list);
  Theme ResolvedTheme() const;

  ColorPalette palette_;
  ThemeMode theme_mode_ = ThemeMode::Inherit;
  ThemeSubscription subscription_;
  bool creating_ = false;
  bool initialized_ = false;
  COLORREF saved_background_ = CLR_NONE;
  COLORREF saved_text_background_ = CLR_NONE;
  COLORREF saved_text_ = CLR_NONE;
  CVeltHeaderCtrl header_;
  const bool native_look_ = false;
  int row_height_ = 0;
  int extra_pixels_ = 0;
  HIMAGELIST row_height_images_ = nullptr;  // owned
  bool setting_own_images_ = false;
};

}  // namespace Veltkit

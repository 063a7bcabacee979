// The title bar that a themed dialog with its custom frame draws in the top
// strip of its client area: icon, title, caption buttons and separator.  A
// plain object inside the dialog, never a window: the dialog calls it from
// its paint, mouse, capture and hit-test handlers.  Points are client
// coordinates of the dialog window passed in.
#pragma once

#include <windows.h>

#include "controls/theme/color_palette.h"
#include "controls/theme/theme.h"
#include "controls/titlebar/title_bar_options.h"

namespace Veltkit {

class TitleBar {
 public:
  static constexpr int kDefaultHeightDip = 32;

  void Paint(HWND window, HDC dc, Theme theme, const ColorPalette& palette) const;

  RECT GetStripRect(HWND window) const;
  int GetHeightPx(UINT dpi) const;
  // Values of 0 or less are ignored.
  void SetHeight(int dips);
  int height_dip() const { return height_dip_; }

  RECT GetIconRect(HWND window) const;
  // False for a null window, or without an icon of the options' or of the window.
  bool TryGetIconRect(HWND window, RECT* rect) const;

  TitleBarPart HitTestPart(HWND window, POINT point) const;
  bool IsOverPart(HWND window, POINT point) const;

  void OnMouseMove(HWND window, POINT point);
  void OnMouseLeave(HWND window);
  // True when the press is the title bar's (it then holds the capture).
  bool OnLButtonDown(HWND window, POINT point);
  // True after a press of the title bar's, wherever the release is; the
  // button's command is sent only when it is released over the same button.
  bool OnLButtonUp(HWND window, POINT point);
  void OnCaptureChanged(HWND window);
  // The system menu at the point, for the strip outside the buttons.
  void OnRButtonUp(HWND window, POINT point);

  void SetHover(HWND window, TitleBarPart part);
  void ResetInteraction(HWND window);

  TitleBarPart hover() const { return hover_; }
  TitleBarPart pressed() const { return pressed_; }
  bool follow_style() const { return follow_style_; }
  void set_follow_style(bool follow) { follow_style_ = follow; }
  const TitleBarOptions& options() const { return options_; }
  void set_options(const TitleBarOptions& options) { options_ = options; }

 private:
  void RepaintStrip(HWND window) const;
  void PaintButtons(HWND window, HDC dc, Theme theme, const ColorPalette& palette, UINT dpi) const;

  int height_dip_ = kDefaultHeightDip;
  bool follow_style_ = false;
  TitleBarOptions options_;
  TitleBarPart hover_ = TitleBarPart::None;
  TitleBarPart pressed_ = TitleBarPart::None;
};

// The close button's own red, and its pressed shade.
inline constexpr COLORREF kCloseHoverFill = RGB(232, 17, 35);
inline constexpr COLORREF kClosePressedFill = RGB(191, 14, 29);

// Paints the size grip's dots in the colour (the DC's background colour is
// put back afterwards).
void PaintSizeGrip(HDC dc, const RECT& client, UINT dpi, COLORREF color);

}  // namespace Veltkit

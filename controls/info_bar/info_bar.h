// CVeltInfoBar: a static text control turned into a message card in the
// colours of a severity, with the severity's glyph at the left and the
// control's text word-wrapped beside it.  It reads the application's
// effective theme at each paint (no theme subscription: the dialog redraws
// its children after a theme change).  The window comes from subclassing a
// dialog-template static (SubclassDlgItem); accessibility is the static's.
#pragma once

#include "controls/info_bar/info_bar_look.h"
#include "controls/theme/color_palette.h"
#include "framework/framework.h"

// windowsx.h's SelectFont macro would rename the member of that name.
#undef SelectFont

namespace Veltkit {

class CVeltInfoBar : public CStatic {
 public:
  CVeltInfoBar() = default;
  ~CVeltInfoBar() override = default;

  void SetSeverity(InfoBarSeverity severity);
  InfoBarSeverity GetSeverity() const { return severity_; }
  // The height that shows the whole current text at that width in pixels;
  // 0 without a window or for a width of 0 or less.
  int GetPreferredHeight(int width);

 protected:
  void PreSubclassWindow() override {}
  LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override;

  void Paint(HDC dc, const RECT& rect);
  void DrawSeverityIcon(HDC dc, const RECT& square, COLORREF color);
  RECT GetTextRect(const RECT& rect) const;
  // The bar's own font, else its parent's; nothing is selected without one.
  void SelectFont(HDC dc) const;

 private:
  // Off-screen when it can, directly on the target when a step fails.
  void PaintEntry(HDC target);

  InfoBarSeverity severity_ = InfoBarSeverity::Informational;
  ColorPalette palette_;
};

}  // namespace Veltkit

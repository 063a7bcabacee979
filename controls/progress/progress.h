// CVeltProgressCtrl: a Win32 progress bar whose track and bar the class
// draws where the common controls are version 6 with visual styles (not in
// high contrast), with an optional pill look and an optional marquee of its
// own.  Elsewhere the system paints it and a requested marquee is the
// system's (PBM_SETMARQUEE).  The program drives it with the standard
// progress messages only; the theme comes from its own ThemeMode (Inherit),
// resolved at each paint.
#pragma once

#include <memory>

#include "controls/progress/progress_look.h"
#include "controls/theme/color_palette.h"
#include "framework/framework.h"

namespace Veltkit {

// Looks and permissions the program never changes; tests and a gallery do.
struct ProgressPaintOptions {
  bool pillLook = false;                 // track and bar with half-circle ends
  bool ownPaintBeforeWindows10 = false;  // allows the own paint on older systems
  bool ownPaintWithMarquee = false;      // allows the own paint with PBS_MARQUEE
  int marqueeInterval = 40;              // ms per step of the own marquee
  bool ownPaintOff = false;              // leaves all painting to the system
};

class CVeltProgressCtrl : public CProgressCtrl {
 public:
  CVeltProgressCtrl() = default;
  ~CVeltProgressCtrl() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

  void SetPaintOptions(const ProgressPaintOptions& options);
  // Asks for the marquee: PBS_MARQUEE is added, and the bar animates itself
  // when it paints itself, else the system does.
  void RequestMarquee(bool on);

  bool UsesCustomPaint() const;
  void UpdateMarquee();
  bool marquee_timer_running() const { return marquee_timer_running_; }
  bool native_marquee_sent() const { return native_marquee_sent_; }

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void InitializeControl();
  void Release();
  Theme ResolvedTheme() const;
  bool ShownAndNotMinimized() const;
  void StartMarqueeTimer();
  void StopMarqueeTimer();
  void PaintInto(HDC dc);
  void PaintBar(HDC dc, const RECT& client);
  void PaintPillOrMarquee(HDC dc, const RECT& client);
  ProgressColors CurrentColors(Theme theme) const;

  ColorPalette palette_;
  ThemeMode theme_mode_ = ThemeMode::Inherit;
  int subscription_ = 0;
  std::shared_ptr<int> alive_;
  ProgressPaintOptions options_;
  bool marquee_ = false;
  bool marquee_timer_running_ = false;
  bool native_marquee_sent_ = false;
  bool creating_ = false;
};

}  // namespace Veltkit

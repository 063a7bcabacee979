// The progress bar's own paint, apart from any window: when the class may
// paint, its colours, the split between bar and track and the marquee step.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>

#include "controls/theme/color_palette.h"

namespace Veltkit {

// The own marquee's timer: the four characters "VePr".
inline constexpr UINT_PTR kMarqueeTimerId = 0x56655072;
// The shortest step of the own marquee timer.
inline constexpr int kMinimumMarqueeInterval = 10;
int MarqueeTimerInterval(int interval);

// What decides whether the class paints the bar instead of the system.
struct ProgressPaintFacts {
  bool ownPaintOff = false;
  DWORD commonControlsMajor = 0;  // 0: unknown (no DllGetVersion, or it failed)
  bool marqueeStyle = false;      // the window has PBS_MARQUEE
  bool ownPaintWithMarquee = false;
  Theme theme = Theme::Light;
  std::uint32_t osMajor = 0;
  bool ownPaintBeforeWindows10 = false;
  bool appThemed = false;  // uxtheme's IsAppThemed exists and answers true
};
bool ProgressUsesCustomPaint(const ProgressPaintFacts& facts);

struct ProgressColorFacts {
  Theme theme = Theme::Light;
  COLORREF backColor = CLR_DEFAULT;  // PBM_GETBKCOLOR
  COLORREF barColor = CLR_DEFAULT;   // PBM_GETBARCOLOR
  int state = PBST_NORMAL;           // PBM_GETSTATE
  bool enabled = true;
  bool pillLook = false;
};
struct ProgressColors {
  COLORREF track;
  COLORREF bar;
};
ProgressColors ResolveProgressColors(const ProgressColorFacts& facts, const ColorPalette& palette);

// The filled part of a plain bar: from the bottom (vertical), from the right
// (mirrored) or from the left; empty when low >= high.
RECT ProgressBarRect(const RECT& client, int low, int high, int position, bool vertical, bool mirrored);

// The head and tail of the pill or marquee bar along its length.
struct ProgressSpan {
  int head = 0;
  int tail = 0;
};
// The marquee segment (at least the bar's thickness, a quarter of its
// length) moves one pixel every 8 ms and wraps.
ProgressSpan MarqueeSpan(int length, int thickness, std::uint64_t tick_ms);
ProgressSpan PositionSpan(int length, int low, int high, int position);
// The bar rectangle of a span, measured from the bottom, the right or the left.
RECT SpanRect(const RECT& client, const ProgressSpan& span, bool vertical, bool mirrored);

}  // namespace Veltkit

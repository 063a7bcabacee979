/*
 * Computes from plain values whether the control paints itself, in which colours, and which part
 * of the client the bar covers. The plain bar goes straight from position to rectangle, while the
 * pill and marquee first get a head and a tail along the length, which SpanRect then places in the
 * client.
 */
#include "controls/progress/progress_look.h"

#include <algorithm>

namespace Veltkit {

int MarqueeTimerInterval(int interval) { return std::max(kMinimumMarqueeInterval, interval); }

bool ProgressUsesCustomPaint(const ProgressPaintFacts& facts) {
  if (facts.ownPaintOff) return false;
  if (facts.commonControlsMajor < 6) return false;
  if (facts.marqueeStyle && !facts.ownPaintWithMarquee) return false;
  if (facts.theme == Theme::HighContrast) return false;
  if (facts.osMajor < 10 && !facts.ownPaintBeforeWindows10) return false;
  return facts.appThemed;
}

ProgressColors ResolveProgressColors(const ProgressColorFacts& facts, const ColorPalette& palette) {
  auto color = [&](ColorRole role) { return palette.GetColor(role, facts.theme); };
  ProgressColors colors{};
  colors.track = facts.backColor != CLR_DEFAULT ? facts.backColor
                                                : color(facts.pillLook ? ColorRole::LayerBackground : ColorRole::Stroke);
  // A bar colour set by the program wins over the disabled and error looks, and the state counts
  // only while the control is enabled.
  if (facts.barColor != CLR_DEFAULT) {
    colors.bar = facts.barColor;
  } else if (!facts.enabled) {
    colors.bar = color(ColorRole::TextDisabled);
  } else if (facts.state == PBST_ERROR) {
    colors.bar = color(ColorRole::CriticalFill);
  } else if (facts.state == PBST_PAUSED) {
    colors.bar = color(ColorRole::TextSecondary);
  } else {
    colors.bar = color(ColorRole::AccentFill);
  }
  return colors;
}

RECT ProgressBarRect(const RECT& client, int low, int high, int position, bool vertical, bool mirrored) {
  if (low >= high) return {client.left, client.top, client.left, client.top};
  // The casts come before the subtraction, so a range wider than int cannot overflow. Position 25
  // in 0 to 100 gives 0.25, or 50 of 200 pixels.
  const double fraction = std::clamp(
      (static_cast<double>(position) - low) / (static_cast<double>(high) - low), 0.0, 1.0);
  RECT bar = client;
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  if (vertical) {
    bar.top = client.bottom - static_cast<int>(height * fraction);
  } else if (mirrored) {
    bar.left = client.right - static_cast<int>(width * fraction);
  } else {
    bar.right = client.left + static_cast<int>(width * fraction);
  }
  return bar;
}

ProgressSpan MarqueeSpan(int length, int thickness, std::uint64_t tick_ms) {
  ProgressSpan span;
  const int segment = std::max(thickness, length / 4);
  const long long cycle = static_cast<long long>(length) + segment;
  // With length and thickness both 0 the modulo below would divide by zero.
  if (cycle <= 0) return span;
  // Length 200 and thickness 20 give a segment of 50 and a cycle of 250: at 1000 ms the head is
  // 125 and the tail 75. At head 0 the tail is -50, so the segment slides in from outside.
  span.head = static_cast<int>(static_cast<long long>((tick_ms / 8) % static_cast<std::uint64_t>(cycle)));
  span.tail = span.head - segment;
  return span;
}

ProgressSpan PositionSpan(int length, int low, int high, int position) {
  ProgressSpan span;
  if (low >= high) return span;
  // std::clamp needs low <= high, which the return above ensures.
  const long long clamped = std::clamp(position, low, high);
  span.head = static_cast<int>((clamped - low) * length / (static_cast<long long>(high) - low));
  return span;
}

RECT SpanRect(const RECT& client, const ProgressSpan& span, bool vertical, bool mirrored) {
  // Nothing is clipped here: a marquee span can reach past either end of the client, and the
  // painter has to cut it.
  RECT bar = client;
  if (vertical) {
    bar.top = client.bottom - span.head;
    bar.bottom = client.bottom - span.tail;
  } else if (mirrored) {
    bar.left = client.right - span.head;
    bar.right = client.right - span.tail;
  } else {
    bar.left = client.left + span.tail;
    bar.right = client.left + span.head;
  }
  return bar;
}

}  // namespace Veltkit

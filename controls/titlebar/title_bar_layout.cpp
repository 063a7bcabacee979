/*
 * Computes the title bar's rectangles and the size grip's from a client area, a DPI, a window
 * style and the options, and tests points against them. Nothing here reads a window or keeps
 * state, so painting and hit testing get the same answer from the same input. The strip comes
 * first, and its bottom edge then bounds the buttons and the title text. Buttons are placed from
 * the right edge inwards.
 */
#include "controls/titlebar/title_bar_layout.h"

#include <algorithm>

#include "controls/system/dpi.h"

namespace Veltkit {
namespace {

// With client.right at 800 and a width of 46, slot 0 spans 754 to 800 and slot 1 spans 708 to 754,
// with no gap between them.
RECT ButtonAt(const RECT& client, int strip_bottom, int slot, int width) {
  // slot 0 is the rightmost button.
  return RECT{client.right - (slot + 1) * width, client.top, client.right - slot * width, strip_bottom};
}

// Right and bottom edges are left out, so a point on the edge two buttons share belongs to one of
// them only.
bool Holds(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace

RECT StripRect(const RECT& client, int height_px) {
  return RECT{client.left, client.top, client.right, client.top + height_px};
}

CaptionButtons LayoutCaptionButtons(const RECT& client, int strip_bottom, UINT dpi, DWORD style, bool follow_style,
                                    TitleBarCaptionMode mode) {
  CaptionButtons buttons;
  if (SharesStripWithChildren(mode) || client.right - client.left <= 0) return buttons;
  const int width = ScaleForDpi(kCaptionButtonWidthDip, dpi);
  buttons.has_close = true;
  buttons.close = ButtonAt(client, strip_bottom, 0, width);
  buttons.has_maximize = !follow_style || (style & WS_MAXIMIZEBOX) != 0;
  if (buttons.has_maximize) buttons.maximize = ButtonAt(client, strip_bottom, 1, width);
  buttons.has_minimize = !follow_style || (style & WS_MINIMIZEBOX) != 0;
  // Minimize moves into slot 1 when there is no maximize button, so the row has no hole.
  if (buttons.has_minimize) buttons.minimize = ButtonAt(client, strip_bottom, buttons.has_maximize ? 2 : 1, width);
  return buttons;
}

// Has to agree with the flags LayoutCaptionButtons sets, since the title text leaves room by this
// count. Following a style with only WS_MINIMIZEBOX gives 2, close and minimize.
int CaptionButtonCount(TitleBarCaptionMode mode, bool follow_style, DWORD style) {
  if (SharesStripWithChildren(mode)) return 0;
  if (!follow_style) return 3;
  return 1 + ((style & WS_MINIMIZEBOX) != 0 ? 1 : 0) + ((style & WS_MAXIMIZEBOX) != 0 ? 1 : 0);
}

RECT IconRect(const TitleBarOptions& options, const RECT& strip, UINT dpi) {
  int left = 0;
  int right = 0;
  int height = 0;
  // One positive value is enough to leave this default; the value not set then falls back to 8 or
  // 16 below.
  if (options.iconLeft <= 0 && options.iconSize <= 0) {
    left = ScaleForDpi(8, dpi);
    right = left + ScaleForDpi(16, dpi);
    height = ScaleForDpi(16, dpi);
  } else {
    const int edge = options.iconLeft > 0 ? options.iconLeft : 8;
    const int side = options.iconSize > 0 ? options.iconSize : 16;
    left = ScaleForDpi(edge, dpi);
    // Scaling the sum rounds the right edge once, so the width may differ by a pixel from the
    // separately scaled height.
    right = ScaleForDpi(edge + side, dpi);
    height = ScaleForDpi(side, dpi);
  }
  // A 16 pixel icon in a 32 pixel strip starts 8 pixels below the strip's top.
  const int top = strip.top + (strip.bottom - strip.top - height) / 2;
  return RECT{strip.left + left, top, strip.left + right, top + height};
}

RECT TitleTextRect(const TitleBarOptions& options, const RECT& client, int strip_bottom, const RECT& icon, int button_count,
                   UINT dpi) {
  RECT text{};
  text.left = options.textLeft > 0 ? client.left + ScaleForDpi(options.textLeft, dpi)
                                   : icon.right + ScaleForDpi(kTitleGapDip, dpi);
  // A positive reserve replaces the buttons' width and the gap together. Otherwise one button's
  // width is scaled and then multiplied, as in ButtonAt, so the text edge keeps step with the
  // buttons without rounding drift.
  text.right = options.textRightReserve > 0
                   ? client.right - ScaleForDpi(options.textRightReserve, dpi)
                   : client.right - button_count * ScaleForDpi(kCaptionButtonWidthDip, dpi) - ScaleForDpi(kTitleGapDip, dpi);
  text.top = client.top;
  text.bottom = strip_bottom;
  return text;
}

TitleBarPart HitTestCaptionButtons(const CaptionButtons& buttons, const RECT& strip, POINT point,
                                   TitleBarCaptionMode mode) {
  if (SharesStripWithChildren(mode) || !Holds(strip, point)) return TitleBarPart::None;
  if (buttons.has_close && Holds(buttons.close, point)) return TitleBarPart::Close;
  if (buttons.has_maximize && Holds(buttons.maximize, point)) return TitleBarPart::MaximizeRestore;
  if (buttons.has_minimize && Holds(buttons.minimize, point)) return TitleBarPart::Minimize;
  return TitleBarPart::None;
}

bool SizeGripActive(bool custom_frame, bool size_grip, bool window_exists, DWORD style, bool zoomed, const RECT& client,
                    UINT dpi) {
  if (!custom_frame || !size_grip || !window_exists || (style & WS_THICKFRAME) == 0 || zoomed) return false;
  const int side = ScaleForDpi(kSizeGripDip, dpi);
  // The whole square must fit, so the grip never reaches past the client's left or top edge.
  return client.right - client.left >= side && client.bottom - client.top >= side;
}

RECT SizeGripSquare(const RECT& client, UINT dpi) {
  const int side = ScaleForDpi(kSizeGripDip, dpi);
  return RECT{client.right - side, client.bottom - side, client.right, client.bottom};
}

// Builds a triangle of six dots in the bottom right corner, with rows of 3, 2 and 1 counted from
// the bottom. With right at 100, dot 2, pitch 4 and margin 2, the lowest row starts at x 96, 92
// and 88.
std::vector<RECT> SizeGripDots(const RECT& client, UINT dpi) {
  const int dot = std::max(1, ScaleForDpi(2, dpi));
  // At least one pixel more than the dot, so neighbouring dots don't merge at small scales.
  const int pitch = std::max(dot + 1, ScaleForDpi(4, dpi));
  const int margin = ScaleForDpi(2, dpi);
  std::vector<RECT> dots;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column <= 2 - row; ++column) {
      const int x = client.right - margin - dot - column * pitch;
      const int y = client.bottom - margin - dot - row * pitch;
      dots.push_back(RECT{x, y, x + dot, y + dot});
    }
  }
  return dots;
}

}  // namespace Veltkit

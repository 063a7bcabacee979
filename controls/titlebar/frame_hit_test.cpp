/*
 * Classifies a client point by asking in falling priority: resize border, size grip, caption
 * buttons, icon, child windows and last the draggable strip. The first to claim the point wins, so
 * the order of the tests decides every overlap. The rectangles come from the layout functions that
 * the title bar also paints with, which keeps the answers in line with what is drawn.
 */
#include "controls/titlebar/frame_hit_test.h"

#include "controls/system/dpi.h"
#include "controls/titlebar/title_bar_layout.h"

namespace Veltkit {
namespace {

// Corners are tested before edges, since a corner point meets both edge tests and would otherwise
// give a plain edge. With a width of 800 and a border of 8, x from 0 to 7 is left and 792 to 799
// is right.
std::optional<LRESULT> ResizeBorderHit(const FrameHitContext& context, POINT point) {
  const int border = ScaleForDpi(kResizeBorderDip, context.dpi);
  const bool left = point.x < border;
  const bool right = point.x >= context.client.cx - border;
  const bool top = point.y < border;
  const bool bottom = point.y >= context.client.cy - border;
  if (top && left) return HTTOPLEFT;
  if (top && right) return HTTOPRIGHT;
  if (bottom && left) return HTBOTTOMLEFT;
  if (bottom && right) return HTBOTTOMRIGHT;
  if (top) return HTTOP;
  if (bottom) return HTBOTTOM;
  if (left) return HTLEFT;
  if (right) return HTRIGHT;
  return std::nullopt;
}

bool Holds(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace

std::optional<LRESULT> ClassifyFrameHit(const FrameHitContext& context, POINT point,
                                        const std::function<bool()>& child_claims) {
  const TitleBarOptions& options = context.options;
  const RECT client{0, 0, context.client.cx, context.client.cy};
  // A maximized window gets no resize borders. Unless the options honour the frame style, the
  // borders answer even without WS_THICKFRAME.
  if (!context.zoomed && (!options.honourFrameStyle || (context.style & WS_THICKFRAME) != 0)) {
    if (auto border = ResizeBorderHit(context, point)) return border;
  }
  if (SizeGripActive(true, options.sizeGrip, true, context.style, context.zoomed, client, context.dpi) &&
      Holds(SizeGripSquare(client, context.dpi), point)) {
    return HTBOTTOMRIGHT;
  }
  const RECT strip = StripRect(client, ScaleForDpi(context.title_bar_height_dip, context.dpi));
  if (point.y >= strip.bottom) return std::nullopt;

  const CaptionButtons buttons = LayoutCaptionButtons(client, strip.bottom, context.dpi, context.style,
                                                      context.follow_style, options.captionMode);
  // HTCLIENT makes the mouse messages arrive as client ones, which the title bar's button handling
  // works with; HTCAPTION here would start a window drag instead.
  if (HitTestCaptionButtons(buttons, strip, point, options.captionMode) != TitleBarPart::None) return HTCLIENT;
  const bool has_icon = options.icon.kind != IconKind::None || context.has_window_icon;
  if (options.iconOpensSystemMenu && (context.style & WS_SYSMENU) != 0 && has_icon &&
      Holds(IconRect(options, strip, context.dpi), point)) {
    return HTSYSMENU;
  }
  // Asked last and only for points in the strip, so buttons and icon never wait on the callback,
  // which may be empty.
  if (SharesStripWithChildren(options.captionMode) && child_claims && child_claims()) return HTCLIENT;
  return HTCAPTION;
}

}  // namespace Veltkit

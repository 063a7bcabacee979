/*
 * Checks how a point in a custom frame is turned into a hit-test code, using plain contexts and no
 * window. Resize borders with their corners win over the title strip; within the strip a point may
 * fall on a caption button, a child that claims it or the system-menu icon, and otherwise drags
 * the window. Points that fit none of these are left to the dialog's default answer. The tests
 * change fields of a common context and ask again.
 */
#include <gtest/gtest.h>

#include <optional>

#include "controls/titlebar/frame_hit_test.h"

namespace Veltkit {
namespace {

constexpr DWORD kSizable = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// No hit-test code has this value (the lowest is HTERROR, -2), so it can stand for an empty
// optional.
constexpr LRESULT kDefault = -1000;  // the dialog's default answer

FrameHitContext Context(DWORD style = kSizable, UINT dpi = 96) {
  FrameHitContext context;
  context.client = SIZE{500, 300};
  context.style = style;
  context.dpi = dpi;
  context.title_bar_height_dip = 40;
  return context;
}

// The child_claims flag is what the children would answer if asked; ClassifyFrameHit decides
// whether to ask at all.
LRESULT Hit(const FrameHitContext& context, POINT point, bool child_claims = false) {
  const std::optional<LRESULT> hit = ClassifyFrameHit(context, point, [&] { return child_claims; });
  return hit ? *hit : kDefault;
}

TEST(FrameHitTest, ResizeBordersCornersFirst) {
  const FrameHitContext context = Context();
  struct Case {
    POINT point;
    LRESULT hit;
  };
  // The border is 4 pixels at 96 DPI: 0 to 3 on the left and 496 to 499 on the right. (3, 3) lies
  // in two bands and must give the corner, while (200, 4) is already the strip.
  const Case cases[] = {
      {{0, 0}, HTTOPLEFT},       {{3, 3}, HTTOPLEFT},      {{499, 0}, HTTOPRIGHT},   {{496, 3}, HTTOPRIGHT},
      {{0, 299}, HTBOTTOMLEFT},  {{499, 299}, HTBOTTOMRIGHT}, {{200, 0}, HTTOP},     {{200, 3}, HTTOP},
      {{200, 299}, HTBOTTOM},    {{200, 296}, HTBOTTOM},   {{0, 150}, HTLEFT},       {{499, 150}, HTRIGHT},
      {{-1, 150}, HTLEFT},       {{500, 150}, HTRIGHT},    // the thin frame's own pixel outside the client
      {{4, 150}, kDefault},      {{495, 150}, kDefault},   {{200, 4}, HTCAPTION},   {{200, 295}, kDefault},
  };
  for (const Case& c : cases) EXPECT_EQ(Hit(context, c.point), c.hit) << c.point.x << "," << c.point.y;
}

TEST(FrameHitTest, BordersScaleWithDpi) {
  const FrameHitContext context = Context(kSizable, 144);  // 6 pixels
  EXPECT_EQ(Hit(context, {5, 150}), HTLEFT);
  EXPECT_EQ(Hit(context, {6, 150}), kDefault);
  EXPECT_EQ(Hit(context, {200, 5}), HTTOP);
  EXPECT_EQ(Hit(context, {200, 59}), HTCAPTION);  // the strip is 60 pixels at 144 DPI
  EXPECT_EQ(Hit(context, {200, 60}), kDefault);
}

TEST(FrameHitTest, NoBordersWhileZoomedOrWithoutThickFrameWhenHonoured) {
  FrameHitContext zoomed = Context();
  zoomed.zoomed = true;
  EXPECT_EQ(Hit(zoomed, {0, 0}), HTCAPTION);
  EXPECT_EQ(Hit(zoomed, {0, 150}), kDefault);

  FrameHitContext fixed = Context(kSizable & ~WS_THICKFRAME);
  EXPECT_EQ(Hit(fixed, {0, 150}), HTLEFT) << "the style is ignored unless honoured";
  fixed.options.honourFrameStyle = true;
  EXPECT_EQ(Hit(fixed, {0, 150}), kDefault);
  EXPECT_EQ(Hit(fixed, {0, 0}), HTCAPTION);

  FrameHitContext sizable = Context();
  sizable.options.honourFrameStyle = true;
  EXPECT_EQ(Hit(sizable, {0, 150}), HTLEFT);
}

TEST(FrameHitTest, SizeGripCornerSizes) {
  FrameHitContext context = Context();
  EXPECT_EQ(Hit(context, {490, 290}), kDefault);
  context.options.sizeGrip = true;
  EXPECT_EQ(Hit(context, {490, 290}), HTBOTTOMRIGHT);
  // The grip is 16 pixels square, from (484, 284) to the client's corner; (490, 290) is clear of
  // the 4-pixel border, so only the grip can answer there.
  EXPECT_EQ(Hit(context, {484, 284}), HTBOTTOMRIGHT);
  EXPECT_EQ(Hit(context, {483, 290}), kDefault);
  context.zoomed = true;
  EXPECT_EQ(Hit(context, {490, 290}), kDefault);
  context.zoomed = false;
  // Unlike the borders, the grip needs WS_THICKFRAME even when honourFrameStyle is off.
  context.style &= ~WS_THICKFRAME;
  EXPECT_EQ(Hit(context, {490, 290}), kDefault);
}

TEST(FrameHitTest, CaptionButtonsAreClientTheRestDrags) {
  FrameHitContext context = Context();
  // Buttons are 46 pixels wide from the right edge: close from 454, maximize from 408, minimize
  // from 362.
  EXPECT_EQ(Hit(context, {480, 20}), HTCLIENT);  // close
  EXPECT_EQ(Hit(context, {430, 20}), HTCLIENT);  // maximize
  EXPECT_EQ(Hit(context, {380, 20}), HTCLIENT);  // minimize
  EXPECT_EQ(Hit(context, {300, 20}), HTCAPTION);
  EXPECT_EQ(Hit(context, {300, 39}), HTCAPTION);
  EXPECT_EQ(Hit(context, {300, 40}), kDefault);
  // Following the style without a maximize box, the minimize button moves next to close.
  context.follow_style = true;
  context.style &= ~WS_MAXIMIZEBOX;
  // The minimize button now covers 408 to 453, so 430 is still a button and 380 is free.
  EXPECT_EQ(Hit(context, {430, 20}), HTCLIENT);
  EXPECT_EQ(Hit(context, {380, 20}), HTCAPTION);
}

TEST(FrameHitTest, IconOpensTheSystemMenuOnlyWhenAskedAndPresent) {
  FrameHitContext context = Context();
  const POINT icon{12, 20};  // icon rectangle 8..24 at 96 DPI
  EXPECT_EQ(Hit(context, icon), HTCAPTION);
  context.options.iconOpensSystemMenu = true;
  EXPECT_EQ(Hit(context, icon), HTCAPTION) << "no icon at all";
  context.has_window_icon = true;
  EXPECT_EQ(Hit(context, icon), HTSYSMENU);
  EXPECT_EQ(Hit(context, {30, 20}), HTCAPTION);
  context.style &= ~WS_SYSMENU;
  EXPECT_EQ(Hit(context, icon), HTCAPTION);
  context.style |= WS_SYSMENU;
  context.has_window_icon = false;
  context.options.icon = IconDescriptor::FromVectorIcon(3);
  EXPECT_EQ(Hit(context, icon), HTSYSMENU);
}

TEST(FrameHitTest, SharedStripGoesToClaimingChildren) {
  FrameHitContext context = Context();
  context.options.captionMode = TitleBarCaptionMode::SharedWithChildren;
  EXPECT_EQ(Hit(context, {480, 20}, false), HTCAPTION) << "no caption buttons";
  EXPECT_EQ(Hit(context, {480, 20}, true), HTCLIENT);
  EXPECT_EQ(Hit(context, {480, 100}, true), kDefault) << "children are asked only in the strip";
  bool asked = false;
  context.options.captionMode = TitleBarCaptionMode::Standard;
  // The returned code is not checked; what matters is that the standard mode leaves the callback
  // alone.
  ClassifyFrameHit(context, {300, 20}, [&] {
    asked = true;
    return true;
  });
  EXPECT_FALSE(asked);
}

}  // namespace
}  // namespace Veltkit

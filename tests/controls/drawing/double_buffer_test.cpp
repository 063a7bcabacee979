/*
 * Checks that a painter's drawing takes the right route: through an off-screen DC whose bitmap is
 * copied back, or straight to the caller's DC where a bitmap would not fit. Most tests pass a
 * painter that records the DC it was given, then count pixels on a Canvas, so both the route and
 * the visible result are covered. CopyDcState is tested separately between two canvases, as it is
 * what lets a painter start from the caller's fonts, colors and modes. The last suite repeats the
 * routing through the CDC overload.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/drawing/double_buffer.h"
#include "controls/drawing/shapes.h"
#include "tests/controls/support/canvas.h"
#include "tests/controls/support/colors.h"

namespace Veltkit {
namespace {

using veltkit_testing::Canvas;
using veltkit_testing::Hex;

// One run of the painter. Comparing dc with the canvas's DC tells off-screen from direct painting,
// and the rectangle is a copy, so it can be examined after the call has returned.
struct Call {
  HDC dc;
  RECT rect;
};

// A painter that fills its rectangle and records where it was called.
HdcPainter Filler(std::vector<Call>* calls, COLORREF color) {
  // The vector is captured by pointer and must outlive the painter, while the color is copied.
  return [calls, color](HDC dc, const RECT& rect) {
    calls->push_back({dc, rect});
    FillSolidRect(dc, rect, color);
  };
}

TEST(DoubleBufferedPaint, PaintsOffScreenAndCopies) {
  Canvas canvas(80, 60);
  std::vector<Call> calls;
  const RECT rect = {10, 5, 50, 45};
  DoubleBufferedPaint(canvas.dc(), &rect, Filler(&calls, Hex(0x336699)), false);
  ASSERT_EQ(calls.size(), 1u);
  // A different handle proves that the painter drew somewhere other than on the canvas.
  EXPECT_NE(calls[0].dc, canvas.dc());
  EXPECT_TRUE(EqualRect(&calls[0].rect, &rect));  // same logical coordinates
  EXPECT_EQ(canvas.Count(rect, Hex(0x336699)), 40 * 40);
  // The whole canvas holds the same 1600 pixels as the rectangle alone, so nothing spilled outside
  // it.
  EXPECT_EQ(canvas.CountAll(Hex(0x336699)), 40 * 40);
}

TEST(DoubleBufferedPaint, PainterStartsFromTheDcState) {
  Canvas canvas(40, 40);
  SetTextColor(canvas.dc(), Hex(0x010203));
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetBkColor(canvas.dc(), Hex(0x0A0B0C));
  HGDIOBJ font = GetStockObject(ANSI_FIXED_FONT);
  HGDIOBJ previous = SelectObject(canvas.dc(), font);
  const RECT rect = {4, 4, 30, 30};
  // These starting values all differ from what is set on the DC, so a painter that never ran would
  // fail the checks below.
  COLORREF text = 0, background = 0;
  int mode = 0;
  HGDIOBJ painter_font = nullptr;
  DoubleBufferedPaint(
      canvas.dc(), &rect,
      [&](HDC dc, const RECT&) {
        text = GetTextColor(dc);
        background = GetBkColor(dc);
        mode = GetBkMode(dc);
        painter_font = GetCurrentObject(dc, OBJ_FONT);
      },
      false);
  EXPECT_EQ(text, Hex(0x010203));
  EXPECT_EQ(background, Hex(0x0A0B0C));
  EXPECT_EQ(mode, TRANSPARENT);
  EXPECT_EQ(painter_font, font);
  SelectObject(canvas.dc(), previous);
}

TEST(DoubleBufferedPaint, CopyBackgroundKeepsWhatIsShown) {
  const RECT rect = {10, 10, 30, 30};
  // Draws nothing, so whatever shows up afterwards is what the buffer held before painting.
  auto leave_alone = [](HDC, const RECT&) {};
  {
    Canvas canvas(40, 40, Hex(0x808000));
    DoubleBufferedPaint(canvas.dc(), &rect, leave_alone, true);
    EXPECT_EQ(canvas.Count(rect, Hex(0x808000)), 20 * 20);
  }
  {
    // Without it the painter starts from a fresh (black) bitmap.
    Canvas canvas(40, 40, Hex(0x808000));
    DoubleBufferedPaint(canvas.dc(), &rect, leave_alone, false);
    EXPECT_EQ(canvas.Count(rect, Hex(0x000000)), 20 * 20);
    // Outside the rectangle the canvas keeps its color, so the black copy is limited to the
    // rectangle.
    EXPECT_EQ(canvas.Pixel(5, 5), Hex(0x808000));
  }
}

TEST(DoubleBufferedPaint, NothingForAnEmptyRectangleOrClip) {
  Canvas canvas(40, 40);
  std::vector<Call> calls;
  // Left equals right, so the rectangle is empty although it is 20 high.
  const RECT empty = {10, 10, 10, 30};
  DoubleBufferedPaint(canvas.dc(), &empty, Filler(&calls, Hex(0xFF0000)), false);
  DoubleBufferedPaint(canvas.dc(), nullptr, Filler(&calls, Hex(0xFF0000)), false);
  DoubleBufferedPaint(nullptr, &empty, Filler(&calls, Hex(0xFF0000)), false);
  // An update region that misses the rectangle.
  HRGN region = CreateRectRgn(0, 0, 5, 5);
  // SelectClipRgn works on a copy of the region, so the handle can be deleted right after it.
  SelectClipRgn(canvas.dc(), region);
  DeleteObject(region);
  const RECT rect = {10, 10, 30, 30};
  // The clip ends at 5 and the rectangle starts at 10, so nothing would be visible and the painter
  // is not called at all.
  DoubleBufferedPaint(canvas.dc(), &rect, Filler(&calls, Hex(0xFF0000)), false);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(canvas.CountAll(Hex(0xFF0000)), 0);
}

TEST(DoubleBufferedPaint, OnlyTheVisiblePartChanges) {
  Canvas canvas(40, 40);
  HRGN region = CreateRectRgn(0, 0, 20, 40);
  SelectClipRgn(canvas.dc(), region);
  DeleteObject(region);
  std::vector<Call> calls;
  const RECT rect = {10, 10, 30, 30};
  DoubleBufferedPaint(canvas.dc(), &rect, Filler(&calls, Hex(0xFF0000)), false);
  ASSERT_EQ(calls.size(), 1u);
  // The clip cuts the rectangle at x = 20: the left 10 by 20 pixels are painted, the right 10 by
  // 20 stay white.
  EXPECT_EQ(canvas.Count({10, 10, 20, 30}, Hex(0xFF0000)), 10 * 20);
  EXPECT_EQ(canvas.Count({20, 10, 30, 30}, Hex(0xFFFFFF)), 10 * 20);
}

TEST(DoubleBufferedPaint, RestoresTheDc) {
  Canvas canvas(40, 40);
  const RECT rect = {10, 10, 30, 30};
  std::vector<Call> calls;
  DoubleBufferedPaint(canvas.dc(), &rect, Filler(&calls, Hex(0xFF0000)), false);
  // GetClipRgn needs an existing region to write into, hence the empty one. It returns 0 when the
  // DC has no clip region and 1 when it has one.
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(canvas.dc(), clip), 0);  // no clip region left behind
  DeleteObject(clip);
  // This square lies outside the painted rectangle, so a leftover clip or shifted origin would
  // make it vanish or move.
  FillSolidRect(canvas.dc(), 0, 0, 5, 5, Hex(0x00FF00));
  EXPECT_EQ(canvas.Count({0, 0, 5, 5}, Hex(0x00FF00)), 25);
}

// DCs whose coordinates a copied bitmap would not match get the painter's
// output directly.
TEST(DoubleBufferedPaint, DirectForMirroredTransformedAndPrintingDcs) {
  const RECT rect = {10, 10, 30, 30};
  struct Case {
    const char* name;
    // A lambda without captures converts to this plain function pointer, so a row can carry its
    // own DC setup.
    void (*prepare)(HDC);
    bool printing;
  };
  const Case cases[] = {
      {"right-to-left", [](HDC dc) { SetLayout(dc, LAYOUT_RTL); }, false},
      {"map mode", [](HDC dc) { SetMapMode(dc, MM_ANISOTROPIC); }, false},
      {"advanced graphics", [](HDC dc) { SetGraphicsMode(dc, GM_ADVANCED); }, false},
      {"printing", [](HDC) {}, true},
  };
  for (const Case& c : cases) {
    // A new canvas for each row keeps one row's layout or map mode from leaking into the next.
    Canvas canvas(40, 40);
    c.prepare(canvas.dc());
    std::vector<Call> calls;
    // The printing row leaves its DC unchanged, so there the flag alone selects the direct route.
    DoubleBufferedPaint(canvas.dc(), &rect, Filler(&calls, Hex(0xFF0000)), false, c.printing);
    ASSERT_EQ(calls.size(), 1u) << c.name;
    EXPECT_EQ(calls[0].dc, canvas.dc()) << c.name;
  }
}

TEST(DoubleBufferedPaint, DirectForAMetafile) {
  // A null file name makes a metafile in memory, so no file is left on disk.
  HDC metafile = CreateMetaFileW(nullptr);
  ASSERT_NE(metafile, nullptr);
  const RECT rect = {10, 10, 30, 30};
  std::vector<HDC> seen;
  DoubleBufferedPaint(metafile, &rect, [&](HDC dc, const RECT&) { seen.push_back(dc); }, false);
  // Closing ends the DC and yields a separate metafile handle, which has to be deleted on its own.
  HMETAFILE done = CloseMetaFile(metafile);
  if (done != nullptr) DeleteMetaFile(done);
  // A metafile has no clip box of its own; either it was painted directly or
  // (when GDI reports no visible area) not at all, but never off-screen.
  for (HDC dc : seen) EXPECT_EQ(dc, metafile);
}

TEST(CopyDcState, BrushOriginFollowsTheRectangle) {
  Canvas source(40, 40);
  Canvas target(40, 40);
  SetBrushOrgEx(source.dc(), 3, 4, nullptr);
  SetROP2(source.dc(), R2_XORPEN);
  SetTextAlign(source.dc(), TA_RIGHT);
  SetDCBrushColor(source.dc(), Hex(0x112233));
  SetDCPenColor(source.dc(), Hex(0x445566));
  MoveToEx(source.dc(), 7, 8, nullptr);
  ASSERT_TRUE(CopyDcState(source.dc(), target.dc(), POINT{10, 20}));
  POINT origin{};
  GetBrushOrgEx(target.dc(), &origin);
  // The brush origin moves back by the given point, to (-7, -16). In a bitmap whose corner stands
  // for (10, 20), a pattern then lines up with the one on the source.
  EXPECT_EQ(origin.x, 3 - 10);
  EXPECT_EQ(origin.y, 4 - 20);
  EXPECT_EQ(GetROP2(target.dc()), R2_XORPEN);
  EXPECT_EQ(GetTextAlign(target.dc()), static_cast<UINT>(TA_RIGHT));
  EXPECT_EQ(GetDCBrushColor(target.dc()), Hex(0x112233));
  EXPECT_EQ(GetDCPenColor(target.dc()), Hex(0x445566));
  POINT position{};
  GetCurrentPositionEx(target.dc(), &position);
  // Unlike the brush origin, the current position is a logical coordinate and comes across
  // unshifted.
  EXPECT_EQ(position.x, 7);
  EXPECT_EQ(position.y, 8);
  EXPECT_FALSE(CopyDcState(nullptr, target.dc(), POINT{0, 0}));
}

}  // namespace
}  // namespace Veltkit

namespace Veltkit {
namespace {

TEST(DoubleBufferedPaintCdc, PainterGetsAFrameworkDc) {
  Canvas canvas(40, 40);
  CDC dc;
  dc.Attach(canvas.dc());
  const RECT rect = {10, 10, 30, 30};
  std::vector<HDC> seen;
  // Only compared, never dereferenced, since a wrapper made for one painter call may be gone
  // afterwards.
  std::vector<CDC*> wrappers;
  auto painter = [&](CDC* target, const RECT& area) {
    seen.push_back(target->GetSafeHdc());
    wrappers.push_back(target);
    DrawRoundRectShape(target, area, {Hex(0x00FF00), kNoColor, 0, 0, 1});
  };
  DoubleBufferedPaint(&dc, &rect, painter, false);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0], canvas.dc());  // off-screen
  EXPECT_NE(wrappers[0], &dc);
  EXPECT_EQ(canvas.Count(rect, Hex(0x00FF00)), 20 * 20);

  // Painted directly, the painter gets the caller's own CDC.
  SetLayout(canvas.dc(), LAYOUT_RTL);
  DoubleBufferedPaint(&dc, &rect, painter, false);
  ASSERT_EQ(wrappers.size(), 2u);
  EXPECT_EQ(wrappers[1], &dc);
  // The cast gives the null pointer a type, so it is the CDC overload that is tested. The count
  // stays at 2 because the painter is not run.
  DoubleBufferedPaint(static_cast<CDC*>(nullptr), &rect, painter, false);
  EXPECT_EQ(wrappers.size(), 2u);
  // A CDC deletes its attached DC when destroyed, so the canvas's DC must be detached first.
  dc.Detach();
}

}  // namespace
}  // namespace Veltkit

/*
 * Checks the line segments computed for the minimize, maximize, restore and close glyphs, and then
 * the pixels drawn from them. The geometry is a square box centred in the button, whose size
 * follows the DPI. The drawing test runs once for each value of a Bool parameter, so both drawing
 * paths must meet the same expectations.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/titlebar/caption_glyph.h"
#include "tests/controls/support/canvas.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/gdi_paths.h"

namespace Veltkit {
namespace {

using veltkit_testing::Canvas;
using veltkit_testing::Hex;

// Four numbers per line, from before to, so the order and direction of lines are compared too.
std::vector<LONG> Flat(const std::vector<GlyphLine>& lines) {
  std::vector<LONG> flat;
  for (const GlyphLine& line : lines) {
    flat.insert(flat.end(), {line.from.x, line.from.y, line.to.x, line.to.y});
  }
  return flat;
}

TEST(CaptionGlyphLines, CentredTenDipBox) {
  const RECT button{100, 0, 146, 32};  // 46 x 32: box corner (118, 11), side 10
  EXPECT_EQ(Flat(CaptionGlyphLines(button, kGlyphMinimize, 96)), (std::vector<LONG>{118, 16, 128, 16}));
  EXPECT_EQ(Flat(CaptionGlyphLines(button, kGlyphMaximize, 96)),
            (std::vector<LONG>{118, 11, 128, 11, 128, 11, 128, 21, 128, 21, 118, 21, 118, 21, 118, 11}));
  // Restore: two squares of side 8, one 2 to the right, one 2 down.
  EXPECT_EQ(Flat(CaptionGlyphLines(button, kGlyphRestore, 96)),
            (std::vector<LONG>{120, 11, 128, 11, 128, 11, 128, 19, 128, 19, 120, 19, 120, 19, 120, 11,
                               118, 13, 126, 13, 126, 13, 126, 21, 126, 21, 118, 21, 118, 21, 118, 13}));
  EXPECT_EQ(Flat(CaptionGlyphLines(button, kGlyphClose, 96)), (std::vector<LONG>{118, 11, 128, 21, 128, 11, 118, 21}));
  // An unknown glyph code gets the close cross.
  EXPECT_EQ(Flat(CaptionGlyphLines(button, 0x1234, 96)), Flat(CaptionGlyphLines(button, kGlyphClose, 96)));
}

TEST(CaptionGlyphLines, ScaleWithDpi) {
  // The side is 10 * 1.5 = 15; (69 - 15) / 2 = 27 and (48 - 15) / 2 = 16, rounded down. The
  // minimize line lies 15 / 2 = 7 below the corner, at 23.
  const RECT button{0, 0, 69, 48};  // 144 DPI: side 15, corner (27, 16), offset 3
  EXPECT_EQ(Flat(CaptionGlyphLines(button, kGlyphMinimize, 144)), (std::vector<LONG>{27, 23, 42, 23}));
  const std::vector<GlyphLine> restore = CaptionGlyphLines(button, kGlyphRestore, 144);
  ASSERT_EQ(restore.size(), 8u);
  EXPECT_EQ(restore[0].from.x, 30);
  EXPECT_EQ(restore[0].to.x, 42);  // side 12
  // Index 4 starts the second square, which lies 3 down: 16 + 3 = 19.
  EXPECT_EQ(restore[4].from.y, 19);
  EXPECT_EQ(CaptionGlyphStrokeWidth(96), 1);
  EXPECT_EQ(CaptionGlyphStrokeWidth(144), 2);
  EXPECT_EQ(CaptionGlyphStrokeWidth(48), 1);
}

class CaptionGlyphDrawing : public veltkit_testing::BothDrawingPaths {};

TEST_P(CaptionGlyphDrawing, DrawsTheLinesInTheColour) {
  Canvas canvas(46, 32);
  DrawCaptionGlyph(canvas.dc(), {0, 0, 46, 32}, kGlyphMaximize, 96, Hex(0x202020));
  // The square from (18, 11) to (28, 21): its edges are drawn, its inside is not.
  EXPECT_NE(canvas.Pixel(23, 11), Hex(0xFFFFFF));
  EXPECT_NE(canvas.Pixel(18, 16), Hex(0xFFFFFF));
  EXPECT_EQ(canvas.Pixel(23, 16), Hex(0xFFFFFF));
  EXPECT_EQ(canvas.Pixel(5, 5), Hex(0xFFFFFF));
  // Wipes the first glyph; (23, 16), blank inside the square, then lies on the minimize line.
  canvas.Fill(Hex(0xFFFFFF));
  DrawCaptionGlyph(canvas.dc(), {0, 0, 46, 32}, kGlyphMinimize, 96, Hex(0x202020));
  EXPECT_NE(canvas.Pixel(23, 16), Hex(0xFFFFFF));
  EXPECT_EQ(canvas.Pixel(23, 13), Hex(0xFFFFFF));
}

INSTANTIATE_TEST_SUITE_P(Paths, CaptionGlyphDrawing, ::testing::Bool(), veltkit_testing::PathName);

}  // namespace
}  // namespace Veltkit

/*
 * Draws icons of each descriptor kind into memory canvases and inspects the pixels. A fresh canvas
 * is white, so counting white pixels proves that nothing was drawn, and counting the ink colour
 * proves that something was. Glyph tests use an installed text font through ScopedSystemFacts or
 * by naming its face, so they need no real icon font. Several tests draw the same icon a second
 * time by a more direct route and compare pixel by pixel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/icons/icon_font.h"
#include "controls/icons/icons.h"
#include "controls/system/system_facts.h"
#include "tests/controls/support/canvas.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/fonts.h"

namespace Veltkit {
namespace {

using veltkit_testing::Canvas;
using veltkit_testing::Hex;

const COLORREF kWhite = Hex(0xFFFFFF);
const COLORREF kInk = Hex(0x1040C0);

// The rows a colour occupies, as [first, last]; {-1, -1} when it is absent.
std::pair<int, int> RowsOf(const Canvas& canvas, int width, int height, COLORREF color) {
  int first = -1, last = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (canvas.Pixel(x, y) != color) continue;
      // The first row is noted once, the last one again at each hit. One matching pixel settles a
      // row, so the scan goes on with the next. The match is exact, which leaves out smoothed
      // edges of a glyph.
      if (first < 0) first = y;
      last = y;
      break;
    }
  }
  return {first, last};
}

// A solid 16 by 16 icon of one colour.
class SolidIcon {
 public:
  explicit SolidIcon(COLORREF color) {
    HDC screen = GetDC(nullptr);
    // Made from the screen DC: a new memory DC still holds a monochrome bitmap, and a bitmap
    // compatible with it would have no colour.
    HBITMAP colour = CreateCompatibleBitmap(screen, 16, 16);
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, colour);
    HBRUSH brush = CreateSolidBrush(color);
    RECT all = {0, 0, 16, 16};
    FillRect(dc, &all, brush);
    SelectObject(dc, mask);
    PatBlt(dc, 0, 0, 16, 16, BLACKNESS);  // opaque everywhere
    // Both bitmaps must be out of the DC before the icon is made from them and before they are
    // deleted.
    SelectObject(dc, old);
    DeleteObject(brush);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = mask;
    icon_ = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so the originals remain ours to delete.
    DeleteObject(colour);
    DeleteObject(mask);
  }
  ~SolidIcon() {
    if (icon_ != nullptr) DestroyIcon(icon_);
  }
  // A copy would destroy the same icon handle a second time.
  SolidIcon(const SolidIcon&) = delete;
  SolidIcon& operator=(const SolidIcon&) = delete;
  HICON get() const { return icon_; }

 private:
  HICON icon_ = nullptr;
};

TEST(DrawIcon, NoneDrawsNothing) {
  Canvas canvas(32, 32);
  const RECT rect = canvas.rect();
  DrawIcon(canvas.dc(), &rect, IconDescriptor{}, kInk, 96, true);
  DrawIcon(canvas.dc(), &rect, IconDescriptor::FromCallback(nullptr, 0), kInk, 96, true);
  // Left and right are both 4, so the rectangle has height but no width.
  const RECT empty = {4, 4, 4, 20};
  DrawIcon(canvas.dc(), &empty, IconDescriptor::FromVectorIcon(VectorIcon::Stop), kInk, 96, true);
  DrawIcon(canvas.dc(), nullptr, IconDescriptor::FromVectorIcon(VectorIcon::Stop), kInk, 96, true);
  EXPECT_EQ(canvas.CountAll(kWhite), 32 * 32);
}

TEST(DrawIcon, VectorIconsGreyWhenDisabled) {
  Canvas enabled(32, 32);
  const RECT rect = enabled.rect();
  DrawIcon(enabled.dc(), &rect, IconDescriptor::FromVectorIcon(VectorIcon::Minus), kInk, 96, true);
  // Without this check the disabled half would prove little, since an icon that draws nothing has
  // no ink either.
  EXPECT_GT(enabled.CountAll(kInk), 0);

  Canvas disabled(32, 32);
  DrawIcon(disabled.dc(), &rect, IconDescriptor::FromVectorIcon(VectorIcon::Minus), kInk, 96, false);
  EXPECT_EQ(disabled.CountAll(kInk), 0);
  EXPECT_EQ(disabled.Pixel(16, 16), GetSysColor(COLOR_GRAYTEXT));
}

// What the callback received. The defaults differ from the values the first test passes, such as
// enabled being true here and false there, so an argument that was not handed on shows up.
struct CallbackRecord {
  int calls = 0;
  RECT rect{};
  std::int32_t parameter = 0;
  COLORREF color = 0;
  std::int32_t dpi = 0;
  bool enabled = true;
  CDC* dc = nullptr;
};
// Global because the callback is a plain function whose only free argument is a number. Tests
// reset it before use.
CallbackRecord g_record;

bool RecordingCallback(CDC* dc, const RECT* rect, std::int32_t parameter, COLORREF color, std::int32_t dpi,
                       bool enabled) {
  ++g_record.calls;
  // Copied, because the pointer need not stay valid after the call.
  g_record.rect = *rect;
  g_record.parameter = parameter;
  g_record.color = color;
  g_record.dpi = dpi;
  g_record.enabled = enabled;
  g_record.dc = dc;
  dc->SetTextColor(Hex(0x00FF00));  // left for DrawIcon to undo
  dc->SetBkMode(TRANSPARENT);
  return true;
}

TEST(DrawIcon, CallbackGetsEverythingUnchanged) {
  Canvas canvas(32, 32);
  const RECT rect = {2, 3, 30, 31};
  // An unusual colour, so that a restore to the default black would not pass as a restore to the
  // previous state.
  SetTextColor(canvas.dc(), Hex(0x010101));
  g_record = {};
  DrawIcon(canvas.dc(), &rect, IconDescriptor::FromCallback(RecordingCallback, 42), kInk, 144, false);
  EXPECT_EQ(g_record.calls, 1);
  EXPECT_TRUE(EqualRect(&g_record.rect, &rect));
  EXPECT_EQ(g_record.parameter, 42);
  EXPECT_EQ(g_record.color, kInk);  // not greyed: the callback decides
  EXPECT_EQ(g_record.dpi, 144);
  EXPECT_FALSE(g_record.enabled);
  EXPECT_EQ(GetTextColor(canvas.dc()), Hex(0x010101));
  EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);
  // The raw DC overload has to supply a CDC of its own. Its address is merely compared with null,
  // as the object may be gone by now.
  ASSERT_NE(g_record.dc, nullptr);

  // A caller's CDC reaches the callback itself.
  CDC framework_dc;
  framework_dc.Attach(canvas.dc());
  DrawIcon(&framework_dc, &rect, IconDescriptor::FromCallback(RecordingCallback, 1), kInk, 96, true);
  // Detached before framework_dc goes out of scope: an MFC CDC deletes the DC it still holds, and
  // the canvas goes on using this one.
  framework_dc.Detach();
  // The record was not reset in between, so both calls are counted.
  EXPECT_EQ(g_record.calls, 2);
  EXPECT_EQ(g_record.dc, &framework_dc);
  EXPECT_EQ(GetTextColor(canvas.dc()), Hex(0x010101));
}

TEST(DrawIcon, HandleIsACentredSquare) {
  SolidIcon icon(Hex(0xC00000));
  ASSERT_NE(icon.get(), nullptr);
  Canvas canvas(40, 24);
  const RECT rect = canvas.rect();
  // The side is the shorter one of the rectangle, 24, and the 16-pixel icon is stretched to it.
  // The rest of the width is split evenly: (40 - 24) / 2 = 8.
  DrawIcon(canvas.dc(), &rect, IconDescriptor::FromHandle(icon.get()), kInk, 96, true);
  // 24 by 24, 8 pixels from the left.
  EXPECT_EQ(canvas.Count({8, 0, 32, 24}, Hex(0xC00000)), 24 * 24);
  EXPECT_EQ(canvas.Count({0, 0, 8, 24}, kWhite), 8 * 24);
  EXPECT_EQ(canvas.Count({32, 0, 40, 24}, kWhite), 8 * 24);

  // A disabled handle icon is not greyed.
  Canvas disabled(40, 24);
  DrawIcon(disabled.dc(), &rect, IconDescriptor::FromHandle(icon.get()), kInk, 96, false);
  EXPECT_EQ(disabled.Count({8, 0, 32, 24}, Hex(0xC00000)), 24 * 24);
}

TEST(DrawIcon, GlyphsAreDrawnWithTheIconFontFace) {
  // An installed text font stands in for the icon font: its glyphs are
  // drawn, the code points it lacks are not.  No missing-glyph drawer is
  // installed.
  const std::wstring face = veltkit_testing::InstalledFamily();
  ASSERT_FALSE(face.empty());
  internal::SystemFacts facts;
  facts.icon_font_face = face;
  internal::ScopedSystemFacts scoped(facts);
  ASSERT_EQ(GetIconFontFace(), face);

  Canvas canvas(32, 32);
  const RECT rect = canvas.rect();
  DrawIcon(canvas.dc(), &rect, IconDescriptor::FromCodePoint(L'H'), kInk, 96, true);
  Canvas direct(32, 32);
  internal::DrawGlyphIcon(direct.dc(), direct.rect(), face.c_str(), L'H', kInk, 96, true);
  // Checked before the comparison, because two blank canvases would match as well.
  EXPECT_GT(canvas.CountAll(kInk), 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(canvas.Pixel(x, y), direct.Pixel(x, y)) << x << "," << y;

  Canvas lacking(32, 32);
  // The code point has a vector icon in the table, yet DrawIcon does not turn to it: a glyph
  // missing from the font leaves the rectangle blank.
  DrawIcon(lacking.dc(), &rect, IconDescriptor::FromStockGlyph(StockGlyph::Settings), kInk, 96, true);  // U+E713
  EXPECT_EQ(lacking.CountAll(kWhite), 32 * 32);
}

TEST(DrawIcon, GlyphsAreBlankWithoutAnIconFont) {
  // A face that is not installed has no glyph at all: glyph descriptors (and
  // a handle descriptor without a handle) draw nothing.
  internal::SystemFacts facts;
  facts.icon_font_face = L"No Such Icon Font";
  internal::ScopedSystemFacts scoped(facts);
  Canvas canvas(32, 32);
  const RECT rect = canvas.rect();
  DrawIcon(canvas.dc(), &rect, IconDescriptor::FromStockGlyph(StockGlyph::Settings), kInk, 96, true);
  DrawIcon(canvas.dc(), &rect, IconDescriptor::FromCodePoint(0xE713), kInk, 96, true);
  // Even a plain letter stays blank. GDI would quietly substitute another font for the unknown
  // face, so the glyph check has to come before the drawing.
  DrawIcon(canvas.dc(), &rect, IconDescriptor::FromCodePoint(L'H'), kInk, 96, true);
  DrawIcon(canvas.dc(), &rect, IconDescriptor::FromHandle(nullptr), kInk, 96, true);
  EXPECT_EQ(canvas.CountAll(kWhite), 32 * 32);
}

TEST(GlyphIcon, FontIsSixteenDipsHigh) {
  struct Case {
    std::int32_t dpi;
    int height;
  };
  // The height is 16 * DPI / 96, so 120 DPI gives 20, and a DPI of 0 is treated as 96. The minus
  // sign asks GDI for the character height without the internal leading.
  const Case cases[] = {{96, -16}, {144, -24}, {120, -20}, {192, -32}, {0, -16}};
  for (const Case& c : cases) {
    const LOGFONTW font = IconGlyphFont(L"Segoe Fluent Icons", c.dpi);
    EXPECT_EQ(font.lfHeight, c.height) << c.dpi;
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
    EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(std::wstring(font.lfFaceName), L"Segoe Fluent Icons");
  }
}

TEST(GlyphIcon, DrawnCentredAtTheSameSizeInAnyRectangle) {
  // An installed text font stands in for the icon font.
  const std::wstring face = veltkit_testing::InstalledFamily();
  ASSERT_FALSE(face.empty());
  Canvas small(32, 32);
  internal::DrawGlyphIcon(small.dc(), small.rect(), face.c_str(), L'H', kInk, 96, true);
  Canvas large(64, 64);
  // Twice the rectangle at the same DPI: the glyph must keep its size, and only its position may
  // change.
  internal::DrawGlyphIcon(large.dc(), large.rect(), face.c_str(), L'H', kInk, 96, true);
  Canvas scaled(64, 64);
  internal::DrawGlyphIcon(scaled.dc(), scaled.rect(), face.c_str(), L'H', kInk, 144, true);

  const auto small_rows = RowsOf(small, 32, 32, kInk);
  const auto large_rows = RowsOf(large, 64, 64, kInk);
  const auto scaled_rows = RowsOf(scaled, 64, 64, kInk);
  // A colour that is absent gives {-1, -1}, which the height formula below would turn into a
  // plausible 1.
  ASSERT_GE(small_rows.first, 0);
  const int small_height = small_rows.second - small_rows.first + 1;
  EXPECT_EQ(large_rows.second - large_rows.first + 1, small_height);
  const int scaled_height = scaled_rows.second - scaled_rows.first + 1;
  // 144 / 96 is 3 / 2. The tolerance of 2 pixels allows for rounding and for fitting the letter to
  // the pixel grid.
  EXPECT_NEAR(scaled_height, small_height * 3 / 2, 2);
  EXPECT_LT(small_height, 16);  // a character height of 16: capitals are smaller
  // Centred vertically (within a pixel).
  EXPECT_NEAR(small_rows.first + small_rows.second, 31, 3);
  EXPECT_NEAR(large_rows.first + large_rows.second, 63, 3);

  Canvas disabled(32, 32);
  internal::DrawGlyphIcon(disabled.dc(), disabled.rect(), face.c_str(), L'H', kInk, 96, false);
  EXPECT_EQ(disabled.CountAll(kInk), 0);
  EXPECT_GT(disabled.CountAll(GetSysColor(COLOR_GRAYTEXT)), 0);
  EXPECT_EQ(GetBkMode(disabled.dc()), OPAQUE);
}

TEST(VectorForCodePoint, DrawsTheTwinInASixteenDipSquare) {
  // U+E890 is the second row of the Eye icon.
  Canvas via_code_point(40, 40);
  const RECT rect = via_code_point.rect();
  EXPECT_TRUE(DrawVectorIconForCodePoint(via_code_point.dc(), &rect, 0xE890, kInk, 96, true));
  Canvas direct(40, 40);
  // A side of 16 centred in 40: (40 - 16) / 2 = 12, up to 28.
  const RECT square = {12, 12, 28, 28};
  DrawVectorIcon(direct.dc(), &square, VectorIcon::Eye, kInk);
  EXPECT_GT(direct.CountAll(kInk), 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(via_code_point.Pixel(x, y), direct.Pixel(x, y)) << x << "," << y;

  // At 144 DPI the square is 24 pixels, but never larger than the rectangle.
  Canvas scaled(40, 40);
  EXPECT_TRUE(DrawVectorIconForCodePoint(scaled.dc(), &rect, 0xE738, kInk, 144, true));  // Minus
  // The 24-pixel square runs from 8 to 32, so the rows above it stay clear, while the stroke
  // crosses the middle near row 20.
  EXPECT_EQ(scaled.Count({0, 0, 40, 8}, kInk), 0);
  EXPECT_GT(scaled.Count({8, 18, 32, 22}, kInk), 0);
  EXPECT_EQ(scaled.Count({0, 0, 10, 40}, kInk), 0);  // from x 8 + 3 * 1.5

  Canvas tiny(10, 10);
  const RECT tiny_rect = tiny.rect();
  // A rectangle of 10 is smaller than the 16 asked for; the square shrinks to it and the icon is
  // still drawn.
  EXPECT_TRUE(DrawVectorIconForCodePoint(tiny.dc(), &tiny_rect, 0xE738, kInk, 96, true));
  EXPECT_GT(tiny.CountAll(kInk), 0);
}

TEST(VectorForCodePoint, FalseWithoutATwin) {
  Canvas canvas(40, 40);
  const RECT rect = canvas.rect();
  EXPECT_FALSE(DrawVectorIconForCodePoint(canvas.dc(), &rect, 0xE80F, kInk, 96, true));
  // An empty rectangle fails even for a code point that has an icon, so false also covers the case
  // of no room to draw.
  const RECT empty = {0, 0, 0, 0};
  EXPECT_FALSE(DrawVectorIconForCodePoint(canvas.dc(), &empty, 0xE890, kInk, 96, true));
  EXPECT_EQ(canvas.CountAll(kWhite), 40 * 40);

  Canvas disabled(40, 40);
  // Being disabled changes the colour and not the result: the icon counts as drawn.
  EXPECT_TRUE(DrawVectorIconForCodePoint(disabled.dc(), &rect, 0xE738, kInk, 96, false));
  EXPECT_EQ(disabled.CountAll(kInk), 0);
  EXPECT_GT(disabled.CountAll(GetSysColor(COLOR_GRAYTEXT)), 0);
}

}  // namespace
}  // namespace Veltkit

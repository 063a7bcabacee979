// A text that measures to fit its control is drawn whole: the controls lay
// their texts out short of the area they may paint by the overhang room and
// draw without clipping, and a control sized to its text by the library's
// own measure gives the text at least its measured width at every DPI.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "controls/button/button.h"
#include "controls/button/button_look.h"
#include "controls/check_box/check_box.h"
#include "controls/check_box/check_box_look.h"
#include "controls/icons/vector_icons.h"
#include "controls/label/label_look.h"
#include "controls/label/static.h"
#include "controls/navbar/nav_bar.h"
#include "controls/navbar/nav_bar_model.h"
#include "controls/system/dpi.h"
#include "controls/typography/text_room.h"
#include "controls/typography/typography.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/control_host.h"
#include "tests/controls/support/theme_scope.h"
#include "tests/support/window_harness.h"

namespace Veltkit {
namespace {

using veltkit_testing::ControlHost;
using veltkit_testing::Hex;
using veltkit_testing::ThemeScope;

TEST(TextRoom, TheTextRectangleEndsTheRoomShortOfItsArea) {
  struct Case {
    RECT area;
    UINT dpi;
    RECT text;
  };
  const Case cases[] = {
      {{0, 0, 200, 24}, 96, {0, 0, 194, 24}},
      {{10, 5, 210, 29}, 144, {10, 5, 201, 29}},
      {{0, 0, 4, 24}, 96, {0, 0, 0, 24}},  // nothing left, never less
  };
  for (const Case& c : cases) {
    const RECT text = TextRectLeavingOverhang(c.area, c.dpi);
    EXPECT_TRUE(EqualRect(&text, &c.text)) << text.left << "," << text.top << " " << text.right << "," << text.bottom;
    const RECT label = LabelTextRect(c.area, c.dpi);
    EXPECT_TRUE(EqualRect(&label, &c.text));
  }
  EXPECT_EQ(TextOverhangRoom(96), 6);
  EXPECT_EQ(TextOverhangRoom(144), 9);
}

TEST(TextRoom, MeasuredPixelsRoundUpToDip) {
  struct Case {
    int pixels;
    UINT dpi;
    int dip;
  };
  const Case cases[] = {{0, 96, 0}, {103, 96, 104}, {101, 144, 69}, {100, 144, 68}, {122, 120, 99}, {5, 0, 6}};
  for (const Case& c : cases) EXPECT_EQ(TextWidthInDip(c.pixels, c.dpi), c.dip) << c.pixels << " at " << c.dpi;
}

// Each kind of control, sized by the library's width for a text of the
// measured pixels, placed at a DIP offset (its edges scaled apart, as the
// dialogs place controls): the room its own layout leaves the text.
struct SizedControl {
  const char* kind;
  int (*width_for_text)(int text_dip);
  int (*text_room)(int width_pixels, UINT dpi, int text_pixels);
};

ButtonStyle IconButton() {
  ButtonStyle style;
  style.kind = ButtonKind::Accent;
  style.icon = IconDescriptor::FromVectorIcon(VectorIcon::Search);
  return style;
}

const SizedControl kControls[] = {
    {"label", [](int text) { return LabelWidthForText(text); },
     [](int width, UINT dpi, int) {
       const RECT text = LabelTextRect({0, 0, width, 24}, dpi);
       return static_cast<int>(text.right - text.left);
     }},
    {"check box", [](int text) { return CheckBoxWidthForText(text); },
     [](int width, UINT dpi, int) {
       const CheckBoxGeometry geometry = ComputeCheckBoxGeometry({0, 0, width, 25}, 0, dpi);
       return static_cast<int>(geometry.text.right - geometry.text.left);
     }},
    {"plain button", [](int text) { return ButtonWidthForText(ButtonStyle{}, text); },
     [](int width, UINT dpi, int) {
       RECT text{};
       return PlainTextRect({0, 0, width, 28}, dpi, &text) ? static_cast<int>(text.right - text.left) : 0;
     }},
    {"icon button", [](int text) { return ButtonWidthForText(IconButton(), text); },
     [](int width, UINT dpi, int text_pixels) {
       const ButtonContentLayout layout = LayoutButtonContent(IconButton(), {0, 0, width, 36}, dpi, true, text_pixels);
       return layout.hasText ? static_cast<int>(layout.text.right - layout.text.left) : 0;
     }},
    {"navigation bar", [](int text) { return NavBarWidthForText(text, NavBarMetrics{}); },
     [](int width, UINT dpi, int) {
       const NavBarMetrics metrics;
       const RECT item = NavItemRect({0, 0, width, 200}, 0, dpi, metrics);
       const RECT text = NavTextRect(item, NavIconRect(item, dpi, metrics), dpi, metrics);
       return static_cast<int>(text.right - text.left);
     }},
};

TEST(TextRoom, AControlSizedToItsTextGivesItItsWidthAtEveryDpi) {
  for (const SizedControl& control : kControls) {
    for (UINT dpi : {96u, 120u, 144u, 168u, 192u}) {
      for (int pixels : {1, 37, 89, 101, 103, 122, 177, 521}) {
        for (int x : {0, 7, 41, 135, 333}) {
          SCOPED_TRACE(testing::Message() << control.kind << ", " << pixels << " px at " << dpi << " DPI, x " << x);
          const int width = control.width_for_text(TextWidthInDip(pixels, dpi));
          const int width_pixels = ScaleForDpi(x + width, dpi) - ScaleForDpi(x, dpi);
          EXPECT_GE(control.text_room(width_pixels, dpi, pixels), pixels);
        }
      }
    }
  }
}

// Under Wine the 14-pixel Body font inks "Screen capacity" five pixels past
// its measured end.  Every control sized to that text by the library's
// measure shows all of its ink: the columns of ink the control paints are
// those of the same text drawn unclipped.
class WholeText : public ::testing::Test {
 protected:
  static constexpr COLORREF kSurface = Hex(0x336699);
  static constexpr const wchar_t* kText = L"Screen capacity";

  void SetUp() override {
    host.surface = kSurface;
    font = TypographyService::GetFont(TextStyle::Body, 96);
    ASSERT_NE(font, nullptr);
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, kText, lstrlenW(kText), &size);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    text_dip = TextWidthInDip(size.cx, 96);
  }

  // Ink pixels per column of a capture's band of rows, from the first column
  // that holds any (colours other than the commonest one in the region).
  static std::vector<int> InkColumns(const qorvex::testing::Capture& capture, const RECT& region) {
    std::map<COLORREF, int> counts;
    for (int y = region.top; y < region.bottom; ++y)
      for (int x = region.left; x < region.right; ++x) ++counts[capture.At(x, y)];
    const COLORREF background =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    std::vector<int> columns;
    for (int x = region.left; x < region.right; ++x) {
      int ink = 0;
      for (int y = region.top; y < region.bottom; ++y) ink += capture.At(x, y) != background ? 1 : 0;
      if (ink > 0 || !columns.empty()) columns.push_back(ink);
    }
    while (!columns.empty() && columns.back() == 0) columns.pop_back();
    return columns;
  }

  // The text drawn unclipped in the font, white on black, in a band of rows.
  std::vector<int> ReferenceInk() {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 40);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous_bitmap = SelectObject(dc, bitmap);
    HGDIOBJ previous_font = SelectObject(dc, font);
    RECT all{0, 0, 300, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT at{20, 0, 21, 40};
    DrawTextW(dc, kText, -1, &at, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX);
    qorvex::testing::Capture capture;
    capture.width = 300;
    capture.height = 40;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 300; ++x) {
        const COLORREF pixel = GetPixel(dc, x, y);
        capture.pixels.push_back((GetRValue(pixel) << 16) | (GetGValue(pixel) << 8) | GetBValue(pixel));
      }
    SelectObject(dc, previous_font);
    SelectObject(dc, previous_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return InkColumns(capture, {0, 8, 300, 32});
  }

  // The ink columns in the rows around a control's middle, right of `from`
  // (host coordinates), as the window shows them.
  std::vector<int> ControlInk(const RECT& control, int from) {
    qorvex::testing::PumpPending();
    const qorvex::testing::Capture capture = qorvex::testing::CaptureVisible(host.GetSafeHwnd());
    const int middle = (control.top + control.bottom) / 2;
    return InkColumns(capture, {from, middle - 12, control.right, middle + 12});
  }

  ThemeScope theme{Theme::Light};
  ControlHost host{500, 300};
  HFONT font = nullptr;
  int text_dip = 0;
};

TEST_F(WholeText, EveryControlShowsAllOfTheInkOfATextThatFits) {
  const std::vector<int> reference = ReferenceInk();
  ASSERT_FALSE(reference.empty());

  // A one-line label and a wrapped one, both centred in their height.
  for (const DWORD style : {static_cast<DWORD>(SS_ENDELLIPSIS | SS_CENTERIMAGE), static_cast<DWORD>(SS_CENTERIMAGE)}) {
    CVeltStatic label;
    const RECT label_rect{20, 20, 20 + LabelWidthForText(text_dip), 48};
    ASSERT_TRUE(label.Create(kText, WS_VISIBLE | style, CRect(label_rect), &host, 1));
    label.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font));
    EXPECT_EQ(ControlInk(label_rect, label_rect.left), reference) << "label " << style;
    label.DestroyWindow();
  }

  CVeltCheckBox box;
  const RECT box_rect{20, 60, 20 + CheckBoxWidthForText(text_dip), 85};
  ASSERT_TRUE(box.Create(kText, WS_VISIBLE | BS_AUTOCHECKBOX, CRect(box_rect), &host, 2));
  box.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font));
  EXPECT_EQ(ControlInk(box_rect, box_rect.left + 20), reference) << "check box";

  CVeltButton button;
  const RECT button_rect{20, 100, 20 + ButtonWidthForText(IconButton(), text_dip), 136};
  ASSERT_TRUE(button.Create(kText, WS_VISIBLE, CRect(button_rect), &host, 3));
  button.SetStyle(IconButton());
  button.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font));
  // Right of the icon.
  EXPECT_EQ(ControlInk(button_rect, button_rect.left + 6 + 16 + 2), reference) << "icon button";

  CVeltButton link;
  ButtonStyle link_style;
  link_style.kind = ButtonKind::Link;
  const RECT link_rect{20, 150, 20 + ButtonWidthForText(link_style, text_dip), 178};
  ASSERT_TRUE(link.Create(kText, WS_VISIBLE, CRect(link_rect), &host, 4));
  link.SetStyle(link_style);
  link.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font));
  EXPECT_EQ(ControlInk(link_rect, link_rect.left), reference) << "link";

  CVeltNavBar bar;
  const RECT bar_rect{20, 190, 20 + NavBarWidthForText(text_dip, NavBarMetrics{}), 250};
  ASSERT_TRUE(bar.Create(bar_rect, &host, 5, WS_CHILD | WS_VISIBLE));
  bar.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font));
  bar.AddItem(1, kText, IconDescriptor::FromVectorIcon(VectorIcon::Search), 0, true);
  RECT item{};
  ASSERT_TRUE(bar.GetItemRect(0, &item));
  OffsetRect(&item, bar_rect.left, bar_rect.top);
  // Right of the icon, up to the item's end.
  const RECT row{item.left, item.top, item.right, item.bottom};
  EXPECT_EQ(ControlInk(row, item.left + 16 + 18 + 2), reference) << "navigation item";
}

}  // namespace
}  // namespace Veltkit

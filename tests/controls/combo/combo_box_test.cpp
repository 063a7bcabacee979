/*
 * Drives a themed combo box in a real host window and checks its sizes, its painting and its
 * reaction to theme, contrast and DPI. The shared fixture puts a known system in place, creates
 * the host and then, on request, the combo; derived fixtures pass in altered system facts. Tests
 * act through window messages or control methods, pump the queue so that posted work is done, and
 * then measure rectangles or read colours back from captures. Fixed pixel numbers assume 96 DPI,
 * where one DIP is one pixel, except in the 144 DPI fixture.
 */
#include <gtest/gtest.h>

#include "controls/combo/combo_box.h"
#include "controls/drawing/color_mix.h"
#include "tests/controls/support/canvas.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/theme_scope.h"
#include "tests/support/framework_host.h"
#include "tests/support/window_harness.h"

namespace Veltkit {
namespace {

using qorvex::testing::Capture;
using qorvex::testing::CaptureClient;
using qorvex::testing::CaptureVisible;
using qorvex::testing::PumpPending;
using veltkit_testing::Hex;

constexpr UINT kComboId = 1107;
constexpr DWORD kComboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;

// Dark pixels (text or chevron) of a rectangle of a capture.
int InkPixels(const Capture& capture, const RECT& area) {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const COLORREF pixel = capture.At(x, y);
      // A pixel counts when its channels sum to less than 480, an average below 160. White sums to
      // 765 and is skipped, while a dark fill such as 0x2B2B2B sums to 129 and would count, so
      // this measure only works on a light field.
      count += GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 3 * 160 ? 1 : 0;
    }
  }
  return count;
}

class ComboTest : public ::testing::Test {
 protected:
  explicit ComboTest(const internal::SystemFacts& facts = veltkit_testing::KnownSystem())
      : theme_(ThemeMode::Light, facts) {}

  // A failed assertion here leaves only this helper, not the calling test. The rectangle's height
  // of 200 is room for the dropped list too; the closed field takes its own height.
  void CreateCombo(DWORD style = kComboStyle, HFONT font = nullptr) {
    ASSERT_TRUE(combo_.Create(style, RECT{10, 10, 210, 210}, &host_, kComboId));
    combo_.SendMessage(WM_SETFONT,
                       reinterpret_cast<WPARAM>(font != nullptr ? font : ::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    // Without a sort style the strings keep this order, so index 0 is "Disk 0" and index 2 is
    // "Image". Nothing is selected afterwards.
    for (const wchar_t* text : {L"Disk 0", L"Disk 1", L"Image"}) combo_.AddString(text);
    PumpPending();
  }
  int FieldHeight() const {
    RECT rect{};
    ::GetWindowRect(combo_.GetSafeHwnd(), &rect);
    return rect.bottom - rect.top;
  }
  RECT TextArea() const {
    RECT client{};
    ::GetClientRect(combo_.GetSafeHwnd(), &client);
    // With a client 200 by 36 this spans x 10 to 166 and ends short of ArrowArea, which starts at
    // 178, so text and chevron are counted apart.
    return RECT{10, 4, client.right - 34, client.bottom - 4};
  }
  RECT ArrowArea() const {
    RECT client{};
    ::GetClientRect(combo_.GetSafeHwnd(), &client);
    const int middle = client.bottom / 2;
    // A box 14 wide and 12 high, centred vertically: for a client height of 36 the middle is 18
    // and the box runs from y 12 to 24.
    return RECT{client.right - 22, middle - 6, client.right - 8, middle + 6};
  }
  HWND DroppedList() const {
    // The dropped list is a popup of its own and not a child of the combo, so its handle has to
    // come from the combo's info. The call fails unless cbSize is filled in first.
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    return combo_.GetComboBoxInfo(&info) ? info.hwndList : nullptr;
  }

  // Members are built in this order and destroyed in reverse: the theme and system facts must be
  // in force before the host and the combo exist, and must outlast both.
  veltkit_testing::ThemeScope theme_;
  qorvex::testing::FrameworkHost host_{300, 320};
  CVeltComboBox combo_;
};

TEST_F(ComboTest, TheFieldIsThirtySixDipsAndRowsThirtyTwo) {
  CreateCombo();
  // kComboStyle names neither flag, so finding both shows that the control added them during
  // creation.
  EXPECT_EQ(combo_.GetStyle() & (CBS_OWNERDRAWFIXED | CBS_HASSTRINGS),
            static_cast<DWORD>(CBS_OWNERDRAWFIXED | CBS_HASSTRINGS));
  EXPECT_EQ(FieldHeight(), 36);
  EXPECT_EQ(combo_.GetItemHeight(0), 32);
  EXPECT_STREQ(combo_.GetRuntimeClass()->m_lpszClassName, "CVeltComboBox");
}

TEST_F(ComboTest, TheHeightsSettleAtCreationWithoutAFont) {
  // CreateCombo is bypassed on purpose: no WM_SETFONT is sent and no messages are pumped, so the
  // height must be right as soon as Create returns.
  ASSERT_TRUE(combo_.Create(kComboStyle, RECT{10, 10, 210, 210}, &host_, kComboId));
  EXPECT_EQ(FieldHeight(), 36);
}

TEST_F(ComboTest, ALargeFontGrowsTheField) {
  LOGFONTW large{};
  // A negative height asks for the character height without internal leading. The cell height is
  // therefore measured below from the font that was really selected, rather than assumed to be 40.
  large.lfHeight = -40;
  wcscpy_s(large.lfFaceName, L"Tahoma");
  HFONT font = ::CreateFontIndirectW(&large);
  CreateCombo(kComboStyle, font);
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ previous = ::SelectObject(dc, font);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, previous);
  ::ReleaseDC(nullptr, dc);
  // Index -1 asks for the selection field instead of a list row. The field must hold the full text
  // cell plus 2 pixels once that exceeds the usual minimum.
  EXPECT_EQ(combo_.GetItemHeight(-1), metrics.tmHeight + 2);
  EXPECT_GT(FieldHeight(), 36);
  // WM_SETFONT does not hand over ownership, so the font is deleted here, after the window that
  // uses it is gone.
  combo_.DestroyWindow();
  ::DeleteObject(font);
}

TEST_F(ComboTest, AnEmptyFieldShowsOnlyTheChevron) {
  CreateCombo();
  ASSERT_EQ(combo_.GetCurSel(), -1);
  const Capture capture = CaptureVisible(combo_.GetSafeHwnd());
  ASSERT_FALSE(capture.empty());
  EXPECT_EQ(InkPixels(capture, TextArea()), 0);
  EXPECT_GT(InkPixels(capture, ArrowArea()), 4) << "the chevron";
  EXPECT_EQ(capture.At(100, 18), Hex(0xFFFFFF)) << "ControlFill";
}

TEST_F(ComboTest, TheFieldShowsTheSelectedText) {
  CreateCombo();
  combo_.SetCurSel(1);
  const Capture capture = CaptureVisible(combo_.GetSafeHwnd());
  EXPECT_GT(InkPixels(capture, TextArea()), 10);
  const Capture printed = CaptureClient(host_.GetSafeHwnd());
  // These are host coordinates. The combo sits at (10, 10), so the area covers x 10 to 90 and y 4
  // to 32 of the field, where the text starts.
  EXPECT_GT(InkPixels(printed, RECT{20, 14, 100, 42}), 10) << "WM_PRINTCLIENT paints the same face";
}

TEST_F(ComboTest, KeyboardSelectionChangesTheFieldInThePlainFace) {
  CreateCombo();
  combo_.SetFocus();
  PumpPending();
  // The key is posted, so nothing changes until the queue is pumped. From no selection, the first
  // press picks index 0 and the second index 1.
  qorvex::testing::PostKey(combo_.GetSafeHwnd(), VK_DOWN);
  PumpPending();
  EXPECT_EQ(combo_.GetCurSel(), 0);
  qorvex::testing::PostKey(combo_.GetSafeHwnd(), VK_DOWN);
  PumpPending();
  EXPECT_EQ(combo_.GetCurSel(), 1);
  const Capture capture = CaptureVisible(combo_.GetSafeHwnd());
  EXPECT_GT(InkPixels(capture, TextArea()), 10);
  EXPECT_EQ(capture.At(150, 18), Hex(0xFFFFFF)) << "the face's fill, not a focused list row's";
  EXPECT_EQ(capture.At(100, 2), Hex(0xFFFFFF));
}

TEST_F(ComboTest, TheOpenListRepaintsWhenTheThemeChanges) {
  CreateCombo();
  combo_.SetCurSel(0);
  combo_.ShowDropDown(TRUE);
  PumpPending();
  HWND list = DroppedList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(::IsWindowVisible(list));
  // Row 2 is an ordinary row, while row 0 is the current selection and so is highlighted. Both are
  // probed 6 pixels from the right edge, clear of the short item texts.
  RECT row{};
  ::SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
  EXPECT_EQ(row.bottom - row.top, 32);
  RECT highlighted{};
  ::SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&highlighted));
  Capture capture = CaptureVisible(list);
  EXPECT_EQ(capture.At(row.right - 6, (row.top + row.bottom) / 2), Hex(0xFFFFFF));
  EXPECT_NE(capture.At(highlighted.right - 6, (highlighted.top + highlighted.bottom) / 2), Hex(0xFFFFFF))
      << "the highlighted row";

  // The mode changes while the list is still open. The row rectangle is reused after it, since a
  // change of colours must not move the rows.
  CThemeManager::Instance().SetThemeMode(ThemeMode::Dark);
  PumpPending();
  capture = CaptureVisible(list);
  EXPECT_EQ(capture.At(row.right - 6, (row.top + row.bottom) / 2), Hex(0x2B2B2B)) << "the list, repainted";
  const Capture field = CaptureVisible(combo_.GetSafeHwnd());
  EXPECT_EQ(field.At(150, 18), Hex(0x2B2B2B)) << "and the field";
  combo_.ShowDropDown(FALSE);
  PumpPending();
}

TEST_F(ComboTest, ADropDownWithAnEditKeepsTheSystemsDrawing) {
  // This style carries an edit control, unlike the plain drop-down list of the other tests, and
  // must be left to the system.
  CreateCombo(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN);
  EXPECT_NE(FieldHeight(), 36) << "the field keeps the system's height";
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(combo_.GetComboBoxInfo(&info));
  EXPECT_NE(info.hwndItem, nullptr) << "and its edit";
}

TEST_F(ComboTest, ListRowsTakeTheFocusColoursWhileHighlighted) {
  CreateCombo();
  struct Case {
    UINT state;
    COLORREF fill;
  };
  // Selection and focus together give the accent fill, but a disabled row drops back to the
  // selection colour. ODS_COMBOBOXEDIT marks the field rather than a list row, and there the plain
  // fill wins even when selected.
  const Case cases[] = {
      {ODS_SELECTED | ODS_FOCUS, Hex(0x0E428B)},  // FocusAccentFill
      {ODS_FOCUS, Hex(0xCCE0FB)},                 // FocusFill
      {ODS_SELECTED, Hex(0xD7E7F4)},              // SelectionBackground
      {0, Hex(0xFFFFFF)},                         // ControlFill
      {ODS_SELECTED | ODS_FOCUS | ODS_DISABLED, Hex(0xD7E7F4)},
      {ODS_SELECTED | ODS_COMBOBOXEDIT, Hex(0xFFFFFF)},
  };
  for (const Case& c : cases) {
    // The near-black start colour matches none of the expected fills, so a pixel that DrawItem
    // leaves unpainted fails the comparison.
    veltkit_testing::Canvas canvas(200, 32, RGB(9, 9, 9));
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_COMBOBOX;
    item.itemID = 1;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = c.state;
    item.hwndItem = combo_.GetSafeHwnd();
    item.hDC = canvas.dc();
    item.rcItem = RECT{0, 0, 200, 32};
    // Called directly with a hand-made structure, so states that are hard to reach by input can be
    // tried. Item 1 is "Disk 1", whose text ends well left of x 150.
    combo_.DrawItem(&item);
    EXPECT_EQ(canvas.Pixel(150, 16), c.fill) << std::hex << c.state;
    EXPECT_EQ(canvas.Pixel(2, 2), c.fill) << "the whole row";
  }
}

class TemplateDialog : public CDialog {
 public:
  CVeltComboBox combo;

 protected:
  // Runs while the dialog initializes and attaches the member to a window that the template has
  // already created, so the control's own Create is not involved.
  void DoDataExchange(CDataExchange* exchange) override { DDX_Control(exchange, kComboId, combo); }
};

TEST_F(ComboTest, ATemplateComboIsSizedWhenBound) {
  qorvex::testing::DialogTemplate made(WS_CHILD | WS_VISIBLE, 200, 120);
  // The window exists before the control is bound to it, so the owner-draw and string flags have
  // to be in the template. Positions and sizes here are dialog units, not pixels.
  made.Add(qorvex::testing::DialogTemplate::kComboBox, L"", kComboId,
           WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 4, 4, 120, 100);
  TemplateDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(made.Get(), &host_));
  RECT rect{};
  ::GetWindowRect(dialog.combo.GetSafeHwnd(), &rect);
  EXPECT_EQ(rect.bottom - rect.top, 36);
  EXPECT_EQ(dialog.combo.GetItemHeight(0), 32);
  dialog.DestroyWindow();
}

class ComboHighContrastTest : public ComboTest {
 protected:
  ComboHighContrastTest()
      : ComboTest(veltkit_testing::KnownSystemWith([](internal::SystemFacts& f) { f.high_contrast = true; })) {}
};

TEST_F(ComboHighContrastTest, AFocusedFieldShowsADottedFocusRectangle) {
  CreateCombo();
  combo_.SetCurSel(0);
  Capture capture = CaptureVisible(combo_.GetSafeHwnd());
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  auto dotted = [&](const Capture& picture) {
    int count = 0;
    // Looks at 25 columns right of the text. A dotted line colours about every other one, so
    // roughly 12 should differ; asking for more than 5 leaves room for the dot phase.
    for (int x = 140; x < 165; ++x) count += picture.At(x, 3) != window;  // the focus rectangle's top edge
    return count;
  };
  EXPECT_EQ(capture.At(150, 18), window);
  EXPECT_EQ(dotted(capture), 0) << "no focus";
  combo_.SetFocus();
  PumpPending();
  capture = CaptureVisible(combo_.GetSafeHwnd());
  EXPECT_GT(dotted(capture), 5);
}

class ComboAt144Test : public ComboTest {
 protected:
  ComboAt144Test()
      : ComboTest(veltkit_testing::KnownSystemWith([](internal::SystemFacts& f) { f.dpi = 144; })) {}
};

TEST_F(ComboAt144Test, HeightsScale) {
  CreateCombo();
  // 36 DIPs times 144 / 96 is 54 pixels, and a row of 32 becomes 48.
  EXPECT_EQ(FieldHeight(), 54);
  EXPECT_EQ(combo_.GetItemHeight(0), 48);
}

}  // namespace
}  // namespace Veltkit

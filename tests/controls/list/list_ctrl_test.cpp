/*
 * Drives a themed list control in a real host window and checks its colours, its header and its
 * row height. One fixture creates the list with two columns and three rows, and derived fixtures
 * run the same steps under other system facts, such as another DPI, high contrast or older common
 * controls. Row colours are read from captured pixels, after selection and focus have been set and
 * pending messages handled. Further tests cover changes of view and a list bound from a dialog
 * template.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <memory>

#include "controls/list/list_ctrl.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/theme_scope.h"
#include "tests/support/framework_host.h"
#include "tests/support/window_harness.h"

namespace Veltkit {
namespace {

using qorvex::testing::Capture;
using qorvex::testing::CaptureVisible;
using qorvex::testing::PumpPending;
using veltkit_testing::Hex;

constexpr UINT kListId = 1108;
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL;

class ListTest : public ::testing::Test {
 protected:
  // The system facts go to the theme scope, so a derived fixture changes the system the list
  // believes in without touching the list code.
  explicit ListTest(const internal::SystemFacts& facts = veltkit_testing::KnownSystem())
      : theme_(ThemeMode::Light, facts) {}

  // The columns take 80 and 120 pixels of the 400, so the second one spans 80 to 200 and the rest
  // of each row is empty. Tests pick their pixel positions from these numbers.
  void CreateList(CVeltListCtrl& list, DWORD style = kListStyle) {
    ASSERT_TRUE(list.Create(style, RECT{0, 0, 400, 240}, &host_, kListId));
    list.SetExtendedStyle(LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT);
    list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    list.InsertColumn(0, L"Code", LVCFMT_LEFT, 80);
    list.InsertColumn(1, L"Finding", LVCFMT_LEFT, 120);
    for (int i = 0; i < 3; ++i) {
      list.InsertItem(i, L"W");
      list.SetItemText(i, 1, L"row");
    }
    // Lets outstanding paints and layout finish, so that rectangles and captures taken afterwards
    // are settled.
    PumpPending();
  }
  RECT Row(int index) {
    RECT rect{};
    list_.GetItemRect(index, &rect, LVIR_BOUNDS);
    return rect;
  }
  // A point of the row in its second column, right of the text.
  COLORREF RowBackground(const Capture& capture, int index) {
    const RECT rect = Row(index);
    // Column 180 is still inside the second column, and the short text there ends well before it.
    return capture.At(180, (rect.top + rect.bottom) / 2);
  }
  // Index -1 addresses all items, so old selection and focus are cleared first. A negative
  // argument then leaves that state unset; Select(0, 1) selects the first row and puts the focus
  // cursor on the second.
  void Select(int selected, int focused) {
    list_.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (selected >= 0) list_.SetItemState(selected, LVIS_SELECTED, LVIS_SELECTED);
    if (focused >= 0) list_.SetItemState(focused, LVIS_FOCUSED, LVIS_FOCUSED);
  }

  // The order matters: the theme and its system facts are in place before the host and list are
  // made, and outlive both.
  veltkit_testing::ThemeScope theme_;
  qorvex::testing::FrameworkHost host_{420, 300};
  CVeltListCtrl list_;
};

TEST_F(ListTest, TakesTheThemeColoursAndAttachesItsHeader) {
  CreateList(list_);
  EXPECT_TRUE(list_.IsThemed());
  EXPECT_EQ(list_.GetBkColor(), Hex(0xF3F3F3));
  EXPECT_EQ(list_.GetTextBkColor(), Hex(0xF3F3F3));
  EXPECT_EQ(list_.GetTextColor(), Hex(0x202020));
  EXPECT_EQ(list_.header().GetSafeHwnd(), reinterpret_cast<HWND>(list_.SendMessage(LVM_GETHEADER)));
  // The permanent map holds only real attachments, so this shows that the list's own header object
  // is bound to the window, not a temporary wrapper.
  EXPECT_EQ(CWnd::FromHandlePermanent(list_.header().GetSafeHwnd()), &list_.header());

  CThemeManager::Instance().SetThemeMode(ThemeMode::Dark);
  EXPECT_EQ(list_.GetBkColor(), Hex(0x202020));
  EXPECT_EQ(list_.GetTextColor(), Hex(0xF2F2F2));
}

TEST_F(ListTest, RowColoursFollowFocusAndSelection) {
  CreateList(list_);
  Select(0, 0);
  list_.SetFocus();
  PumpPending();
  Capture capture = CaptureVisible(list_.GetSafeHwnd());
  EXPECT_EQ(RowBackground(capture, 0), Hex(0x0E428B)) << "focused selected row: FocusAccentFill";
  EXPECT_EQ(RowBackground(capture, 1), Hex(0xF3F3F3));

  Select(0, 1);
  capture = CaptureVisible(list_.GetSafeHwnd());
  EXPECT_EQ(RowBackground(capture, 0), Hex(0xD7E7F4)) << "selected, cursor elsewhere: SelectionBackground";
  EXPECT_EQ(RowBackground(capture, 1), Hex(0xCCE0FB)) << "focused unselected row: FocusFill";

  Select(0, 0);
  // Moves the keyboard focus away while row 0 stays selected and keeps the cursor.
  host_.SetFocus();
  PumpPending();
  capture = CaptureVisible(list_.GetSafeHwnd());
  EXPECT_EQ(RowBackground(capture, 0), Hex(0xF9F9F9)) << "selected row of an unfocused list: LayerBackground";
}

TEST_F(ListTest, ADisabledListWritesInTextDisabled) {
  CreateList(list_);
  for (int i = 0; i < 3; ++i) list_.SetItemText(i, 1, L"\x2588\x2588\x2588\x2588");  // full blocks: solid text pixels
  list_.EnableWindow(FALSE);
  PumpPending();
  const Capture capture = CaptureVisible(list_.GetSafeHwnd());
  const RECT row = Row(1);
  int disabled = 0;
  int primary = 0;
  // Two pixels are left out at the top and bottom, and the columns 82 to 195 stay inside the
  // second column, so grid edges and neighbours do not count.
  for (int y = row.top + 2; y < row.bottom - 2; ++y) {
    for (int x = 82; x < 196; ++x) {
      disabled += capture.At(x, y) == Hex(0xA0A0A0);
      primary += capture.At(x, y) == Hex(0x202020);
    }
  }
  EXPECT_GT(disabled, 20);
  // No pixel may keep the normal text colour, which rules out a list that greys only part of its
  // text.
  EXPECT_EQ(primary, 0);
}

TEST_F(ListTest, RowHeightAtNinetySixDpi) {
  CreateList(list_);
  ASSERT_TRUE(list_.SetRowHeight(42, 0));
  int width = 0, height = 0;
  ASSERT_TRUE(ImageList_GetIconSize(list_.GetImageList(LVSIL_SMALL), &width, &height));
  EXPECT_EQ(width, 1);
  // At 96 DPI 42 units are 42 pixels. The list view makes a row one pixel higher than its small
  // images, hence 41 here and 42 for the row below.
  EXPECT_EQ(height, 41);
  const RECT row = Row(1);
  EXPECT_EQ(row.bottom - row.top, 42);
  EXPECT_TRUE(list_.SetRowHeight(42, 0)) << "the control's own list is no obstacle";
  // A height of 0 ends the setting and takes the control's image list out again.
  EXPECT_TRUE(list_.SetRowHeight(0, 0));
  EXPECT_EQ(list_.GetImageList(LVSIL_SMALL), nullptr);
}

TEST_F(ListTest, ARowHeightSetBeforeTheWindowIsMadeAtInitialisation) {
  ASSERT_TRUE(list_.SetRowHeight(30, 2));
  CreateList(list_);
  int width = 0, height = 0;
  ASSERT_TRUE(ImageList_GetIconSize(list_.GetImageList(LVSIL_SMALL), &width, &height));
  // The second argument is added to the height: 30 + 2 - 1 = 31. The value set before there was a
  // window must have been kept until creation.
  EXPECT_EQ(height, 31);
}

TEST_F(ListTest, AForeignImageListIsRefusedAndLaterEndsTheSetting) {
  CreateList(list_);
  HIMAGELIST foreign = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
  list_.SetImageList(foreign, LVSIL_SMALL);
  // The small image list is the only means of setting the row height, so a caller's own icons come
  // first and nothing is changed.
  EXPECT_FALSE(list_.SetRowHeight(42, 0));
  EXPECT_EQ(list_.GetImageList(LVSIL_SMALL), foreign);
  EXPECT_EQ(list_.GetRowHeight(), 0);
  // Empties the slot again, since a foreign list in it would block the next call.
  list_.SetImageList(nullptr, LVSIL_SMALL);

  ASSERT_TRUE(list_.SetRowHeight(42, 0));
  HIMAGELIST own = list_.GetImageList(LVSIL_SMALL);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(own, foreign);
  EXPECT_EQ(list_.SetImageList(foreign, LVSIL_SMALL), nullptr) << "the control's destroyed list is not handed out";
  EXPECT_EQ(list_.GetImageList(LVSIL_SMALL), foreign);
  EXPECT_EQ(list_.GetRowHeight(), 0) << "the caller's icons decide the row height now";
  // A list view without LVS_SHAREIMAGELISTS destroys its image lists along with itself. Taking
  // this one out first means it is destroyed just once, by the next line.
  list_.SetImageList(nullptr, LVSIL_SMALL);
  ImageList_Destroy(foreign);
}

class ListAt144Test : public ListTest {
 protected:
  // 144 DPI is one and a half times 96, so sizes given in units grow by that factor.
  ListAt144Test() : ListTest(veltkit_testing::KnownSystemWith([](internal::SystemFacts& f) { f.dpi = 144; })) {}
};

TEST_F(ListAt144Test, RowHeightKeepsItsDips) {
  CreateList(list_);
  ASSERT_TRUE(list_.SetRowHeight(42, 0));
  int width = 0, height = 0;
  ASSERT_TRUE(ImageList_GetIconSize(list_.GetImageList(LVSIL_SMALL), &width, &height));
  EXPECT_EQ(width, 1);
  // 42 * 144 / 96 = 63 pixels for the row, less the one the list view adds itself, is 62.
  EXPECT_EQ(height, 62);
  const RECT row = Row(0);
  EXPECT_EQ(row.bottom - row.top, 63);
}

class NativeListTest : public ListTest {
 protected:
  explicit NativeListTest(const internal::SystemFacts& facts) : ListTest(facts) {}
  // Takes its reference colours from a second list made under the same facts and destroyed before
  // the real one is made, so no system colour is written into the test. The selected, focused row
  // must then not show the accent fill a themed list would use.
  void ExpectNative() {
    CVeltListCtrl plain;
    ASSERT_TRUE(plain.Create(kListStyle, RECT{0, 0, 10, 10}, &host_, kListId + 1));
    const COLORREF background = plain.GetBkColor();
    const COLORREF text = plain.GetTextColor();
    plain.DestroyWindow();
    CreateList(list_);
    EXPECT_FALSE(list_.IsThemed());
    EXPECT_EQ(list_.GetBkColor(), background) << "the list keeps the colours it had";
    EXPECT_EQ(list_.GetTextColor(), text);
    Select(0, 0);
    list_.SetFocus();
    const Capture capture = CaptureVisible(list_.GetSafeHwnd());
    EXPECT_NE(RowBackground(capture, 0), Hex(0x0E428B)) << "the list view's own selection";
  }
};

class HighContrastListTest : public NativeListTest {
 protected:
  HighContrastListTest()
      : NativeListTest(veltkit_testing::KnownSystemWith([](internal::SystemFacts& f) { f.high_contrast = true; })) {}
};
TEST_F(HighContrastListTest, NothingChanges) { ExpectNative(); }

class Windows81ListTest : public NativeListTest {
 protected:
  Windows81ListTest()
      : NativeListTest(veltkit_testing::KnownSystemWith([](internal::SystemFacts& f) {
          // Version 6.3 is Windows 8.1, below the Windows 10 that theming asks for.
          f.os_version = OsVersion{6, 3, 9600};
        })) {}
};
TEST_F(Windows81ListTest, LooksNative) { ExpectNative(); }

class CommonControls5ListTest : public NativeListTest {
 protected:
  CommonControls5ListTest()
      : NativeListTest(
            veltkit_testing::KnownSystemWith([](internal::SystemFacts& f) { f.comctl32_major_version = 5; })) {}
};
TEST_F(CommonControls5ListTest, LooksNative) { ExpectNative(); }

// The version of the common controls as the running system answers it:
// under Wine the module behind the list's class is the program, without a
// DllGetVersion, and the list must still meet the common controls 6 its
// manifest binds.
class ListOnTheRealCommonControlsTest : public ListTest {
 protected:
  ListOnTheRealCommonControlsTest()
      : ListTest(veltkit_testing::KnownSystemWith([](internal::SystemFacts& f) { f.comctl32_major_version.reset(); })) {}
};

TEST_F(ListOnTheRealCommonControlsTest, TheDarkListAndItsHeaderAreThemed) {
  // Switched before the list exists, so the dark colours must come from its initialisation and not
  // from a change notice.
  CThemeManager::Instance().SetThemeMode(ThemeMode::Dark);
  CreateList(list_);
  EXPECT_TRUE(list_.IsThemed());
  EXPECT_EQ(list_.GetBkColor(), Hex(0x202020));
  EXPECT_EQ(list_.GetTextColor(), Hex(0xF2F2F2));
  const Capture rows = CaptureVisible(list_.GetSafeHwnd());
  EXPECT_EQ(RowBackground(rows, 2), Hex(0x202020));

  // The header paints its items itself, in the dark layer colour.
  HWND header = list_.header().GetSafeHwnd();
  ASSERT_NE(header, nullptr);
  RECT client{};
  ::GetClientRect(header, &client);
  const Capture face = CaptureVisible(header);
  EXPECT_EQ(face.At(60, client.bottom / 2), Hex(0x272727)) << "inside an item, right of its text";
  // The columns end at 200, so 300 lies on the part of the header without an item, which has to be
  // painted as well.
  EXPECT_EQ(face.At(300, client.bottom / 2), Hex(0x272727)) << "right of the last column";
}

TEST_F(ListTest, LeavingTheReportViewPutsTheSavedColoursBack) {
  CreateList(list_);
  ASSERT_TRUE(list_.IsThemed());
  // The change of style alone must make the control reconsider its theming, in both directions; no
  // call tells it to.
  list_.ModifyStyle(LVS_TYPEMASK, LVS_LIST);
  EXPECT_FALSE(list_.IsThemed());
  EXPECT_NE(list_.GetBkColor(), Hex(0xF3F3F3));
  list_.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
  EXPECT_EQ(list_.GetBkColor(), Hex(0xF3F3F3));
}

class TemplateDialog : public CDialog {
 public:
  CVeltListCtrl list;

 protected:
  // The dialog has already created the list from its template when this runs, so DDX_Control
  // subclasses an existing window and Create is never called on the list object.
  void DoDataExchange(CDataExchange* exchange) override { DDX_Control(exchange, kListId, list); }
};

TEST_F(ListTest, AListFromADialogTemplateIsInitialisedWhenBound) {
  qorvex::testing::DialogTemplate made(WS_CHILD | WS_VISIBLE, 200, 100);
  made.Add(WC_LISTVIEWW, L"", kListId, WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 180, 80);
  TemplateDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(made.Get(), &host_));
  EXPECT_TRUE(dialog.list.IsThemed());
  EXPECT_EQ(dialog.list.GetBkColor(), Hex(0xF3F3F3));
  // With a column inserted, the header surely exists and must be the one the list object is
  // attached to.
  dialog.list.InsertColumn(0, L"Code", LVCFMT_LEFT, 80);
  EXPECT_EQ(dialog.list.header().GetSafeHwnd(), reinterpret_cast<HWND>(dialog.list.SendMessage(LVM_GETHEADER)));
  dialog.DestroyWindow();
}

}  // namespace
}  // namespace Veltkit

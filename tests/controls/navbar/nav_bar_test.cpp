/*
 * Drives a real navigation bar in a host window with mouse messages, focus and direct calls, and
 * checks both the bar's own indexes and the notices its parent received. The host records each
 * selection notice together with the selection it could read from the bar at that moment. Tests
 * pump the message queue before asserting that no notice came, so that a posted one would be
 * caught too.
 */
#include <gtest/gtest.h>

#include "controls/navbar/nav_bar.h"
#include "tests/controls/navbar/nav_bar_host.h"
#include "tests/controls/support/theme_scope.h"
#include "tests/support/window_harness.h"

namespace Veltkit {
namespace {

using qorvex::testing::PostClick;
using qorvex::testing::PumpPending;
using veltkit_testing::ItemCentre;
using veltkit_testing::kNavBarId;

class NavBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(host_.GetSafeHwnd(), nullptr);
    // Set before the bar is created, so the host can read the bar's selection from the first
    // notice on; without it the host records -2.
    host_.bar = &bar_;
    ASSERT_TRUE(bar_.Create(RECT{0, 0, 200, 200}, &host_, kNavBarId, WS_CHILD | WS_VISIBLE | WS_TABSTOP));
    PumpPending();
  }
  // The bar is destroyed before the host, which still has a window then. Clearing the pointer
  // keeps a late notice from reaching a bar that is partly gone.
  void TearDown() override { host_.bar = nullptr; }

  // Goes through the message queue like real input, so it must be pumped before the outcome can be
  // checked.
  void Click(int index) {
    PostClick(bar_.GetSafeHwnd(), ItemCentre(bar_, index));
    PumpPending();
  }
  // Sends the message instead of posting it, which lets a test look at the bar between press and
  // release.
  void Press(int index) {
    const POINT at = ItemCentre(bar_, index);
    ::SendMessageW(bar_.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  }
  void Release(int index) {
    const POINT at = ItemCentre(bar_, index);
    ::SendMessageW(bar_.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  }

  veltkit_testing::ThemeScope theme_{ThemeMode::Light};
  veltkit_testing::NavHost host_;
  CVeltNavBar bar_;
};

TEST_F(NavBarTest, TheFirstEnabledItemIsSelectedWithoutANotice) {
  bar_.AddItem(1, L"Off", IconDescriptor{}, 0, false);
  EXPECT_EQ(bar_.GetSelectedIndex(), -1);
  // The selection falls on the first item that can take it, index 1, and the enabled item added
  // after it doesn't move it.
  bar_.AddItem(2, L"On", IconDescriptor{}, 0, true);
  bar_.AddItem(3, L"Later", IconDescriptor{}, 0, true);
  EXPECT_EQ(bar_.GetSelectedIndex(), 1);
  EXPECT_EQ(bar_.GetFocusIndex(), 1);
  PumpPending();
  EXPECT_TRUE(host_.notices.empty());
}

TEST_F(NavBarTest, ClickingAnotherItemNotifiesOnceAndTheSelectedOneNotAtAll) {
  veltkit_testing::AddThreePages(bar_);
  Click(0);
  EXPECT_TRUE(host_.notices.empty()) << "item 0 was already selected";
  EXPECT_EQ(bar_.GetFocusIndex(), 0);

  Click(2);
  ASSERT_EQ(host_.notices.size(), 1u);
  const NavBarSelChangeInfo& notice = host_.notices[0];
  EXPECT_EQ(notice.hdr.hwndFrom, bar_.GetSafeHwnd());
  EXPECT_EQ(notice.hdr.idFrom, kNavBarId);
  EXPECT_EQ(notice.hdr.code, NavBarSelChange);
  // The code is a UINT in NMHDR, so the negative number appears only after the cast.
  EXPECT_EQ(static_cast<int>(notice.hdr.code), -1400);
  // The notice names items by the caller's ids, 7 and 9, not by their indexes 0 and 2.
  EXPECT_EQ(notice.oldId, 7);
  EXPECT_EQ(notice.newId, 9);
  EXPECT_EQ(notice.value, 12u);
  EXPECT_EQ(host_.selection_seen[0], 2) << "the parent sees the new selection";
  EXPECT_EQ(::GetFocus(), bar_.GetSafeHwnd()) << "a press takes the keyboard focus";

  Click(1);
  EXPECT_EQ(host_.notices.size(), 1u) << "a disabled item is never hit";
  EXPECT_EQ(bar_.GetSelectedIndex(), 2);
}

TEST_F(NavBarTest, PressAndReleaseOnDifferentItemsSelectNothing) {
  veltkit_testing::AddThreePages(bar_);
  Press(2);
  EXPECT_EQ(bar_.GetPressedIndex(), 2);
  EXPECT_EQ(::GetCapture(), bar_.GetSafeHwnd());
  // The two halves cover opposite mistakes: here a bar that went by the pressed item alone would
  // select item 2, and below one that went by the released item alone would.
  Release(0);
  EXPECT_EQ(bar_.GetPressedIndex(), -1);
  EXPECT_EQ(::GetCapture(), nullptr);
  Press(0);
  Release(2);
  PumpPending();
  EXPECT_EQ(bar_.GetSelectedIndex(), 0);
  EXPECT_TRUE(host_.notices.empty());
}

TEST_F(NavBarTest, LosingTheCaptureEndsThePress) {
  veltkit_testing::AddThreePages(bar_);
  Press(2);
  ASSERT_EQ(bar_.GetPressedIndex(), 2);
  ::SetCapture(host_.GetSafeHwnd());  // another window takes the mouse
  // No pumping is needed: Windows tells the old owner of the capture with a WM_CAPTURECHANGED sent
  // inside SetCapture.
  EXPECT_EQ(bar_.GetPressedIndex(), -1);
  ::ReleaseCapture();
  // Released on the very item that was pressed, so only a forgotten press can keep this from
  // counting as a click.
  Release(2);
  PumpPending();
  EXPECT_EQ(bar_.GetSelectedIndex(), 0) << "the release no longer completes a click";
  EXPECT_TRUE(host_.notices.empty());
}

TEST_F(NavBarTest, AfterClearSelectionTheNoticeCarriesMinusOne) {
  veltkit_testing::AddThreePages(bar_);
  bar_.ClearSelection();
  EXPECT_EQ(bar_.GetSelectedIndex(), -1);
  EXPECT_EQ(bar_.GetFocusIndex(), 0) << "the cursor stays";
  PumpPending();
  EXPECT_TRUE(host_.notices.empty()) << "clearing is not a selection change for the parent";
  // Item 0 would give no notice if it were still selected; after the clearing it is a real change,
  // from "none" to id 7.
  Click(0);
  ASSERT_EQ(host_.notices.size(), 1u);
  EXPECT_EQ(host_.notices[0].oldId, -1);
  EXPECT_EQ(host_.notices[0].newId, 7);
}

TEST_F(NavBarTest, CallersSelectByIndexOrIdAndChooseWhetherToNotify) {
  veltkit_testing::AddThreePages(bar_);
  bar_.SelectItem(2, false);
  EXPECT_EQ(bar_.GetSelectedIndex(), 2);
  EXPECT_TRUE(host_.notices.empty());
  bar_.SelectItem(0, true);
  ASSERT_EQ(host_.notices.size(), 1u) << "sent, not posted: handled before SelectItem returns";
  // The silent selection of item 2 before still counts as the old one.
  EXPECT_EQ(host_.notices[0].oldId, 9);

  // Indexes that can't be selected are ignored: the selection stays, and the total of two notices
  // checked below shows that none was sent.
  bar_.SelectItem(1, true);  // disabled
  bar_.SelectItem(3, true);  // out of range
  bar_.SelectItem(-1, true);
  EXPECT_EQ(bar_.GetSelectedIndex(), 0);
  EXPECT_FALSE(bar_.SelectItemById(8, true)) << "disabled";
  EXPECT_FALSE(bar_.SelectItemById(42, true)) << "no such id";
  EXPECT_TRUE(bar_.SelectItemById(9, true));
  EXPECT_TRUE(bar_.SelectItemById(9, true)) << "already selected: true, but no second notice";
  // One from SelectItem(0, true) and one from the first SelectItemById(9, true).
  EXPECT_EQ(host_.notices.size(), 2u);
  EXPECT_EQ(bar_.GetSelectedIndex(), 2);

  // Removing the items also resets the cursor and the hot index, which would otherwise point past
  // the end of an empty list.
  bar_.RemoveAllItems();
  EXPECT_EQ(bar_.GetItemCount(), 0);
  EXPECT_EQ(bar_.GetSelectedIndex(), -1);
  EXPECT_EQ(bar_.GetFocusIndex(), -1);
  EXPECT_EQ(bar_.GetHotIndex(), -1);
}

TEST_F(NavBarTest, AsksTheDialogManagerForArrowsAndEnter) {
  HWND bar = bar_.GetSafeHwnd();
  MSG enter{bar, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  MSG enter_up{bar, WM_KEYUP, VK_RETURN, 0, 0, {}};
  MSG tab{bar, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  // The query may come without a message, so lParam is 0 here and the bar has to answer without
  // reading an MSG.
  EXPECT_EQ(::SendMessageW(bar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
  EXPECT_EQ(::SendMessageW(bar, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)),
            DLGC_WANTARROWS | DLGC_WANTMESSAGE);
  // Only the key going down is claimed; the same key going up is left to the dialog manager.
  EXPECT_EQ(::SendMessageW(bar, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter_up)), DLGC_WANTARROWS);
  EXPECT_EQ(::SendMessageW(bar, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)), DLGC_WANTARROWS)
      << "Tab still leaves the bar";
}

TEST_F(NavBarTest, FontsAreStoredAndAnswered) {
  // A stock font needs no deleting, so the handle stays valid however long the bar keeps it.
  HFONT font = reinterpret_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  EXPECT_EQ(::SendMessageW(bar_.GetSafeHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE), 0);
  EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(bar_.GetSafeHwnd(), WM_GETFONT, 0, 0)), font);
}

}  // namespace
}  // namespace Veltkit

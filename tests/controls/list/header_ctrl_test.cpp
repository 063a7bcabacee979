/*
 * Checks how a report list's header paints, by sampling single pixels from a capture of the live
 * window and comparing them with light or dark theme colours. The fixture builds the theme scope,
 * then a host window, then a list with columns 80 and 120 pixels wide, and keeps the header's
 * window handle. Tests change the theme or an item's format, pump pending messages so the repaint
 * happens, and only then take a picture.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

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

class HeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(list_.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 400, 200}, &host_, 1108));
    list_.InsertColumn(0, L"Code", LVCFMT_LEFT, 80);
    list_.InsertColumn(1, L"Finding", LVCFMT_LEFT, 120);
    PumpPending();
    header_ = list_.header().GetSafeHwnd();
    ASSERT_NE(header_, nullptr);
    RECT client{};
    ::GetClientRect(header_, &client);
    // Samples at half the header's height stay clear of lines along its top or bottom edge.
    middle_ = client.bottom / 2;
  }
  Capture Picture() { return CaptureVisible(header_); }

  veltkit_testing::ThemeScope theme_{ThemeMode::Light};
  qorvex::testing::FrameworkHost host_{420, 260};
  CVeltListCtrl list_;
  HWND header_ = nullptr;
  int middle_ = 0;
};

TEST_F(HeaderTest, ItemsAndTheEmptyEndTakeTheLayerBackground) {
  const Capture capture = Picture();
  ASSERT_FALSE(capture.empty());
  EXPECT_EQ(capture.At(300, middle_), Hex(0xF9F9F9)) << "right of the last column";
  EXPECT_EQ(capture.At(396, 2), Hex(0xF9F9F9));
  EXPECT_EQ(capture.At(60, middle_), Hex(0xF9F9F9)) << "inside an item, right of its text";
  // Column 0 covers x 0 to 79, so its one-pixel divider is at 79. Column 1 ends at 80 + 120 = 200,
  // which puts the next divider at 199.
  EXPECT_EQ(capture.At(79, middle_), Hex(0xE1E1E1)) << "divider at the item's right edge";
  EXPECT_EQ(capture.At(199, middle_), Hex(0xE1E1E1));
}

TEST_F(HeaderTest, ADarkThemeRepaintsTheHeader) {
  CThemeManager::Instance().SetThemeMode(ThemeMode::Dark);
  PumpPending();
  const Capture capture = Picture();
  EXPECT_EQ(capture.At(300, middle_), Hex(0x272727));
  EXPECT_EQ(capture.At(60, middle_), Hex(0x272727));
  EXPECT_EQ(capture.At(79, middle_), Hex(0x3A3A3A));
}

TEST_F(HeaderTest, AColumnWithABitmapIsDrawnByTheSystem) {
  HDITEMW item{};
  item.mask = HDI_FORMAT;
  ASSERT_TRUE(::SendMessageW(header_, HDM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item)));
  // The format is read first and written back with one bit added, so the alignment and string bits
  // survive.
  item.fmt |= HDF_BITMAP;
  ASSERT_TRUE(::SendMessageW(header_, HDM_SETITEMW, 1, reinterpret_cast<LPARAM>(&item)));
  PumpPending();
  const Capture capture = Picture();
  EXPECT_EQ(capture.At(60, middle_), Hex(0xF9F9F9)) << "the other column is still the library's";
  EXPECT_NE(capture.At(190, middle_), Hex(0xF9F9F9)) << "the system's face";
  EXPECT_NE(capture.At(199, middle_), Hex(0xE1E1E1)) << "and no library divider";
}

TEST_F(HeaderTest, TheHeaderFollowsTheListsThemeMode) {
  EXPECT_EQ(list_.header().GetThemeMode(), ThemeMode::Inherit);
  EXPECT_EQ(list_.header().options().text_inset, 8);
  EXPECT_TRUE(list_.header().options().show_dividers);
}

}  // namespace
}  // namespace Veltkit

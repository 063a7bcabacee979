/*
 * Checks how a child control finds the colour behind it: it sends its parent a registered message,
 * and the reply carries the colour under a marker byte of 01. ColorPalette::ResolveSurface takes
 * its own surface role first, then the parent's answer, then the caller's fallback. The tests use
 * real windows, with TestWindow::SetReply setting what the parent answers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "controls/theme/color_palette.h"
#include "controls/theme/surface_color.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/test_window.h"

namespace Veltkit {
namespace {

using veltkit_testing::Hex;
using veltkit_testing::TestWindow;

TEST(SurfaceColor, MessageIsRegisteredOnce) {
  const UINT id = GetSurfaceColorMessage();
  // Ids from RegisterWindowMessageW start at 0xC000; a failed registration returns 0 and fails
  // here too.
  EXPECT_GE(id, 0xC000u);
  EXPECT_EQ(GetSurfaceColorMessage(), id);
  EXPECT_EQ(RegisterWindowMessageW(L"Veltkit.SurfaceColor.v1"), id);
}

TEST(SurfaceColor, EncodingKeepsBlackApartFromNoAnswer) {
  EXPECT_EQ(EncodeSurfaceColor(Hex(0x000000)), 0x01000000);
  EXPECT_EQ(EncodeSurfaceColor(0xFF123456), 0x01123456);  // the top byte is replaced

  struct Case {
    LRESULT reply;
    bool answered;
    COLORREF color;
  };
  // Only a top byte of exactly 01 counts as an answer: 0x00FFFFFF and 0x02000000 are refused, and
  // so is -1, which has all bits set.
  const Case cases[] = {
      {0x01000000, true, 0x000000}, {0x01FFFFFF, true, 0xFFFFFF}, {0x01ABCDEF, true, 0xABCDEF},
      {0, false, 0},                {0x02000000, false, 0},       {0x00FFFFFF, false, 0},
      {-1, false, 0},
  };
  for (const Case& c : cases) {
    // None of the expected colours has this value, so a decoder that reports success without
    // writing is caught.
    COLORREF color = 0x77777777;
    EXPECT_EQ(DecodeSurfaceColorReply(c.reply, &color), c.answered) << c.reply;
    if (c.answered) {
      EXPECT_EQ(color, c.color) << c.reply;
    }
  }
}

TEST(SurfaceColor, ChildAsksItsParent) {
  TestWindow parent(nullptr, WS_OVERLAPPEDWINDOW);
  ASSERT_NE(parent.get(), nullptr);
  TestWindow child(parent.get(), WS_CHILD);
  ASSERT_NE(child.get(), nullptr);
  COLORREF color = 0x77777777;

  // An unaware parent answers 0.
  EXPECT_FALSE(AskParentSurfaceColor(child.get(), &color));
  ColorPalette palette;
  EXPECT_EQ(palette.ResolveSurface(child.get(), Theme::Light, Hex(0x0F0F0F)), Hex(0x0F0F0F));

  parent.SetReply(EncodeSurfaceColor(Hex(0x000000)));
  ASSERT_TRUE(AskParentSurfaceColor(child.get(), &color));
  EXPECT_EQ(color, Hex(0x000000));

  parent.SetReply(EncodeSurfaceColor(Hex(0x336699)));
  EXPECT_EQ(palette.ResolveSurface(child.get(), Theme::Dark, Hex(0x0F0F0F)), Hex(0x336699));

  parent.SetReply(0x02000000);
  EXPECT_FALSE(AskParentSurfaceColor(child.get(), &color));

  // A surface role is preferred to asking.
  parent.SetReply(EncodeSurfaceColor(Hex(0x336699)));
  palette.SetSurfaceRole(ColorRole::ControlFill);
  EXPECT_EQ(palette.ResolveSurface(child.get(), Theme::Dark, 0), Hex(0x2B2B2B));
}

TEST(SurfaceColor, OnlyLiveChildWindowsAsk) {
  COLORREF color = 0;
  EXPECT_FALSE(AskParentSurfaceColor(nullptr, &color));
  TestWindow top(nullptr, WS_OVERLAPPEDWINDOW);
  // This window has a valid answer ready, so the refusals below come from the kind of window
  // asking, not from a silent parent.
  top.SetReply(EncodeSurfaceColor(Hex(0x123456)));
  // An owned pop-up has a "parent" through GetParent, but is not a child.
  TestWindow popup(top.get(), WS_POPUP);
  ASSERT_NE(popup.get(), nullptr);
  EXPECT_FALSE(AskParentSurfaceColor(popup.get(), &color));
  EXPECT_FALSE(AskParentSurfaceColor(top.get(), &color));

  HWND destroyed = nullptr;
  {
    TestWindow child(top.get(), WS_CHILD);
    // The bare handle outlives the window and succeeds once first, so the later refusal is due to
    // the destruction alone.
    destroyed = child.get();
    EXPECT_TRUE(AskParentSurfaceColor(destroyed, &color));
  }
  EXPECT_FALSE(AskParentSurfaceColor(destroyed, &color));
}

TEST(SurfaceColor, NeverAsksAcrossThreads) {
  std::atomic<HWND> parent{nullptr};
  std::atomic<DWORD> thread_id{0};
  std::thread owner([&] {
    TestWindow window(nullptr, WS_OVERLAPPEDWINDOW);
    window.SetReply(EncodeSurfaceColor(Hex(0x123456)));
    // Stored before parent, because the test thread waits only for parent and then relies on
    // thread_id for the quit message.
    thread_id = GetCurrentThreadId();
    parent = window.get();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  });
  while (parent.load() == nullptr) Sleep(1);
  {
    TestWindow child(parent.load(), WS_CHILD);
    // Not an ASSERT: returning early would destroy a joinable std::thread, which calls
    // std::terminate.
    EXPECT_NE(child.get(), nullptr);
    COLORREF color = 0;
    EXPECT_FALSE(AskParentSurfaceColor(child.get(), &color));
    ColorPalette palette;
    EXPECT_EQ(palette.ResolveSurface(child.get(), Theme::Light, Hex(0x0F0F0F)), Hex(0x0F0F0F));
  }
  PostThreadMessageW(thread_id, WM_QUIT, 0, 0);
  owner.join();
}

}  // namespace
}  // namespace Veltkit

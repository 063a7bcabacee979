#include <gtest/gtest.h>

#include "controls/system/dpi.h"
#include "tests/controls/support/test_window.h"

namespace Veltkit {
namespace {

TEST(ScaleForDpi, RoundsHalvesAwayFromZero) {
  struct Case {
    int dips;
    UINT dpi;
    int pixels;
  };
  const Case cases[] = {
      {14, 120, 18},  {3, 144, 5},   {1, 144, 2},    {14, 0, 14},   {100, 0, 100}, {40, 96, 40},
      {40, 192, 80},  {1, 120, 1},   {2, 120, 3},    {-3, 144, -5}, {0, 144, 0},   {16, 144, 24},
      {900, 120, 1125}, {7, 168, 12}, {1320, 144, 1980},
  };
  for (const Case& c : cases) EXPECT_EQ(ScaleForDpi(c.dips, c.dpi), c.pixels) << c.dips << " at " << c.dpi;
}

TEST(WindowDpi, CascadeFallsThroughToNinetySix) {
  struct Case {
    UINT window;
    UINT system;
    int device;
    UINT expected;
  };
  const Case cases[] = {
      {144, 96, 120, 144}, {0, 120, 96, 120}, {0, 0, 168, 168}, {0, 0, 0, 96}, {0, 0, -5, 96},
  };
  for (const Case& c : cases) EXPECT_EQ(internal::PickWindowDpi(c.window, c.system, c.device), c.expected);
}

TEST(WindowDpi, EveryQueryIsPositive) {
  veltkit_testing::TestWindow window(nullptr, WS_OVERLAPPEDWINDOW);
  ASSERT_NE(window.get(), nullptr);
  EXPECT_GT(GetSystemDpi(), 0u);
  EXPECT_GT(GetWindowDpi(window.get()), 0u);
  EXPECT_GT(GetDeviceDpi(nullptr), 0);
  EXPECT_GT(GetDeviceDpi(window.get()), 0);
  EXPECT_EQ(ScaleForWindow(14, window.get()), ScaleForDpi(14, GetWindowDpi(window.get())));
}

TEST(WindowDpi, WindowNotYetCreatedUsesTheSystemDpi) {
  EXPECT_EQ(GetWindowDpi(nullptr), GetSystemDpi());
  HWND destroyed = nullptr;
  {
    veltkit_testing::TestWindow window(nullptr, WS_OVERLAPPEDWINDOW);
    destroyed = window.get();
  }
  EXPECT_EQ(GetWindowDpi(destroyed), GetSystemDpi());
  EXPECT_EQ(ScaleForWindow(10, nullptr), ScaleForDpi(10, GetSystemDpi()));
}

}  // namespace
}  // namespace Veltkit

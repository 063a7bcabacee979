#include <gtest/gtest.h>

#include <optional>

#include "controls/system/dpi.h"
#include "controls/system/system_facts.h"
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

TEST(WindowDpi, TheSystemsDpiIsEveryWindowsOrTheInjectedOne) {
  // Without a fact the system answers (whatever its DPI); with one, the
  // system and every window report the injected DPI, and sizes scale by it.
  const UINT system_dpi = GetSystemDpi();
  ASSERT_GT(system_dpi, 0u);
  struct Case {
    std::optional<UINT> dpi;
    int scaled_14;  // 14 DIPs in pixels; 0 for the system's own DPI
  };
  const Case cases[] = {{std::nullopt, 0}, {96, 14}, {120, 18}, {144, 21}, {192, 28}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi ? static_cast<int>(*c.dpi) : 0);
    internal::SystemFacts facts;
    facts.dpi = c.dpi;
    internal::ScopedSystemFacts scoped(facts);
    const UINT expected = c.dpi ? *c.dpi : system_dpi;
    veltkit_testing::TestWindow window(nullptr, WS_OVERLAPPEDWINDOW);
    ASSERT_NE(window.get(), nullptr);
    EXPECT_EQ(GetSystemDpi(), expected);
    if (c.dpi) {
      EXPECT_EQ(GetWindowDpi(window.get()), *c.dpi);
      EXPECT_EQ(ScaleForWindow(14, window.get()), c.scaled_14);
    } else {
      EXPECT_GT(GetWindowDpi(window.get()), 0u);
    }
    EXPECT_EQ(ScaleForWindow(14, window.get()), ScaleForDpi(14, GetWindowDpi(window.get())));
    // A window not yet created, or already destroyed, has the system's DPI.
    EXPECT_EQ(GetWindowDpi(nullptr), expected);
    EXPECT_EQ(ScaleForWindow(10, nullptr), ScaleForDpi(10, expected));
    HWND destroyed = nullptr;
    {
      veltkit_testing::TestWindow gone(nullptr, WS_OVERLAPPEDWINDOW);
      destroyed = gone.get();
    }
    EXPECT_EQ(GetWindowDpi(destroyed), expected);
    // The device context's own figure is no fact of the table.
    EXPECT_GT(GetDeviceDpi(nullptr), 0);
    EXPECT_GT(GetDeviceDpi(window.get()), 0);
  }
}

}  // namespace
}  // namespace Veltkit

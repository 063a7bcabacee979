// The custom frame in real windows: the client area, the border of its own,
// maximizing, the hit test the system sees, the minimum track size and
// fitting into the work area.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "controls/dialog/velt_dialog_ex.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/test_dialog.h"
#include "tests/support/pointer_watch.h"

namespace Veltkit {
namespace {

using veltkit_testing::CustomFrameOptions;
using veltkit_testing::Hex;
using veltkit_testing::OnScreen;
using veltkit_testing::ScreenPixel;
using veltkit_testing::TestDialog;

class CustomFrameWindow : public veltkit_testing::DialogWindowTest {};

RECT WindowRect(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return rect;
}

// Maps the rectangle as two points, its top-left and bottom-right corners, so that the result can
// be compared directly with WindowRect.
RECT ClientOnScreen(HWND window) {
  RECT client{};
  ::GetClientRect(window, &client);
  ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return client;
}

// The part of the nearest monitor that the taskbar and docked bars leave free, in screen
// coordinates.
RECT WorkArea(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcWork;
}

// Compares edge by edge, so a failure names the side that is off. The checks don't stop the test.
void ExpectRect(const RECT& actual, const RECT& expected) {
  EXPECT_EQ(actual.left, expected.left);
  EXPECT_EQ(actual.top, expected.top);
  EXPECT_EQ(actual.right, expected.right);
  EXPECT_EQ(actual.bottom, expected.bottom);
}

TEST_F(CustomFrameWindow, ClientIsTheWindowLessItsOnePixelBorder) {
  TestDialog dialog(CustomFrameOptions());
  ASSERT_TRUE(dialog.Open());
  // Taken once and used again at the end: switching the custom frame off and on must neither move
  // nor resize the window, only change how it is divided.
  const RECT window = WindowRect(dialog.hwnd());
  ExpectRect(ClientOnScreen(dialog.hwnd()), {window.left + 1, window.top + 1, window.right - 1, window.bottom - 1});
  EXPECT_EQ(dialog.GetTitleBarHeight(), 40);

  // Without the custom frame the system's caption and frame come back.
  DialogOptions plain = CustomFrameOptions();
  plain.customFrame = false;
  dialog.ApplyOptions(plain);
  qorvex::testing::PumpPending();
  const RECT framed = ClientOnScreen(dialog.hwnd());
  // Only the top is compared, because the system's caption makes it much thicker than the
  // one-pixel border, whatever the frame metrics are.
  EXPECT_GT(framed.top - window.top, 10);
  // The dialog's own strip has no height while the system draws the caption.
  EXPECT_EQ(dialog.GetTitleBarHeight(), 0);
  dialog.ApplyOptions(CustomFrameOptions());
  qorvex::testing::PumpPending();
  ExpectRect(ClientOnScreen(dialog.hwnd()), {window.left + 1, window.top + 1, window.right - 1, window.bottom - 1});
}

TEST_F(CustomFrameWindow, OnWindows11TheClientIsTheWholeWindow) {
  Use(veltkit_testing::kWindows11, false);
  TestDialog dialog(CustomFrameOptions());
  ASSERT_TRUE(dialog.Open());
  // No pixel is set aside for a border here, unlike the one-pixel inset on the fixture's default
  // system.
  ExpectRect(ClientOnScreen(dialog.hwnd()), WindowRect(dialog.hwnd()));
}

TEST_F(CustomFrameWindow, BorderInTheStrokeColourOfTheTheme) {
  struct Case {
    ThemeMode mode;
    COLORREF light_border;
    COLORREF expected;
  };
  // The first two rows show kStrokeBorder standing for the theme's stroke colour, which differs
  // between light and dark. The third shows that an explicit colour is used as given.
  const Case cases[] = {
      {ThemeMode::Light, kStrokeBorder, Hex(0xE1E1E1)},
      {ThemeMode::Dark, kStrokeBorder, Hex(0x3A3A3A)},
      {ThemeMode::Light, Hex(0x2060C0), Hex(0x2060C0)},
  };
  for (const Case& c : cases) {
    DialogOptions options = CustomFrameOptions(c.mode);
    options.lightBorder = c.light_border;
    TestDialog dialog(options);
    ASSERT_TRUE(dialog.Open());
    const RECT window = WindowRect(dialog.hwnd());
    // Probing the middle of each side keeps clear of the corners. The right and bottom of a
    // rectangle lie just outside it, so the last border pixel is at right - 1 or bottom - 1.
    const int middle_x = (window.left + window.right) / 2;
    const int middle_y = (window.top + window.bottom) / 2;
    EXPECT_EQ(ScreenPixel(window.left, middle_y), c.expected);
    EXPECT_EQ(ScreenPixel(window.right - 1, middle_y), c.expected);
    EXPECT_EQ(ScreenPixel(middle_x, window.top), c.expected);
    EXPECT_EQ(ScreenPixel(middle_x, window.bottom - 1), c.expected);
    // The same frame when the window prints itself.
    const qorvex::testing::Capture printed = qorvex::testing::CaptureWindow(dialog.hwnd());
    ASSERT_FALSE(printed.empty());
    // The printed picture starts at the window's own corner, not at the client's, so column 0 and
    // the last row are border.
    EXPECT_EQ(printed.At(0, printed.height / 2), c.expected);
    EXPECT_EQ(printed.At(printed.width / 2, printed.height - 1), c.expected);
  }
}

TEST_F(CustomFrameWindow, MaximizedClientCoversTheWorkAreaExactly) {
  TestDialog dialog(CustomFrameOptions());
  dialog.run_commands = true;
  ASSERT_TRUE(dialog.Open());
  dialog.ShowWindow(SW_MAXIMIZE);
  qorvex::testing::PumpPending();
  ASSERT_TRUE(::IsZoomed(dialog.hwnd()));
  // The client is compared and not the window, because the system places a maximized sizable
  // window so that its frame hangs over the edges. The client has to be trimmed back to the
  // visible part.
  ExpectRect(ClientOnScreen(dialog.hwnd()), WorkArea(dialog.hwnd()));
  dialog.ShowWindow(SW_RESTORE);
  qorvex::testing::PumpPending();
  // The rectangle is read afresh after restoring; the one-pixel inset must be back and nothing of
  // the maximized trimming may remain.
  const RECT window = WindowRect(dialog.hwnd());
  ExpectRect(ClientOnScreen(dialog.hwnd()), {window.left + 1, window.top + 1, window.right - 1, window.bottom - 1});
}

TEST_F(CustomFrameWindow, TheSystemSeesBordersCaptionAndButtons) {
  DialogOptions options = CustomFrameOptions();
  options.titleBar.sizeGrip = true;
  TestDialog dialog(options);
  ASSERT_TRUE(dialog.Open());
  RECT client{};
  ::GetClientRect(dialog.hwnd(), &client);
  // Takes client coordinates and converts them, since WM_NCHITTEST carries screen coordinates.
  // Negative values are allowed and reach the border outside the client.
  auto hit = [&](int x, int y) {
    const POINT screen = OnScreen(dialog.hwnd(), {x, y});
    return ::SendMessageW(dialog.hwnd(), WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  };
  EXPECT_EQ(hit(0, 0), HTTOPLEFT);
  EXPECT_EQ(hit(client.right - 1, client.bottom - 1), HTBOTTOMRIGHT);
  EXPECT_EQ(hit(client.right - 10, client.bottom - 10), HTBOTTOMRIGHT);  // the grip
  EXPECT_EQ(hit(-1, 100), HTLEFT);                                      // the border pixel itself
  // The strip is 40 pixels high here, so y 20 is its middle and y 60 lies below it.
  EXPECT_EQ(hit(100, 20), HTCAPTION);
  // Answering HTCLIENT sends the mouse to the dialog as ordinary client messages; HTCAPTION would
  // make a press there start a window move.
  EXPECT_EQ(hit(client.right - 20, 20), HTCLIENT);  // the close button
  EXPECT_EQ(hit(100, 60), HTCLIENT);                // the default answer below the strip
  dialog.ShowWindow(SW_MAXIMIZE);
  qorvex::testing::PumpPending();
  EXPECT_EQ(hit(0, 0), HTCAPTION) << "no resize borders while maximized";
}

TEST_F(CustomFrameWindow, SizeGripFollowsTheCornerAndLeavesNoDotsBehind) {
  DialogOptions options = CustomFrameOptions(ThemeMode::Dark);
  options.titleBar.sizeGrip = true;
  TestDialog dialog(options);
  ASSERT_TRUE(dialog.Open());
  ASSERT_TRUE(qorvex::testing::PumpUntilPainted(dialog.hwnd()));
  const COLORREF dots = Hex(0xB0B0B0);  // TextSecondary in the dark theme
  for (const int change : {+120, -60}) {
    SCOPED_TRACE(change);
    RECT client{};
    ::GetClientRect(dialog.hwnd(), &client);
    // The bottom-right dot of the triangle, 2 pixels in from each edge at 96 DPI.
    const POINT before = OnScreen(dialog.hwnd(), {client.right - 3, client.bottom - 3});
    EXPECT_EQ(ScreenPixel(before.x, before.y), dots);
    const RECT window = WindowRect(dialog.hwnd());
    ::SetWindowPos(dialog.hwnd(), nullptr, 0, 0, window.right - window.left + change,
                   window.bottom - window.top + change, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(qorvex::testing::PumpUntilPainted(dialog.hwnd()));
    ::GetClientRect(dialog.hwnd(), &client);
    const POINT after = OnScreen(dialog.hwnd(), {client.right - 3, client.bottom - 3});
    EXPECT_EQ(ScreenPixel(after.x, after.y), dots);
    if (change > 0) {
      EXPECT_EQ(ScreenPixel(before.x, before.y), Hex(0x202020)) << "the old corner is background again";
    }
  }
}

TEST_F(CustomFrameWindow, CaptionDoubleClickFollowsTheMaximizeBoxWhenHonoured) {
  DialogOptions options = CustomFrameOptions();
  // The inner block destroys the first dialog before the second opens, so the two windows, with
  // and without a maximize box, don't overlap in time.
  options.titleBar.honourFrameStyle = true;
  {
    TestDialog dialog(options);
    dialog.run_commands = true;
    ASSERT_TRUE(dialog.Open(veltkit_testing::kSizableDialog & ~WS_MAXIMIZEBOX));
    EXPECT_EQ(::SendMessageW(dialog.hwnd(), WM_NCLBUTTONDBLCLK, HTCAPTION, 0), 0);
    // Pumping before the check matters for the negative case: a maximize command that had merely
    // been posted would otherwise go unnoticed.
    qorvex::testing::PumpPending();
    EXPECT_FALSE(::IsZoomed(dialog.hwnd()));
    EXPECT_TRUE(dialog.commands.empty());
  }
  TestDialog dialog(options);
  dialog.run_commands = true;
  ASSERT_TRUE(dialog.Open());
  ::SendMessageW(dialog.hwnd(), WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  qorvex::testing::PumpPending();
  EXPECT_TRUE(::IsZoomed(dialog.hwnd()));
}

TEST_F(CustomFrameWindow, MinimumTrackSizeInDipsCappedByTheWorkArea) {
  DialogOptions options = CustomFrameOptions();
  options.minTrackWidth = 900;
  options.minTrackHeight = 600;
  TestDialog dialog(options);
  ASSERT_TRUE(dialog.Open());
  // The structure starts zeroed and the message is sent by hand, so the two minimum values can
  // only come from the dialog. At 96 DPI 900 by 600 DIPs are as many pixels.
  MINMAXINFO info{};
  ::SendMessageW(dialog.hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 900);
  EXPECT_EQ(info.ptMinTrackSize.y, 600);

  const RECT work = WorkArea(dialog.hwnd());
  // Far beyond the screen sizes in use: with a work area of 1920 by 1040 the minimum must come out
  // as 1920 by 1040, or the window could not be made to fit.
  options.minTrackWidth = 10000;
  options.minTrackHeight = 10000;
  dialog.ApplyOptions(options);
  // Cleared again so that the answers of the first query can't pass for the second.
  info = MINMAXINFO{};
  ::SendMessageW(dialog.hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, work.right - work.left);
  EXPECT_EQ(info.ptMinTrackSize.y, work.bottom - work.top);

  // Sizing through the system respects it.
  options.minTrackWidth = 500;
  options.minTrackHeight = 300;
  dialog.ApplyOptions(options);
  ::SetWindowPos(dialog.hwnd(), nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // For a sizable window the system asks for the minimum during SetWindowPos itself, so the
  // request for 100 by 100 ends at 500 by 300.
  const RECT shrunk = WindowRect(dialog.hwnd());
  EXPECT_EQ(shrunk.right - shrunk.left, 500);
  EXPECT_EQ(shrunk.bottom - shrunk.top, 300);
}

TEST_F(CustomFrameWindow, FitToWorkAreaMovesAndCutsTheWindow) {
  TestDialog dialog(CustomFrameOptions());
  ASSERT_TRUE(dialog.Open());
  const RECT work = WorkArea(dialog.hwnd());
  // 100 pixels smaller than the work area in both directions, so the window fits and may only be
  // moved. With a work area from (0, 0) to (1920, 1040) it is 1820 by 940, is put at (1870, 960),
  // and must end at (100, 100) with its far corner at (1920, 1040).
  const int width = work.right - work.left - 100;
  const int height = work.bottom - work.top - 100;
  ::SetWindowPos(dialog.hwnd(), nullptr, work.right - 50, work.bottom - 80, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  dialog.FitToWorkArea();
  ExpectRect(WindowRect(dialog.hwnd()), {work.right - width, work.bottom - height, work.right, work.bottom});

  ::SetWindowPos(dialog.hwnd(), nullptr, work.left + 40, work.top + 30, work.right - work.left + 300,
                 work.bottom - work.top + 200, SWP_NOZORDER | SWP_NOACTIVATE);
  dialog.FitToWorkArea();
  // This time the window is 300 wider and 200 higher than the work area, so moving alone is not
  // enough. The four bounds keep it inside, and the width must be the full work area.
  const RECT fitted = WindowRect(dialog.hwnd());
  EXPECT_GE(fitted.left, work.left);
  EXPECT_GE(fitted.top, work.top);
  EXPECT_LE(fitted.right, work.right);
  EXPECT_LE(fitted.bottom, work.bottom);
  EXPECT_EQ(fitted.right - fitted.left, work.right - work.left) << "larger than the work area: exactly its size";
}

// Real pointer input, sent from a driver thread while the UI thread runs the
// system's move and size loops; each step waits until the loop has taken the
// one before, as a hand on the mouse would.
void DragWithThePointer(POINT from, POINT to) {
  qorvex::testing::PointerWatch pointer;
  std::atomic<bool> done{false};
  std::thread driver([&] {
    const bool pressed = pointer.MoveTo(from) != nullptr && pointer.Press() != nullptr;
    EXPECT_TRUE(pressed) << "the press on the frame did not arrive";
    for (int step = 1; pressed && step <= 4; ++step) {
      EXPECT_NE(pointer.MoveTo({from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4}), nullptr)
          << step;
    }
    EXPECT_NE(pointer.Release(), nullptr);
    done = true;
  });
  // The loop runs inside the press's handling; done comes after its release.
  EXPECT_TRUE(qorvex::testing::PumpUntil([&] { return done.load(); }));
  driver.join();
  qorvex::testing::PumpPending();
}

TEST_F(CustomFrameWindow, DragsByTheStripAndSizesByTheBorders) {
  TestDialog dialog(CustomFrameOptions());
  dialog.run_commands = true;
  ASSERT_TRUE(dialog.Open());
  const RECT start = WindowRect(dialog.hwnd());
  // Starts in the middle of the 40-pixel strip and moves by 60 and 40. The window must follow by
  // the same distance without changing its size.
  DragWithThePointer(OnScreen(dialog.hwnd(), {150, 20}), OnScreen(dialog.hwnd(), {210, 60}));
  const RECT moved = WindowRect(dialog.hwnd());
  EXPECT_EQ(moved.left - start.left, 60);
  EXPECT_EQ(moved.top - start.top, 40);
  EXPECT_EQ(moved.right - moved.left, start.right - start.left);

  RECT client{};
  ::GetClientRect(dialog.hwnd(), &client);
  // From the last client pixel, at right - 1, to right + 79 is 80 pixels across, and from bottom -
  // 1 to bottom + 49 is 50 down. The opposite corner must stay put.
  DragWithThePointer(OnScreen(dialog.hwnd(), {client.right - 1, client.bottom - 1}),
                     OnScreen(dialog.hwnd(), {client.right + 79, client.bottom + 49}));
  const RECT sized = WindowRect(dialog.hwnd());
  EXPECT_EQ(sized.left, moved.left);
  EXPECT_EQ(sized.right - moved.right, 80);
  EXPECT_EQ(sized.bottom - moved.bottom, 50);
}

}  // namespace
}  // namespace Veltkit

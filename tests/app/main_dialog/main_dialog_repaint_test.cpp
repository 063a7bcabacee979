// What the window shows after its size changes: once the paints the change
// caused are done, the dialog's own surface (the navigation column, the
// bottom band and their separators) is exactly what a full repaint draws,
// so no line of the old size stays on screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tests/app/main_dialog/main_dialog_session.h"
#include "tests/controls/support/theme_scope.h"

namespace {

using app_testing::MainDialogSession;
using app_testing::RunMainDialog;
using qorvex::testing::Capture;

// The visible direct children of the dialog, in its client coordinates:
// they paint themselves, so only the pixels outside them are the dialog's.
std::vector<RECT> ChildRects(HWND dialog) {
  std::vector<RECT> rects;
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    rects.push_back(rect);
  }
  return rects;
}

// After a size change, every pixel of the dialog's own surface as the
// change's paints left it equals what a full repaint draws.
void ExpectNothingStale(const MainDialogSession& session, const std::string& change) {
  SCOPED_TRACE(change);
  session.Settle();
  Capture shown;
  Capture fresh;
  std::vector<RECT> children;
  session.OnUi([&](CSorvadeDlg& d) {
    // Every paint the change asked for, the children's too, before the pixels are read.
    d.UpdateWindow();
    shown = qorvex::testing::CaptureShown(d.GetSafeHwnd());
    children = ChildRects(d.GetSafeHwnd());
    fresh = qorvex::testing::CaptureVisible(d.GetSafeHwnd());
    return 0;
  });
  ASSERT_FALSE(shown.empty());
  ASSERT_EQ(shown.width, fresh.width);
  ASSERT_EQ(shown.height, fresh.height);
  int stale = 0;
  std::string first;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const POINT point{x, y};
      bool covered = false;
      for (const RECT& child : children) covered = covered || ::PtInRect(&child, point) != FALSE;
      if (covered || shown.At(x, y) == fresh.At(x, y)) continue;
      if (stale++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    }
  }
  EXPECT_EQ(stale, 0) << "pixels that a full repaint draws otherwise, the first at " << first << " of a client of "
                      << shown.width << " x " << shown.height;
}

class MainDialogRepaint : public ::testing::TestWithParam<UINT> {};

TEST_P(MainDialogRepaint, ASizeChangeLeavesNoStaleLine) {
  const UINT dpi = GetParam();
  veltkit_testing::ThemeScope theme(Veltkit::ThemeMode::Dark,
                                    veltkit_testing::KnownSystemWith([dpi](auto& facts) { facts.dpi = dpi; }));
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    const int scale = static_cast<int>(dpi);
    // A client of the given DIP size, as far as the window's limits allow.
    auto resize = [&](int width_dip, int height_dip) {
      session.OnUi([&](CSorvadeDlg& d) {
        CRect window;
        CRect client;
        d.GetWindowRect(&window);
        d.GetClientRect(&client);
        d.SetWindowPos(nullptr, 0, 0, ::MulDiv(width_dip, scale, 96) + window.Width() - client.Width(),
                       ::MulDiv(height_dip, scale, 96) + window.Height() - client.Height(), SWP_NOZORDER);
        return 0;
      });
    };
    auto show = [&](int command) { session.OnUi([command](CSorvadeDlg& d) { return d.ShowWindow(command); }); };

    resize(1000, 640);
    ExpectNothingStale(session, "a client of 1000 x 640 DIP");
    show(SW_MAXIMIZE);
    ExpectNothingStale(session, "maximized from 1000 x 640 DIP");
    show(SW_RESTORE);
    ExpectNothingStale(session, "restored");
    // At the narrowest the window allows, below 900 DIP of client, the
    // navigation column narrows and its line shortens.
    resize(880, 600);
    const int narrow_width = session.OnUi([&](CSorvadeDlg& d) {
      CRect client;
      d.GetClientRect(&client);
      return ::MulDiv(client.Width(), 96, scale);
    });
    ASSERT_LT(narrow_width, 900);
    ExpectNothingStale(session, "the narrowest client");
    show(SW_MAXIMIZE);
    ExpectNothingStale(session, "maximized from the narrowest client");
    session.PressEscape();
  });
}

INSTANTIATE_TEST_SUITE_P(Dpi, MainDialogRepaint, ::testing::Values(96u, 144u));

}  // namespace

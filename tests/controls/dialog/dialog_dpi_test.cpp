// The dialog font and DPI changes in real windows.
#include <gtest/gtest.h>

#include "controls/dialog/velt_dialog_ex.h"
#include "controls/system/dpi.h"
#include "controls/typography/typography.h"
#include "tests/controls/support/test_dialog.h"

namespace Veltkit {
namespace {

using qorvex::testing::PumpPending;
using veltkit_testing::CustomFrameOptions;
using veltkit_testing::TestDialog;

class DialogDpi : public veltkit_testing::DialogWindowTest {};

// The child's window rectangle in the dialog's client coordinates, so moving the dialog doesn't
// affect the comparison.
RECT ChildRect(HWND dialog, HWND child) {
  RECT rect{};
  ::GetWindowRect(child, &rect);
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Returns 0 for a handle that is no longer a font. For a real one the value is usually negative, a
// character height, and scales with the DPI just the same.
LONG FontHeight(HFONT font) {
  LOGFONTW info{};
  return ::GetObjectW(font, sizeof(info), &info) != 0 ? info.lfHeight : 0;
}

HFONT FontOf(HWND window) { return reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)); }

// MulDiv rounds to the nearest whole number instead of cutting off: 10 at 120 DPI is 12.5 and
// becomes 13.
LONG Scaled(LONG value, int dpi) { return MulDiv(value, dpi, 96); }

// How many deferred redraws were queued; each is handled on the way.
int PendingRedraws(HWND dialog) {
  int count = 0;
  MSG message;
  // The filter takes this one message and leaves the rest of the queue alone. Dispatching it lets
  // the dialog note that the redraw is done; merely removing it would leave the dialog thinking
  // one is still on its way.
  while (::PeekMessageW(&message, dialog, CVeltDialogEx::DeferredRedrawMessage, CVeltDialogEx::DeferredRedrawMessage,
                        PM_REMOVE)) {
    ::DispatchMessageW(&message);
    ++count;
  }
  return count;
}

TEST_F(DialogDpi, TheDialogFontIsTheMessageFontGivenToEveryChild) {
  TestDialog dialog(CustomFrameOptions());
  ASSERT_TRUE(dialog.Open());
  const HFONT font = dialog.GetDialogFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(FontOf(dialog.hwnd()), font);
  // Handles are compared, not looks: the children share the dialog's one font object, so its
  // lifetime matters to them all.
  for (int id : {veltkit_testing::kLabelId, veltkit_testing::kCheckId, IDOK}) EXPECT_EQ(FontOf(dialog.item(id)), font);
  LOGFONTW message_font{};
  ASSERT_TRUE(GetMessageFont(&message_font, 96));
  EXPECT_EQ(FontHeight(font), message_font.lfHeight);
}

TEST_F(DialogDpi, ChangesRescaleFromTheRecordedLayout) {
  TestDialog dialog(CustomFrameOptions());
  ASSERT_TRUE(dialog.Open());
  HWND label = dialog.item(veltkit_testing::kLabelId);
  HWND ok = dialog.item(IDOK);
  const RECT label_96 = ChildRect(dialog.hwnd(), label);
  const RECT ok_96 = ChildRect(dialog.hwnd(), ok);
  const LONG height_96 = FontHeight(dialog.GetDialogFont());
  // Opening may have queued a redraw already. Draining it here makes the counts in the loop belong
  // to their own step.
  PendingRedraws(dialog.hwnd());

  struct Step {
    int dpi;
    RECT suggested;
  };
  // Both rectangles are 600 by 400 at 96 DPI. The second step goes down from 144 to 120, where
  // scaling from the previous step would show: 5 becomes 8 at 144 and from there 7 at 120, while 5
  // scaled directly gives 6.
  for (const Step& step : {Step{144, {50, 40, 50 + 900, 40 + 600}}, Step{120, {60, 50, 60 + 750, 50 + 500}}}) {
    SCOPED_TRACE(step.dpi);
    RECT suggested = step.suggested;
    // The new DPI is in both halves of wParam and the suggested window rectangle in lParam, as the
    // system sends it. The window must take that rectangle exactly.
    EXPECT_EQ(::SendMessageW(dialog.hwnd(), WM_DPICHANGED, MAKEWPARAM(step.dpi, step.dpi),
                             reinterpret_cast<LPARAM>(&suggested)),
              0);
    RECT window{};
    ::GetWindowRect(dialog.hwnd(), &window);
    EXPECT_EQ(window.left, suggested.left);
    EXPECT_EQ(window.top, suggested.top);
    EXPECT_EQ(window.right, suggested.right);
    EXPECT_EQ(window.bottom, suggested.bottom);
    // Every child at its 96-DPI place times the new DPI, not times the step from the last one.
    const RECT label_now = ChildRect(dialog.hwnd(), label);
    EXPECT_EQ(label_now.left, Scaled(label_96.left, step.dpi));
    EXPECT_EQ(label_now.top, Scaled(label_96.top, step.dpi));
    EXPECT_EQ(label_now.right, Scaled(label_96.right, step.dpi));
    const RECT ok_now = ChildRect(dialog.hwnd(), ok);
    EXPECT_EQ(ok_now.bottom, Scaled(ok_96.bottom, step.dpi));
    EXPECT_EQ(FontHeight(dialog.GetDialogFont()), Scaled(height_96, step.dpi));
    EXPECT_EQ(FontOf(label), dialog.GetDialogFont());
    EXPECT_EQ(dialog.dpis.back(), static_cast<UINT>(step.dpi));
    EXPECT_EQ(PendingRedraws(dialog.hwnd()), 1);
  }
  EXPECT_TRUE(::IsWindowVisible(dialog.hwnd()));
}

TEST_F(DialogDpi, WithoutRescaleOnlyTheHookRuns) {
  DialogOptions options = CustomFrameOptions();
  options.rescaleOnDpiChange = false;
  TestDialog dialog(options);
  ASSERT_TRUE(dialog.Open());
  HWND label = dialog.item(veltkit_testing::kLabelId);
  const RECT before = ChildRect(dialog.hwnd(), label);
  const HFONT font = dialog.GetDialogFont();
  ::SendMessageW(dialog.hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144), 0);  // no suggested rectangle
  // The message came without a rectangle, which the dialog has to put up with. Neither the
  // children nor the font may change, yet the hook still receives 144.
  const RECT after = ChildRect(dialog.hwnd(), label);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.right, before.right);
  EXPECT_EQ(dialog.GetDialogFont(), font);
  EXPECT_EQ(dialog.dpis, (std::vector<UINT>{144}));
  ::SendMessageW(dialog.hwnd(), WM_DPICHANGED, 0, 0);
  EXPECT_EQ(dialog.dpis.back(), GetWindowDpi(dialog.hwnd())) << "no DPI in the message: the window's";
}

TEST_F(DialogDpi, ABurstOfChangesPostsOneRedraw) {
  TestDialog dialog(CustomFrameOptions());
  ASSERT_TRUE(dialog.Open());
  PendingRedraws(dialog.hwnd());
  dialog.ApplyAppearance();
  dialog.ApplyAppearance();
  ::SendMessageW(dialog.hwnd(), WM_DPICHANGED, MAKEWPARAM(96, 96), 0);
  EXPECT_EQ(PendingRedraws(dialog.hwnd()), 1);
  // Once handled, the next change posts again.
  dialog.ApplyAppearance();
  EXPECT_EQ(PendingRedraws(dialog.hwnd()), 1);
}

// A child that asks its dialog for the font while it is being destroyed, as
// a control that repaints or measures text on its way out does.
struct FontOnDestroy {
  static inline HFONT seen = nullptr;
  static inline bool usable = false;
  static inline WNDPROC previous = nullptr;
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
      seen = FontOf(::GetParent(window));
      LOGFONTW info{};
      usable = seen != nullptr && ::GetObjectType(seen) == OBJ_FONT && ::GetObjectW(seen, sizeof(info), &info) != 0;
    }
    return ::CallWindowProcW(previous, window, message, wParam, lParam);
  }
};

TEST_F(DialogDpi, TheFontOutlivesTheChildrenThatHoldIt) {
  TestDialog dialog(CustomFrameOptions());
  ASSERT_TRUE(dialog.Open());
  HWND label = dialog.item(veltkit_testing::kLabelId);
  FontOnDestroy::previous = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FontOnDestroy::Proc)));
  const HFONT font = dialog.GetDialogFont();
  ASSERT_NE(font, nullptr);
  dialog.Close();
  EXPECT_EQ(FontOnDestroy::seen, font);
  EXPECT_TRUE(FontOnDestroy::usable);
  EXPECT_EQ(::GetObjectType(font), 0u) << "released once the window is gone";
  EXPECT_EQ(dialog.GetDialogFont(), nullptr);
}

}  // namespace
}  // namespace Veltkit

// The edit surface on real EDIT windows: what it attaches to and refuses,
// what it changes and puts back, its scroll bar and its colours.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <thread>

#include "controls/edit/edit_surface.h"
#include "tests/controls/support/canvas.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/control_host.h"
#include "tests/controls/support/theme_scope.h"
#include "tests/support/window_harness.h"

namespace Veltkit {
namespace {

using veltkit_testing::Canvas;
using veltkit_testing::ControlHost;
using veltkit_testing::Hex;
using veltkit_testing::ThemeScope;

// A host that colours its EDIT through the surface, as the program's owners do.
class SurfaceOwner : public ControlHost {
 public:
  // Null until a test sets it; until then colour messages go straight to ControlHost.
  CVeltEditSurface* surface = nullptr;

 protected:
  // An editable EDIT asks its parent for colours with WM_CTLCOLOREDIT, a read-only or disabled one
  // with WM_CTLCOLORSTATIC. Both must be forwarded, because the multi-line EDITs of these tests
  // are read-only and some get disabled. In both messages wparam carries the device context and
  // lparam the control.
  LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override {
    if ((message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) && surface != nullptr) {
      HBRUSH brush = nullptr;
      if (surface->HandleCtlColor(reinterpret_cast<HWND>(lparam), reinterpret_cast<HDC>(wparam), &brush)) {
        // The brush returned here paints the EDIT's background. When the surface declines, for
        // instance for another control, the message falls through to the base class.
        return reinterpret_cast<LRESULT>(brush);
      }
    }
    return ControlHost::WindowProc(message, wparam, lparam);
  }
};

// A snapshot of what a surface may change on an EDIT. Two of them, taken before and after, show
// whether a refusal or a detach left anything behind.
struct EditLook {
  LONG_PTR style;
  LONG_PTR ex_style;
  DWORD margins;
  RECT format;
  RECT window;

  static EditLook Of(HWND edit) {
    EditLook look{};
    look.style = GetWindowLongPtrW(edit, GWL_STYLE);
    look.ex_style = GetWindowLongPtrW(edit, GWL_EXSTYLE);
    // The left margin is in the low word and the right one in the high word, so one comparison
    // covers both.
    look.margins = static_cast<DWORD>(SendMessageW(edit, EM_GETMARGINS, 0, 0));
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&look.format));
    GetWindowRect(edit, &look.window);
    // Converted from screen to parent coordinates, so the comparison does not depend on where the
    // host stands. The RECT is passed as its two corner points.
    MapWindowPoints(nullptr, GetParent(edit), reinterpret_cast<POINT*>(&look.window), 2);
    return look;
  }
};

// The format rectangle is printed on failure because EqualRect alone would report no more than
// false.
void ExpectSameLook(const EditLook& before, const EditLook& after) {
  EXPECT_EQ(after.style, before.style);
  EXPECT_EQ(after.ex_style, before.ex_style);
  EXPECT_EQ(after.margins, before.margins);
  EXPECT_TRUE(EqualRect(&after.format, &before.format))
      << after.format.left << "," << after.format.top << " " << after.format.right << "," << after.format.bottom;
  EXPECT_TRUE(EqualRect(&after.window, &before.window));
}

// Joins the lines without a break after the last one: Lines(3) holds two breaks and makes exactly
// three lines in the EDIT, where a trailing break would add an empty fourth.
std::wstring Lines(int count) {
  std::wstring text;
  for (int i = 0; i < count; ++i) text += L"line " + std::to_wstring(i + 1) + (i + 1 < count ? L"\r\n" : L"");
  return text;
}

class EditSurfaceTest : public ::testing::Test {
 protected:
  // Makes a 300 x 200 child at (20, 20) of the host; the padding and pixel numbers in the tests
  // rest on this size and place. For a child window the menu parameter carries the control id. The
  // fixed stock font keeps the number of lines that fit independent of the default font.
  HWND MakeEdit(DWORD style, DWORD ex_style = WS_EX_CLIENTEDGE) {
    HWND edit = CreateWindowExW(ex_style, WC_EDITW, L"", WS_CHILD | WS_VISIBLE | style, 20, 20, 300, 200,
                                host.GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1024)),
                                GetModuleHandleW(nullptr), nullptr);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return edit;
  }
  static bool HasVerticalScrollBar(HWND edit) { return (GetWindowLongPtrW(edit, GWL_STYLE) & WS_VSCROLL) != 0; }

  // Members are destroyed in reverse order, so the surface goes first, then the host, and the
  // theme scope ends last.
  ThemeScope theme{Theme::Light};
  SurfaceOwner host;
  CVeltEditSurface surface{EditSurfaceMode::MultiLine};
};

// WS_VSCROLL is left out on purpose: a scroll bar seen later in a test was put there by a surface.
// WS_BORDER gives the surface a frame to strip.
constexpr DWORD kMultiLine = ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_BORDER;

TEST_F(EditSurfaceTest, RefusesWhatItCannotOwnAndChangesNothing) {
  HWND single = MakeEdit(WS_BORDER | ES_AUTOHSCROLL);
  HWND button = CreateWindowExW(0, WC_BUTTONW, L"b", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, host.GetSafeHwnd(),
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  HWND owned = MakeEdit(kMultiLine);
  // This EDIT has the right class and mode, so the property alone must make Attach refuse it.
  SetPropW(owned, L"Veltkit.AppearanceOwner", reinterpret_cast<HANDLE>(1));
  // The Reading variant pads the text, so a surface that changed the EDIT before checking it would
  // be caught by the format rectangle.
  surface.SetVariant(EditSurfaceVariant::Reading);

  for (HWND window : {single, button, owned}) {
    // The button does not know the EM_ messages: its margins and format rectangle stay zero in
    // both snapshots, and the styles and the window rectangle do the comparing.
    const EditLook before = EditLook::Of(window);
    EXPECT_FALSE(surface.Attach(window));
    ExpectSameLook(before, EditLook::Of(window));
    EXPECT_EQ(surface.attached(), nullptr);
  }
  // A refused EDIT must not stay marked as owned, or the single-line surface below could not take
  // it.
  EXPECT_EQ(GetPropW(single, L"Veltkit.AppearanceOwner"), nullptr);
  EXPECT_FALSE(surface.Attach(nullptr));

  CVeltEditSurface single_line(EditSurfaceMode::SingleLine);
  EXPECT_FALSE(single_line.Attach(MakeEdit(kMultiLine))) << "the mode must match ES_MULTILINE";
  EXPECT_TRUE(single_line.Attach(single));
}

// A window belongs to the thread that made it, and SetWindowSubclass does not work on a window of
// another thread. The second thread therefore makes the EDIT and keeps it alive while this one
// tries to attach.
TEST_F(EditSurfaceTest, RefusesAnEditOfAnotherThread) {
  HANDLE made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HWND foreign = nullptr;
  std::thread other([&] {
    foreign = CreateWindowExW(0, WC_EDITW, L"", WS_POPUP | ES_MULTILINE, 0, 0, 100, 100, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    SetEvent(made);
    // The thread has to wait here: its windows die with it, and DestroyWindow works only on the
    // thread that made the window.
    WaitForSingleObject(done, 10000);
    DestroyWindow(foreign);
  });
  WaitForSingleObject(made, 10000);
  ASSERT_NE(foreign, nullptr);
  EXPECT_FALSE(surface.Attach(foreign));
  SetEvent(done);
  other.join();
  CloseHandle(made);
  CloseHandle(done);
}

TEST_F(EditSurfaceTest, OneOwnerPerEdit) {
  HWND edit = MakeEdit(kMultiLine);
  ASSERT_TRUE(surface.Attach(edit));
  // The property holds the address of the owning surface, which tells a repeated Attach by the
  // owner, accepted below, from one by a second surface, refused.
  EXPECT_EQ(GetPropW(edit, L"Veltkit.AppearanceOwner"), &surface);
  EXPECT_TRUE(surface.Attach(edit)) << "the same EDIT again";
  CVeltEditSurface second(EditSurfaceMode::MultiLine);
  EXPECT_FALSE(second.Attach(edit));

  // One detach takes the one subclass away: no second one was added that
  // would still show the scroll bar for a long text.
  surface.Detach();
  EXPECT_EQ(GetPropW(edit, L"Veltkit.AppearanceOwner"), nullptr);
  SetWindowTextW(edit, Lines(40).c_str());
  EXPECT_FALSE(HasVerticalScrollBar(edit));
  // The 40 lines were set while nobody owned the EDIT, so Attach itself has to look at the text
  // already there and show the bar.
  EXPECT_TRUE(second.Attach(edit)) << "free again";
  EXPECT_TRUE(HasVerticalScrollBar(edit));
}

TEST_F(EditSurfaceTest, AttachStripsTheBorderAndPadsTheText) {
  HWND edit = MakeEdit(kMultiLine, WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
  surface.SetVariant(EditSurfaceVariant::Reading);
  ASSERT_TRUE(surface.Attach(edit));
  // All three kinds of frame are given at creation, WS_BORDER among the styles and two edges among
  // the extended ones, and all must go.
  EXPECT_EQ(GetWindowLongPtrW(edit, GWL_STYLE) & WS_BORDER, 0);
  EXPECT_EQ(GetWindowLongPtrW(edit, GWL_EXSTYLE) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), 0);
  RECT client{};
  GetClientRect(edit, &client);
  EXPECT_EQ(client.right, 300) << "the whole window is client area now";
  RECT format{};
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  EXPECT_EQ(format.left, 18);
  EXPECT_EQ(format.top, 15);
  // The padding is 18 pixels on each side, so the text ends at 300 - 18 = 282.
  EXPECT_EQ(format.right, 300 - 18);
  // The EDIT keeps whole lines: the bottom is at most 15 pixels up.
  EXPECT_LE(format.bottom, 200 - 15);
  // With the line above, the bottom must lie above 165 and at most at 185, so less than 20 pixels
  // may be lost to a line that does not fit whole.
  EXPECT_GT(format.bottom, 200 - 15 - 20);
}

TEST_F(EditSurfaceTest, DetachLeavesTheEditExactlyAsItWas) {
  HWND edit = MakeEdit(kMultiLine, WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
  // Two unequal margins, so that putting back defaults or swapping left and right would show.
  SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(3, 5));
  SetWindowTextW(edit, Lines(40).c_str());
  const EditLook before = EditLook::Of(edit);
  ASSERT_FALSE(HasVerticalScrollBar(edit));

  surface.SetVariant(EditSurfaceVariant::Reading);
  ASSERT_TRUE(surface.Attach(edit));
  EXPECT_TRUE(HasVerticalScrollBar(edit)) << "40 lines need the scroll bar";
  surface.Detach();
  EXPECT_EQ(surface.attached(), nullptr);
  // The format rectangle depends on frame, margins and scroll bar together, so it matches only if
  // all of them were put back.
  ExpectSameLook(before, EditLook::Of(edit));
  EXPECT_EQ(GetPropW(edit, L"Veltkit.AppearanceOwner"), nullptr);

  // Detached, the EDIT no longer follows: the surface took its subclass away.
  SetWindowTextW(edit, Lines(2).c_str());
  EXPECT_FALSE(HasVerticalScrollBar(edit));
}

TEST_F(EditSurfaceTest, ScrollBarFollowsTheLineCount) {
  HWND edit = MakeEdit(kMultiLine);
  surface.SetVariant(EditSurfaceVariant::Reading);
  ASSERT_TRUE(surface.Attach(edit));
  EXPECT_FALSE(HasVerticalScrollBar(edit)) << "no text";

  SetWindowTextW(edit, Lines(3).c_str());
  EXPECT_FALSE(HasVerticalScrollBar(edit)) << "3 lines fit";
  SetWindowTextW(edit, Lines(40).c_str());
  EXPECT_TRUE(HasVerticalScrollBar(edit));
  SetWindowTextW(edit, L"");
  EXPECT_FALSE(HasVerticalScrollBar(edit));

  // Text added at the end takes the same road.
  SetWindowTextW(edit, Lines(3).c_str());
  // A position far past the end is cut back to the end of the text, so the next message appends
  // instead of replacing. The three lines and the forty added make 43.
  SendMessageW(edit, EM_SETSEL, 1000000, 1000000);
  SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>((L"\r\n" + Lines(40)).c_str()));
  EXPECT_TRUE(HasVerticalScrollBar(edit));
  // The text still keeps its padding beside the scroll bar.
  RECT client{};
  GetClientRect(edit, &client);
  RECT format{};
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  // Measured from the current client width, which the scroll bar has made smaller than 300.
  EXPECT_EQ(format.right, client.right - 18);
}

// Counts what makes an EDIT lay its whole text out again besides a new
// text: a new format rectangle or a new size, while it holds a text.
class RelayoutSpy {
 public:
  // The newest subclass is called first, so the spy sees messages the surface sends to the EDIT as
  // well as those from outside. It must be made after Attach to stand in front of the surface.
  explicit RelayoutSpy(HWND edit) : edit_(edit) { SetWindowSubclass(edit_, &Proc, kId, reinterpret_cast<DWORD_PTR>(this)); }
  // Procedure and id together name the subclass, so both must match those given in the
  // constructor. Removing it keeps the callback from using a spy that is gone.
  ~RelayoutSpy() { RemoveWindowSubclass(edit_, &Proc, kId); }
  int relayouts = 0;

 private:
  static constexpr UINT_PTR kId = 0x5157;
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR self) {
    // An empty EDIT has nothing to lay out, so a size or rectangle change is not counted then.
    if ((message == EM_SETRECTNP || message == EM_SETRECT || message == WM_SIZE) && GetWindowTextLengthW(window) > 0) {
      ++reinterpret_cast<RelayoutSpy*>(self)->relayouts;
    }
    return DefSubclassProc(window, message, wparam, lparam);
  }
  HWND edit_;
};

TEST_F(EditSurfaceTest, ALongTextIsLaidOutOnceAtItsFinalWidth) {
  HWND edit = MakeEdit(kMultiLine);
  surface.SetVariant(EditSurfaceVariant::Reading);
  ASSERT_TRUE(surface.Attach(edit));
  ASSERT_FALSE(HasVerticalScrollBar(edit));
  RelayoutSpy spy(edit);
  // Reads the client area afresh on each call, since the bar coming or going changes its width.
  const auto padded = [&] {
    RECT client{};
    GetClientRect(edit, &client);
    RECT format{};
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    return format.left == 18 && format.right == client.right - 18;
  };

  // The scroll bar the text needs comes before the text.
  SetWindowTextW(edit, Lines(400).c_str());
  EXPECT_TRUE(HasVerticalScrollBar(edit));
  EXPECT_TRUE(padded());
  // The EDIT was still empty when the bar narrowed it, so that change is not counted. A bar added
  // after the text would have raised the count.
  EXPECT_EQ(spy.relayouts, 0);
  // Another long text: nothing but the text itself.
  SetWindowTextW(edit, Lines(300).c_str());
  EXPECT_EQ(spy.relayouts, 0);
  // The lines are short enough not to wrap at this width, so the EDIT counts just the 300 that
  // were set.
  EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 300);

  // A new width does need the text laid out again, and the padding follows it.
  SetWindowPos(edit, nullptr, 0, 0, 360, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_GT(spy.relayouts, 0);
  EXPECT_TRUE(padded());
  // A text that fits takes the bar away again.
  SetWindowTextW(edit, Lines(2).c_str());
  EXPECT_FALSE(HasVerticalScrollBar(edit));
  EXPECT_TRUE(padded());
}

TEST_F(EditSurfaceTest, ColoursTheEditForItsOwner) {
  HWND edit = MakeEdit(kMultiLine);
  host.surface = &surface;
  ASSERT_TRUE(surface.Attach(edit));
  // An off-screen device context receives the colours, so the results can be read back without
  // painting the EDIT.
  Canvas canvas(10, 10);
  HBRUSH brush = nullptr;
  ASSERT_TRUE(surface.HandleCtlColor(edit, canvas.dc(), &brush));
  LOGBRUSH info{};
  GetObjectW(brush, sizeof(info), &info);
  EXPECT_EQ(info.lbColor, Hex(0xFFFFFF));
  EXPECT_EQ(GetBkColor(canvas.dc()), Hex(0xFFFFFF));
  EXPECT_EQ(GetTextColor(canvas.dc()), Hex(0x202020));
  EXPECT_FALSE(surface.HandleCtlColor(host.GetSafeHwnd(), canvas.dc(), &brush)) << "another control";
  EXPECT_FALSE(surface.HandleCtlColor(edit, nullptr, &brush));

  // Disabling changes the text colour alone; the fill must stay that of the enabled view.
  EnableWindow(edit, FALSE);
  ASSERT_TRUE(surface.HandleCtlColor(edit, canvas.dc(), &brush));
  EXPECT_EQ(GetTextColor(canvas.dc()), GetSysColor(COLOR_GRAYTEXT));
  EXPECT_EQ(GetBkColor(canvas.dc()), Hex(0xFFFFFF));
}

TEST_F(EditSurfaceTest, ADisabledDarkViewShowsGreyTextOnTheFill) {
  // Overrides the fixture's light theme for this test and ends before the fixture's members are
  // destroyed.
  ThemeScope dark(Theme::Dark);
  HWND edit = MakeEdit(kMultiLine);
  host.surface = &surface;
  surface.SetVariant(EditSurfaceVariant::Reading);
  ASSERT_TRUE(surface.Attach(edit));
  SetWindowTextW(edit, L"WWWW WWWW WWWW");
  EnableWindow(edit, FALSE);
  const qorvex::testing::Capture capture = qorvex::testing::CaptureVisible(host.GetSafeHwnd());
  // The EDIT lies at (20, 20) in the host; its text starts 18 x 15 in.
  EXPECT_EQ(capture.At(20 + 150, 20 + 150), Hex(0x2B2B2B));
  int grey = 0;
  for (int y = 20 + 15; y < 20 + 35; ++y)
    for (int x = 20 + 18; x < 20 + 120; ++x) grey += capture.At(x, y) == GetSysColor(COLOR_GRAYTEXT) ? 1 : 0;
  EXPECT_GT(grey, 0);
}

TEST_F(EditSurfaceTest, FollowsThemeChangesWhileAttached) {
  HWND edit = MakeEdit(kMultiLine);
  ASSERT_TRUE(surface.Attach(edit));
  // Read through colors(), so the test sees the change of theme without waiting for a paint.
  EXPECT_EQ(surface.colors().fill, Hex(0xFFFFFF));
  CThemeManager::Instance().SetThemeMode(ThemeMode::Dark);
  EXPECT_EQ(surface.colors().fill, Hex(0x2B2B2B));
  EXPECT_EQ(surface.colors().text, Hex(0xF2F2F2));
  surface.Detach();
  CThemeManager::Instance().SetThemeMode(ThemeMode::Light);
  EXPECT_EQ(surface.colors().fill, Hex(0x2B2B2B)) << "a detached surface hears nothing";
}

TEST_F(EditSurfaceTest, ForgetsAnEditThatIsDestroyed) {
  HWND edit = MakeEdit(kMultiLine);
  ASSERT_TRUE(surface.Attach(edit));
  DestroyWindow(edit);
  EXPECT_EQ(surface.attached(), nullptr);
  // The surface must have let go of the dead handle by now, as the theme change would otherwise
  // reach it.
  CThemeManager::Instance().SetThemeMode(ThemeMode::Dark);  // nobody to colour
  // Detach with nothing attached must do no harm, and the same surface can be used again
  // afterwards.
  surface.Detach();
  EXPECT_TRUE(surface.Attach(MakeEdit(kMultiLine)));
}

}  // namespace
}  // namespace Veltkit

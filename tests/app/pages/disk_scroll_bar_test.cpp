#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "app/pages/disk_scroll_bar.h"
#include "controls/system/system_facts.h"
#include "controls/theme/theme_manager.h"
#include "tests/controls/support/colors.h"
#include "tests/support/framework_host.h"
#include "tests/support/pointer_watch.h"
#include "tests/support/window_harness.h"

namespace {

using qorvex::testing::PumpPending;
using qorvex::testing::PumpUntil;
using veltkit_testing::Hex;

// One WM_VSCROLL as received. high_word holds just 16 bits of a position, so larger positions have
// to be read through GetScrollInfo.
struct Notification {
  UINT code;
  UINT high_word;
  HWND bar;
};

// The bar's owner: records every WM_VSCROLL and, like the real owners, moves
// the bar to the position each notification asks for.
class ScrollOwner : public qorvex::testing::FrameworkHost {
 public:
  ScrollOwner() : FrameworkHost(200, 260) {}
  std::vector<Notification> got;
  DiskScrollBar* bar = nullptr;
  // When false, the owner records but leaves the bar where it is, so a test can look at the codes
  // without the position changing under it.
  bool follow = true;
  // Runs after Follow, so a callback sees the bar already at its new position.
  std::function<void(UINT)> on_notify;

  std::vector<UINT> Codes() const {
    std::vector<UINT> codes;
    for (const Notification& n : got) codes.push_back(n.code);
    return codes;
  }
  int Count(UINT code) const {
    int count = 0;
    for (const Notification& n : got) count += n.code == code ? 1 : 0;
    return count;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_VSCROLL) {
      got.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
      if (follow && bar != nullptr) Follow(LOWORD(wParam));
      if (on_notify) on_notify(LOWORD(wParam));
      return 0;
    }
    return FrameworkHost::WindowProc(message, wParam, lParam);
  }

 private:
  // Turns a notification into a position and writes it back. No clamping is done here: SB_BOTTOM
  // asks for nMax, 999 in the fixture, and the scroll bar limits that to 900.
  void Follow(UINT code) {
    SCROLLINFO info{};
    bar->GetScrollInfo(&info, SIF_ALL);
    int position = info.nPos;
    switch (code) {
      case SB_LINEUP: position -= 1; break;
      case SB_LINEDOWN: position += 1; break;
      case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
      case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
      case SB_THUMBTRACK:
      // nTrackPos carries all 32 bits, which the message's high word cannot.
      case SB_THUMBPOSITION: position = info.nTrackPos; break;
      case SB_TOP: position = info.nMin; break;
      case SB_BOTTOM: position = info.nMax; break;
      // SB_ENDSCROLL lands here and must leave the position alone.
      default: return;
    }
    SCROLLINFO next{};
    // SIF_POS alone keeps the range and page as the test set them.
    next.fMask = SIF_POS;
    next.nPos = position;
    bar->SetScrollInfo(&next, true);
  }
};

class DiskScrollBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fixes the theme, as the expected colours would otherwise depend on the machine's setting.
    Veltkit::CThemeManager::Instance().SetThemeMode(Veltkit::ThemeMode::Light);
    // Set before any input is sent, because Follow is skipped while the pointer is null.
    owner_.bar = &bar_;
    ASSERT_TRUE(bar_.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, RECT{10, 10, 26, 210}, &owner_, 1109));
    SetRange(0, 999, 100, 0);
    PumpPending();
  }
  void TearDown() override {
    // A test that stops halfway through a press would leave the capture set and disturb the next
    // one.
    if (::GetCapture() != nullptr) ::ReleaseCapture();
    // The bar goes while owner_ is still alive: destroying a pressed bar still sends SB_ENDSCROLL
    // to its owner.
    bar_.DestroyWindow();
    Veltkit::CThemeManager::Instance().SetThemeMode(Veltkit::ThemeMode::System);
  }

  // Sets all three values in one call, so the bar never works with a half-changed set. Both ends
  // of the range count, and the last reachable position is max - page + 1: 0..999 with page 100
  // gives 900, while 0..99 with page 100 gives 0 and an unusable bar.
  void SetRange(int min, int max, UINT page, int pos) {
    SCROLLINFO info{};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = min;
    info.nMax = max;
    info.nPage = page;
    info.nPos = pos;
    bar_.SetScrollInfo(&info, true);
  }
  int Position() {
    SCROLLINFO info{};
    bar_.GetScrollInfo(&info, SIF_POS);
    return info.nPos;
  }
  LPARAM At(int x, int y) const { return MAKELPARAM(x, y); }
  // SendMessageW returns after the bar has handled the message, so the notifications it caused are
  // already in owner_.got. It also bypasses the message queue, and with it any dialog key
  // handling.
  void Send(UINT message, WPARAM wParam, LPARAM lParam) { ::SendMessageW(bar_.m_hWnd, message, wParam, lParam); }

  ScrollOwner owner_;
  DiskScrollBar bar_;
};

TEST_F(DiskScrollBarTest, OwnersSetItThroughTheStandardContract) {
  // CScrollBar's own calls reach the control and the painted geometry follows.
  SCROLLINFO info{};
  info.fMask = SIF_ALL;
  ASSERT_TRUE(bar_.GetScrollInfo(&info, SIF_ALL));
  EXPECT_EQ(info.nMax, 999);
  EXPECT_EQ(info.nPage, 100u);
  ::SetScrollPos(bar_.m_hWnd, SB_CTL, 450, TRUE);
  // 450 of 900 positions is half of the 144 pixels of travel: 16 + 72 = 88.
  EXPECT_EQ(bar_.GetGeometry().thumb.top, 88);
  // The raw message has to work as well as the API call. With the page still 100, the last
  // position becomes 1999 - 100 + 1 = 1900.
  Send(SBM_SETRANGEREDRAW, 0, 1999);
  EXPECT_EQ(bar_.GetGeometry().maximum, 1900);
  // The system's own scroll-bar information reports what is painted.
  SCROLLBARINFO bar_info{};
  // The system rejects the structure unless its size is filled in.
  bar_info.cbSize = sizeof(bar_info);
  ASSERT_TRUE(::GetScrollBarInfo(bar_.m_hWnd, OBJID_CLIENT, &bar_info));
  const ScrollBarGeometry g = bar_.GetGeometry();
  EXPECT_EQ(bar_info.dxyLineButton, 16);
  EXPECT_EQ(bar_info.xyThumbTop, g.thumb.top);
  EXPECT_EQ(bar_info.xyThumbBottom, g.thumb.bottom);
  EXPECT_TRUE(owner_.got.empty());  // setting the bar notifies nobody
}

// Goes through the keys one at a time with the owner following, so the position differs from case
// to case while the codes stay the same. Space and Escape send nothing here because no part is
// pressed.
TEST_F(DiskScrollBarTest, KeyboardSendsOneStepAndEndScroll) {
  struct KeyCase {
    UINT key;
    std::vector<UINT> codes;
  };
  const KeyCase cases[] = {
      {VK_NEXT, {SB_PAGEDOWN, SB_ENDSCROLL}}, {VK_PRIOR, {SB_PAGEUP, SB_ENDSCROLL}},
      {VK_HOME, {SB_TOP, SB_ENDSCROLL}},     {VK_END, {SB_BOTTOM, SB_ENDSCROLL}},
      {VK_DOWN, {SB_LINEDOWN, SB_ENDSCROLL}}, {VK_RIGHT, {SB_LINEDOWN, SB_ENDSCROLL}},
      {VK_UP, {SB_LINEUP, SB_ENDSCROLL}},    {VK_LEFT, {SB_LINEUP, SB_ENDSCROLL}},
      {VK_SPACE, {}},                        {VK_ESCAPE, {}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.key);
    owner_.got.clear();
    Send(WM_KEYDOWN, c.key, 0);
    EXPECT_EQ(owner_.Codes(), c.codes);
    for (const Notification& n : owner_.got) EXPECT_EQ(n.bar, bar_.m_hWnd);
  }
  // An unusable bar ignores the keyboard: disabled, or nothing to scroll.
  owner_.got.clear();
  bar_.EnableWindow(FALSE);
  Send(WM_KEYDOWN, VK_NEXT, 0);
  // Enabled again first, so that the second key press is ignored for the full page alone.
  bar_.EnableWindow(TRUE);
  SetRange(0, 99, 100, 0);
  Send(WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_TRUE(owner_.got.empty());
}

// With follow off the bar stays at position 0, and the line-up codes are still expected there: the
// bar reports the request and leaves limits to the owner. The order of the cases matters, as the
// bar carries an unfinished notch from one message to the next.
TEST_F(DiskScrollBarTest, WheelSendsTwoLinesPerNotch) {
  owner_.follow = false;
  struct WheelCase {
    short delta;
    std::vector<UINT> codes;
  };
  const WheelCase cases[] = {
      {120, {SB_LINEUP, SB_LINEUP, SB_ENDSCROLL}},
      {-120, {SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}},
      {60, {SB_ENDSCROLL}},
      {60, {SB_LINEUP, SB_LINEUP, SB_ENDSCROLL}},  // completes the notch begun before
  };
  for (const WheelCase& c : cases) {
    SCOPED_TRACE(c.delta);
    owner_.got.clear();
    const LRESULT answer = ::SendMessageW(bar_.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, c.delta), At(0, 0));
    // 1 means handled. The half notch also gives 1, although it scrolls no line.
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(owner_.Codes(), c.codes);
  }
  // Not usable: not handled, nothing sent.
  owner_.got.clear();
  SetRange(0, 99, 100, 0);
  EXPECT_EQ(::SendMessageW(bar_.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), At(0, 0)), 0);
  EXPECT_TRUE(owner_.got.empty());
}

// In a dialog, Escape normally closes the window, so the bar may claim that key just while a press
// is under way. The query's wParam names the key being asked about, which is why Tab gets the
// plain answer even during the drag.
TEST_F(DiskScrollBarTest, DialogCodeTakesEscapeOnlyWhilePressed) {
  EXPECT_EQ(::SendMessageW(bar_.m_hWnd, WM_GETDLGCODE, VK_ESCAPE, 0), DLGC_WANTARROWS);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(8, 30));  // the thumb (16..40)
  ASSERT_TRUE(bar_.dragging());
  EXPECT_EQ(::SendMessageW(bar_.m_hWnd, WM_GETDLGCODE, VK_ESCAPE, 0), DLGC_WANTARROWS | DLGC_WANTALLKEYS);
  EXPECT_EQ(::SendMessageW(bar_.m_hWnd, WM_GETDLGCODE, VK_TAB, 0), DLGC_WANTARROWS);
  // Escape cancels the drag: SB_ENDSCROLL without SB_THUMBPOSITION.
  Send(WM_MOUSEMOVE, MK_LBUTTON, At(8, 102));
  // The move before it went 72 pixels down and tracked position 450; Escape then ends the drag
  // without a commit.
  Send(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(bar_.dragging());
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(owner_.Codes(), (std::vector<UINT>{SB_THUMBTRACK, SB_ENDSCROLL}));
}

// The press keeps the distance between pointer and thumb top, 4 pixels here, so the thumb does not
// jump. Each later pointer position gives (y - 4 - 16) * 900 / 144, limited to 0..900.
TEST_F(DiskScrollBarTest, ThumbDragTracksCommitsAndEnds) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(8, 20));  // 4 pixels below the thumb's top
  EXPECT_TRUE(bar_.dragging());
  EXPECT_EQ(bar_.pressed_part(), ScrollBarPart::Thumb);
  EXPECT_EQ(::GetCapture(), bar_.m_hWnd);
  EXPECT_EQ(::GetFocus(), bar_.m_hWnd);
  EXPECT_TRUE(owner_.got.empty());  // pressing the thumb sends nothing

  // 72 of the 144 pixels of travel make 450.
  Send(WM_MOUSEMOVE, MK_LBUTTON, At(8, 20 + 72));
  ASSERT_EQ(owner_.got.size(), 1u);
  EXPECT_EQ(owner_.got[0].code, static_cast<UINT>(SB_THUMBTRACK));
  EXPECT_EQ(owner_.got[0].high_word, 450u);
  // While dragging, owners read the drag position as the track position.
  SCROLLINFO info{};
  bar_.GetScrollInfo(&info, SIF_TRACKPOS);
  EXPECT_EQ(info.nTrackPos, 450);

  Send(WM_MOUSEMOVE, MK_LBUTTON, At(8, 500));  // far below: the last position
  EXPECT_EQ(owner_.got.back().high_word, 900u);
  // The release commits the last tracked position before it ends the scroll; an owner that ignores
  // tracking depends on that order.
  Send(WM_LBUTTONUP, 0, At(8, 500));
  EXPECT_EQ(owner_.Codes(), (std::vector<UINT>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  EXPECT_EQ(owner_.got[2].high_word, 900u);
  EXPECT_EQ(Position(), 900);
  EXPECT_FALSE(bar_.dragging());
  EXPECT_EQ(::GetCapture(), nullptr);
}

// Both ways of losing the mouse must end the scroll exactly once and commit nothing.
TEST_F(DiskScrollBarTest, LosingTheCaptureMidDragOnlyEnds) {
  for (UINT cancel : {static_cast<UINT>(WM_CANCELMODE), static_cast<UINT>(WM_CAPTURECHANGED)}) {
    SCOPED_TRACE(cancel);
    owner_.got.clear();
    // Puts the thumb back at 16..40. The first pass leaves the bar at 40 * 900 / 144 = 250, thumb
    // 56..80, so a press at y = 20 would then hit the track above it.
    SetRange(0, 999, 100, 0);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(8, 20));
    Send(WM_MOUSEMOVE, MK_LBUTTON, At(8, 60));
    if (cancel == WM_CAPTURECHANGED) {
      ::SetCapture(owner_.m_hWnd);  // another window takes the mouse
      ::ReleaseCapture();
    } else {
      Send(WM_CANCELMODE, 0, 0);
    }
    EXPECT_EQ(owner_.Codes(), (std::vector<UINT>{SB_THUMBTRACK, SB_ENDSCROLL}));
    EXPECT_FALSE(bar_.dragging());
    EXPECT_EQ(bar_.pressed_part(), ScrollBarPart::None);
  }
}

// With follow off no owner writes the position back, so the value read from the bar is the drag's
// own.
TEST_F(DiskScrollBarTest, HighWordIsTruncatedButTheTrackPositionIsWhole) {
  owner_.follow = false;
  SetRange(0, 199999, 100, 0);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(8, 20));
  Send(WM_MOUSEMOVE, MK_LBUTTON, At(8, 500));
  SCROLLINFO info{};
  bar_.GetScrollInfo(&info, SIF_TRACKPOS);
  EXPECT_EQ(info.nTrackPos, 199900);
  // The last position is 199999 - 100 + 1 = 199900, and its low 16 bits are 199900 - 3 * 65536 =
  // 3292. An owner using the high word would jump far from the thumb.
  EXPECT_EQ(owner_.got.back().high_word, static_cast<UINT>(199900 & 0xFFFF));
  Send(WM_LBUTTONUP, 0, At(8, 500));
}

// Owners may hold state between the first code and SB_ENDSCROLL, so the end must come even when
// the window goes away with the button down. TearDown's second DestroyWindow finds no window and
// does nothing.
TEST_F(DiskScrollBarTest, DestroyingTheBarEndsAPress) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(8, 150));  // the track below the thumb
  EXPECT_EQ(owner_.Codes(), (std::vector<UINT>{SB_PAGEDOWN}));
  bar_.DestroyWindow();
  EXPECT_EQ(owner_.Codes(), (std::vector<UINT>{SB_PAGEDOWN, SB_ENDSCROLL}));
}

// A page of 100 covers all of 0..99. The click at y = 4 falls on the up arrow, which must neither
// notify nor take the capture.
TEST_F(DiskScrollBarTest, DisabledOrFullBarIgnoresClicks) {
  SetRange(0, 99, 100, 0);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(8, 4));
  Send(WM_LBUTTONUP, 0, At(8, 4));
  EXPECT_TRUE(owner_.got.empty());
  EXPECT_EQ(::GetCapture(), nullptr);
}

// A dialog with the bar as a template control, as the target picker has it.
class BarDialog : public CDialogEx {
 public:
  // The dialog keeps the pointer and does not copy the template, so the template must outlive
  // DoModal.
  explicit BarDialog(LPCDLGTEMPLATEW dialog_template) { InitModalIndirect(dialog_template); }
  DiskScrollBar bar;
  std::vector<UINT> codes;  // touched on the UI thread only

 protected:
  BOOL OnInitDialog() override {
    CDialogEx::OnInitDialog();
    // Attaches the object to the window the template has already created; the scroll settings
    // below need that window.
    bar.SubclassDlgItem(1153, this);
    SCROLLINFO info{};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // nMin stays 0 from the initialiser, giving the same 0..900 positions as the fixture.
    info.nMax = 999;
    info.nPage = 100;
    bar.SetScrollInfo(&info, true);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_VSCROLL) {
      codes.push_back(LOWORD(wParam));
      // Records without moving the bar, so the drag runs on the bar's own tracking.
      return 0;
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
  }
};

TEST(DiskScrollBarDialog, EscapeWhileDraggingCancelsTheDragNotTheDialog) {
  qorvex::testing::DialogTemplate dialog_template(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 160, 160);
  dialog_template.Add(qorvex::testing::DialogTemplate::kScrollBar, L"", 1153,
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_VERT, 10, 10, 12, 120);
  BarDialog dialog(dialog_template.Get());
  bool open_after_first_escape = false;
  bool dragging_after_first_escape = true;
  std::vector<UINT> codes_after_first_escape;
  const INT_PTR result = qorvex::testing::RunModalWithDriver(
      [&] { return dialog.DoModal(); },
      [&](const qorvex::testing::UiInvoker& invoker) {
        HWND window = qorvex::testing::WaitForTopWindow(invoker.ui_thread(), L"#32770");
        ASSERT_NE(window, nullptr);
        HWND bar = ::GetDlgItem(window, 1153);
        // Press the thumb and move it, through the queue as the mouse would.
        POINT thumb{};
        invoker.Run([&] {
          const ScrollBarGeometry g = dialog.bar.GetGeometry();
          thumb = {(g.thumb.left + g.thumb.right) / 2, (g.thumb.top + g.thumb.bottom) / 2};
        });
        ::PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(thumb.x, thumb.y));
        ::PostMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(thumb.x, thumb.y + 30));
        qorvex::testing::PostKey(bar, VK_ESCAPE);
        // Let the modal loop take the posted input through the dialog manager.
        qorvex::testing::SettleUi(invoker);
        invoker.Run([&] {
          open_after_first_escape = ::IsWindow(window) && ::IsWindowVisible(window);
          dragging_after_first_escape = dialog.bar.dragging();
          codes_after_first_escape = dialog.codes;
        });
        // Nothing pressed: Escape is the dialog's again.
        qorvex::testing::PostKey(bar, VK_ESCAPE);
      });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(open_after_first_escape);
  EXPECT_FALSE(dragging_after_first_escape);
  // The drag followed the move and ended without committing.
  ASSERT_GE(codes_after_first_escape.size(), 2u);
  EXPECT_EQ(codes_after_first_escape.front(), static_cast<UINT>(SB_THUMBTRACK));
  EXPECT_EQ(codes_after_first_escape.back(), static_cast<UINT>(SB_ENDSCROLL));
  EXPECT_EQ(std::count(codes_after_first_escape.begin(), codes_after_first_escape.end(), SB_THUMBPOSITION), 0);
}

// Real mouse input: the pointer moves and presses through the system, and
// the bar reads the cursor's position.  The repeat timer is the bar's own;
// where a test needs a repeat at a given moment it sends the tick itself.
class DiskScrollBarMouseTest : public DiskScrollBarTest {
 protected:
  void SetUp() override {
    DiskScrollBarTest::SetUp();
    ::SetForegroundWindow(owner_.m_hWnd);
    ASSERT_TRUE(PumpUntil([&] {
      return ::GetForegroundWindow() == owner_.m_hWnd && ::IsWindowVisible(bar_.m_hWnd) &&
             !::GetUpdateRect(bar_.m_hWnd, nullptr, FALSE);
    })) << "the bar's window is not in front and painted";
    // From wherever the last test left it, the pointer comes in from outside.
    ASSERT_NE(pointer_.MoveAway(), nullptr);
  }
  void TearDown() override {
    if (::GetKeyState(VK_LBUTTON) < 0) pointer_.Release();
    DiskScrollBarTest::TearDown();
  }
  // Moves the pointer to a point of the bar (also outside it while the bar
  // holds the capture); true when the bar took the move.
  bool MoveTo(int x, int y) {
    POINT point{x, y};
    ::ClientToScreen(bar_.m_hWnd, &point);
    return pointer_.MoveTo(point) == bar_.m_hWnd;
  }
  bool Press() { return pointer_.Press() == bar_.m_hWnd; }
  bool Release() { return pointer_.Release() == bar_.m_hWnd; }
  void Tick() { Send(WM_TIMER, DiskScrollBar::ScrollRepeatTimer, 0); }

  qorvex::testing::PointerWatch pointer_;
};

TEST_F(DiskScrollBarMouseTest, HoldingTheTrackPagesUntilTheThumbPassesThePointer) {
  std::vector<ULONGLONG> paged;  // when each page notification came
  owner_.on_notify = [&](UINT code) {
    if (code == SB_PAGEDOWN) paged.push_back(::GetTickCount64());
  };
  ASSERT_TRUE(MoveTo(8, 150));  // track below the thumb (16..40)
  EXPECT_EQ(bar_.hot_part(), ScrollBarPart::PageDown);
  ASSERT_TRUE(Press());
  // At once, one page; the bar's own timer repeats it, the first time no
  // sooner than 400 ms after the press (a busy machine only makes the pause
  // longer).
  ASSERT_FALSE(owner_.got.empty());
  EXPECT_EQ(owner_.got.front().code, static_cast<UINT>(SB_PAGEDOWN));
  ASSERT_TRUE(PumpUntil([&] { return owner_.Count(SB_PAGEDOWN) >= 2; }));
  ASSERT_GE(paged.size(), 2u);
  EXPECT_GE(paged[1] - paged[0], 390u);
  // While the pointer stays on the track below the thumb it pages on: the
  // thumb moves 16 pixels a page and reaches the pointer at position 700
  // (thumb 128..152), where paging stops, however many ticks come after.
  ASSERT_TRUE(PumpUntil([&] { return Position() >= 700; }));
  for (int tick = 0; tick < 3; ++tick) Tick();
  EXPECT_EQ(Position(), 700);
  EXPECT_EQ(owner_.Count(SB_PAGEDOWN), 7);
  ASSERT_TRUE(Release());
  EXPECT_EQ(owner_.got.back().code, static_cast<UINT>(SB_ENDSCROLL));
  EXPECT_EQ(owner_.Count(SB_ENDSCROLL), 1);
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(DiskScrollBarMouseTest, ArrowRepeatsOnlyWhileThePointerStaysOnIt) {
  ASSERT_TRUE(MoveTo(8, 195));  // down arrow
  ASSERT_TRUE(Press());
  ASSERT_FALSE(owner_.got.empty());
  EXPECT_EQ(owner_.got.front().code, static_cast<UINT>(SB_LINEDOWN));
  ASSERT_TRUE(PumpUntil([&] { return owner_.Count(SB_LINEDOWN) >= 4; }));
  // Off the arrow the timer keeps running but sends nothing.
  ASSERT_TRUE(MoveTo(8, 100));
  const int lines = owner_.Count(SB_LINEDOWN);
  for (int tick = 0; tick < 3; ++tick) Tick();
  EXPECT_EQ(owner_.Count(SB_LINEDOWN), lines);
  // Back on it, it repeats again.
  ASSERT_TRUE(MoveTo(8, 195));
  Tick();
  EXPECT_GT(owner_.Count(SB_LINEDOWN), lines);
  ASSERT_TRUE(Release());
  EXPECT_EQ(owner_.got.back().code, static_cast<UINT>(SB_ENDSCROLL));
  // No repeat after the release, even for a tick that was already on its way.
  const size_t total = owner_.got.size();
  Tick();
  PumpPending();
  EXPECT_EQ(owner_.got.size(), total);
  EXPECT_EQ(Position(), static_cast<int>(total) - 1);
}

TEST_F(DiskScrollBarMouseTest, DraggingTheThumbWithTheMouse) {
  ASSERT_TRUE(MoveTo(8, 30));
  EXPECT_EQ(bar_.hot_part(), ScrollBarPart::Thumb);
  ASSERT_TRUE(Press());
  EXPECT_TRUE(bar_.dragging());
  ASSERT_TRUE(MoveTo(8, 30 + 72));
  EXPECT_EQ(owner_.got.back().code, static_cast<UINT>(SB_THUMBTRACK));
  EXPECT_EQ(owner_.got.back().high_word, 450u);
  // Outside the bar the captured drag still follows the pointer.
  ASSERT_TRUE(MoveTo(60, 30 + 36));
  EXPECT_EQ(owner_.got.back().high_word, 225u);
  ASSERT_TRUE(Release());
  const std::vector<UINT> codes = owner_.Codes();
  ASSERT_GE(codes.size(), 4u);
  EXPECT_EQ(codes[codes.size() - 2], static_cast<UINT>(SB_THUMBPOSITION));
  EXPECT_EQ(codes.back(), static_cast<UINT>(SB_ENDSCROLL));
  EXPECT_EQ(Position(), 225);
  EXPECT_EQ(owner_.Count(SB_ENDSCROLL), 1);
}

// Painting, read back through WM_PRINTCLIENT.
class DiskScrollBarPaintTest : public DiskScrollBarTest {
 protected:
  qorvex::testing::Capture Paint() { return qorvex::testing::CaptureClient(bar_.m_hWnd); }
};

TEST_F(DiskScrollBarPaintTest, ColoursOfTrackThumbAndArrowsFollowTheTheme) {
  struct ThemeCase {
    Veltkit::ThemeMode mode;
    unsigned track, thumb, arrow;
  };
  const ThemeCase cases[] = {
      {Veltkit::ThemeMode::Light, 0xF9F9F9, 0xA0A0A0, 0x606060},
      {Veltkit::ThemeMode::Dark, 0x272727, 0x757575, 0xB0B0B0},
  };
  for (const ThemeCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Nothing is pumped before painting, so the bar must take its colours from the current theme
    // when it paints.
    Veltkit::CThemeManager::Instance().SetThemeMode(c.mode);
    const qorvex::testing::Capture capture = Paint();
    ASSERT_FALSE(capture.empty());
    EXPECT_EQ(capture.At(8, 100), Hex(c.track));   // track
    // The pill is narrower than the thumb's hit area: x = 2 belongs to the thumb for the mouse but
    // shows the track.
    EXPECT_EQ(capture.At(2, 28), Hex(c.track));    // beside the pill
    EXPECT_EQ(capture.At(8, 28), Hex(c.thumb));    // pill (thumb 16..40)
    // The up chevron's middle point (8, 7) is drawn in the arrow colour.
    EXPECT_EQ(capture.At(8, 7), Hex(c.arrow));
  }
}

TEST_F(DiskScrollBarPaintTest, HotAndPressedThumb) {
  Send(WM_MOUSEMOVE, 0, At(8, 30));
  EXPECT_EQ(Paint().At(8, 28), Hex(0x202020));  // hot: TextPrimary
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(8, 30));
  EXPECT_EQ(Paint().At(8, 28), Hex(0x0078D4));  // pressed: AccentFill
  Send(WM_LBUTTONUP, 0, At(8, 30));
  // A hot arrow is highlighted with the selection background.
  Send(WM_MOUSEMOVE, 0, At(8, 195));
  EXPECT_EQ(bar_.hot_part(), ScrollBarPart::DownArrow);
  // The point is inside the arrow's highlight but clear of the chevron, so it shows the background
  // alone.
  EXPECT_EQ(Paint().At(4, 188), Hex(0xD7E7F4));
  Send(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(bar_.hot_part(), ScrollBarPart::None);
  EXPECT_EQ(Paint().At(4, 188), Hex(0xF9F9F9));
}

TEST_F(DiskScrollBarPaintTest, UnusableBarHasNoThumbAndGreyArrows) {
  SetRange(0, 99, 100, 0);
  const qorvex::testing::Capture capture = Paint();
  // Where the thumb would be at position 0, the plain track colour shows.
  EXPECT_EQ(capture.At(8, 28), Hex(0xF9F9F9));
  EXPECT_EQ(capture.At(8, 7), Hex(0xA0A0A0));  // TextDisabled
}

TEST_F(DiskScrollBarPaintTest, HighContrastUsesSystemColours) {
  Veltkit::internal::SystemFacts facts;
  facts.high_contrast = true;
  // The forced setting has to be alive while Paint runs, so the guard comes before the capture.
  Veltkit::internal::ScopedSystemFacts scoped(facts);
  const qorvex::testing::Capture capture = Paint();
  // Compared with live system colours, as their values depend on the user's scheme. Thumb and
  // arrows share one colour here.
  EXPECT_EQ(capture.At(8, 100), ::GetSysColor(COLOR_SCROLLBAR));
  EXPECT_EQ(capture.At(8, 28), ::GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(capture.At(8, 7), ::GetSysColor(COLOR_BTNTEXT));
}

TEST_F(DiskScrollBarPaintTest, FocusShowsAsTheAccentOutlineWithoutTheSystemCaret) {
  bar_.SetFocus();
  ASSERT_EQ(::GetFocus(), bar_.m_hWnd);
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(::GetGUIThreadInfo(0, &info));
  EXPECT_NE(info.hwndCaret, bar_.m_hWnd);
  const qorvex::testing::Capture capture = Paint();
  // x = 4 is the pill's leftmost column, where the outline runs; x = 8 is its middle.
  EXPECT_EQ(capture.At(4, 28), Hex(0x0078D4));  // the pill's outline
  EXPECT_EQ(capture.At(8, 28), Hex(0xA0A0A0));  // its fill is unchanged
}

TEST_F(DiskScrollBarPaintTest, PrintWithoutDeviceContextDoesNothing) {
  EXPECT_EQ(::SendMessageW(bar_.m_hWnd, WM_PRINTCLIENT, 0, PRF_CLIENT), 0);
  // 1 tells the system that the background is dealt with, so it does not erase before the bar
  // paints.
  EXPECT_EQ(::SendMessageW(bar_.m_hWnd, WM_ERASEBKGND, 0, 0), 1);
}

}  // namespace

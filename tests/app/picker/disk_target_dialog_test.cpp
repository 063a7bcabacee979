// The target picker as a user meets it: opened modally from its resource,
// driven from a second thread through the message queue (clicks, keys, wheel
// turns, scroll-bar notices), and read back through its windows and DoModal's
// answer.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/picker/disk_target_dialog.h"
#include "app/picker/picker_metrics.h"
#include "controls/system/system_facts.h"
#include "controls/theme/color_palette.h"
#include "resources/resource.h"
#include "tests/controls/support/theme_scope.h"
#include "tests/support/window_harness.h"

namespace {

using qorvex::testing::SettleUi;
using qorvex::testing::UiInvoker;

// Ids start at 100 while list indices start at 0, so a test that mixed up the two would fail: the
// card at index 1 has id 101. A count of 0 gives an empty vector, which is the "no devices" case.
std::vector<TargetListItem> MakeItems(std::size_t count) {
  std::vector<TargetListItem> items;
  for (std::size_t i = 0; i < count; ++i) {
    const std::wstring number = std::to_wstring(i);
    items.push_back({100 + i, L"Disk " + number, L"Disk " + number + L" · E: · 14.90 GiB", L"Removable"});
  }
  return items;
}

// A null or destroyed handle yields an empty string, because the zeroed buffer is left as it was.
// Text beyond 511 characters is cut off.
std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  ::GetWindowTextW(window, text, 512);
  return text;
}

RECT WindowRectOf(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return rect;
}

// A control's rectangle in its parent's client coordinates.
RECT PlaceOf(HWND control) {
  // The rectangle is passed as two points, its top-left and bottom-right corners, which is why the
  // mapping below is given a count of 2.
  RECT rect = WindowRectOf(control);
  ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The handle may already be destroyed when this is asked, since a choice closes the dialog, so its
// existence is tested before its visibility.
bool IsOpen(HWND dialog) { return ::IsWindow(dialog) && ::IsWindowVisible(dialog); }

void CloseIfOpen(HWND dialog) {
  // Posted rather than sent, so the script's thread does not wait while the dialog closes. The
  // handle is tested first because a script may already have closed the picker.
  if (::IsWindow(dialog)) ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

// What one modal run left behind: DoModal's return value and the chosen id. The id stays empty
// when the picker was left without a choice, so tests check both.
struct PickerRun {
  INT_PTR answer = 0;
  std::optional<std::uint64_t> result;
};

using PickerScript = std::function<void(HWND dialog, const UiInvoker& invoker, DiskTargetDialog& picker)>;

// Runs the picker modally while the script drives it; a script that leaves it
// open has it cancelled.
PickerRun RunPicker(std::vector<TargetListItem> items, std::optional<std::uint64_t> preselected, bool english,
                    const PickerScript& script) {
  // The picker lives in this frame, beyond its modal loop, so result() can still be read after its
  // window is gone.
  DiskTargetDialog picker(std::move(items), preselected, english, nullptr);
  PickerRun run;
  run.answer = qorvex::testing::RunModalOnDialog([&] { return picker.DoModal(); },
                                                 [&](HWND dialog, const UiInvoker& invoker) {
                                                   script(dialog, invoker, picker);
                                                   // Scripts may end with a key or click they have just
                                                   // posted, as the Enter tests do. Settling first lets
                                                   // that input close the picker by itself, so the
                                                   // cancel below is posted just to a dialog the script
                                                   // really left open.
                                                   SettleUi(invoker);
                                                   CloseIfOpen(dialog);
                                                 });
  run.result = picker.result();
  return run;
}

// Sent from the script's thread, the message waits for the UI thread's answer. Sent messages are
// handled ahead of posted ones, so a test must settle the UI before it reads the effect of posted
// input.
int TopIndex(HWND list) { return static_cast<int>(::SendMessageW(list, LB_GETTOPINDEX, 0, 0)); }
// LB_ERR (-1) means that no card is selected.
int Selection(HWND list) { return static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0)); }

// SB_CTL says that the handle is the scroll bar control itself and not a window with a built-in
// bar. cbSize has to be filled in or the call fails, which would leave the range, page and
// position at zero.
SCROLLINFO BarInfo(HWND bar) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  ::GetScrollInfo(bar, SB_CTL, &info);
  return info;
}

// The work area leaves out the taskbar. It is in screen coordinates and need not start at 0,0, so
// callers add its left and top when they work out a centred position.
RECT WorkAreaOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcWork;
}

// The wheel as the system delivers it: to the focus window, with the
// pointer's screen position.
void PostWheel(HWND target, short delta, POINT screen) {
  ::PostMessageW(target, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), MAKELPARAM(screen.x, screen.y));
}

// Screen coordinates, as WM_MOUSEWHEEL carries them, unlike the client coordinates that the click
// helpers take.
POINT CentreOnScreen(HWND window) {
  const RECT rect = WindowRectOf(window);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The user's wheel setting for one scope.
class WheelLines {
 public:
  // The old value is saved before the new one is set. The setting belongs to the whole user
  // session, but the last argument of 0 neither stores it in the user profile nor broadcasts a
  // change. An instance has to be alive for as long as the picker runs.
  explicit WheelLines(UINT lines) {
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &saved_, 0);
    ::SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, lines, nullptr, 0);
  }
  ~WheelLines() { ::SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, saved_, nullptr, 0); }
  // Not copyable: the destructor of a copy would restore the setting early, in the middle of the
  // scope.
  WheelLines(const WheelLines&) = delete;
  WheelLines& operator=(const WheelLines&) = delete;

 private:
  // The value restored if reading the user's setting failed.
  UINT saved_ = 3;
};

// Puts each test under the light theme. A test that needs another DPI or mode opens a second
// ThemeScope inside this one.
class TargetPickerTest : public ::testing::Test {
 protected:
  veltkit_testing::ThemeScope theme_{Veltkit::ThemeMode::Light};
};

TEST_F(TargetPickerTest, SizeAndControlsFollowTheItemCount) {
  struct SizeCase {
    std::size_t items;
    UINT dpi;
    int width;
    int height;
    bool scrolling;
  };
  // The height is 88 per row plus 178, with the rows held between one and five: 3 x 88 + 178 = 442
  // and 5 x 88 + 178 = 618. At 144 DPI both lengths grow by half: 680 becomes 1020 and 442 becomes
  // 663.
  const SizeCase cases[] = {
      {0, 96, 680, 266, false},   // room for one card: 1 x 88 + 178
      {3, 96, 680, 442, false},
      {7, 96, 680, 618, true},    // five rows at most, the rest scrolls
      {3, 144, 1020, 663, false},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.items << " items at " << c.dpi << " DPI");
    // Has to be in place before RunPicker, since the picker takes its size from the DPI reported
    // when it opens.
    veltkit_testing::ThemeScope scope(Veltkit::ThemeMode::Light,
                                      veltkit_testing::KnownSystemWith([&](auto& facts) { facts.dpi = c.dpi; }));
    // Filled in by the script and checked after the run, because the windows no longer exist once
    // RunPicker returns.
    RECT window{};
    RECT client{};
    RECT work{};
    bool list_shown = false, bar_shown = false, empty_shown = false, hint_shown = false, cancel_shown = false;
    RECT list{};
    SCROLLINFO bar{};
    int title_bar = 0;
    const PickerRun run = RunPicker(MakeItems(c.items), std::nullopt, false,
                                    [&](HWND dialog, const UiInvoker& invoker, DiskTargetDialog& picker) {
                                      window = WindowRectOf(dialog);
                                      ::GetClientRect(dialog, &client);
                                      work = WorkAreaOf(dialog);
                                      list_shown = ::IsWindowVisible(::GetDlgItem(dialog, IDC_TARGET_LIST));
                                      bar_shown = ::IsWindowVisible(::GetDlgItem(dialog, IDC_TARGET_SCROLLBAR));
                                      empty_shown = ::IsWindowVisible(::GetDlgItem(dialog, IDC_TARGET_EMPTY));
                                      hint_shown = ::IsWindowVisible(::GetDlgItem(dialog, IDC_TARGET_HINT));
                                      cancel_shown = ::IsWindowVisible(::GetDlgItem(dialog, IDCANCEL));
                                      list = PlaceOf(::GetDlgItem(dialog, IDC_TARGET_LIST));
                                      bar = BarInfo(::GetDlgItem(dialog, IDC_TARGET_SCROLLBAR));
                                      // Window handles can be queried from the script's thread,
                                      // but a method of the picker object is called on the UI
                                      // thread that owns it.
                                      invoker.Run([&] { title_bar = picker.GetTitleBarHeight(); });
                                    });
    // The script leaves the picker open, so this answer comes from RunPicker's own cancel.
    EXPECT_EQ(run.answer, IDCANCEL);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(window.right - window.left, c.width);
    EXPECT_EQ(window.bottom - window.top, c.height);
    // Centred in the monitor's work area.
    EXPECT_EQ(window.left, work.left + ((work.right - work.left) - c.width) / 2);
    EXPECT_EQ(window.top, work.top + ((work.bottom - work.top) - c.height) / 2);
    EXPECT_TRUE(hint_shown);
    EXPECT_TRUE(cancel_shown);
    EXPECT_EQ(list_shown, c.items > 0);
    EXPECT_EQ(empty_shown, c.items == 0);
    EXPECT_EQ(bar_shown, c.scrolling);
    // The list as the layout places it in this window's client area.
    const PickerLayout layout = LayoutPicker(client.right, client.bottom, title_bar, c.dpi, c.items);
    // The expected place is computed from the live client size and title bar height, so this
    // checks that the dialog applies LayoutPicker's result, while the numbers of the layout itself
    // are covered by the metrics tests.
    EXPECT_EQ(list.left, layout.list.rect.left);
    EXPECT_EQ(list.top, layout.list.rect.top);
    EXPECT_EQ(list.right, layout.list.rect.right);
    EXPECT_EQ(list.bottom, layout.list.rect.bottom);
    // The range ends at the last index, not at the count: 7 items give 6. An empty list gives 0
    // rather than -1.
    EXPECT_EQ(bar.nMax, c.items > 0 ? static_cast<int>(c.items) - 1 : 0);
    if (c.scrolling) {
      EXPECT_EQ(bar.nPage, 5u);  // whole visible cards
    }
  }
}

TEST_F(TargetPickerTest, TextsFollowTheLanguage) {
  struct TextCase {
    bool english;
    const wchar_t* caption;
    const wchar_t* hint;
    const wchar_t* empty;
    const wchar_t* cancel;
  };
  const TextCase cases[] = {
      {false, L"选择检测目标", L"请选择检测目标。系统盘仅提供只读检测。", L"未找到可选设备，请关闭窗口后刷新设备列表。",
       L"取消"},
      {true, L"Choose analysis target", L"Select a device below. System disks remain read-only.",
       L"No targets available. Close this window and refresh devices.", L"Cancel"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.english);
    std::wstring caption, hint, empty, cancel, entry;
    // One item is enough to have an entry at index 0. The "no devices" text is hidden in this run,
    // yet its window text is set and can be read.
    RunPicker(MakeItems(1), std::nullopt, c.english, [&](HWND dialog, const UiInvoker&, DiskTargetDialog&) {
      caption = TextOf(dialog);
      hint = TextOf(::GetDlgItem(dialog, IDC_TARGET_HINT));
      empty = TextOf(::GetDlgItem(dialog, IDC_TARGET_EMPTY));
      cancel = TextOf(::GetDlgItem(dialog, IDCANCEL));
      HWND list = ::GetDlgItem(dialog, IDC_TARGET_LIST);
      // LB_GETTEXT takes no buffer length, so the buffer must be larger than any entry used here.
      // That the text comes back at all shows that the list box stores strings besides drawing its
      // cards.
      wchar_t text[256] = {};
      ::SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
      entry = text;
    });
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(hint, c.hint);
    EXPECT_EQ(empty, c.empty);
    EXPECT_EQ(cancel, c.cancel);
    // Each entry's string serves type-ahead and screen readers.
    EXPECT_EQ(entry, L"Disk 0 · Disk 0 · E: · 14.90 GiB · Removable");
  }
}

TEST_F(TargetPickerTest, ACardClickChoosesAMarginClickOnlySelects) {
  // Points in item 1 (client y 88..176 of a 636-pixel-wide list): its card
  // is inset 2 pixels at the sides and 4 at the top and bottom.
  struct ClickCase {
    POINT point;
    bool chooses;
  };
  // With those insets the card covers x 2 to 634 and y 92 to 172. So y 90 falls in the gap above
  // it and y 174 in the gap below, while 3,93 lies just inside the corner.
  const ClickCase cases[] = {
      {{1, 132}, false},    // the left margin
      {{318, 90}, false},   // the gap above the card
      {{318, 174}, false},  // the gap below it
      {{3, 93}, true},      // the card's top-left corner
      {{318, 132}, true},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    bool open_after = false;
    int selection = -1;
    const PickerRun run = RunPicker(MakeItems(3), std::nullopt, false, [&](HWND dialog, const UiInvoker& invoker,
                                                                           DiskTargetDialog&) {
      HWND list = ::GetDlgItem(dialog, IDC_TARGET_LIST);
      qorvex::testing::PostClick(list, c.point);
      SettleUi(invoker);
      open_after = IsOpen(dialog);
      // A choice destroys the list together with the dialog, so the selection is read just when
      // the picker is still there.
      if (open_after) selection = Selection(list);
    });
    if (c.chooses) {
      EXPECT_FALSE(open_after);
      EXPECT_EQ(run.answer, IDOK);
      ASSERT_TRUE(run.result);
      EXPECT_EQ(*run.result, 101u);  // the id of item 1
    } else {
      EXPECT_TRUE(open_after);
      EXPECT_EQ(selection, 1);  // the list box selected it
      EXPECT_EQ(run.answer, IDCANCEL);
      EXPECT_FALSE(run.result);
    }
  }
}

TEST_F(TargetPickerTest, EnterChoosesOnlyASelectedCard) {
  bool open_without_selection = false;
  const PickerRun run = RunPicker(MakeItems(3), std::nullopt, false, [&](HWND dialog, const UiInvoker& invoker,
                                                                         DiskTargetDialog&) {
    HWND list = ::GetDlgItem(dialog, IDC_TARGET_LIST);
    // A failing ASSERT leaves this lambda, not the test. RunPicker then still cancels the picker,
    // so the modal loop ends.
    ASSERT_EQ(Selection(list), LB_ERR);
    qorvex::testing::PostKey(list, VK_RETURN);
    SettleUi(invoker);
    open_without_selection = IsOpen(dialog);
    // The arrow keys select as in any list box; Enter then chooses.
    qorvex::testing::PostKey(list, VK_DOWN);
    // The first Down selects card 0 and the second moves to card 1, hence id 101 below. The three
    // keys need no settling between them because the queue keeps their order.
    qorvex::testing::PostKey(list, VK_DOWN);
    qorvex::testing::PostKey(list, VK_RETURN);
  });
  EXPECT_TRUE(open_without_selection);
  EXPECT_EQ(run.answer, IDOK);
  ASSERT_TRUE(run.result);
  EXPECT_EQ(*run.result, 101u);
}

TEST_F(TargetPickerTest, PreselectionAndWaysOut) {
  // The preselected card is selected and Enter takes it.
  PickerRun run = RunPicker(MakeItems(4), 102, false, [&](HWND dialog, const UiInvoker&, DiskTargetDialog&) {
    HWND list = ::GetDlgItem(dialog, IDC_TARGET_LIST);
    // Ids run from 100 to 103, so 102 is the card at index 2.
    EXPECT_EQ(Selection(list), 2);
    qorvex::testing::PostKey(list, VK_RETURN);
  });
  EXPECT_EQ(run.answer, IDOK);
  EXPECT_EQ(run.result, std::optional<std::uint64_t>(102));

  // An id that no card has selects nothing.
  int selection = 0;
  run = RunPicker(MakeItems(4), 7, false, [&](HWND dialog, const UiInvoker&, DiskTargetDialog&) {
    selection = Selection(::GetDlgItem(dialog, IDC_TARGET_LIST));
  });
  EXPECT_EQ(selection, LB_ERR);

  // Escape, the Cancel button and the close box leave without a result, also
  // after a card was selected.
  const std::function<void(HWND)> exits[] = {
      [](HWND dialog) { qorvex::testing::PostKey(::GetDlgItem(dialog, IDC_TARGET_LIST), VK_ESCAPE); },
      [](HWND dialog) { ::PostMessageW(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0); },
      [](HWND dialog) { ::PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); },
  };
  for (const auto& leave : exits) {
    bool left = false;
    // Card 101 is selected from the start, so an exit that wrongly took the selection would show
    // up as a result.
    run = RunPicker(MakeItems(4), 101, false, [&](HWND dialog, const UiInvoker& invoker, DiskTargetDialog&) {
      leave(dialog);
      SettleUi(invoker);
      // Noted before RunPicker's own cancel, which would also answer IDCANCEL. Without it, an exit
      // that did nothing would pass unnoticed.
      left = !::IsWindow(dialog);
    });
    EXPECT_TRUE(left);
    EXPECT_EQ(run.answer, IDCANCEL);
    EXPECT_FALSE(run.result);
  }

  // Without any card only Cancel closes it: Enter and OK do nothing.
  bool open = false;
  run = RunPicker(MakeItems(0), std::nullopt, false, [&](HWND dialog, const UiInvoker& invoker, DiskTargetDialog&) {
    ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    SettleUi(invoker);
    open = IsOpen(dialog);
  });
  // The picker outlived the posted IDOK, so the IDCANCEL below stems from RunPicker's closing
  // cancel.
  EXPECT_TRUE(open);
  EXPECT_EQ(run.answer, IDCANCEL);
}

TEST_F(TargetPickerTest, WheelStepsAreTheUsersLinesUpToTheLastTop) {
  struct WheelCase {
    std::size_t items;
    UINT lines;
    std::vector<short> deltas;
    std::vector<int> tops;  // after each turn
  };
  // The last top is the item count less five. For twelve cards at three lines that is 7: one notch
  // goes to 3, a double notch to 3 + 6 = 9 and is held at 7, and one notch back gives 4. At one
  // line a notch, -60 moves nothing until a second -60 completes the 120.
  const WheelCase cases[] = {
      // Seven cards, five visible: the last top index is 2.
      {7, 3, {-120, -120, 120}, {2, 2, 0}},
      {7, 1, {-120, -60, -60, 120}, {1, 1, 2, 1}},  // half notches add up
      {12, 3, {-120, -240, 120}, {3, 7, 4}},
      {12, WHEEL_PAGESCROLL, {-120, -120}, {5, 7}},  // a page of five cards per notch
      {7, 0, {-120}, {0}},                            // wheel scrolling turned off
  };
  for (const WheelCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.items << " items, " << c.lines << " lines");
    // Declared outside the run, so the setting holds for all the turns of this case and is
    // restored before the next.
    WheelLines lines(c.lines);
    std::vector<int> tops;
    std::vector<int> positions;
    RunPicker(MakeItems(c.items), std::nullopt, false, [&](HWND dialog, const UiInvoker& invoker, DiskTargetDialog&) {
      HWND list = ::GetDlgItem(dialog, IDC_TARGET_LIST);
      HWND bar = ::GetDlgItem(dialog, IDC_TARGET_SCROLLBAR);
      for (short delta : c.deltas) {
        PostWheel(list, delta, CentreOnScreen(list));
        // Each turn is handled fully before the next, so the list's top and the bar's position can
        // be noted turn by turn.
        SettleUi(invoker);
        tops.push_back(TopIndex(list));
        positions.push_back(BarInfo(bar).nPos);
      }
    });
    EXPECT_EQ(tops, c.tops);
    EXPECT_EQ(positions, c.tops);  // the bar follows the list
  }
}

TEST_F(TargetPickerTest, WheelOutsideTheListScrollsNothing) {
  WheelLines lines(3);
  std::vector<int> tops;
  RunPicker(MakeItems(7), std::nullopt, false, [&](HWND dialog, const UiInvoker& invoker, DiskTargetDialog&) {
    HWND list = ::GetDlgItem(dialog, IDC_TARGET_LIST);
    HWND bar = ::GetDlgItem(dialog, IDC_TARGET_SCROLLBAR);
    HWND cancel = ::GetDlgItem(dialog, IDCANCEL);
    // The two turns separate the window that receives the message from the place the pointer is
    // over. The pointer decides: this turn reaches the list itself and still moves nothing, while
    // the next is sent to Cancel and scrolls to the last top, 2.
    PostWheel(list, -120, CentreOnScreen(cancel));  // aimed at the list, the pointer over Cancel
    SettleUi(invoker);
    tops.push_back(TopIndex(list));
    PostWheel(cancel, -120, CentreOnScreen(bar));  // over the bar: it scrolls the list
    SettleUi(invoker);
    tops.push_back(TopIndex(list));
  });
  EXPECT_EQ(tops, (std::vector<int>{0, 2}));
}

TEST_F(TargetPickerTest, ScrollBarActionsMoveTheListButHomeAndEndDoNot) {
  struct ActionCase {
    int top_before;
    UINT code;
    int top_after;
  };
  // Seven cards with five visible allow tops 0 to 2. A page down from 0 would reach 5 and stops at
  // 2, and a line up from 0 stays at 0.
  const ActionCase cases[] = {
      {0, SB_LINEDOWN, 1}, {1, SB_LINEUP, 0},     {0, SB_LINEUP, 0},       {0, SB_PAGEDOWN, 2},
      {2, SB_PAGEUP, 0},   {2, SB_TOP, 2},        {0, SB_BOTTOM, 0},       {1, SB_ENDSCROLL, 1},
  };
  std::vector<int> tops;
  std::vector<int> positions;
  std::vector<LRESULT> answers;
  int home_top = -1;
  RunPicker(MakeItems(7), std::nullopt, false, [&](HWND dialog, const UiInvoker& invoker, DiskTargetDialog&) {
    HWND list = ::GetDlgItem(dialog, IDC_TARGET_LIST);
    HWND bar = ::GetDlgItem(dialog, IDC_TARGET_SCROLLBAR);
    for (const ActionCase& c : cases) {
      // The action and its effect on the list in one step of the UI thread;
      // the bar then follows through what the list posts.
      invoker.Run([&] {
        ::SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(c.top_before), 0);
        // Sent straight to the dialog in the form a scroll bar uses: the action in the low word
        // and the bar's handle as LPARAM. The answer is kept because a handled WM_VSCROLL returns
        // 0.
        answers.push_back(
            ::SendMessageW(dialog, WM_VSCROLL, MAKEWPARAM(c.code, 0), reinterpret_cast<LPARAM>(bar)));
        tops.push_back(TopIndex(list));
      });
      SettleUi(invoker);
      // Read after settling, unlike the list's top, since the bar catches up through posted
      // messages.
      positions.push_back(BarInfo(bar).nPos);
    }
    // Home on the bar's own keyboard sends SB_TOP: the list stays put.
    invoker.Run([&] { ::SendMessageW(list, LB_SETTOPINDEX, 2, 0); });
    // The list was put at its last top, 2, beforehand. Had Home scrolled it, home_top would be 0.
    qorvex::testing::PostKey(bar, VK_HOME);
    SettleUi(invoker);
    home_top = TopIndex(list);
  });
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].code);
    EXPECT_EQ(tops[i], cases[i].top_after);
    EXPECT_EQ(positions[i], cases[i].top_after);
    EXPECT_EQ(answers[i], 0);
  }
  EXPECT_EQ(home_top, 2);
}

TEST_F(TargetPickerTest, KeyboardScrollingKeepsTheBarInStep) {
  std::vector<int> positions;
  std::vector<int> selections;
  RunPicker(MakeItems(7), std::nullopt, false, [&](HWND dialog, const UiInvoker& invoker, DiskTargetDialog&) {
    HWND list = ::GetDlgItem(dialog, IDC_TARGET_LIST);
    HWND bar = ::GetDlgItem(dialog, IDC_TARGET_SCROLLBAR);
    // The first key only selects the first card (the list box's way).
    for (UINT key : {VK_DOWN, VK_END, VK_HOME, VK_NEXT}) {
      qorvex::testing::PostKey(list, key);
      SettleUi(invoker);
      selections.push_back(Selection(list));
      positions.push_back(BarInfo(bar).nPos);
      EXPECT_EQ(BarInfo(bar).nPos, TopIndex(list));
    }
  });
  // End selects card 6 and scrolls to top 2, and Home returns both to 0. Page Down from card 0
  // goes to card 4, the last of the five visible ones, so the top stays at 0.
  EXPECT_EQ(selections, (std::vector<int>{0, 6, 0, 4}));
  EXPECT_EQ(positions, (std::vector<int>{0, 2, 0, 0}));
}

TEST_F(TargetPickerTest, DraggingTheThumbScrollsTheList) {
  int top = -1;
  RunPicker(MakeItems(12), std::nullopt, false, [&](HWND dialog, const UiInvoker& invoker, DiskTargetDialog& picker) {
    HWND bar = ::GetDlgItem(dialog, IDC_TARGET_SCROLLBAR);
    POINT thumb{};
    int track = 0;
    invoker.Run([&] {
      // The geometry comes from the live bar, in its client coordinates, so the drag starts in the
      // middle of the thumb whatever its size.
      const ScrollBarGeometry g = picker.scroll_bar().GetGeometry();
      thumb = {(g.thumb.left + g.thumb.right) / 2, (g.thumb.top + g.thumb.bottom) / 2};
      // Dragging by the whole track length goes past the end from any starting point, so the list
      // must stop at its last top, 12 - 5 = 7.
      track = g.client.bottom - g.client.top;
    });
    ::PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(thumb.x, thumb.y));
    ::PostMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(thumb.x, thumb.y + track));
    ::PostMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(thumb.x, thumb.y + track));
    SettleUi(invoker);
    top = TopIndex(::GetDlgItem(dialog, IDC_TARGET_LIST));
  });
  EXPECT_EQ(top, 7);  // twelve cards, five visible
}

// The mode is what the test switches on; the theme is the one whose colours are then expected.
struct CardPaintCase {
  Veltkit::ThemeMode mode;
  Veltkit::Theme theme;
};

class TargetPickerPaint : public TargetPickerTest, public ::testing::WithParamInterface<CardPaintCase> {};

TEST_P(TargetPickerPaint, SelectedAndPlainCards) {
  // Replaces the fixture's light mode for this test and has to come before the picker opens and
  // paints.
  veltkit_testing::ThemeScope scope(GetParam().mode);
  qorvex::testing::Capture capture;
  // Id 101 selects the middle card, which leaves a plain card above and below it for comparison.
  RunPicker(MakeItems(3), 101, false, [&](HWND dialog, const UiInvoker& invoker, DiskTargetDialog&) {
    invoker.Run([&] { capture = qorvex::testing::CaptureVisible(::GetDlgItem(dialog, IDC_TARGET_LIST)); });
  });
  // Stops here when nothing was captured, before any pixel is read.
  ASSERT_FALSE(capture.empty());
  const auto color = [&](Veltkit::ColorRole role) { return Veltkit::GetThemeColor(role, GetParam().theme, nullptr); };
  // Below each card's icon, and the gap between two cards.
  EXPECT_EQ(capture.At(10, 70), color(Veltkit::ColorRole::ControlFill));
  // Each item is 88 pixels high, so adding 88 or 176 reads the same spot in the second and third
  // card. Row 70 lies within the card, which spans 4 to 84 of its item.
  EXPECT_EQ(capture.At(10, 88 + 70), color(Veltkit::ColorRole::SelectionBackground));
  EXPECT_EQ(capture.At(10, 176 + 70), color(Veltkit::ColorRole::ControlFill));
  // Row 90 is inside the 4-pixel margin at the top of item 1, where the window background shows
  // between the cards.
  EXPECT_EQ(capture.At(capture.width / 2, 88 + 2), color(Veltkit::ColorRole::WindowBackground));
  // The selected card's outline is accent-coloured, the others' the stroke.
  EXPECT_EQ(capture.At(capture.width / 2, 88 + 4), color(Veltkit::ColorRole::AccentFill));
  // Row 4 is the first row of the first card, just as 88 + 4 is of the second, so both reads land
  // on an outline.
  EXPECT_EQ(capture.At(capture.width / 2, 4), color(Veltkit::ColorRole::Stroke));
}

// Runs the paint test once for each theme, with mode and expected colours paired.
INSTANTIATE_TEST_SUITE_P(Themes, TargetPickerPaint,
                         ::testing::Values(CardPaintCase{Veltkit::ThemeMode::Light, Veltkit::Theme::Light},
                                           CardPaintCase{Veltkit::ThemeMode::Dark, Veltkit::Theme::Dark}));

}  // namespace

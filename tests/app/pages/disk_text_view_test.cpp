// The report view given a long text: it shows the first screens at once and
// gets the rest in slices on its own timer, ending with exactly the text it
// was given, while what the user set (scroll position, selection) stays; a
// new text wins over the one still coming, and the window's end stops it.
// Where a test needs the fill held, it holds the view's timer and sends the
// WM_TIMER itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "app/pages/disk_text_view.h"
#include "app/pages/text_fill.h"
#include "tests/support/framework_host.h"
#include "tests/support/window_harness.h"

namespace {

using qorvex::testing::FrameworkHost;
using qorvex::testing::PumpPending;
using qorvex::testing::PumpUntil;

constexpr DWORD kViewStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY;
// The JSON view's: long lines scroll sideways instead of wrapping.
constexpr DWORD kWideViewStyle = kViewStyle | WS_HSCROLL | ES_AUTOHSCROLL;

// `count` lines of a report, CR LF each, marked with `mark`; every tenth is
// wider than the view.
std::wstring Report(std::size_t count, const std::wstring& mark = L"行") {
  std::wstring text;
  for (std::size_t i = 0; i < count; ++i) {
    text += mark + L" " + std::to_wstring(i) + L" [警告] 孤立的长文件名目录项 lost" + std::to_wstring(i) + L".dat";
    if (i % 10 == 0) text += std::wstring(200, L'x');
    text += L"\r\n";
  }
  return text;
}

class DiskTextViewTest : public ::testing::Test {
 protected:
  void Make(DWORD style) {
    ASSERT_TRUE(view_.Create(style, CRect(10, 10, 590, 390), &host_, 100));
    view_.surface().SetVariant(Veltkit::EditSurfaceVariant::Reading);
    ASSERT_TRUE(view_.surface().Attach(view_.GetSafeHwnd()));
    PumpPending();
  }
  std::wstring Shown() const {
    CString text;
    view_.GetWindowText(text);
    return text.GetString();
  }
  // One slice, as the view's timer gives it.
  void Tick() { view_.SendMessage(WM_TIMER, DiskTextView::kFillTimer, 0); }
  // Slices until the fill ends, `check` after each; a fill never takes more
  // slices than the text has lines.
  void TickUntilFilled(std::size_t lines, const std::function<void()>& check = [] {}) {
    for (std::size_t slice = 0; slice <= lines && view_.filling(); ++slice) {
      Tick();
      check();
      if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_FALSE(view_.filling()) << "the fill did not end";
  }
  int FirstLine() const { return static_cast<int>(view_.SendMessage(EM_GETFIRSTVISIBLELINE)); }
  std::pair<DWORD, DWORD> Selection() const {
    DWORD start = 0;
    DWORD end = 0;
    view_.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }

  FrameworkHost host_{600, 400};
  DiskTextView view_;
};

TEST_F(DiskTextViewTest, ATextEndsWholeAndExactShortAtOnceLongInSlices) {
  struct Case {
    const char* name;
    DWORD style;
    std::size_t lines;
    bool on_timer;  // the view's own timer brings the slices, else the test
  };
  const Case cases[] = {
      {"short, wrapping", kViewStyle, 200, true},
      {"long, wrapping", kViewStyle, 20000, false},
      {"short, scrolling sideways", kWideViewStyle, kTextFillAtOnceLines, true},
      {"long, scrolling sideways", kWideViewStyle, 5000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view_.DestroyWindow();
    ASSERT_NO_FATAL_FAILURE(Make(c.style));
    view_.HoldFill(!c.on_timer);
    const std::wstring text = Report(c.lines);
    EXPECT_TRUE(view_.ShowText(text));
    const bool long_text = c.lines > kTextFillAtOnceLines;
    EXPECT_EQ(view_.filling(), long_text);
    // At once, the first screens or all of it.
    EXPECT_EQ(Shown(), text.substr(0, TextFillFirstPartEnd(text)));
    if (c.on_timer) {
      ASSERT_TRUE(PumpUntil([&] { return !view_.filling(); }));
    } else {
      TickUntilFilled(c.lines);
    }
    EXPECT_TRUE(Shown() == text) << "the view holds " << Shown().size() << " of " << text.size() << " characters";
    EXPECT_EQ(FirstLine(), 0);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 0}));
    // The same text again changes nothing.
    EXPECT_FALSE(view_.ShowText(text));
    EXPECT_FALSE(view_.filling());
  }
}

TEST_F(DiskTextViewTest, WhatTheUserSetWhileTheTextComesStays) {
  struct Case {
    const char* name;
    DWORD style;
  };
  for (const Case& c : {Case{"wrapping", kViewStyle}, Case{"scrolling sideways", kWideViewStyle}}) {
    SCOPED_TRACE(c.name);
    view_.DestroyWindow();
    ASSERT_NO_FATAL_FAILURE(Make(c.style));
    view_.HoldFill(true);
    const std::wstring text = Report(5000);
    ASSERT_TRUE(view_.ShowText(text));
    ASSERT_TRUE(view_.filling());
    // The user scrolls down two pages and to the side, and selects a few
    // characters.
    view_.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    view_.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    const bool sideways = (c.style & WS_HSCROLL) != 0;
    for (int i = 0; sideways && i < 3; ++i) view_.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    // A selection within what the view shows, as a drag of the mouse makes.
    const auto line_start = static_cast<DWORD>(view_.SendMessage(EM_LINEINDEX, FirstLine() + 2));
    view_.SendMessage(EM_SETSEL, line_start + 20, line_start + 28);
    const int first_line = FirstLine();
    const int column = ::GetScrollPos(view_.GetSafeHwnd(), SB_HORZ);
    ASSERT_GT(first_line, 0);
    if (sideways) {
      ASSERT_GT(column, 0);
    }
    const std::pair<DWORD, DWORD> selection = Selection();
    ASSERT_EQ(selection, (std::pair<DWORD, DWORD>{line_start + 20, line_start + 28}));

    TickUntilFilled(5000, [&] {
      ASSERT_EQ(FirstLine(), first_line);
      ASSERT_EQ(Selection(), selection);
      if (sideways) {
        ASSERT_EQ(::GetScrollPos(view_.GetSafeHwnd(), SB_HORZ), column);
      }
    });
    EXPECT_TRUE(Shown() == text);
    // The scroll bar follows the text that came.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE;
    ASSERT_TRUE(::GetScrollInfo(view_.GetSafeHwnd(), SB_VERT, &info));
    EXPECT_GE(info.nMax, 4999);
  }
}

TEST_F(DiskTextViewTest, ANewTextDuringAFillWinsAndTheFirstNeverComesBack) {
  ASSERT_NO_FATAL_FAILURE(Make(kViewStyle));
  view_.HoldFill(true);
  const std::wstring first = Report(4000, L"FIRST");
  struct Case {
    const char* name;
    std::function<void()> replace;
    std::wstring replacement;
  };
  const std::wstring second = Report(3000, L"SECOND");
  const std::wstring short_text = Report(20, L"SHORT");
  const Case cases[] = {
      {"another long text", [&] { EXPECT_TRUE(view_.ShowText(second)); }, second},
      {"a short text", [&] { EXPECT_TRUE(view_.ShowText(short_text)); }, short_text},
      {"emptying", [&] { EXPECT_TRUE(view_.ShowText(L"")); }, L""},
      {"a text set directly", [&] { view_.SetWindowText(short_text.c_str()); }, short_text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(view_.ShowText(first));
    Tick();
    ASSERT_TRUE(view_.filling());
    // The same text again goes on where it was.
    const std::size_t had = Shown().size();
    EXPECT_FALSE(view_.ShowText(first));
    EXPECT_EQ(Shown().size(), had);

    c.replace();
    TickUntilFilled(3000, [&] {
      const std::wstring shown = Shown();
      ASSERT_EQ(shown, c.replacement.substr(0, shown.size()));
      ASSERT_EQ(shown.find(L"FIRST"), std::wstring::npos);
    });
    EXPECT_TRUE(Shown() == c.replacement);
    // A timer message that still comes changes nothing.
    Tick();
    EXPECT_TRUE(Shown() == c.replacement);
  }
}

TEST_F(DiskTextViewTest, TheWindowsEndStopsAFill) {
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "held by the test" : "on the view's timer");
    ASSERT_NO_FATAL_FAILURE(Make(kViewStyle));
    view_.HoldFill(held);
    ASSERT_TRUE(view_.ShowText(Report(5000)));
    if (held) Tick();
    ASSERT_TRUE(view_.filling());
    HWND window = view_.GetSafeHwnd();
    view_.DestroyWindow();
    PumpPending();
    EXPECT_FALSE(view_.filling());
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_FALSE(view_.ShowText(Report(5000)));
  }
  // The object serves a window of its own again.
  ASSERT_NO_FATAL_FAILURE(Make(kViewStyle));
  view_.HoldFill(false);
  const std::wstring text = Report(3000);
  ASSERT_TRUE(view_.ShowText(text));
  ASSERT_TRUE(PumpUntil([&] { return !view_.filling(); }));
  EXPECT_TRUE(Shown() == text);
}

}  // namespace

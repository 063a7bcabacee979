#include <gtest/gtest.h>

#include <string>

#include "app/pages/text_fill.h"

namespace {

// `count` lines "line N", each ending CR LF but the last when `trailing` is false.
std::wstring Lines(std::size_t count, bool trailing = true) {
  std::wstring text;
  for (std::size_t i = 0; i < count; ++i) {
    text += L"line " + std::to_wstring(i);
    if (trailing || i + 1 < count) text += L"\r\n";
  }
  return text;
}

// Where the given line starts in Lines(...): just after the previous line's feed.
std::size_t LineStart(const std::wstring& text, std::size_t line) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < line; ++i) at = text.find(L'\n', at) + 1;
  return at;
}

TEST(TextFill, SlicesEndJustAfterALineFeedOrAtTheEnd) {
  struct Case {
    const char* name;
    std::wstring text;
    std::size_t from;
    std::size_t lines;
    std::size_t end;
  };
  const Case cases[] = {
      {"two of three lines", L"ab\ncd\nef", 0, 2, 6},
      {"CR LF ends", L"ab\r\ncd\r\nef", 0, 1, 4},
      {"from the middle of the text", L"ab\ncd\nef\ngh", 3, 2, 9},
      {"fewer lines left than asked", L"ab\ncd", 0, 5, 5},
      {"the last line ends with a feed", L"ab\ncd\n", 0, 2, 6},
      {"no line asked", L"ab\ncd", 0, 0, 0},
      {"from the end", L"ab\ncd", 5, 3, 5},
      {"from past the end", L"ab", 9, 1, 2},
      {"an empty text", L"", 0, 3, 0},
      {"a text without any feed", L"abcdef", 0, 1, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextSliceEnd(c.text, c.from, c.lines), c.end);
  }
}

TEST(TextFill, AShortTextGoesInAtOnceALongOneStartsWithItsFirstScreens) {
  struct Case {
    const char* name;
    std::wstring text;
    bool at_once;
  };
  const Case cases[] = {
      {"empty", L"", true},
      {"one line", L"one line", true},
      {"as many lines as go in at once", Lines(kTextFillAtOnceLines, false), true},
      {"those lines, each ending with a feed", Lines(kTextFillAtOnceLines), true},
      {"one line more", Lines(kTextFillAtOnceLines + 1, false), false},
      {"twenty thousand lines", Lines(20000), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t first = TextFillFirstPartEnd(c.text);
    if (c.at_once) {
      EXPECT_EQ(first, c.text.size());
    } else {
      EXPECT_EQ(first, LineStart(c.text, kTextFillFirstLines));
    }
  }
  static_assert(kTextFillFirstLines < kTextFillAtOnceLines);
}

TEST(TextFill, EachSliceIsSizedByWhatTheLastOneCost) {
  struct Case {
    const char* name;
    TextSlicePace pace;
    std::uint64_t elapsed_us;
    std::size_t lines;
    double least_line_us;
  };
  const Case cases[] = {
      // The first slice measures a line; the next aims at the budget.
      {"on budget", {1000, 0}, 50000, 1000, 50},
      {"twice as fast as the budget", {1000, 0}, 25000, 2000, 25},
      {"a little slow", {1000, 0}, 62500, 800, 62.5},
      {"at most twice the lines", {1000, 0}, 5000, 2000, 5},
      {"at least half the lines", {1000, 0}, 400000, 500, 400},
      {"never fewer than the least", {100, 0}, 1000000, kTextFillMinSliceLines, 10000},
      {"never more than the most", {8000, 0}, 8000, kTextFillMaxSliceLines, 1},
      {"a slice that took no time", {400, 0}, 0, 800, 0.0025},
      // Beyond its lines at the least time a line took, a slice cost a part
      // that grows with the text in the view: up to a third of the budget
      // the slice keeps to the budget, beyond it to three times that part.
      {"a part under a third of the budget", {3000, 20}, 76000, 1700, 20},
      {"a part of half the budget", {3000, 20}, 85000, 2500, 20},
      {"a part of the whole budget", {3000, 20}, 110000, 5000, 20},
      // The least time a line took stays the least.
      {"a slower line than before", {1000, 10}, 40000, 2000, 10},
      {"a faster line than before", {1000, 80}, 40000, 1250, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TextSlicePace next = NextTextSlicePace(c.pace, c.elapsed_us);
    EXPECT_EQ(next.lines, c.lines);
    EXPECT_DOUBLE_EQ(next.least_line_us, c.least_line_us);
  }
}

}  // namespace

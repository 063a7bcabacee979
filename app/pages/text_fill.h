// How a long text reaches a read-only view without freezing the window: an
// edit control lays out every line of a text it is given (under Wine some
// 30 to 150 microseconds a line, the more for Chinese), so a text of tens of
// thousands of lines would hold the window for seconds.  A short text goes
// in at once; a long one gets its first screens at once and the rest
// appended at its end in slices, each ending at a line end, between which
// the window answers the user.  Plain functions over plain values;
// DiskTextView drives them from its window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A text of at most this many lines goes in at once.
inline constexpr std::size_t kTextFillAtOnceLines = 1000;
// The first part of a longer one: more lines than the tallest view shows.
inline constexpr std::size_t kTextFillFirstLines = 300;
// The lines of the first slice after it; the following ones are sized by
// what the last one cost (NextTextSlicePace).
inline constexpr std::size_t kTextFillFirstSliceLines = 400;
inline constexpr std::size_t kTextFillMinSliceLines = 100;
inline constexpr std::size_t kTextFillMaxSliceLines = 8000;
// What a slice aims to take, in microseconds.
inline constexpr std::uint64_t kTextFillSliceBudgetUs = 50000;

// Where the part after `from` that holds `lines` whole lines ends: just
// after its last line feed, or at the end of the text when fewer remain.
std::size_t TextSliceEnd(std::wstring_view text, std::size_t from, std::size_t lines);

// Where the part the view gets at once ends: the whole of a short text, the
// first screens of a long one.  A long text is filled in slices from there.
std::size_t TextFillFirstPartEnd(std::wstring_view text);

// How the slices of a fill go: the lines of the next one, and the least time
// a line has taken so far in this fill.
struct TextSlicePace {
  std::size_t lines = kTextFillFirstSliceLines;
  double least_line_us = 0;  // 0: no slice yet
};

// The pace after a slice of pace.lines lines that took elapsed_us.  A slice
// aims at the budget.  But a slice also costs a part that grows with the
// text already in the view, not with its own lines (the EDIT walks all its
// lines for every change): once that part takes a third of the budget or
// more, a slice aims at three times that part, so that most of its time
// still goes to new lines.  The lines change by at most a factor of two from
// one slice to the next, and stay between the least and the most a slice
// takes.
TextSlicePace NextTextSlicePace(const TextSlicePace& pace, std::uint64_t elapsed_us);

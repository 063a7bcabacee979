#include "app/pages/text_fill.h"

#include <algorithm>

std::size_t TextSliceEnd(std::wstring_view text, std::size_t from, std::size_t lines) {
  std::size_t at = std::min(from, text.size());
  for (std::size_t line = 0; line < lines; ++line) {
    const std::size_t feed = text.find(L'\n', at);
    if (feed == std::wstring_view::npos) return text.size();
    at = feed + 1;
  }
  return at;
}

std::size_t TextFillFirstPartEnd(std::wstring_view text) {
  // A text of kTextFillAtOnceLines lines has one line feed fewer (or as many,
  // when it ends with one).
  if (TextSliceEnd(text, 0, kTextFillAtOnceLines) == text.size()) return text.size();
  return TextSliceEnd(text, 0, kTextFillFirstLines);
}

TextSlicePace NextTextSlicePace(const TextSlicePace& pace, std::uint64_t elapsed_us) {
  const std::size_t lines = std::max<std::size_t>(pace.lines, 1);
  const double elapsed = static_cast<double>(std::max<std::uint64_t>(elapsed_us, 1));
  const double line_us = elapsed / static_cast<double>(lines);
  TextSlicePace next;
  next.least_line_us = pace.least_line_us > 0 ? std::min(pace.least_line_us, line_us) : line_us;

  const std::size_t most = std::min(kTextFillMaxSliceLines, std::max(lines * 2, kTextFillMinSliceLines));
  const std::size_t least = std::min(std::max(lines / 2, kTextFillMinSliceLines), most);
  // What the slice cost beyond its lines at the least time a line takes.
  const double fixed = std::max(0.0, elapsed - next.least_line_us * static_cast<double>(lines));
  const double aim = std::max(static_cast<double>(kTextFillSliceBudgetUs), 3 * fixed);
  const double wanted = (aim - fixed) / next.least_line_us;
  next.lines = wanted >= static_cast<double>(most) ? most : std::max(static_cast<std::size_t>(wanted), least);
  return next;
}

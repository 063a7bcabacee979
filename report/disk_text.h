// Texts that come from the examined disk (names, labels, and the finding and
// error texts that quote them) as the text report, the result rows and the
// CSV inventory show them.
//
// A volume may hold any 16-bit unit in a name, NUL included.  A NUL would end
// every text that passes through a C string (the views, the clipboard, the
// list), and other control characters would break lines, move the caret or
// start a spreadsheet formula.  The engine's records keep the names exactly,
// because the protected-path filter compares them exactly and the JSON report
// writes them exactly (as \u escapes); only the shown forms are replaced.
#pragma once

#include <string>
#include <string_view>

namespace qorvex {

// The text with every control character (U+0000 to U+001F and U+007F)
// replaced by U+FFFD; everything else is kept, unit by unit.
std::wstring ShownDiskText(std::wstring_view text);

}  // namespace qorvex

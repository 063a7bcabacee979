// Colours written as #RRGGBB in tests.
#pragma once

#include <windows.h>

namespace veltkit_testing {

constexpr COLORREF Hex(unsigned rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace veltkit_testing

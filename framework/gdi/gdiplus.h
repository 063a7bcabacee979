// GDI+'s C++ classes for the program's own drawing.  Include this instead of
// <gdiplus.h>: the program builds with NOMINMAX, and GDI+'s headers need a
// min and a max of their own.
#pragma once

#include <algorithm>

#include "framework/core/platform.h"

namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus

#include <gdiplus.h>

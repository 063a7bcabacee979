// The library's flicker-free paint: a painter draws into an off-screen
// bitmap of the painted rectangle, which is then copied to the DC.
#pragma once

#include <windows.h>

#include <functional>

#include "framework/gdi/dc.h"

namespace Veltkit {

using HdcPainter = std::function<void(HDC dc, const RECT& rect)>;
using Painter = std::function<void(CDC* dc, const RECT& rect)>;

// Runs painter off-screen, or directly on dc for printing DCs, metafiles,
// mirrored DCs and DCs with transformed coordinates (where a copied bitmap
// would not line up) and whenever an off-screen step fails.  With
// copy_background the painter starts from what dc already shows.  Nothing is
// painted for an empty rectangle or when the rectangle lies outside the clip.
void DoubleBufferedPaint(HDC dc, const RECT* rect, const HdcPainter& painter, bool copy_background,
                         bool printing = false);

// The same on a framework DC: the painter gets dc itself when it paints
// directly, else a CDC over the off-screen bitmap.  A printing CDC is painted
// directly.
void DoubleBufferedPaint(CDC* dc, const RECT* rect, const Painter& painter, bool copy_background);

// Gives target the source's font, pen, brush, modes and colours, with the
// brush origin shifted so that patterned brushes line up with the source.
bool CopyDcState(HDC source, HDC target, POINT origin);

}  // namespace Veltkit

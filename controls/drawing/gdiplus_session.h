// The process's GDI+ session, started on first request.
#pragma once

#include <windows.h>
// gdiplus.h needs the COM declarations that WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

namespace Veltkit {

struct GdiplusSessionState {
  ULONG_PTR token = 0;
  bool started = false;
};

// Starts GDI+ once per process (thread-safe); it is shut down at exit.
const GdiplusSessionState& GdiplusSession();
// Whether the anti-aliased primitives may use GDI+; when not, they draw
// with GDI.
bool IsGdiplusAvailable();

// An opaque GDI+ colour of a COLORREF.
inline Gdiplus::Color ToOpaqueColor(COLORREF color) {
  return Gdiplus::Color(255, GetRValue(color), GetGValue(color), GetBValue(color));
}

// Pixel centres at half-integer coordinates (an outline at left + 0.5 on
// the left pixel, at right - 0.5 on the right one), stated as the documented
// offset of -0.5 in each direction rather than as PixelOffsetModeHalf: the
// same pixels, also where the mode is ignored (Wine's GDI+ draws the right
// and bottom lines of such an outline outside the shape).
inline void UseHalfPixelOffset(Gdiplus::Graphics& graphics) {
  graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeNone);
  graphics.TranslateTransform(-0.5f, -0.5f);
}

}  // namespace Veltkit

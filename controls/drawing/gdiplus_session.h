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

}  // namespace Veltkit

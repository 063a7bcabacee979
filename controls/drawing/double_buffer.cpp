/*
 * Paints through a memory bitmap and copies the result to the target in one step, which avoids
 * flicker. DoubleBufferedPaint clips and decides between direct and off-screen painting,
 * PaintOffScreen does the buffered pass, and CopyDcState makes the memory DC behave like the
 * target. The CDC overload only adapts its painter and joins the same path.
 */
#include "controls/drawing/double_buffer.h"

#include "controls/drawing/cdc_bridge.h"
#include "controls/drawing/dc_guards.h"
#include "controls/drawing/shape_geometry.h"

namespace Veltkit {
namespace {

bool MustPaintDirectly(HDC dc, bool printing) {
  if (printing) return true;
  if (GetDeviceCaps(dc, TECHNOLOGY) != DT_RASDISPLAY) return true;
  if (GetMapMode(dc) != MM_TEXT) return true;
  const DWORD layout = GetLayout(dc);
  // GDI_ERROR has all bits set and would otherwise pass for a mirrored layout.
  if (layout != GDI_ERROR && (layout & LAYOUT_RTL) != 0) return true;
  return GetGraphicsMode(dc) != GM_COMPATIBLE;
}

// The off-screen pass; false when a step failed before anything was copied,
// so that the caller paints directly.
bool PaintOffScreen(HDC dc, const RECT& rect, const RECT& visible, const HdcPainter& painter, bool copy_background) {
  const int width = RectWidth(rect);
  const int height = RectHeight(rect);
  HDC memory = CreateCompatibleDC(dc);
  if (memory == nullptr) return false;
  GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc, width, height));
  HGDIOBJ previous = bitmap ? SelectObject(memory, bitmap.get()) : nullptr;
  if (previous == nullptr || previous == HGDI_ERROR) {
    DeleteDC(memory);
    return false;
  }
  // The bitmap has to be selected out before its owner deletes it at the end of the function, so
  // each exit from here on calls this first.
  auto release = [&] {
    SelectObject(memory, previous);
    DeleteDC(memory);
  };

  const int memory_state = SaveDC(memory);
  // The window origin lets the painter use the same coordinates as on dc: for a rectangle at (40,
  // 30), that point lands on bitmap pixel (0, 0).
  bool ready = memory_state != 0 && SetWindowOrgEx(memory, rect.left, rect.top, nullptr) &&
               CopyDcState(dc, memory, POINT{rect.left, rect.top}) &&
               IntersectClipRect(memory, visible.left, visible.top, visible.right, visible.bottom) != ERROR;
  if (ready && copy_background) {
    ready = BitBlt(memory, rect.left, rect.top, width, height, dc, rect.left, rect.top, SRCCOPY) != FALSE;
  }
  if (!ready) {
    // Restoring also deselects the font, pen and brush borrowed from dc, even if CopyDcState
    // stopped halfway.
    if (memory_state != 0) RestoreDC(memory, memory_state);
    release();
    return false;
  }
  painter(memory, rect);
  // This must come before the copy: it resets the window origin, and the BitBlt below reads from
  // (0, 0).
  RestoreDC(memory, memory_state);
  // If the copy fails, the painter runs a second time, directly on dc. The result is still true,
  // so the caller does not paint yet again.
  if (!BitBlt(dc, rect.left, rect.top, width, height, memory, 0, 0, SRCCOPY)) painter(dc, rect);
  release();
  return true;
}

}  // namespace

bool CopyDcState(HDC source, HDC target, POINT origin) {
  if (source == nullptr || target == nullptr) return false;
  for (UINT kind : {OBJ_FONT, OBJ_PEN, OBJ_BRUSH}) {
    HGDIOBJ object = GetCurrentObject(source, kind);
    if (object == nullptr) return false;
    HGDIOBJ previous = SelectObject(target, object);
    if (previous == nullptr || previous == HGDI_ERROR) return false;
  }
  POINT brush_origin{};
  if (!GetBrushOrgEx(source, &brush_origin)) return false;
  POINT device_origin = origin;
  // Brush origins are in device units, so the rectangle's corner is converted before the
  // subtraction. A source origin of (0, 0) and a corner at (40, 30) give (-40, -30) in the target.
  if (!LPtoDP(source, &device_origin, 1)) return false;
  POINT position{};
  if (!GetCurrentPositionEx(source, &position)) return false;

  SetBkMode(target, GetBkMode(source));
  SetBkColor(target, GetBkColor(source));
  SetTextColor(target, GetTextColor(source));
  SetTextAlign(target, GetTextAlign(source));
  SetROP2(target, GetROP2(source));
  SetPolyFillMode(target, GetPolyFillMode(source));
  SetStretchBltMode(target, GetStretchBltMode(source));
  SetDCBrushColor(target, GetDCBrushColor(source));
  SetDCPenColor(target, GetDCPenColor(source));

  if (!SetBrushOrgEx(target, brush_origin.x - device_origin.x, brush_origin.y - device_origin.y, nullptr)) return false;
  return MoveToEx(target, position.x, position.y, nullptr) != FALSE;
}

void DoubleBufferedPaint(HDC dc, const RECT* rect, const HdcPainter& painter, bool copy_background, bool printing) {
  if (dc == nullptr || rect == nullptr || RectEmpty(*rect) || !painter) return;
  // The clip set next is undone when saved goes out of scope, so dc leaves with its former state
  // on every path.
  SavedDc saved(dc);
  if (!saved.ok() || !ClipTo(dc, *rect)) return;
  if (MustPaintDirectly(dc, printing)) {
    painter(dc, *rect);
    return;
  }
  RECT clip{};
  // An empty clip means there is nothing to show, while an error only means the clip is unknown,
  // so that case still paints.
  const int clip_kind = GetClipBox(dc, &clip);
  if (clip_kind == NULLREGION) return;
  if (clip_kind == ERROR) {
    painter(dc, *rect);
    return;
  }
  RECT visible{};
  if (!IntersectRect(&visible, rect, &clip)) return;
  if (!PaintOffScreen(dc, *rect, visible, painter, copy_background)) painter(dc, *rect);
}

void DoubleBufferedPaint(CDC* dc, const RECT* rect, const Painter& painter, bool copy_background) {
  HDC target = HdcOf(dc);
  if (target == nullptr || !painter) return;
  auto bridge = [&](HDC hdc, const RECT& area) {
    // Getting the target's own handle back means direct painting, so the painter receives the
    // caller's CDC and keeps what that object knows, such as its printing flag.
    if (hdc == target) {
      painter(dc, area);
      return;
    }
    BorrowedDc memory(hdc);
    painter(memory.get(), area);
  };
  DoubleBufferedPaint(target, rect, bridge, copy_background, dc->IsPrinting() != FALSE);
}

}  // namespace Veltkit

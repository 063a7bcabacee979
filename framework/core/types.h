// Point, size and rectangle values with the members window code reaches for.
#pragma once

#include "framework/core/platform.h"

// Adds no data and no virtual functions to SIZE, so a CSize has the same layout and can go
// wherever Win32 takes a SIZE.
class CSize : public tagSIZE {
public:
  CSize() noexcept { cx = 0; cy = 0; }
  CSize(int width, int height) noexcept { cx = width; cy = height; }
  CSize(SIZE size) noexcept { cx = size.cx; cy = size.cy; }
  bool operator==(SIZE other) const noexcept { return cx == other.cx && cy == other.cy; }
  bool operator!=(SIZE other) const noexcept { return !(*this == other); }
};

class CPoint : public tagPOINT {
public:
  CPoint() noexcept { x = 0; y = 0; }
  CPoint(int initX, int initY) noexcept { x = initX; y = initY; }
  CPoint(POINT point) noexcept { x = point.x; y = point.y; }
  // A point packed into an LPARAM the way mouse messages carry it (signed words).
  explicit CPoint(LPARAM packed) noexcept {
    // The sign extension matters left of or above the primary monitor: a low word of 0xFFF6
    // becomes -10 here, where LOWORD would give 65526.
    x = GET_X_LPARAM(packed);
    y = GET_Y_LPARAM(packed);
  }
  void Offset(int dx, int dy) noexcept { x += dx; y += dy; }
  void SetPoint(int newX, int newY) noexcept { x = newX; y = newY; }
  bool operator==(POINT other) const noexcept { return x == other.x && y == other.y; }
  bool operator!=(POINT other) const noexcept { return !(*this == other); }
  CPoint operator+(POINT other) const noexcept { return CPoint(x + other.x, y + other.y); }
  CPoint operator-(POINT other) const noexcept { return CPoint(x - other.x, y - other.y); }
  CPoint operator+(SIZE size) const noexcept { return CPoint(x + size.cx, y + size.cy); }
  CPoint operator-(SIZE size) const noexcept { return CPoint(x - size.cx, y - size.cy); }
};

// The right and bottom edges lie just outside the rectangle, so a width is right - left with no +
// 1. The members don't enforce left <= right; call NormalizeRect where code depends on that order.
class CRect : public tagRECT {
public:
  CRect() noexcept { left = top = right = bottom = 0; }
  CRect(int l, int t, int r, int b) noexcept { left = l; top = t; right = r; bottom = b; }
  CRect(const RECT& rect) noexcept { left = rect.left; top = rect.top; right = rect.right; bottom = rect.bottom; }
  // The pointer is dereferenced at once, so it must not be null; CopyRect depends on this too.
  CRect(const RECT* rect) noexcept : CRect(*rect) {}
  // Point (10, 20) with size 30 by 40 gives the edges 10, 20, 40, 60.
  CRect(POINT point, SIZE size) noexcept {
    left = point.x; top = point.y; right = point.x + size.cx; bottom = point.y + size.cy;
  }
  CRect(POINT topLeft, POINT bottomRight) noexcept {
    left = topLeft.x; top = topLeft.y; right = bottomRight.x; bottom = bottomRight.y;
  }

  int Width() const noexcept { return right - left; }
  int Height() const noexcept { return bottom - top; }
  CSize Size() const noexcept { return CSize(Width(), Height()); }
  CPoint TopLeft() const noexcept { return CPoint(left, top); }
  CPoint BottomRight() const noexcept { return CPoint(right, bottom); }
  // Integer division rounds toward zero: edges 0 and 5 give 2, edges -3 and 0 give -1.
  CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }
  // Empty: no area (width or height zero or negative).
  bool IsRectEmpty() const noexcept { return right <= left || bottom <= top; }
  // Stricter than IsRectEmpty: the edges 5, 5, 5, 5 are empty but not null.
  bool IsRectNull() const noexcept { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // Left and top edges count as inside, right and bottom do not: for 0, 0, 10, 10 the point (9, 9)
  // is in and (10, 10) is out.
  bool PtInRect(POINT point) const noexcept { return ::PtInRect(this, point) != FALSE; }

  void SetRect(int l, int t, int r, int b) noexcept { left = l; top = t; right = r; bottom = b; }
  void SetRectEmpty() noexcept { left = top = right = bottom = 0; }
  void CopyRect(const RECT* source) noexcept { *this = CRect(source); }
  void OffsetRect(int dx, int dy) noexcept { left += dx; right += dx; top += dy; bottom += dy; }
  void OffsetRect(POINT offset) noexcept { OffsetRect(offset.x, offset.y); }
  void MoveToXY(int x, int y) noexcept { OffsetRect(x - left, y - top); }
  // The right edge has to move first, since it uses the old left: 10..30 moved to 50 gives right
  // 70, then left 50.
  void MoveToX(int x) noexcept { right += x - left; left = x; }
  void MoveToY(int y) noexcept { bottom += y - top; top = y; }
  void InflateRect(int dx, int dy) noexcept { left -= dx; right += dx; top -= dy; bottom += dy; }
  void InflateRect(int l, int t, int r, int b) noexcept { left -= l; top -= t; right += r; bottom += b; }
  // Deflating by more than half the size turns the edges round: 0..10 deflated by 6 becomes 6..4,
  // which IsRectEmpty reports as empty.
  void DeflateRect(int dx, int dy) noexcept { InflateRect(-dx, -dy); }
  void DeflateRect(int l, int t, int r, int b) noexcept { InflateRect(-l, -t, -r, -b); }
  void NormalizeRect() noexcept {
    if (left > right) { LONG swap = left; left = right; right = swap; }
    if (top > bottom) { LONG swap = top; top = bottom; bottom = swap; }
  }
  bool IntersectRect(const RECT* a, const RECT* b) noexcept { return ::IntersectRect(this, a, b) != FALSE; }
  // The result is the smallest rectangle round both inputs; an empty input is ignored.
  bool UnionRect(const RECT* a, const RECT* b) noexcept { return ::UnionRect(this, a, b) != FALSE; }

  operator RECT*() noexcept { return this; }
  operator const RECT*() const noexcept { return this; }
  bool operator==(const RECT& other) const noexcept { return ::EqualRect(this, &other) != FALSE; }
  bool operator!=(const RECT& other) const noexcept { return !(*this == other); }
  CRect operator&(const RECT& other) const noexcept { CRect result; ::IntersectRect(&result, this, &other); return result; }
  CRect operator|(const RECT& other) const noexcept { CRect result; ::UnionRect(&result, this, &other); return result; }
};

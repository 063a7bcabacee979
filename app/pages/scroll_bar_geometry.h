// The arithmetic of the owner-drawn scroll bar: where its arrows, track and
// thumb lie for a SCROLLINFO, which part a point hits, where a dragged thumb
// stands, and which scroll codes a key or a wheel turn sends.  Plain
// functions over plain values; DiskScrollBar feeds them from its window.
#pragma once

#include <windows.h>

#include <array>
#include <vector>

enum class ScrollBarPart : int {
  None = 0,
  UpArrow = 1,
  PageUp = 2,  // track above the thumb
  Thumb = 3,
  PageDown = 4,  // track below the thumb
  DownArrow = 5,
};

// Pixels, in the bar's client coordinates.
struct ScrollBarGeometry {
  RECT client{};
  RECT thumb{};
  int arrow_size = 0;
  int travel = 0;  // track length minus thumb length
  int minimum = 0;
  int maximum = 0;
  int position = 0;
  bool usable = false;
};

// What the geometry is computed from.
struct ScrollBarInput {
  RECT client{};
  bool info_read = false;  // false: the control's SCROLLINFO could not be read
  int range_min = 0;
  int range_max = 0;
  UINT page = 0;
  int scroll_pos = 0;
  bool dragging = false;
  int drag_position = 0;
  bool enabled = true;
  int min_thumb_length = 24;  // 24 DIP at the bar's DPI
};

ScrollBarGeometry ComputeScrollBarGeometry(const ScrollBarInput& input);

// None for an unusable bar or a point outside it.
ScrollBarPart HitTestScrollBar(const ScrollBarGeometry& geometry, POINT point);

// The scroll position a thumb grabbed grab_offset pixels below its top stands
// for when the pointer is at pointer_y.  The geometry must have travel > 0.
int DragPositionAt(const ScrollBarGeometry& geometry, int pointer_y, int grab_offset);

// The code a press on an arrow or the track sends (and its repeat sends);
// SB_ENDSCROLL for the thumb and None, which send nothing.
UINT ScrollCodeForPart(ScrollBarPart part);

// The codes a key sends to the parent of a usable bar, in order (the step and
// SB_ENDSCROLL), or nothing for a key the bar ignores.
std::vector<UINT> ScrollCodesForKey(UINT virtual_key);

// The codes a wheel turn sends: two line steps per whole notch of the
// accumulated delta, then SB_ENDSCROLL.  The part of a notch left over stays
// in *remainder for the next turn.
std::vector<UINT> ScrollCodesForWheel(int* remainder, int delta);

// Painting: the thumb's pill (inset horizontally by min(half the width less
// one, inset) and vertically by 1) and the diameter of its rounded ends.
RECT ThumbPillRect(const ScrollBarGeometry& geometry, int inset);
int ThumbPillDiameter(const RECT& pill);

// The highlight box of an arrow centred at centre_y, and its chevron: three
// points of a polyline pointing up for the up arrow, down for the down arrow.
RECT ArrowBox(const ScrollBarGeometry& geometry, int centre_y);
std::array<POINT, 3> ArrowChevron(const ScrollBarGeometry& geometry, int centre_y, bool up);

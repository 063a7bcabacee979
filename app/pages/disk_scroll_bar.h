// The vertical scroll bar of the owner-drawn pages.  The window is a real
// scroll-bar control, so the system keeps range, page and position and the
// owner talks to it with SCROLLINFO as to any scroll bar; this class paints
// it in the theme's colours, hit-tests and turns the mouse, keyboard and
// wheel into the standard WM_VSCROLL notifications (lParam = the bar).  It
// never moves its own position: the owner decides what each notification
// does and sets the position back.
#pragma once

#include "app/pages/scroll_bar_geometry.h"
#include "framework/framework.h"

class DiskScrollBar : public CScrollBar {
 public:
  DiskScrollBar() = default;
  ~DiskScrollBar() override;

  ScrollBarGeometry GetGeometry();
  ScrollBarPart HitTest(POINT client);
  // WM_VSCROLL to the parent, MAKEWPARAM(code, drag position).
  void NotifyParent(UINT code);
  // The control's SCROLLINFO; while dragging, nTrackPos is the dragged
  // thumb's position.  Owners read the bar through this method.
  BOOL GetScrollInfo(SCROLLINFO* info, UINT mask = SIF_ALL);
  // Sets the SCROLLINFO without the system's drawing; repaints when redraw.
  BOOL SetScrollInfo(SCROLLINFO* info, bool redraw = true);
  void Refresh();
  void EndTracking(bool commit);
  void RepeatAction(ScrollBarPart part);
  void DrawArrow(CDC* dc, const ScrollBarGeometry& geometry, ScrollBarPart part, int centre_y);
  void PaintScrollBar(CDC* dc);

  // Read by tests and by owners that show state.
  ScrollBarPart hot_part() const { return m_hotPart; }
  ScrollBarPart pressed_part() const { return m_pressedPart; }
  bool dragging() const { return m_dragging; }

  static constexpr UINT_PTR ScrollRepeatTimer = 1;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg LRESULT OnCancelTracking(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnKeyDown(UINT ch, UINT repeatCount, UINT flags);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg void OnDestroy();

  DECLARE_MESSAGE_MAP()

 private:
  void DropSystemCaret();

  ScrollBarPart m_hotPart = ScrollBarPart::None;
  ScrollBarPart m_pressedPart = ScrollBarPart::None;
  bool m_dragging = false;
  // The position the dragged thumb stands for; also the high word of every
  // WM_VSCROLL the bar sends.
  int m_dragPosition = 0;
  int m_grabOffset = 0;  // pointer y minus thumb top when the thumb was pressed
  int m_wheelRemainder = 0;
};

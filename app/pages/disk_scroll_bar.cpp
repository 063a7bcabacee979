/*
 * Replaces the drawing and mouse handling of a vertical system scroll bar, while the system
 * control goes on storing range, page and position. GetGeometry combines those stored values with
 * the drag state, and painting, hit testing and the accessibility answer all work from its result.
 * Mouse, wheel and key input becomes WM_VSCROLL messages to the parent; the bar does not store a
 * new position itself, so the owner has to set it in reply. A press starts in OnLButtonDown and
 * ends through EndTracking, whether by release, cancellation or destruction.
 */
#include "app/pages/disk_scroll_bar.h"

#include <algorithm>

#include "app/common/theme_color.h"
#include "controls/drawing/cdc_bridge.h"
#include "controls/drawing/dc_guards.h"
#include "controls/drawing/double_buffer.h"
#include "controls/system/dpi.h"
#include "controls/theme/color_palette.h"
#include "controls/theme/theme_manager.h"

namespace {

using Veltkit::ColorRole;
using Veltkit::GdiObject;
using Veltkit::SelectGuard;

// The longer first wait lets a short click act once. A held arrow acts at 0 ms, again at about 400
// ms, then about every 60 ms.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 60;

struct BarColors {
  bool high_contrast;
  COLORREF track;
  COLORREF arrow;
  COLORREF disabled_arrow;
};

// Colours are read afresh for each paint, so a theme change needs only a repaint. High contrast
// takes system colours throughout, because the user's chosen scheme has to win over the theme
// palette.
BarColors CurrentColors() {
  const bool hc = Veltkit::CThemeManager::IsHighContrast();
  return {hc, hc ? GetSysColor(COLOR_SCROLLBAR) : CurrentThemeColor(ColorRole::LayerBackground),
          hc ? GetSysColor(COLOR_BTNTEXT) : CurrentThemeColor(ColorRole::TextSecondary),
          hc ? GetSysColor(COLOR_GRAYTEXT) : CurrentThemeColor(ColorRole::TextDisabled)};
}

void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
  GdiObject<HBRUSH> brush(CreateSolidBrush(color));
  if (brush) FillRect(dc, &rect, brush.get());
}

}  // namespace

// A focused system scroll bar marks its thumb with a blinking caret of its
// own geometry, which would invert a block over the painted bar; the focus
// shows as the thumb's accent outline instead.
void DiskScrollBar::DropSystemCaret() {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  // A thread has one caret at most, and it may belong to an edit control. The owner is compared
  // first so that another window's caret survives.
  if (::GetGUIThreadInfo(0, &info) && info.hwndCaret == m_hWnd) ::DestroyCaret();
}

BEGIN_MESSAGE_MAP(DiskScrollBar, CScrollBar)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_MESSAGE(WM_CAPTURECHANGED, OnCancelTracking)
  ON_MESSAGE(WM_CANCELMODE, OnCancelTracking)
  ON_WM_TIMER()
  ON_WM_KEYDOWN()
  ON_WM_MOUSEWHEEL()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

DiskScrollBar::~DiskScrollBar() = default;

// Without a window the result is computed from a default input, so callers need no check of their
// own. During a drag both the stored position and the drag position go in, since the owner may not
// have stored the latter yet.
ScrollBarGeometry DiskScrollBar::GetGeometry() {
  ScrollBarInput input;
  if (m_hWnd == nullptr) return ComputeScrollBarGeometry(input);
  GetClientRect(&input.client);
  SCROLLINFO info{};
  input.info_read = CScrollBar::GetScrollInfo(&info, SIF_RANGE | SIF_PAGE | SIF_POS) != FALSE;
  input.range_min = info.nMin;
  input.range_max = info.nMax;
  input.page = info.nPage;
  input.scroll_pos = info.nPos;
  input.dragging = m_dragging;
  input.drag_position = m_dragPosition;
  input.enabled = IsWindowEnabled() != FALSE;
  input.min_thumb_length = Veltkit::ScaleForWindow(24, m_hWnd);
  return ComputeScrollBarGeometry(input);
}

ScrollBarPart DiskScrollBar::HitTest(POINT client) { return HitTestScrollBar(GetGeometry(), client); }

// The message is sent, not posted, so the parent may already have changed the position or range
// when this returns; geometry read before the call can be stale afterwards. A position of 70000
// arrives in the high word as 4464.
void DiskScrollBar::NotifyParent(UINT code) {
  HWND parent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
  if (parent == nullptr) return;
  // The high word carries 16 bits only; owners read larger positions through
  // GetScrollInfo.
  ::SendMessageW(parent, WM_VSCROLL, MAKEWPARAM(code, static_cast<WORD>(m_dragPosition)),
                 reinterpret_cast<LPARAM>(m_hWnd));
}

BOOL DiskScrollBar::GetScrollInfo(SCROLLINFO* info, UINT mask) {
  const BOOL ok = CScrollBar::GetScrollInfo(info, mask);
  // The drag is run by this class, so the system control does not know its track position. Owners
  // that scroll on SB_THUMBTRACK get the full 32-bit value here.
  if (ok && m_dragging && (mask & SIF_TRACKPOS) != 0) info->nTrackPos = m_dragPosition;
  return ok;
}

BOOL DiskScrollBar::SetScrollInfo(SCROLLINFO* info, bool redraw) {
  // The redraw flag is withheld from the base, because the system would paint its own bar over
  // this one.
  const BOOL ok = CScrollBar::SetScrollInfo(info, FALSE);
  if (redraw) Refresh();
  return ok;
}

void DiskScrollBar::Refresh() {
  if (m_hWnd != nullptr) Invalidate(FALSE);
}

// Commit is true only for a button release. SB_THUMBPOSITION goes out while m_dragging is still
// set, so that an owner asking for the track position in reply still gets the dragged one.
// SB_ENDSCROLL follows only if a part was pressed, which keeps a second call silent.
void DiskScrollBar::EndTracking(bool commit) {
  const ScrollBarPart pressed = m_pressedPart;
  if (m_hWnd != nullptr) KillTimer(ScrollRepeatTimer);
  if (m_dragging && commit) NotifyParent(SB_THUMBPOSITION);
  // The state is cleared before the capture goes: releasing it sends
  // WM_CAPTURECHANGED, which comes back here and must find nothing to end.
  m_dragging = false;
  m_pressedPart = ScrollBarPart::None;
  if (m_hWnd != nullptr && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (pressed != ScrollBarPart::None) NotifyParent(SB_ENDSCROLL);
  Refresh();
}

void DiskScrollBar::RepeatAction(ScrollBarPart part) {
  // The thumb is moved by dragging and has no step to repeat.
  if (part == ScrollBarPart::None || part == ScrollBarPart::Thumb) return;
  NotifyParent(ScrollCodeForPart(part));
}

void DiskScrollBar::OnLButtonDown(UINT, CPoint point) {
  const ScrollBarGeometry geometry = GetGeometry();
  const ScrollBarPart part = HitTestScrollBar(geometry, point);
  if (part == ScrollBarPart::None) return;
  SetFocus();
  SetCapture();
  m_pressedPart = part;
  m_dragging = part == ScrollBarPart::Thumb;
  if (m_dragging) {
    m_dragPosition = geometry.position;
    // Remembers where within the thumb it was grabbed, so that it does not jump to the pointer. A
    // press at y = 50 on a thumb whose top is at 40 gives 10.
    m_grabOffset = point.y - geometry.thumb.top;
    Refresh();
    return;
  }
  // The first step is sent at once; the timer only supplies the repeats.
  NotifyParent(ScrollCodeForPart(part));
  SetTimer(ScrollRepeatTimer, kFirstRepeatMs);
  Refresh();
}

// The second of two quick presses arrives as a double click. Treating it as a press keeps rapid
// clicks on an arrow from losing every other step.
void DiskScrollBar::OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }

void DiskScrollBar::OnLButtonUp(UINT, CPoint) { EndTracking(true); }

void DiskScrollBar::OnMouseMove(UINT, CPoint point) {
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
  // Leave tracking ends once WM_MOUSELEAVE has been sent, so it is requested again on each move.
  TrackMouseEvent(&track);
  const ScrollBarGeometry geometry = GetGeometry();
  const ScrollBarPart hot = HitTestScrollBar(geometry, point);
  if (hot != m_hotPart) {
    m_hotPart = hot;
    Refresh();
  }
  // With no travel the thumb has nowhere to go, and no position can be derived from the pointer.
  if (m_dragging && ::GetCapture() == m_hWnd && geometry.travel > 0) {
    m_dragPosition = DragPositionAt(geometry, point.y, m_grabOffset);
    NotifyParent(SB_THUMBTRACK);
    Refresh();
  }
}

void DiskScrollBar::OnMouseLeave() {
  m_hotPart = ScrollBarPart::None;
  Refresh();
}

// Serves both lost capture and WM_CANCELMODE. The parent gets SB_ENDSCROLL but no final thumb
// position.
LRESULT DiskScrollBar::OnCancelTracking(WPARAM, LPARAM) {
  EndTracking(false);
  return 0;
}

void DiskScrollBar::OnTimer(UINT_PTR id) {
  if (id != ScrollRepeatTimer) {
    CScrollBar::OnTimer(id);
    return;
  }
  const bool pressing = ::GetCapture() == m_hWnd && m_pressedPart != ScrollBarPart::None &&
                        m_pressedPart != ScrollBarPart::Thumb;
  if (!pressing) {
    KillTimer(ScrollRepeatTimer);
    return;
  }
  // Setting the same timer id again replaces the first long interval with the short one.
  SetTimer(ScrollRepeatTimer, kRepeatMs);
  POINT cursor{};
  if (!::GetCursorPos(&cursor)) return;
  ScreenToClient(&cursor);
  // Held over the track, the bar pages until the thumb reaches the pointer.
  if (HitTest(cursor) == m_pressedPart) RepeatAction(m_pressedPart);
}

void DiskScrollBar::OnKeyDown(UINT ch, UINT, UINT) {
  // Escape is tested before usability, so a press can still be cancelled if the bar became
  // unusable meanwhile.
  if (ch == VK_ESCAPE && m_pressedPart != ScrollBarPart::None) {
    EndTracking(false);
    return;
  }
  if (!GetGeometry().usable) return;
  for (UINT code : ScrollCodesForKey(ch)) NotifyParent(code);
}

BOOL DiskScrollBar::OnMouseWheel(UINT, short delta, CPoint) {
  if (!GetGeometry().usable) return FALSE;
  // The remainder is a member because it has to carry over from one wheel message to the next.
  for (UINT code : ScrollCodesForWheel(&m_wheelRemainder, delta)) NotifyParent(code);
  return TRUE;
}

void DiskScrollBar::OnDestroy() {
  // Runs while the handle is still valid, so the timer can be stopped and the capture released
  // before the base handles the destruction.
  EndTracking(false);
  CScrollBar::OnDestroy();
}

BOOL DiskScrollBar::OnEraseBkgnd(CDC*) { return TRUE; }

void DiskScrollBar::OnPaint() {
  // The paint DC comes before the empty check, so that an empty bar still validates its region.
  CPaintDC paint(this);
  RECT client{};
  GetClientRect(&client);
  if (IsRectEmpty(&client)) return;
  Veltkit::DoubleBufferedPaint(&paint, &client, [this](CDC* dc, const RECT&) { PaintScrollBar(dc); }, false);
}

// Serves WM_PAINT and the print messages alike. The track goes first because it covers everything;
// an unusable bar stops after the arrows and shows no thumb.
void DiskScrollBar::PaintScrollBar(CDC* cdc) {
  HDC dc = Veltkit::HdcOf(cdc);
  if (dc == nullptr || m_hWnd == nullptr) return;
  const ScrollBarGeometry geometry = GetGeometry();
  const RECT& client = geometry.client;
  if (IsRectEmpty(&client)) return;
  const BarColors colors = CurrentColors();

  FillSolid(dc, client, colors.track);
  if (geometry.arrow_size > 0) {
    DrawArrow(cdc, geometry, ScrollBarPart::UpArrow, client.top + geometry.arrow_size / 2);
    DrawArrow(cdc, geometry, ScrollBarPart::DownArrow, client.bottom - geometry.arrow_size / 2);
  }
  if (!geometry.usable) return;

  const RECT pill = ThumbPillRect(geometry, Veltkit::ScaleForWindow(4, m_hWnd));
  COLORREF fill = CurrentThemeColor(ColorRole::TextDisabled);
  // High contrast outranks the mouse states, and pressed outranks hot, so a dragged thumb keeps
  // its accent when the pointer slips off it.
  if (colors.high_contrast) {
    fill = GetSysColor(COLOR_BTNTEXT);
  } else if (m_pressedPart == ScrollBarPart::Thumb) {
    fill = CurrentThemeColor(ColorRole::AccentFill);
  } else if (m_hotPart == ScrollBarPart::Thumb) {
    fill = CurrentThemeColor(ColorRole::TextPrimary);
  }
  const bool focused = ::GetFocus() == m_hWnd;
  // RoundRect always draws its edge with the pen, so an unfocused thumb uses the fill colour to
  // hide the outline.
  const COLORREF outline = focused && !colors.high_contrast ? CurrentThemeColor(ColorRole::AccentFill) : fill;
  GdiObject<HBRUSH> brush(CreateSolidBrush(fill));
  GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, outline));
  if (!brush || !pen) return;
  SelectGuard brush_guard(dc, brush.get());
  SelectGuard pen_guard(dc, pen.get());
  const int diameter = ThumbPillDiameter(pill);
  RoundRect(dc, pill.left, pill.top, pill.right, pill.bottom, diameter, diameter);
}

void DiskScrollBar::DrawArrow(CDC* cdc, const ScrollBarGeometry& geometry, ScrollBarPart part, int centre_y) {
  HDC dc = Veltkit::HdcOf(cdc);
  if (dc == nullptr) return;
  const BarColors colors = CurrentColors();
  const RECT box = ArrowBox(geometry, centre_y);
  const bool lit = geometry.usable && (part == m_hotPart || part == m_pressedPart);
  if (lit) {
    FillSolid(dc, box,
              colors.high_contrast ? GetSysColor(COLOR_HIGHLIGHT) : CurrentThemeColor(ColorRole::SelectionBackground));
  }
  COLORREF line = geometry.usable ? colors.arrow : colors.disabled_arrow;
  // Highlight text is the system's partner to the highlight fill, which keeps the arrow readable
  // on its lit box.
  if (colors.high_contrast && lit) line = GetSysColor(COLOR_HIGHLIGHTTEXT);
  const int pen_width = std::max(Veltkit::ScaleForWindow(1, m_hWnd), 1);
  GdiObject<HPEN> pen(CreatePen(PS_SOLID, pen_width, line));
  if (!pen) return;
  SelectGuard pen_guard(dc, pen.get());
  const std::array<POINT, 3> chevron = ArrowChevron(geometry, centre_y, part == ScrollBarPart::UpArrow);
  Polyline(dc, chevron.data(), static_cast<int>(chevron.size()));
}

LRESULT DiskScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PRINT:
    case WM_PRINTCLIENT:
      if (wParam != 0) PaintScrollBar(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
      return 0;
    case WM_GETDLGCODE:
      // While a part is pressed the bar takes Escape itself, so that Escape
      // cancels the drag instead of closing the dialog.
      if (m_pressedPart != ScrollBarPart::None && wParam == VK_ESCAPE) return DLGC_WANTARROWS | DLGC_WANTALLKEYS;
      return DLGC_WANTARROWS;
    case SBM_GETSCROLLBARINFO: {
      const LRESULT result = CScrollBar::WindowProc(message, wParam, lParam);
      auto* info = reinterpret_cast<SCROLLBARINFO*>(lParam);
      if (result != 0 && info != nullptr && info->cbSize == sizeof(SCROLLBARINFO)) {
        // Assistive tools see the painted geometry, not the system's.
        const ScrollBarGeometry geometry = GetGeometry();
        info->dxyLineButton = geometry.arrow_size;
        info->xyThumbTop = geometry.thumb.top;
        info->xyThumbBottom = geometry.thumb.bottom;
      }
      return result;
    }
    case SBM_SETPOS:
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
    case SBM_SETSCROLLINFO: {
      // The system would draw its own bar on these; it stores the values only.
      LRESULT result = 0;
      if (message == SBM_SETPOS) {
        // SBM_SETPOS carries its redraw flag in lParam, whereas SBM_SETSCROLLINFO carries it in
        // wParam; each is forced to FALSE in its own place.
        result = CScrollBar::WindowProc(SBM_SETPOS, wParam, FALSE);
      } else if (message == SBM_SETSCROLLINFO) {
        result = CScrollBar::WindowProc(SBM_SETSCROLLINFO, FALSE, lParam);
      } else {
        // SBM_SETRANGEREDRAW is passed on as SBM_SETRANGE, which takes the same minimum and
        // maximum but does not draw.
        result = CScrollBar::WindowProc(SBM_SETRANGE, wParam, lParam);
      }
      Refresh();
      return result;
    }
    default: break;
  }
  const LRESULT result = CScrollBar::WindowProc(message, wParam, lParam);
  // Must follow the base call, since the system creates the caret while handling the focus
  // message.
  if (message == WM_SETFOCUS) DropSystemCaret();
  switch (message) {
    case WM_SIZE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_THEMECHANGED: Refresh(); break;
    default: break;
  }
  return result;
}

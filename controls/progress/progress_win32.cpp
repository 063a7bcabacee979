/*
 * Connects the paint rules to a live progress control. WindowProc takes over painting and erasing
 * when UsesCustomPaint allows it and otherwise leaves them to the base class, which also keeps the
 * range, position and state that the paint code reads back. UpdateMarquee picks between the own
 * timer and the system's animation, and has to run again whenever the theme or the request
 * changes. The theme subscription lasts from InitializeControl to Release, which runs at
 * WM_NCDESTROY and again in the destructor.
 */
#include "controls/progress/progress.h"

#include <algorithm>

#include "controls/drawing/dc_guards.h"
#include "controls/drawing/double_buffer.h"
#include "controls/drawing/shapes.h"
#include "controls/system/common_controls.h"
#include "controls/system/os_version.h"
#include "controls/theme/theme_manager.h"

namespace Veltkit {
namespace {

// WindowProc asks this after the base class has handled the message, so the next paint reads the
// new values. The marquee's timer tick is absent because its handler invalidates by itself.
bool RepaintsAfter(UINT message) {
  switch (message) {
    case WM_SIZE:
    case WM_ENABLE:
    case WM_SETTINGCHANGE:
    case WM_SETFONT:
    case WM_STYLECHANGED:
    case WM_DPICHANGED_AFTERPARENT:
    case WM_THEMECHANGED:
    case PBM_SETRANGE:
    case PBM_SETPOS:
    case PBM_DELTAPOS:
    case PBM_SETSTEP:
    case PBM_STEPIT:
    case PBM_SETRANGE32:
    case PBM_SETBARCOLOR:
    case PBM_SETMARQUEE:
    case PBM_SETSTATE:
    case PBM_SETBKCOLOR:
      return true;
    default:
      return false;
  }
}

}  // namespace

CVeltProgressCtrl::~CVeltProgressCtrl() { Release(); }

BOOL CVeltProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  creating_ = true;
  const BOOL made = CProgressCtrl::Create(style, rect, parent, id);
  creating_ = false;
  // A failed Create stops here, before a theme subscription is made for a window that does not
  // exist.
  if (!made) return FALSE;
  InitializeControl();
  return TRUE;
}

void CVeltProgressCtrl::PreSubclassWindow() {
  CProgressCtrl::PreSubclassWindow();
  // Inside Create the window is still being made (the control has not seen
  // WM_CREATE): Create sets it up once it exists.
  if (!creating_) InitializeControl();
}

void CVeltProgressCtrl::InitializeControl() {
  if (m_hWnd == nullptr) return;
  // Keeps a second call from subscribing twice; Release sets the number back to 0, so a later
  // window subscribes anew.
  if (subscription_ == 0) {
    alive_ = std::make_shared<int>(0);
    std::weak_ptr<int> alive = alive_;
    subscription_ = CThemeManager::Instance().Subscribe([this, alive](Theme) {
      // alive is tested first because reading m_hWnd goes through this, which may be gone if a
      // notification arrives after Release. The lambda holds a weak pointer, so it does not keep
      // the token alive itself.
      if (alive.expired() || m_hWnd == nullptr) return;
      Invalidate(FALSE);
      // A theme change can turn high contrast on or off, and with it who animates the marquee.
      if (marquee_) UpdateMarquee();
    });
  }
  // Applies a RequestMarquee made before the window existed, which could only store the flag.
  if (marquee_) {
    ModifyStyle(0, PBS_MARQUEE);
    UpdateMarquee();
  }
}

void CVeltProgressCtrl::Release() {
  alive_.reset();
  if (subscription_ != 0) {
    CThemeManager::Instance().Unsubscribe(subscription_);
    subscription_ = 0;
  }
}

void CVeltProgressCtrl::SetPaintOptions(const ProgressPaintOptions& options) {
  options_ = options;
  if (m_hWnd != nullptr) Invalidate(FALSE);
}

void CVeltProgressCtrl::RequestMarquee(bool on) {
  marquee_ = on;
  if (m_hWnd == nullptr) return;
  // The style goes in before UpdateMarquee, since UsesCustomPaint reads PBS_MARQUEE from the
  // window.
  if (on) ModifyStyle(0, PBS_MARQUEE);
  UpdateMarquee();
}

Theme CVeltProgressCtrl::ResolvedTheme() const { return CThemeManager::Instance().ResolveTheme(theme_mode_); }

bool CVeltProgressCtrl::UsesCustomPaint() const {
  if (m_hWnd == nullptr) return false;
  ProgressPaintFacts facts;
  facts.ownPaintOff = options_.ownPaintOff;
  facts.commonControlsMajor = CommonControlsMajorVersion(m_hWnd);
  facts.marqueeStyle = (GetStyle() & PBS_MARQUEE) != 0;
  facts.ownPaintWithMarquee = options_.ownPaintWithMarquee;
  facts.theme = ResolvedTheme();
  facts.osMajor = GetOsVersion().major;
  facts.ownPaintBeforeWindows10 = options_.ownPaintBeforeWindows10;
  // uxtheme is asked last, when the other facts allow the own paint.
  facts.appThemed = true;
  if (!ProgressUsesCustomPaint(facts)) return false;
  facts.appThemed = IsAppThemedNow();
  return ProgressUsesCustomPaint(facts);
}

bool CVeltProgressCtrl::ShownAndNotMinimized() const {
  if (!IsWindowVisible()) return false;
  HWND root = ::GetAncestor(m_hWnd, GA_ROOT);
  // A minimized top-level window still counts as visible, so IsWindowVisible alone would let the
  // timer run on.
  return root == nullptr || !::IsIconic(root);
}

void CVeltProgressCtrl::StartMarqueeTimer() {
  if (marquee_timer_running_ || !ShownAndNotMinimized()) return;
  // A failing SetTimer leaves it stopped; the next paint tries again.
  marquee_timer_running_ =
      SetTimer(kMarqueeTimerId, static_cast<UINT>(MarqueeTimerInterval(options_.marqueeInterval))) != 0;
}

void CVeltProgressCtrl::StopMarqueeTimer() {
  if (!marquee_timer_running_) return;
  KillTimer(kMarqueeTimerId);
  marquee_timer_running_ = false;
}

void CVeltProgressCtrl::UpdateMarquee() {
  if (m_hWnd == nullptr) return;
  // At most one of the two is true, so the two animations do not run together. If high contrast
  // comes on during the own marquee, own turns false and native true: the system's marquee is
  // started and the timer stopped.
  const bool own = marquee_ && UsesCustomPaint();
  const bool native = marquee_ && !own;
  // Sends PBM_SETMARQUEE only on a change, so repeated calls do not restart the system's
  // animation.
  if (native != native_marquee_sent_) {
    native_marquee_sent_ = native;
    SendMessage(PBM_SETMARQUEE, native ? TRUE : FALSE, native ? std::max(0, options_.marqueeInterval) : 0);
  }
  if (own) {
    StartMarqueeTimer();
  } else {
    StopMarqueeTimer();
  }
  Invalidate(FALSE);
}

ProgressColors CVeltProgressCtrl::CurrentColors(Theme theme) const {
  ProgressColorFacts facts;
  facts.theme = theme;
  // These queries pass through WindowProc, but RepaintsAfter does not list them, so reading
  // colours while painting does not ask for another paint.
  facts.backColor = static_cast<COLORREF>(SendMessage(PBM_GETBKCOLOR));
  facts.barColor = static_cast<COLORREF>(SendMessage(PBM_GETBARCOLOR));
  facts.state = static_cast<int>(SendMessage(PBM_GETSTATE));
  facts.enabled = IsWindowEnabled() != FALSE;
  facts.pillLook = options_.pillLook;
  return ResolveProgressColors(facts, palette_);
}

void CVeltProgressCtrl::PaintBar(HDC dc, const RECT& client) {
  // ProgressBarRect does the mirroring itself; a DC with right-to-left layout would flip the bar a
  // second time.
  SetLayout(dc, 0);
  const ProgressColors colors = CurrentColors(ResolvedTheme());
  FillSolidRect(dc, client, colors.track);
  int low = 0;
  int high = 0;
  GetRange(low, high);
  if (low >= high) return;
  const RECT bar = ProgressBarRect(client, low, high, GetPos(), (GetStyle() & PBS_VERTICAL) != 0,
                                   (GetExStyle() & WS_EX_LAYOUTRTL) != 0);
  if (!RectEmpty(bar)) FillSolidRect(dc, bar, colors.bar);
}

void CVeltProgressCtrl::PaintPillOrMarquee(HDC dc, const RECT& client) {
  const Theme theme = ResolvedTheme();
  const ProgressColors colors = CurrentColors(theme);
  const bool vertical = (GetStyle() & PBS_VERTICAL) != 0;
  const bool mirrored = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
  const int width = RectWidth(client);
  const int height = RectHeight(client);
  const int length = vertical ? height : width;
  const int thickness = vertical ? width : height;
  ProgressSpan span;
  if (marquee_) {
    // The place comes from the clock and not from a count of ticks, so late or merged WM_TIMER
    // messages do not slow the marquee. At 40 ms per step it moves about 5 pixels.
    span = MarqueeSpan(length, thickness, GetTickCount64());
  } else {
    int low = 0;
    int high = 0;
    GetRange(low, high);
    span = PositionSpan(length, low, high, GetPos());
  }
  RECT bar = SpanRect(client, span, vertical, mirrored);

  if (!options_.pillLook) {
    FillSolidRect(dc, client, colors.track);
    RECT inside{};
    // Trims a marquee segment that sticks out at either end; when none of it is inside, just the
    // track remains.
    if (IntersectRect(&inside, &bar, &client)) FillSolidRect(dc, inside, colors.bar);
    return;
  }
  // The surface colour goes down first because the pill leaves the corners of the client
  // uncovered.
  FillSolidRect(dc, client,
                palette_.ResolveSurface(m_hWnd, theme, palette_.GetColor(ColorRole::ControlFill, theme)));
  const int radius = std::min(width, height) / 2;
  DrawRoundRectShape(dc, client, {colors.track, palette_.GetColor(ColorRole::Stroke, theme), 1, radius, 1});
  if (RectEmpty(bar)) return;
  SavedDc saved(dc);
  // The clip keeps a short bar or a marquee segment inside the pill's round ends.
  // CreateRoundRectRgn takes the corner's full width and height, hence 2 * radius, and leaves out
  // the right and bottom edges, hence the + 1.
  GdiObject<HRGN> outline(
      CreateRoundRectRgn(client.left, client.top, client.right + 1, client.bottom + 1, 2 * radius, 2 * radius));
  if (outline) ExtSelectClipRgn(dc, outline.get(), RGN_AND);
  DrawRoundRectShape(dc, bar, {colors.bar, colors.bar, 1, radius, 1});
}

void CVeltProgressCtrl::PaintInto(HDC dc) {
  RECT client{};
  GetClientRect(&client);
  DoubleBufferedPaint(
      dc, &client,
      [this](HDC target, const RECT& rect) {
        if (options_.pillLook || marquee_) {
          PaintPillOrMarquee(target, rect);
        } else {
          PaintBar(target, rect);
        }
      },
      false);
}

LRESULT CVeltProgressCtrl::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCDESTROY) {
    // The timer is stopped while m_hWnd is still set, before the base class lets go of the window.
    // Clearing the native flag lets a later window be sent its own PBM_SETMARQUEE.
    StopMarqueeTimer();
    native_marquee_sent_ = false;
    Release();
  }
  switch (message) {
    case WM_PAINT:
      if (UsesCustomPaint()) {
        {
          CPaintDC paint(this);
          PaintInto(paint.GetSafeHdc());
        }
        // Restarts a timer that stopped while the window was hidden or minimized; if it is
        // running, the call does nothing.
        if (marquee_) StartMarqueeTimer();
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      // Claims the background as erased, since the buffered paint covers the whole client and an
      // erase before it would flicker.
      if (UsesCustomPaint()) return 1;
      break;
    case WM_PRINTCLIENT:
      if (UsesCustomPaint()) {
        if (wparam != 0) PaintInto(reinterpret_cast<HDC>(wparam));
        return 0;
      }
      break;
    case WM_TIMER:
      if (wparam == kMarqueeTimerId && marquee_timer_running_) {
        if (ShownAndNotMinimized()) {
          Invalidate(FALSE);
        } else {
          // Stopped while nobody can see it; the next paint starts it again.
          StopMarqueeTimer();
        }
        return 0;
      }
      break;
    default:
      break;
  }
  const LRESULT result = CProgressCtrl::WindowProc(message, wparam, lparam);
  // The base class may have let go of the window during the message, as it does for WM_NCDESTROY.
  if (m_hWnd == nullptr) return result;
  if (message == WM_SETTINGCHANGE || message == WM_THEMECHANGED) {
    // The theme is refreshed before UpdateMarquee, whose choice depends on the resolved theme.
    CThemeManager::Instance().Refresh();
    if (marquee_) UpdateMarquee();
  }
  if (RepaintsAfter(message)) Invalidate(FALSE);
  return result;
}

}  // namespace Veltkit

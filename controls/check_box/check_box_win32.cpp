/*
 * Paints a themed check box on top of the system button by one of two routes. The button's
 * reflected custom-draw notification leads through OnCustomDraw to PaintCustomDraw, while
 * WindowProc hands WM_PAINT and WM_PRINTCLIENT to PaintBox when ShouldCustomPaint agrees; if
 * neither route applies, the button draws itself. The choice is worked out afresh from DrawFacts,
 * because focus, style and theme can change between messages. Both painters gather state, geometry
 * and colours first and then draw through DoubleBufferedPaint. A theme subscription, opened once
 * the window exists and closed on WM_NCDESTROY or destruction, invalidates the box.
 */
#include "controls/check_box/check_box.h"

#include "controls/drawing/dc_guards.h"
#include "controls/drawing/double_buffer.h"
#include "controls/drawing/shapes.h"
#include "controls/system/dpi.h"
#include "controls/system/os_version.h"
#include "controls/theme/theme_manager.h"

namespace Veltkit {

// The EX form lets the handler's return value decide whether the parent also receives the
// notification: FALSE passes it on, TRUE ends it here.
BEGIN_MESSAGE_MAP(CVeltCheckBox, CButton)
  ON_NOTIFY_REFLECT_EX(NM_CUSTOMDRAW, OnCustomDraw)
END_MESSAGE_MAP()

namespace {

bool RepaintsOnOwnPaint(UINT message) {
  return message == WM_SETFOCUS || message == WM_KILLFOCUS || message == WM_SETTEXT || message == WM_SYSCOLORCHANGE;
}

// These change what either painter shows, so WindowProc invalidates after them whichever route is
// in use. The messages in RepaintsOnOwnPaint cause a repaint just when the window-paint route
// applies before or after them.
bool RepaintsAfter(UINT message) {
  switch (message) {
    case WM_SIZE:
    case WM_ENABLE:
    case WM_SETTINGCHANGE:
    case WM_SETFONT:
    case BM_SETCHECK:
    case BM_SETSTATE:
    case WM_CHANGEUISTATE:
    case WM_UPDATEUISTATE:
    case WM_DPICHANGED_AFTERPARENT:
    case WM_THEMECHANGED:
      return true;
    default:
      return false;
  }
}

CString WindowTextOf(const CWnd& window) {
  CString text;
  window.GetWindowText(text);
  return text;
}

}  // namespace

CVeltCheckBox::~CVeltCheckBox() { Release(); }

// The style is checked before a window exists, so a wrong button type fails without leaving one
// behind. InitializeControl may already have run from PreSubclassWindow; the second call then
// finds a subscription and does nothing.
BOOL CVeltCheckBox::Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!IsCheckBoxType(style)) return FALSE;
  if (!CButton::Create(caption, style, rect, parent, id)) return FALSE;
  InitializeControl();
  return TRUE;
}

void CVeltCheckBox::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  InitializeControl();
}

// A subscription_ of 0 means not subscribed, which makes repeated calls harmless and lets the
// object subscribe again after Release.
void CVeltCheckBox::InitializeControl() {
  if (m_hWnd == nullptr || subscription_ != 0) return;
  alive_ = std::make_shared<int>(0);
  std::weak_ptr<int> alive = alive_;
  subscription_ = CThemeManager::Instance().Subscribe([this, alive](Theme) {
    // The token is tested before m_hWnd because the callback holds a plain this pointer; once
    // Release has dropped alive_, no member may be touched.
    if (alive.expired() || m_hWnd == nullptr) return;
    Invalidate(FALSE);
  });
}

void CVeltCheckBox::Release() {
  // The token goes first, so a callback arriving before Unsubscribe finishes already sees it
  // expired. A second Release, as from the destructor after WM_NCDESTROY, finds 0 and does
  // nothing.
  alive_.reset();
  if (subscription_ != 0) {
    CThemeManager::Instance().Unsubscribe(subscription_);
    subscription_ = 0;
  }
}

Theme CVeltCheckBox::ResolvedTheme() const { return CThemeManager::Instance().ResolveTheme(theme_mode_); }

bool CVeltCheckBox::HidesAccelerators() const {
  return (SendMessage(WM_QUERYUISTATE) & UISF_HIDEACCEL) != 0;
}

CheckBoxDrawFacts CVeltCheckBox::DrawFacts() const {
  CheckBoxDrawFacts facts;
  facts.theme = ResolvedTheme();
  facts.osMajor = GetOsVersion().major;
  facts.style = GetStyle();
  facts.exStyle = GetExStyle();
  RECT client{};
  GetClientRect(&client);
  facts.clientEmpty = RectEmpty(client);
  // Without the null test, a thread with no focus window would make a control with no window look
  // focused, as both handles would be null.
  facts.hasFocus = m_hWnd != nullptr && ::GetFocus() == m_hWnd;
  facts.enabled = IsWindowEnabled() != FALSE;
  return facts;
}

bool CVeltCheckBox::ShouldCustomPaint() const {
  return m_hWnd != nullptr && WindowPaintApplies(DrawFacts(), options_);
}

CheckBoxState CVeltCheckBox::ReadState() const {
  CheckBoxState state;
  const UINT button_state = GetState();
  state.kind = 0;
  state.checkState = GetCheck();
  state.enabled = IsWindowEnabled() != FALSE;
  // Hot and pressed are masked by enabled, so a disabled box whose button state still holds
  // BST_PUSHED is painted as plain disabled.
  state.hot = state.enabled && (button_state & BST_HOT) != 0;
  state.pressed = state.enabled && (button_state & BST_PUSHED) != 0;
  state.hasFocus = ::GetFocus() == m_hWnd;
  state.focusCue = state.hasFocus && (SendMessage(WM_QUERYUISTATE) & UISF_HIDEFOCUS) == 0;
  state.theme = ResolvedTheme();
  state.dpi = static_cast<std::int32_t>(GetWindowDpi(m_hWnd));
  return state;
}

// Fills the layout in two steps: single-line text is complete after BaseCheckBoxLayout, while
// multi-line text must be measured with the real font before it can be aligned. With no DC the
// unmeasured layout stands.
void CVeltCheckBox::GetLayout(HDC dc, const RECT& client, const CheckBoxState& state, CheckBoxLayout* layout) {
  if (layout == nullptr) return;
  const DWORD style = GetStyle();
  auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  *layout = BaseCheckBoxLayout(client, style, static_cast<UINT>(state.dpi), HidesAccelerators(), font);
  if ((style & BS_MULTILINE) == 0 || dc == nullptr) return;
  const CString text = WindowTextOf(*this);
  // The copy gives DrawTextW the wrapping width. DT_CALCRECT draws nothing and moves the bottom
  // edge to fit, so three lines of 16 pixels give a height of 48; only that height is used.
  RECT measured = layout->text;
  {
    SelectGuard select(dc, font);
    DrawTextW(dc, text, text.GetLength(), &measured, DT_CALCRECT | DT_WORDBREAK);
  }
  PlaceMultiLineText(layout, style, measured.bottom - measured.top);
}

// Finds the colour under the box in falling order of preference: the palette's surface, the
// parent's static-control brush, then the theme's window background. The last is stored first, so
// a parent that gives no usable brush leaves it in place.
void CVeltCheckBox::GetStateColors(const CheckBoxState& state, CheckBoxColors* colors) {
  if (colors == nullptr) return;
  COLORREF background = 0;
  if (!palette_.TryGetSurface(m_hWnd, state.theme, &background)) {
    background = palette_.GetColor(ColorRole::WindowBackground, state.theme);
    HWND parent = ::GetParent(m_hWnd);
    if (parent != nullptr) {
      CClientDC dc(this);
      auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(parent, WM_CTLCOLORSTATIC,
                                                           reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                                           reinterpret_cast<LPARAM>(m_hWnd)));
      LOGBRUSH info{};
      // Only a solid brush has a meaningful lbColor; a pattern or hollow brush keeps the fallback.
      // The brush belongs to the parent and is not deleted here.
      if (brush != nullptr && GetObjectW(brush, sizeof(info), &info) == sizeof(info) && info.lbStyle == BS_SOLID) {
        background = info.lbColor;
      }
    }
  }
  *colors = ResolveCheckBoxColors(state, palette_, background);
}

void CVeltCheckBox::PaintBox(HDC dc) {
  RECT client{};
  GetClientRect(&client);
  if (RectEmpty(client) || dc == nullptr) return;
  const CheckBoxState state = ReadState();
  CheckBoxLayout layout;
  GetLayout(dc, client, state, &layout);
  CheckBoxColors colors;
  GetStateColors(state, &colors);
  const bool classic = UsesClassicGlyph(options_, GetOsVersion().major, GetStyle());
  const bool high_contrast = state.theme == Theme::HighContrast;
  const CString text = WindowTextOf(*this);

  DoubleBufferedPaint(
      dc, &client,
      [&](HDC target, const RECT& rect) {
        COLORREF background = colors.background;
        COLORREF text_color = colors.text;
        // Focus replaces the background and text colours but leaves the box and its mark as
        // resolved. An indeterminate box counts as checked here, since its state is 2. High
        // contrast keeps its own colours and shows focus by a rectangle instead.
        if (state.hasFocus && state.enabled && !high_contrast) {
          const FocusColors focus =
              GetFocusColors(state.theme, state.pressed, state.checkState != 0, palette_.overlay().get());
          background = focus.fill;
          text_color = focus.text;
        }
        if (background != kNoColor) FillSolidRect(target, rect, background);
        if (!RectEmpty(layout.box)) {
          if (classic || high_contrast) {
            // The frame flags are built up from the state: a disabled indeterminate box, for
            // example, gets DFCS_BUTTON3STATE, DFCS_CHECKED and DFCS_INACTIVE together.
            UINT frame = state.checkState == 2 ? DFCS_BUTTON3STATE : DFCS_BUTTONCHECK;
            if (state.checkState != 0) frame |= DFCS_CHECKED;
            if (!state.enabled) frame |= DFCS_INACTIVE;
            RECT box = layout.box;
            DrawFrameControl(target, &box, DFC_BUTTON, frame);
          } else {
            CheckGlyphStyle glyph;
            glyph.kind = state.kind;
            glyph.state = state.checkState;
            glyph.fill = colors.boxFill;
            glyph.border = colors.boxBorder;
            glyph.glyph = colors.glyph;
            glyph.border_width = layout.borderWidth;
            glyph.radius = layout.radius;
            glyph.dot_inset = layout.dotInset;
            glyph.mark_width = layout.markWidth;
            DrawCheckGlyph(target, layout.box, glyph);
          }
        }
        SelectGuard select(target, layout.font);
        SetBkMode(target, TRANSPARENT);
        if (text_color != kNoColor && !RectEmpty(layout.text)) {
          SetTextColor(target, text_color);
          RECT text_rect = layout.text;
          DrawTextW(target, text, text.GetLength(), &text_rect, static_cast<UINT>(layout.format));
        }
        // DrawFocusRect inverts pixels, so it comes after the fill and text and runs once per
        // paint; a second call on the same rectangle would remove it.
        if (high_contrast && state.focusCue && !RectEmpty(layout.focus)) DrawFocusRect(target, &layout.focus);
      },
      false);
}

// Hot and selected come from the notification's item state, while focus, check and enabled are
// read from the window. A disabled box is treated as unfocused.
void CVeltCheckBox::PaintCustomDraw(HDC dc, const RECT& client, UINT item_state) {
  const Theme theme = ResolvedTheme();
  const UINT dpi = GetWindowDpi(m_hWnd);
  const DWORD style = GetStyle();
  const bool enabled = IsWindowEnabled() != FALSE;
  const bool focused = enabled && ::GetFocus() == m_hWnd;
  const int check = GetCheck();
  const COLORREF surface =
      palette_.ResolveSurface(m_hWnd, theme, palette_.GetColor(ColorRole::WindowBackground, theme));
  const CustomDrawColors colors =
      ResolveCustomDrawColors(theme, palette_, enabled, focused, (item_state & CDIS_SELECTED) != 0,
                              (item_state & CDIS_HOT) != 0, check, surface);
  const CheckBoxGeometry geometry = ComputeCheckBoxGeometry(client, style, dpi);
  const CString text = WindowTextOf(*this);
  auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  const UINT format = CheckBoxCustomDrawFormat(style, HidesAccelerators());

  DoubleBufferedPaint(
      dc, &client,
      [&](HDC target, const RECT& rect) {
        FillSolidRect(target, rect, colors.background);
        {
          // The select guards are declared after the pen and brush and so are destroyed before
          // them; GDI cannot delete an object that is still selected into a DC.
          GdiObject<HPEN> pen(CreatePen(PS_SOLID, std::max(ScaleForDpi(1, dpi), 1), colors.boxPen));
          GdiObject<HBRUSH> brush(CreateSolidBrush(colors.boxBrush));
          SelectGuard select_pen(target, pen.get());
          SelectGuard select_brush(target, brush.get());
          // RoundRect takes the full width and height of the corner ellipse, so 4 pixels at 96 DPI
          // round the corner with a radius of 2.
          const int corner = ScaleForDpi(4, dpi);
          const RECT& box = geometry.box;
          RoundRect(target, box.left, box.top, box.right, box.bottom, corner, corner);
        }
        const CheckMarkPoints mark = ComputeCheckMark(geometry.box, geometry.side, check);
        // A clear box has no points, and Polyline needs at least two.
        if (mark.count > 0) {
          GdiObject<HPEN> pen(CreatePen(PS_SOLID, std::max(ScaleForDpi(2, dpi), 1), colors.mark));
          SelectGuard select_pen(target, pen.get());
          Polyline(target, mark.points.data(), mark.count);
        }
        SelectGuard select_font(target, font);
        SetTextColor(target, colors.text);
        SetBkMode(target, TRANSPARENT);
        if (!RectEmpty(geometry.text)) {
          RECT text_rect = geometry.text;
          DrawTextW(target, text, text.GetLength(), &text_rect, format);
        }
      },
      false);
}

// Answers the pre-paint stage alone. Until the box has been painted the result stays
// CDRF_DODEFAULT and the return value FALSE, so the button draws itself and the parent still gets
// the notification. CDRF_SKIPDEFAULT then stops the button from drawing over the finished box.
BOOL CVeltCheckBox::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(header);
  *result = CDRF_DODEFAULT;
  if (draw->dwDrawStage != CDDS_PREPAINT || draw->hdc == nullptr) return FALSE;
  const CheckBoxDrawFacts facts = DrawFacts();
  if (!CustomDrawPaints(facts)) return FALSE;
  RECT client{};
  GetClientRect(&client);
  PaintCustomDraw(draw->hdc, client, draw->uItemState);
  *result = CDRF_SKIPDEFAULT;
  return TRUE;
}

LRESULT CVeltCheckBox::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  // The subscription ends before the base class handles the window's destruction, so no theme
  // callback can reach a window that is going away.
  if (message == WM_NCDESTROY) Release();
  // Only these messages depend on the painter; a focus change can switch
  // it, so their repaint looks at the choice before and after the message.
  const bool painting = message == WM_ERASEBKGND || message == WM_PAINT || message == WM_PRINTCLIENT;
  const bool own_before = (painting || RepaintsOnOwnPaint(message)) && m_hWnd != nullptr && ShouldCustomPaint();
  if (own_before) {
    // Nonzero reports the background as erased, which avoids a flash before PaintBox fills it in
    // the buffer.
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_PAINT) {
      // CPaintDC validates the update region when it is destroyed; returning 0 without it would
      // bring WM_PAINT back endlessly.
      CPaintDC paint(this);
      PaintBox(paint.GetSafeHdc());
      return 0;
    }
    if (message == WM_PRINTCLIENT && wparam != 0) {
      PaintBox(reinterpret_cast<HDC>(wparam));
      return 0;
    }
  }
  const LRESULT result = CButton::WindowProc(message, wparam, lparam);
  // The base class may have destroyed or detached the window, and the repaints below need a
  // handle.
  if (m_hWnd == nullptr) return result;
  // Either answer is enough: if the painter changed with the message, in whichever direction, the
  // pixels on screen come from the wrong one.
  if (RepaintsOnOwnPaint(message) && (own_before || ShouldCustomPaint())) Invalidate(FALSE);
  // Invalidate merely queues a paint, so the repaint requested below reads the theme as refreshed
  // here.
  if (message == WM_SETTINGCHANGE || message == WM_THEMECHANGED) CThemeManager::Instance().Refresh();
  if (RepaintsAfter(message)) Invalidate(FALSE);
  return result;
}

}  // namespace Veltkit

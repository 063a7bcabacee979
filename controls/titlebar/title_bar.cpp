/*
 * Paints a dialog's caption strip and turns mouse input on it into system commands. Painting and
 * hit testing each work out the strip and button rectangles afresh from the client size, DPI and
 * window style, through the same layout functions, so what is drawn is what can be clicked.
 * Between events the object carries just the hovered and the pressed button. A move sets the
 * first; a press sets the second and takes the capture, and a release, a lost capture or a reset
 * clears it. State changes only invalidate the strip, and the next Paint shows them.
 */
#include "controls/titlebar/title_bar.h"

#include <string>

#include "controls/drawing/dc_guards.h"
#include "controls/icons/icons.h"
#include "controls/system/dpi.h"
#include "controls/titlebar/caption_glyph.h"
#include "controls/titlebar/title_bar_layout.h"

namespace Veltkit {
namespace {

// The window text is read into a buffer of this many characters, so a longer
// title is cut to one less.
constexpr int kTitleBufferChars = 256;

// The rectangle stays empty when GetClientRect fails, and a client without width gets no caption
// buttons.
RECT ClientOf(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client;
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

// The small icon is preferred and the big one is the fallback. The handle stays the window's
// property, so callers draw with it and do not destroy it.
HICON WindowIcon(HWND window) {
  HICON icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
  if (icon == nullptr) icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0));
  return icon;
}

// A title in the options wins over the window text. The buffer starts zeroed, so a window without
// text gives an empty string.
std::wstring TitleOf(HWND window, const TitleBarOptions& options) {
  if (!options.titleText.empty()) return options.titleText;
  wchar_t buffer[kTitleBufferChars] = {};
  GetWindowTextW(window, buffer, kTitleBufferChars);
  return buffer;
}

void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
  GdiObject<HBRUSH> brush(CreateSolidBrush(color));
  if (brush) FillRect(dc, &rect, brush.get());
}

struct ButtonFace {
  TitleBarPart part;
  bool present;
  RECT rect;
  std::uint16_t glyph;
};

}  // namespace

RECT TitleBar::GetStripRect(HWND window) const {
  if (window == nullptr) return RECT{};
  return StripRect(ClientOf(window), GetHeightPx(GetWindowDpi(window)));
}

int TitleBar::GetHeightPx(UINT dpi) const { return ScaleForDpi(height_dip_, dpi); }

void TitleBar::SetHeight(int dips) {
  if (dips > 0) height_dip_ = dips;
}

RECT TitleBar::GetIconRect(HWND window) const {
  return IconRect(options_, GetStripRect(window), GetWindowDpi(window));
}

bool TitleBar::TryGetIconRect(HWND window, RECT* rect) const {
  if (window == nullptr) return false;
  if (options_.icon.kind == IconKind::None && WindowIcon(window) == nullptr) return false;
  if (rect != nullptr) *rect = GetIconRect(window);
  return true;
}

// Rebuilds the same layout that PaintButtons draws from. A change to the arguments of one call
// must be made in the other, or clicks land beside the drawn buttons.
TitleBarPart TitleBar::HitTestPart(HWND window, POINT point) const {
  if (window == nullptr) return TitleBarPart::None;
  const RECT client = ClientOf(window);
  const UINT dpi = GetWindowDpi(window);
  const RECT strip = StripRect(client, GetHeightPx(dpi));
  const CaptionButtons buttons =
      LayoutCaptionButtons(client, strip.bottom, dpi, StyleOf(window), follow_style_, options_.captionMode);
  return HitTestCaptionButtons(buttons, strip, point, options_.captionMode);
}

bool TitleBar::IsOverPart(HWND window, POINT point) const { return HitTestPart(window, point) != TitleBarPart::None; }

void TitleBar::Paint(HWND window, HDC dc, Theme theme, const ColorPalette& palette) const {
  if (window == nullptr || dc == nullptr) return;
  SavedDc saved(dc);
  const UINT dpi = GetWindowDpi(window);
  const RECT client = ClientOf(window);
  const RECT strip = StripRect(client, GetHeightPx(dpi));
  const COLORREF text = palette.GetColor(ColorRole::TextPrimary, theme);
  SetBkMode(dc, TRANSPARENT);

  const RECT icon = IconRect(options_, strip, dpi);
  // An icon in the options replaces the window's own, which is asked for only when the kind is
  // None. With neither, nothing is drawn.
  if (options_.icon.kind != IconKind::None) {
    DrawIcon(dc, &icon, options_.icon, palette.GetColor(options_.iconRole, theme), static_cast<std::int32_t>(dpi), true);
  } else if (HICON window_icon = WindowIcon(window)) {
    DrawIconEx(dc, icon.left, icon.top, window_icon, icon.right - icon.left, icon.bottom - icon.top, 0, nullptr,
               DI_NORMAL);
  }

  const DWORD style = StyleOf(window);
  // The title's room comes from the number of buttons, not from their rectangles, so the count has
  // to follow the same mode and style as the layout.
  RECT title = TitleTextRect(options_, client, strip.bottom, icon,
                             CaptionButtonCount(options_.captionMode, follow_style_, style), dpi);
  {
    // The inner block ends the font's selection before PaintButtons selects its own.
    HFONT font = options_.titleFont != nullptr ? options_.titleFont
                                               : reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    SelectGuard selected(dc, font);
    SetTextColor(dc, text);
    const std::wstring caption = TitleOf(window, options_);
    // The caption's ink may run past its measured end toward the buttons,
    // which are painted over it next.
    if (title.right > title.left) {
      DrawTextW(dc, caption.c_str(), -1, &title,
                DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOCLIP | (options_.noPrefix ? DT_NOPREFIX : 0));
    }
  }

  PaintButtons(window, dc, theme, palette, dpi);

  if (options_.bottomSeparator) {
    // The pen is declared before the guard that selects it, so it is destroyed after the guard has
    // gone. The rectangle's bottom is exclusive: a strip 32 pixels high gets its line at y = 31.
    // LineTo leaves out its end point, so client.right still covers the last column. Drawn last,
    // the line stays on top of the button fills.
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, palette.GetColor(ColorRole::TitleBarSeparator, theme)));
    if (pen) {
      SelectGuard selected(dc, pen.get());
      MoveToEx(dc, client.left, strip.bottom - 1, nullptr);
      LineTo(dc, client.right, strip.bottom - 1);
    }
  }
}

void TitleBar::PaintButtons(HWND window, HDC dc, Theme theme, const ColorPalette& palette, UINT dpi) const {
  const RECT client = ClientOf(window);
  const RECT strip = StripRect(client, GetHeightPx(dpi));
  const CaptionButtons buttons =
      LayoutCaptionButtons(client, strip.bottom, dpi, StyleOf(window), follow_style_, options_.captionMode);
  const ButtonFace faces[] = {
      {TitleBarPart::Minimize, buttons.has_minimize, buttons.minimize, kGlyphMinimize},
      {TitleBarPart::MaximizeRestore, buttons.has_maximize, buttons.maximize,
       IsZoomed(window) ? kGlyphRestore : kGlyphMaximize},
      {TitleBarPart::Close, buttons.has_close, buttons.close, kGlyphClose},
  };
  const COLORREF text = palette.GetColor(ColorRole::TextPrimary, theme);
  const COLORREF hover_fill = palette.GetColor(ColorRole::CaptionButtonHover, theme);
  const COLORREF pressed_fill = palette.GetColor(ColorRole::CaptionButtonPressed, theme);

  const std::wstring& face = GetCaptionGlyphFace();
  // Ten points at the DPI, negative because it is a character height: 96 DPI gives -13 and 144 DPI
  // gives -20.
  GdiObject<HFONT> glyph_font(CreateFontW(-MulDiv(10, static_cast<int>(dpi), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                          FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                          CLEARTYPE_QUALITY, DEFAULT_PITCH, face.c_str()));
  SelectGuard selected(dc, glyph_font.get());
  // The close glyph is the first test for the whole face. If it is missing, or the font could not
  // be made, every button falls back to line drawing; otherwise each glyph is still looked up on
  // its own.
  const bool face_has_glyphs = glyph_font && HasGlyph(face, kGlyphClose);

  for (const ButtonFace& button : faces) {
    if (!button.present) continue;
    const bool hot = hover_ == button.part;
    // A button looks pressed only while the pointer is also over it, so sliding off a held button
    // drops its fill and sliding back restores it. This matches OnLButtonUp, which sends nothing
    // for a release elsewhere.
    const bool pressed = hot && pressed_ == button.part;
    COLORREF glyph = text;
    // Tested before the general hover case, so close keeps its red fill and white glyph in every
    // theme, high contrast included.
    if (hot && button.part == TitleBarPart::Close) {
      FillSolid(dc, button.rect, pressed ? kClosePressedFill : kCloseHoverFill);
      glyph = RGB(255, 255, 255);
    } else if (hot) {
      FillSolid(dc, button.rect, pressed ? pressed_fill : hover_fill);
      if (theme == Theme::HighContrast) glyph = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    if (face_has_glyphs && HasGlyph(face, button.glyph)) {
      SetTextColor(dc, glyph);
      RECT area = button.rect;
      const wchar_t character[2] = {static_cast<wchar_t>(button.glyph), L'\0'};
      DrawTextW(dc, character, 1, &area, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    } else {
      DrawCaptionGlyph(dc, button.rect, button.glyph, dpi, glyph);
    }
  }
}

// Queues a repaint without erasing the background first.
void TitleBar::RepaintStrip(HWND window) const {
  if (window == nullptr) return;
  const RECT strip = GetStripRect(window);
  InvalidateRect(window, &strip, FALSE);
}

void TitleBar::SetHover(HWND window, TitleBarPart part) {
  // Moves within one button end here, so they cause no repaint.
  if (part == hover_) return;
  hover_ = part;
  RepaintStrip(window);
}

void TitleBar::OnMouseMove(HWND window, POINT point) {
  if (window == nullptr) return;
  SetHover(window, HitTestPart(window, point));
  const RECT strip = GetStripRect(window);
  // A leave request is used up once WM_MOUSELEAVE has been sent, so it is renewed on each move
  // over the strip. Below the strip no button can be hot, and none is needed.
  if (PtInRect(&strip, point)) {
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = window;
    track.dwHoverTime = 0;
    TrackMouseEvent(&track);
  }
}

void TitleBar::OnMouseLeave(HWND window) {
  // While a button is held the capture keeps the moves coming, and they maintain the hover
  // instead.
  if (pressed_ == TitleBarPart::None) SetHover(window, TitleBarPart::None);
}

bool TitleBar::OnLButtonDown(HWND window, POINT point) {
  const TitleBarPart part = HitTestPart(window, point);
  // A null window ends here too, since its hit test gives None.
  if (part == TitleBarPart::None) return false;
  pressed_ = part;
  SetCapture(window);
  RepaintStrip(window);
  return true;
}

bool TitleBar::OnLButtonUp(HWND window, POINT point) {
  if (pressed_ == TitleBarPart::None) return false;
  const TitleBarPart released = pressed_;
  // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED at once
  // and OnCaptureChanged must find no press left to cancel. The local copy keeps the button for
  // the comparison below.
  pressed_ = TitleBarPart::None;
  if (window != nullptr && GetCapture() == window) ReleaseCapture();
  RepaintStrip(window);
  // The release still belongs to the title bar, so the result is true although no command follows.
  if (HitTestPart(window, point) != released) return true;
  WPARAM command = 0;
  switch (released) {
    case TitleBarPart::Minimize:
      command = SC_MINIMIZE;
      break;
    case TitleBarPart::MaximizeRestore:
      command = IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE;
      break;
    case TitleBarPart::Close:
      command = SC_CLOSE;
      break;
    case TitleBarPart::None:
      break;
  }
  // SendMessageW returns only after the command is handled, and SC_CLOSE may by then have
  // destroyed the dialog and this object with it. No member may be touched after this call.
  if (command != 0) SendMessageW(window, WM_SYSCOMMAND, command, 0);
  return true;
}

void TitleBar::OnCaptureChanged(HWND window) {
  // A notification that arrives while the window still holds the capture leaves the press alone. A
  // real loss drops it without sending a command.
  if (pressed_ == TitleBarPart::None || GetCapture() == window) return;
  pressed_ = TitleBarPart::None;
  RepaintStrip(window);
}

void TitleBar::OnRButtonUp(HWND window, POINT point) {
  if (window == nullptr) return;
  const RECT strip = GetStripRect(window);
  if (!PtInRect(&strip, point) || IsOverPart(window, point)) return;
  // TrackPopupMenu wants screen coordinates, while the point is in client ones.
  POINT screen = point;
  ClientToScreen(window, &screen);
  HMENU menu = GetSystemMenu(window, FALSE);
  if (menu == nullptr) return;
  const UINT command =
      static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, screen.x, screen.y, 0, window, nullptr));
  // TPM_RETURNCMD makes the menu return the chosen command instead of sending it, so it is
  // forwarded here. 0 means that nothing was chosen.
  if (command != 0) SendMessageW(window, WM_SYSCOMMAND, command, 0);
}

// Forgets a press without sending its command; a later OnLButtonUp then returns false.
void TitleBar::ResetInteraction(HWND window) {
  hover_ = TitleBarPart::None;
  pressed_ = TitleBarPart::None;
  RepaintStrip(window);
}

void PaintSizeGrip(HDC dc, const RECT& client, UINT dpi, COLORREF color) {
  if (dc == nullptr) return;
  const COLORREF previous = SetBkColor(dc, color);
  for (const RECT& dot : SizeGripDots(client, dpi)) {
    // With ETO_OPAQUE and no text, ExtTextOutW just fills the rectangle with the background
    // colour, so no brush is needed.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &dot, nullptr, 0, nullptr);
  }
  SetBkColor(dc, previous);
}

}  // namespace Veltkit

// Painting of the content host and of the dialog's separators: what lies
// behind the page controls (background, cards, icon tiles, badge, banner,
// logo), drawn from the rectangles the last layout pass left and the colours
// of the theme in force at paint time.
#include "app/common/theme_color.h"
#include "app/layout/page_metrics.h"
#include "app/main_dialog/sorvader_dlg.h"
#include "controls/drawing/dc_guards.h"
#include "controls/drawing/gdiplus_session.h"
#include "controls/drawing/shapes.h"
#include "controls/icons/icons.h"
#include "controls/system/dpi.h"
#include "controls/theme/theme_manager.h"
#include "resources/resource.h"

namespace {

using Veltkit::ColorRole;
namespace VectorIcon = Veltkit::VectorIcon;

// A width or height of zero or less draws nothing, so callers may subtract margins without
// checking. A card narrower than 40 DIP, for example, simply loses its separators.
void FillRect(CDC* dc, int x, int y, int width, int height, COLORREF color) {
  if (width <= 0 || height <= 0) return;
  Veltkit::FillSolidRect(Veltkit::HdcOf(dc), x, y, width, height, color);
}

// Draws one icon of the vector set in a single colour, so it can follow the theme and the result
// tone.
void DrawVector(CDC* dc, const RECT& rect, std::int32_t icon, COLORREF color, UINT dpi) {
  Veltkit::DrawIcon(dc, &rect, Veltkit::IconDescriptor::FromVectorIcon(icon), color, static_cast<std::int32_t>(dpi),
                    true);
}

// The logo's straight-alpha ARGB pixels scaled into the rectangle, without
// the edge bleeding a clamped sampler gives.
void DrawLogo(CDC* dc, CImage& image, const RECT& rect) {
  // The pixels are read as 32-bit ARGB below, so an image of another depth is left undrawn, as is
  // a missing one or any image when GDI+ did not start.
  if (image.IsNull() || image.GetBPP() != 32 || !Veltkit::GdiplusSession().started) return;
  // This constructor wraps the image's own pixel buffer and copies nothing, so the image must
  // outlive the bitmap. A bottom-up image works too: GetBits points at its top row and the pitch
  // is negative.
  Gdiplus::Bitmap pixels(image.GetWidth(), image.GetHeight(), image.GetPitch(), PixelFormat32bppARGB,
                         static_cast<BYTE*>(image.GetBits()));
  if (pixels.GetLastStatus() != Gdiplus::Ok) return;
  Gdiplus::Graphics graphics(Veltkit::HdcOf(dc));
  graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
  Gdiplus::ImageAttributes attributes;
  // The bicubic filter reads beyond the picture's edge; mirrored tiles give it picture pixels
  // there, where transparent ones would fade the border.
  attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
  const Gdiplus::Rect target(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  graphics.DrawImage(&pixels, target, 0, 0, image.GetWidth(), image.GetHeight(), Gdiplus::UnitPixel, &attributes);
}

}  // namespace

void CSorvadeDlg::OnPaint() {
  CVeltDialogEx::OnPaint();
  if (!m_uiBuilt) return;
  // Between the two navigation bars, and at the top of the bottom band.
  CClientDC dc(this);
  const COLORREF stroke = CurrentThemeColor(ColorRole::Stroke);
  for (const RECT& line : {m_separators.navigation, m_separators.band}) {
    FillRect(&dc, line.left, line.top, line.right - line.left, line.bottom - line.top, stroke);
  }
}

void CSorvadeDlg::UpdateSeparators(const DialogSeparators& separators) {
  const RECT before[] = {m_separators.navigation, m_separators.band};
  const RECT after[] = {separators.navigation, separators.band};
  m_separators = separators;
  for (int k = 0; k < 2; ++k) {
    if (::EqualRect(&before[k], &after[k])) continue;
    // The old line is erased to the background; the new one is drawn by the next paint.
    InvalidateRect(&before[k], TRUE);
    InvalidateRect(&after[k], FALSE);
  }
}

// Asks the three views in turn and stops at the first whose surface accepts the control. False
// means none of them did, and the colours are left to the caller.
bool CSorvadeDlg::HandleViewCtlColor(HWND control, HDC dc, HBRUSH* brush) {
  for (DiskTextView* view : {&m_textView, &m_jsonView, &m_summaryView}) {
    if (view->surface().HandleCtlColor(control, dc, brush)) return true;
  }
  return false;
}

// The corner is given in DIPs and passed to RoundRect as the size of the corner ellipse, so it is
// a diameter: 7 gives a radius of 3.5 DIP. Passing one colour for both fill and pen gives a panel
// without a visible outline.
void CSorvadeDlg::DrawRoundedPanel(CDC* dc, const RECT* rect, COLORREF fill, COLORREF pen, int corner) {
  // An empty rectangle means the item is not on the current page, so callers can pass all their
  // rectangles without testing them.
  if (rect == nullptr || ::IsRectEmpty(rect)) return;
  HDC hdc = Veltkit::HdcOf(dc);
  Veltkit::GdiObject<HPEN> outline(::CreatePen(PS_SOLID, 1, pen));
  Veltkit::GdiObject<HBRUSH> body(::CreateSolidBrush(fill));
  if (!outline || !body) return;
  // Declared after the pen and brush, the guards are destroyed before them. The DC gets its old
  // objects back first, and GDI never has to delete an object that is still selected.
  Veltkit::SelectGuard pen_guard(hdc, outline.get());
  Veltkit::SelectGuard brush_guard(hdc, body.get());
  const int ellipse = ScaleDip(corner);
  ::RoundRect(hdc, rect->left, rect->top, rect->right, rect->bottom, ellipse, ellipse);
}

void CSorvadeDlg::PaintContent(CDC* dc) {
  if (!m_uiBuilt || dc == nullptr) return;
  const UINT dpi = Veltkit::GetWindowDpi(m_hWnd);
  auto s = [this](int dip) { return ScaleDip(dip); };
  const COLORREF stroke = CurrentThemeColor(ColorRole::Stroke);
  const COLORREF accent = CurrentThemeColor(ColorRole::AccentFill);
  const COLORREF selection = CurrentThemeColor(ColorRole::SelectionBackground);
  const COLORREF secondary = CurrentThemeColor(ColorRole::TextSecondary);
  // A 1-DIP line from left over width at y (pixels).
  auto line = [&](int left, int y, int width) { FillRect(dc, left, y, width, std::max(s(1), 1), stroke); };

  // 1-2. The background and the cards.
  FillRect(dc, m_hostRect.left, m_hostRect.top, m_hostRect.Width(), m_hostRect.Height(),
           CurrentThemeColor(ColorRole::LayerBackground));
  const COLORREF card_fill = CurrentThemeColor(ColorRole::ControlFill);
  for (const CRect* card : {&m_targetCardRect, &m_analysisCardRect, &m_screeningCardRect, &m_mainPanelRect,
                            &m_aboutCardRect, &m_notesCardRect, &m_writeCardRect}) {
    DrawRoundedPanel(dc, card, card_fill, stroke, 7);
  }

  // 3-4. The logo and the footer line.
  if (!m_logoRect.IsRectEmpty()) DrawLogo(dc, m_brandImage, m_logoRect);
  if (!m_footerLineRect.IsRectEmpty()) {
    FillRect(dc, m_footerLineRect.left, m_footerLineRect.top, m_footerLineRect.Width(), m_footerLineRect.Height(),
             stroke);
  }

  // 5. The target card: badge, mode group frame, separators, drive tile.
  if (!m_targetCardRect.IsRectEmpty()) {
    const CRect& card = m_targetCardRect;
    const bool narrow = card.Width() < s(680);
    DrawRoundedPanel(dc, &m_targetBadgeRect, selection, stroke, 5);
    DrawRoundedPanel(dc, &m_modeGroupRect, CurrentThemeColor(ColorRole::WindowBackground), stroke, 6);
    line(card.left + s(1), card.top + s(52), card.Width() - s(2));
    const CRect tile(card.left + s(20), card.top + s(66), card.left + s(78), card.top + s(124));
    DrawRoundedPanel(dc, &tile, selection, selection, 14);
    CRect drive = tile;
    drive.DeflateRect(s(11), s(11));
    DrawVector(dc, drive, VectorIcon::HardDrive, accent, dpi);
    line(card.left + s(20), card.top + s(narrow ? 262 : 142), card.Width() - s(40));
  }

  // 6. Icons, badge and banner of the Analysis and Screening pages.
  if (m_page != ContentPage::Analysis && m_page != ContentPage::Screening) return;

  CWnd& pill = Label(1231);
  if (pill.GetSafeHwnd() != nullptr && pill.IsWindowVisible()) {
    CRect pill_rect;
    pill.GetWindowRect(&pill_rect);
    m_contentHost.ScreenToClient(&pill_rect);
    const CRect icon(pill_rect.left - s(22), pill_rect.top, pill_rect.left - s(4), pill_rect.top + s(20));
    const bool overwriting = m_busy && m_runningOperation == Operation::WriteVerification;
    DrawVector(dc, icon, overwriting ? VectorIcon::Warning : VectorIcon::Shield, accent, dpi);
  }

  if (!m_analysisCardRect.IsRectEmpty()) {
    const CRect& card = m_analysisCardRect;
    const CRect tile(card.left + s(20), card.top + s(17), card.left + s(56), card.top + s(53));
    DrawRoundedPanel(dc, &tile, selection, selection, 7);
    CRect folder = tile;
    folder.DeflateRect(s(8), s(8));
    DrawVector(dc, folder, VectorIcon::Folder, accent, dpi);
    const int card_width_dip = ::MulDiv(card.Width(), 96, static_cast<int>(dpi));
    line(card.left + s(20), card.top + s(MeasureAnalysisCard(card_width_dip).analyze_button.y - 14),
         card.Width() - s(40));
  }

  if (!m_notesCardRect.IsRectEmpty()) {
    const CRect& card = m_notesCardRect;
    const bool narrow = card.Width() < s(680);
    const int step = narrow ? 70 : 58;
    const std::int32_t icons[] = {VectorIcon::Shield, VectorIcon::Document, VectorIcon::Lock};
    for (int k = 0; k < 3; ++k) {
      const CRect icon(card.left + s(20), card.top + s(17 + k * step), card.left + s(40), card.top + s(37 + k * step));
      DrawVector(dc, icon, icons[k], accent, dpi);
      if (k < 2) line(card.left + s(20), card.top + s((narrow ? 76 : 64) + k * step), card.Width() - s(40));
    }
  }

  if (!m_writeCardRect.IsRectEmpty()) {
    const CRect icon(m_writeCardRect.left + s(20), m_writeCardRect.top + s(18), m_writeCardRect.left + s(40),
                     m_writeCardRect.top + s(38));
    DrawVector(dc, icon, VectorIcon::Lock, secondary, dpi);
  }

  if (!m_emptyIconRect.IsRectEmpty()) {
    DrawRoundedPanel(dc, &m_emptyIconRect, CurrentThemeColor(ColorRole::WindowBackground), stroke, 62);
    CRect icon = m_emptyIconRect;
    icon.DeflateRect(s(14), s(14));
    DrawVector(dc, icon, m_page == ContentPage::Screening ? VectorIcon::Search : VectorIcon::HardDrive, secondary,
               dpi);
  }

  const std::uint64_t badge = GetBadgeColors(static_cast<int>(m_resultTone));
  if (!m_badgeIconRect.IsRectEmpty()) {
    DrawRoundedPanel(dc, &m_badgeIconRect, BadgeBackground(badge), BadgeBackground(badge), 34);
    std::int32_t icon = VectorIcon::Success;
    if (m_busy) {
      icon = VectorIcon::Search;
    } else if (m_resultTone == BadgeTone::Error) {
      icon = VectorIcon::Error;
    } else if (m_resultTone == BadgeTone::Warning) {
      icon = VectorIcon::Warning;
    }
    DrawVector(dc, m_badgeIconRect, icon, BadgeText(badge), dpi);
  }

  if (!m_bannerRect.IsRectEmpty()) {
    const CRect& banner = m_bannerRect;
    DrawRoundedPanel(dc, &banner, BadgeBackground(badge), BadgeBackground(badge), 5);
    const CRect icon(banner.left + s(12), banner.top + s(14), banner.left + s(30), banner.top + s(32));
    DrawVector(dc, icon, m_resultTone == BadgeTone::Info ? VectorIcon::Info : VectorIcon::Warning, BadgeText(badge),
               dpi);
    const CRect& panel = m_mainPanelRect;
    const bool narrow = panel.Width() < s(680);
    line(panel.left + s(20), panel.top + s(narrow ? 232 : 146), panel.Width() - s(40));
  }
}

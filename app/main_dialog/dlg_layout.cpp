// The layout of the window's face, its scrolling and the page navigation.
// The geometry is app/layout's (DIP, pure); a pass here measures what only
// the windows know, applies the texts and looks the pass decides, moves every
// control and hides what the page does not place.
#include <algorithm>
#include <memory>

#include "app/layout/content_scroll.h"
#include "app/layout/page_layout.h"
#include "app/layout/window_metrics.h"
#include "app/main_dialog/sorvader_dlg.h"
#include "controls/button/button_look.h"
#include "controls/check_box/check_box_look.h"
#include "controls/label/label_look.h"
#include "controls/navbar/nav_bar_model.h"
#include "controls/navbar/nav_item.h"
#include "controls/system/dpi.h"
#include "controls/typography/text_room.h"
#include "controls/typography/typography.h"
#include "resources/resource.h"

namespace {

// A text's width in a window's own font, in the DIP a control sized to it
// is given.
int TextWidthDip(HWND window, const std::wstring& text, UINT dpi) {
  if (window == nullptr || text.empty()) return 0;
  HDC dc = ::GetDC(window);
  if (dc == nullptr) return 0;
  HFONT font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
  HGDIOBJ previous = font != nullptr ? ::SelectObject(dc, font) : nullptr;
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  if (previous != nullptr) ::SelectObject(dc, previous);
  ::ReleaseDC(window, dc);
  return Veltkit::TextWidthInDip(extent.cx, dpi);
}

std::wstring WindowTextOf(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

// The width in DIP a control needs to show its current text whole, by the
// library's own measure of its kind (button, check box or label).
int NeededWidth(HWND control, UINT dpi) {
  if (control == nullptr) return 0;
  const int text_width = TextWidthDip(control, WindowTextOf(control), dpi);
  if (text_width == 0) return 0;
  CWnd* object = CWnd::FromHandlePermanent(control);
  if (const auto* button = dynamic_cast<Veltkit::CVeltButton*>(object)) {
    return Veltkit::ButtonWidthForText(button->button_style(), text_width);
  }
  if (dynamic_cast<Veltkit::CVeltCheckBox*>(object) != nullptr) return Veltkit::CheckBoxWidthForText(text_width);
  return Veltkit::LabelWidthForText(text_width);
}

// The width in DIP a navigation bar needs to show its widest item whole.
int NavBarNeed(const Veltkit::CVeltNavBar& bar, UINT dpi) {
  int widest = 0;
  for (int i = 0; i < bar.GetItemCount(); ++i) {
    widest = std::max(widest, TextWidthDip(bar.GetSafeHwnd(), bar.GetItem(i)->text, dpi));
  }
  return widest > 0 ? Veltkit::NavBarWidthForText(widest, bar.metrics()) : 0;
}

// WS_VISIBLE of the window itself: IsWindowVisible also asks the parents,
// and the dialog is not visible yet during its first passes.
bool HasVisibleStyle(HWND window) { return (::GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

void HideWindow(HWND window) {
  if (HasVisibleStyle(window)) ::ShowWindow(window, SW_HIDE);
}

void SetTextIfChanged(HWND window, const std::wstring& text) {
  if (WindowTextOf(window) != text) ::SetWindowTextW(window, text.c_str());
}

}  // namespace

void CSorvadeDlg::PlaceControl(CWnd* control, int x, int y, int width, int height, bool visible) {
  HWND window = control != nullptr ? control->GetSafeHwnd() : nullptr;
  if (window == nullptr) return;
  if (!visible) {
    HideWindow(window);
    return;
  }
  m_placedWindows.push_back(window);
  const RECT pixels = PlacementToPixels(DipRect{x, y, width, height}, m_scrollOffset, Veltkit::GetWindowDpi(m_hWnd));
  // Without repainting: the pass invalidates the host once at its end.
  ::SetWindowPos(window, nullptr, pixels.left, pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_SHOWWINDOW);
}

void CSorvadeDlg::SizeIssueColumns(const std::array<int, 3>& widths, UINT dpi) {
  // The last column gives up the room of the list's own vertical scroll bar
  // when it shows one, so that no horizontal scroll bar comes with it.
  CRect window;
  CRect client;
  m_issueList.GetWindowRect(&window);
  m_issueList.GetClientRect(&client);
  const int frame = std::max(window.Width() - client.Width(), 0);
  for (int column = 0; column < 3; ++column) {
    int width = Veltkit::ScaleForDpi(widths[static_cast<std::size_t>(column)], dpi);
    if (column == 2) width = std::max(width - frame, Veltkit::ScaleForDpi(180, dpi));
    if (m_issueList.GetColumnWidth(column) != width) m_issueList.SetColumnWidth(column, width);
  }
}

void CSorvadeDlg::LayoutOwnerDrawnUi() {
  if (!m_uiBuilt || m_contentHost.GetSafeHwnd() == nullptr) return;
  const UINT dpi = Veltkit::GetWindowDpi(m_hWnd);
  HWND host = m_contentHost.GetSafeHwnd();

  // 1. Window metrics.
  CRect client;
  GetClientRect(&client);
  WindowMetricsInput metrics_input;
  metrics_input.client_width = client.Width();
  metrics_input.client_height = client.Height();
  metrics_input.title_bar_height = GetTitleBarHeight();
  metrics_input.dpi = dpi;
  metrics_input.page = m_page;
  metrics_input.has_result = m_hasResult;
  metrics_input.busy = m_busy;
  metrics_input.run_failed = m_runFailed;
  metrics_input.shown_operation = m_shownOperation;
  metrics_input.summary_issue_count = m_summaryIssueCount;
  metrics_input.scroll_offset = m_scrollOffset;
  metrics_input.nav_bar_need = std::max(NavBarNeed(m_navPrimary, dpi), NavBarNeed(m_navSecondary, dpi));
  const WindowMetrics metrics = ComputeWindowMetrics(metrics_input);
  UpdateSeparators(MeasureDialogSeparators(metrics_input, metrics));
  m_viewHeight = metrics.view_height;
  m_contentHeight = metrics.content_height;
  m_scrollOffset = metrics.scroll_offset;

  // The focus is remembered before any content control moves.
  HWND focus = ::GetFocus();

  // 2. The frame, moved with repainting.
  for (const ControlPlacement& placement : LayoutFrame(metrics)) {
    HWND window = ::GetDlgItem(m_hWnd, placement.id);
    if (window == nullptr) continue;
    if (!placement.visible) {
      HideWindow(window);
      continue;
    }
    RECT pixels = PlacementToPixels(placement.rect, 0, dpi);
    // The scroll bar is flush with the client's right edge whatever the
    // rounding of the window's width in DIP, and the host ends where it starts.
    const int bar_left = client.right - Veltkit::ScaleForDpi(16, dpi);
    if (placement.id == IDC_CONTENT_SCROLLBAR) {
      pixels.left = bar_left;
      pixels.right = client.right;
    } else if (placement.id == IDC_CONTENT_HOST) {
      pixels.right = std::max(std::min(pixels.right, static_cast<LONG>(bar_left)), pixels.left + 1);
    }
    ::SetWindowPos(window, nullptr, pixels.left, pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
  m_hostRect = CRect(0, 0, Veltkit::ScaleForDpi(metrics.host_width, dpi), Veltkit::ScaleForDpi(metrics.view_height, dpi));

  // 3. The content scroll bar's range, page and position.
  const ContentScrollInfo scroll = MeasureContentScroll(metrics);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = scroll.minimum;
  info.nMax = scroll.maximum;
  info.nPage = scroll.page;
  info.nPos = scroll.position;
  m_scrollBar.SetScrollInfo(&info, true);

  // 4. The page's texts, then the page, with what each control needs for
  // its text measured in its own font.
  for (const ContentText& text : PageTexts(metrics, UiEnglish())) {
    if (HWND window = ::GetDlgItem(host, text.id)) SetTextIfChanged(window, text.text);
  }
  ContentLayoutInput input;
  input.metrics = metrics;
  input.needed_width = [host, dpi](int id) { return NeededWidth(::GetDlgItem(host, id), dpi); };
  input.report_view = static_cast<int>(GetReportView());
  const ContentLayout layout = LayoutPageContent(input);

  // 5. What the pass decides besides positions.
  if (layout.set_label_1224_font) {
    if (HFONT font = Veltkit::TypographyService::GetFont(layout.label_1224_font, dpi)) {
      if (reinterpret_cast<HFONT>(Label(1224).SendMessage(WM_GETFONT)) != font) {
        Label(1224).SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
      }
    }
  }
  if (layout.set_label_1219_font) {
    if (HFONT font = Veltkit::TypographyService::GetFont(Veltkit::TextStyle::Subtitle, dpi)) {
      Label(1219).SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
  }
  if (layout.feedback == FeedbackOverlayChange::Apply) {
    Label(1211).SetThemeOverlay(std::make_shared<FeedbackSurface>(m_resultTone));
  } else if (layout.feedback == FeedbackOverlayChange::Clear) {
    Label(1211).SetThemeOverlay(nullptr);
  }
  if (layout.style_report_view_buttons) {
    const int current = static_cast<int>(GetReportView());
    for (int k = 0; k < 4; ++k) {
      Veltkit::ButtonStyle style;
      style.kind = k == current ? Veltkit::ButtonKind::Link : Veltkit::ButtonKind::Subtle;
      style.enterClicks = true;
      const Veltkit::ButtonStyle& shown = m_reportViewButtons[k].button_style();
      if (shown.kind != style.kind || !shown.enterClicks) m_reportViewButtons[k].SetStyle(style);
    }
  }

  // 6. Every control of the page, and the cards behind them.
  m_placedWindows.clear();
  for (const ControlPlacement& placement : layout.placements) {
    CWnd* control = CWnd::FromHandle(::GetDlgItem(host, placement.id));
    PlaceControl(control, placement.rect.x, placement.rect.y, placement.rect.width, placement.rect.height,
                 placement.visible);
  }
  if (layout.size_issue_columns) SizeIssueColumns(layout.issue_columns, dpi);

  const int S = m_scrollOffset;
  const ContentCards& cards = layout.cards;
  m_targetCardRect = ToDeviceRect(cards.target_card, S, dpi);
  m_targetBadgeRect = ToDeviceRect(cards.target_badge, S, dpi);
  m_analysisCardRect = ToDeviceRect(cards.analysis_card, S, dpi);
  m_screeningCardRect = ToDeviceRect(cards.screening_card, S, dpi);
  m_mainPanelRect = ToDeviceRect(cards.main_panel, S, dpi);
  m_aboutCardRect = ToDeviceRect(cards.about_card, S, dpi);
  m_logoRect = ToDeviceRect(cards.logo, S, dpi);
  m_footerLineRect = ToDeviceRect(cards.footer_line, S, dpi);
  m_notesCardRect = ToDeviceRect(cards.notes_card, S, dpi);
  m_writeCardRect = ToDeviceRect(cards.write_card, S, dpi);
  m_bannerRect = ToDeviceRect(cards.banner, S, dpi);
  m_emptyIconRect = ToDeviceRect(cards.empty_icon, S, dpi);
  m_badgeIconRect = ToDeviceRect(cards.badge_icon, S, dpi);
  m_modeGroupRect = ToDeviceRect(cards.mode_group, S, dpi);

  // 7. What the page did not place goes; a focus that went with it moves to
  // the navigation.
  for (HWND child = ::GetWindow(host, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (std::find(m_placedWindows.begin(), m_placedWindows.end(), child) != m_placedWindows.end()) continue;
    HideWindow(child);
  }
  m_placedWindows.clear();
  FillShownViews();
  if (focus != nullptr && ::IsChild(host, focus) && !::IsWindowVisible(focus)) m_navPrimary.SetFocus();
  m_contentHost.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void CSorvadeDlg::OnNavSelect(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const Veltkit::NavBarSelChangeInfo*>(header);
  if (const std::optional<ContentPage> page = PageForNavItem(change->newId)) ShowPage(*page);
}

void CSorvadeDlg::OnVScroll(UINT code, UINT position, CScrollBar* scrollBar) {
  if (!m_uiBuilt || scrollBar == nullptr || scrollBar->GetSafeHwnd() != m_scrollBar.GetSafeHwnd()) {
    CVeltDialogEx::OnVScroll(code, position, scrollBar);
    return;
  }
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  m_scrollBar.GetScrollInfo(&info, SIF_ALL);
  if (const std::optional<int> target =
          ContentScrollTarget(code, m_scrollOffset, m_viewHeight, m_contentHeight, info.nTrackPos)) {
    ScrollContentTo(*target);
  }
}

BOOL CSorvadeDlg::OnMouseWheel(UINT flags, short delta, CPoint point) {
  if (m_uiBuilt && m_contentHost.GetSafeHwnd() != nullptr) {
    CRect host;
    m_contentHost.GetWindowRect(&host);
    if (const std::optional<int> target =
            ContentWheelTarget(host.PtInRect(point) != FALSE, m_viewHeight, m_contentHeight, m_scrollOffset, delta)) {
      ScrollContentTo(*target);
      return TRUE;
    }
  }
  return CVeltDialogEx::OnMouseWheel(flags, delta, point);
}

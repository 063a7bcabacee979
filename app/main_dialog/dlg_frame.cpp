// The main dialog's frame: start-up, the first size, sizing limits, Enter and
// Esc, keyboard scrolling of focused page controls, the theme and DPI hooks,
// the window icons and the orderly end (cancel, join, drain).
#include "app/main_dialog/sorvader_dlg.h"

#include <algorithm>

#include "app/tasks/worker_poster.h"
#include "app/tasks/worker_thread.h"
#include "controls/system/dpi.h"
#include "resources/resource.h"

BOOL CSorvadeDlg::OnInitDialog() {
  CVeltDialogEx::OnInitDialog();
  // The icons are the program's own resources: without them the build is broken.
  if (!LoadDpiIcons()) AfxThrowResourceException();

  m_timeoutEdit.SetLimitText(9);
  SetDlgItemInt(IDC_TIMEOUT, 5000, FALSE);
  m_capacityCheck.SetCheck(BST_CHECKED);
  m_integrityCheck.SetCheck(BST_CHECKED);
  m_collectFileListCheck.SetCheck(BST_UNCHECKED);
  // Each item index is a ReportView.
  m_reportTabs.InsertItem(0, L"Text");
  m_reportTabs.InsertItem(1, L"JSON");
  m_reportTabs.InsertItem(2, L"Text");
  m_reportTabs.InsertItem(3, L"JSON");
  m_textView.SetLimitText(0);
  m_progress.SetRange(0, 100);
  m_progress.RequestMarquee(false);
  m_cancelButton.EnableWindow(FALSE);
  EnableResultButtons(false);

  BuildOwnerDrawnUi();
  ApplyLanguage();
  RefreshDevices();
  LayoutOwnerDrawnUi();
  ShowReportView();
  PostMessage(WM_INITIAL_RESIZE);
  return TRUE;
}

LRESULT CSorvadeDlg::OnInitialResize(WPARAM, LPARAM) {
  SetWindowPos(nullptr, 0, 0, ScaleDip(1320), ScaleDip(900), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  FitToWorkArea();
  LayoutOwnerDrawnUi();
  return 0;
}

void CSorvadeDlg::OnGetMinMaxInfo(MINMAXINFO* info) { CVeltDialogEx::OnGetMinMaxInfo(info); }

void CSorvadeDlg::OnSize(UINT type, int cx, int cy) {
  CVeltDialogEx::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED) LayoutOwnerDrawnUi();
}

void CSorvadeDlg::OnOK() {
  // Enter starts an analysis; the window never closes through IDOK.
  if (m_busy || m_page != ContentPage::Analysis) return;
  ShowPage(ContentPage::Analysis);
  StartReadTask(Operation::Analyze);
}

void CSorvadeDlg::OnCancel() {
  // Esc, the close button and Alt+F4: while a task runs they only cancel it.
  if (m_busy) {
    OnCancelTask();
    return;
  }
  CVeltDialogEx::OnCancel();
}

BOOL CSorvadeDlg::PreTranslateMessage(MSG* msg) {
  if (m_uiBuilt && msg->message == WM_KEYUP && msg->wParam == VK_TAB) {
    // The focus follows the keyboard: a page control tabbed onto outside the
    // visible part of the content is scrolled into view with a margin.
    HWND host = m_contentHost.GetSafeHwnd();
    HWND focus = ::GetFocus();
    if (host != nullptr && focus != nullptr && ::IsChild(host, focus)) {
      RECT rect{};
      ::GetWindowRect(focus, &rect);
      ::MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&rect), 2);
      const int dpi = static_cast<int>(Veltkit::GetWindowDpi(m_hWnd));
      if (rect.top < 0) {
        ScrollContentTo(::MulDiv(rect.top, 96, dpi) + m_scrollOffset - 12);
      } else if (rect.bottom > ScaleDip(m_viewHeight)) {
        ScrollContentTo(::MulDiv(rect.bottom, 96, dpi) + m_scrollOffset - m_viewHeight + 12);
      }
    }
  }
  return CVeltDialogEx::PreTranslateMessage(msg);
}

void CSorvadeDlg::ScrollContentTo(int offset) {
  const int maximum = std::max(m_contentHeight - m_viewHeight, 0);
  const int clamped = std::clamp(offset, 0, maximum);
  if (clamped == m_scrollOffset) return;
  m_scrollOffset = clamped;
  LayoutOwnerDrawnUi();
}

void CSorvadeDlg::OnThemeChangedHook(Veltkit::Theme theme) {
  CVeltDialogEx::OnThemeChangedHook(theme);
  if (!m_uiBuilt) return;
  Invalidate(FALSE);
  // The card re-applies its fonts, lays itself out and repaints.
  m_promotionCard.ApplyFonts();
  m_scrollBar.Refresh();
  m_contentHost.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void CSorvadeDlg::OnDpiChangedHook(UINT dpi) {
  CVeltDialogEx::OnDpiChangedHook(dpi);
  if (m_hWnd != nullptr) LoadDpiIcons();
  ApplyFonts();
  LayoutOwnerDrawnUi();
}

bool CSorvadeDlg::LoadDpiIcons() {
  const int dpi = static_cast<int>(Veltkit::GetWindowDpi(m_hWnd));
  HINSTANCE module = AfxGetResourceHandle();
  auto load = [&](int dip) {
    const int pixels = ::MulDiv(dip, dpi, 96);
    return static_cast<HICON>(
        ::LoadImageW(module, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, pixels, pixels, LR_DEFAULTCOLOR));
  };
  HICON small_icon = load(16);
  HICON big_icon = load(32);
  if (small_icon == nullptr || big_icon == nullptr) {
    if (small_icon != nullptr) ::DestroyIcon(small_icon);
    if (big_icon != nullptr) ::DestroyIcon(big_icon);
    return false;
  }
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon));
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_icon));
  if (m_smallIcon != nullptr) ::DestroyIcon(m_smallIcon);
  if (m_bigIcon != nullptr) ::DestroyIcon(m_bigIcon);
  m_smallIcon = small_icon;
  m_bigIcon = big_icon;
  return true;
}

void CSorvadeDlg::OnDestroy() {
  // A running engine step stops at its next poll; a worker still retrying a
  // refused result post gives up.  Then nothing of the worker's outlives the
  // window: the thread is joined and whatever it posted is freed unread.
  m_cancel.exchange(true);
  m_closing.exchange(true);
  JoinWorkerThread(m_worker);
  DrainWorkerMessages(m_hWnd);
  SendMessage(WM_SETICON, ICON_SMALL, 0);
  SendMessage(WM_SETICON, ICON_BIG, 0);
  CVeltDialogEx::OnDestroy();
}

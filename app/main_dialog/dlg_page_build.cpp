// Construction of the owner-drawn pages over the template, and their fonts.
//
// Until the pages are built the window is the template's row-and-column form
// itself: its rows sit below the custom title bar, and dlg_layout.cpp
// stretches the report area with the window.
#include "app/main_dialog/sorvader_dlg.h"

void CSorvadeDlg::BuildOwnerDrawnUi() {
  // The template places its first row at the top of the client area, where
  // the custom frame draws the title bar: move every control below it.
  const int title_bar = GetTitleBarHeight();
  if (title_bar <= 0) return;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    ::SetWindowPos(child, nullptr, rect.left, rect.top + title_bar, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CSorvadeDlg::ApplyFonts() {
  if (!m_uiBuilt) return;
}

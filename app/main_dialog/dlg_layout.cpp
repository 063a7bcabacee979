// The layout of the window's face, its scrolling and the page navigation.
#include <algorithm>

#include "app/main_dialog/sorvader_dlg.h"
#include "controls/navbar/nav_item.h"
#include "resources/resource.h"

void CSorvadeDlg::LayoutOwnerDrawnUi() {
  if (!m_uiBuilt) {
    LayoutTemplateForm();
    return;
  }
}

void CSorvadeDlg::LayoutTemplateForm() {
  // WM_SIZE comes before the controls are bound.
  if (m_reportTabs.GetSafeHwnd() == nullptr || m_textView.GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  auto units = [this](int x, int y) {
    CRect rect(0, 0, x, y);
    MapDialogRect(&rect);
    return CSize(rect.right, rect.bottom);
  };
  auto placed = [this](const CWnd& control) {
    CRect rect;
    control.GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
  };
  const CSize margin = units(7, 8);

  // The status and image lines reach the right edge; a long status wraps
  // into the room above the report area.
  CRect tabs = placed(m_reportTabs);
  for (CWnd* line : {static_cast<CWnd*>(&m_statusText), static_cast<CWnd*>(&m_imagePathText)}) {
    CRect rect = placed(*line);
    rect.right = std::max(rect.left + margin.cx, client.right - margin.cx);
    if (line == &m_statusText) rect.bottom = std::max(rect.bottom, tabs.top - units(0, 1).cy);
    line->MoveWindow(&rect);
  }

  // The report area takes what the rows above and the button row leave.
  tabs.right = std::max(tabs.left + units(100, 0).cx, client.right - margin.cx);
  tabs.bottom = std::max(tabs.top + units(0, 60).cy, client.bottom - units(0, 34).cy);
  m_reportTabs.MoveWindow(&tabs);
  const CSize inset = units(8, 22);
  const CSize inner = units(8, 8);
  CRect text(tabs.left + inset.cx, tabs.top + inset.cy, tabs.right - inner.cx, tabs.bottom - inner.cy);
  // Above the tab control, which it lies on.
  ::SetWindowPos(m_textView, HWND_TOP, text.left, text.top, text.Width(), text.Height(), SWP_NOACTIVATE);

  const int buttons_top = tabs.bottom + units(0, 10).cy;
  for (CWnd* button : {static_cast<CWnd*>(&m_copyButton), static_cast<CWnd*>(&m_exportTxtButton),
                       static_cast<CWnd*>(&m_exportJsonButton), static_cast<CWnd*>(&m_exportCsvButton)}) {
    CRect rect = placed(*button);
    rect.MoveToXY(rect.left, buttons_top);
    button->MoveWindow(&rect);
  }
}

void CSorvadeDlg::OnNavSelect(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const Veltkit::NavBarSelChangeInfo*>(header);
  if (const std::optional<ContentPage> page = PageForNavItem(change->newId)) ShowPage(*page);
}

void CSorvadeDlg::OnVScroll(UINT code, UINT position, CScrollBar* scrollBar) {
  CVeltDialogEx::OnVScroll(code, position, scrollBar);
}

BOOL CSorvadeDlg::OnMouseWheel(UINT flags, short delta, CPoint point) {
  return CVeltDialogEx::OnMouseWheel(flags, delta, point);
}

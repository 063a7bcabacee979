// The texts of the owner-drawn pages and the page switch.
#include "app/main_dialog/sorvader_dlg.h"
#include "app/pages/page_texts.h"
#include "controls/icons/icons.h"
#include "resources/resource.h"

void CSorvadeDlg::ApplyOwnerDrawnTexts() {
  if (!m_uiBuilt) return;
  const bool english = UiEnglish();

  // 1. Navigation.
  m_navPrimary.RemoveAllItems();
  m_navSecondary.RemoveAllItems();
  for (const NavItemText& item : NavigationItems()) {
    Veltkit::CVeltNavBar& bar = item.bar_id == IDC_NAV_PRIMARY ? m_navPrimary : m_navSecondary;
    const Veltkit::IconDescriptor icon = item.stock_glyph ? Veltkit::IconDescriptor::FromStockGlyph(item.icon)
                                                          : Veltkit::IconDescriptor::FromVectorIcon(item.icon);
    bar.AddItem(item.item_id, item.text.Text(english), icon, 0, true);
  }

  // 2, 4, 6. Page buttons, the about block and the labels of the cards.
  for (const ControlText& text : OwnerDrawnTexts(english)) {
    if (HWND control = ::GetDlgItem(m_contentHost.GetSafeHwnd(), text.id)) {
      ::SetWindowTextW(control, text.text.c_str());
    } else if (HWND own = ::GetDlgItem(m_hWnd, text.id)) {
      ::SetWindowTextW(own, text.text.c_str());
    }
  }

  // 3. Theme choices, keeping the one made.
  const int theme = m_themeCombo.GetCurSel();
  m_themeCombo.ResetContent();
  for (const std::wstring& choice : ThemeChoices(english)) m_themeCombo.AddString(choice.c_str());
  m_themeCombo.SetCurSel(theme >= 0 && theme < m_themeCombo.GetCount() ? theme : 0);

  // 5.
  m_promotionCard.SetLanguage(english);
  // The host's name is what screen readers announce for the pages.
  m_contentHost.SetWindowText(Tr(L"检测内容", L"Analysis content"));

  // 7. The issues list in the new language first: the page's layout pass
  // then shows every view with its text.
  RefreshIssueList();
  ShowPage(m_page);
}

void CSorvadeDlg::ShowPage(ContentPage page) {
  // The text view shows the help text on the Help page, the text report elsewhere.
  const bool help_text_changes = page == ContentPage::Help || m_page == ContentPage::Help;
  m_page = page;
  m_scrollOffset = 0;
  if (!m_uiBuilt) return;

  // Pages 0-2 are the first bar's items, 3 and 4 the second's.
  const bool lower = page == ContentPage::Settings || page == ContentPage::Help;
  Veltkit::CVeltNavBar& selected = lower ? m_navSecondary : m_navPrimary;
  Veltkit::CVeltNavBar& cleared = lower ? m_navPrimary : m_navSecondary;
  cleared.ClearSelection();
  selected.SelectItemById(static_cast<int>(page), false);

  Label(1200).SetWindowText(Tr(PageTitle(page)));
  Label(1201).SetWindowText(Tr(PageSubtitle(page)));

  if (help_text_changes) ViewTextChanged(ReportTextView::Text);
  if (page == ContentPage::Report) ShowReportView();
  UpdateResultSummary();
}

// The texts of the owner-drawn pages and the page switch.
#include "app/main_dialog/sorvader_dlg.h"

void CSorvadeDlg::ApplyOwnerDrawnTexts() {
  if (!m_uiBuilt) return;
}

void CSorvadeDlg::ShowPage(ContentPage page) {
  m_page = page;
  m_scrollOffset = 0;
  if (!m_uiBuilt) return;
}

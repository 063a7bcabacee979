// The result panel and the target card of the upper pages.
#include "app/main_dialog/sorvader_dlg.h"

void CSorvadeDlg::UpdateResultSummary() {
  if (!m_uiBuilt) return;
  UpdateTargetCard();
}

void CSorvadeDlg::UpdateTargetCard() {
  if (!m_uiBuilt) return;
}

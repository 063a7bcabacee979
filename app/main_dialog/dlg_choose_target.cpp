// The target picker button (1116) of the pages.
#include "app/main_dialog/sorvader_dlg.h"

void CSorvadeDlg::OnChooseTarget() {
  if (m_busy) return;
  // In image mode the button chooses another image.
  if (m_imageMode) {
    OnOpenImage();
    return;
  }
  // The target picker (dialog 104) opens here with the items of the current
  // mode; until the pages have it, the template's target list chooses.
}

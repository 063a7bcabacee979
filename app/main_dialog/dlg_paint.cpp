// Painting of the content host and of the dialog's separators.
#include "app/main_dialog/sorvader_dlg.h"

void CSorvadeDlg::OnPaint() {
  // Background and title bar; the separators belong to the pages.
  CVeltDialogEx::OnPaint();
}

void CSorvadeDlg::PaintContent(CDC*) {
  if (!m_uiBuilt) return;
}

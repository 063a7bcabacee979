// The issues list's info tip: the whole text of the cell under the pointer,
// so that a category or result the column cuts can still be read.  The text
// is asked of the list itself, however its rows are filled.
#include "app/common/ui_text.h"
#include "app/main_dialog/sorvader_dlg.h"

void CSorvadeDlg::OnIssueInfoTip(NMHDR* header, LRESULT* result) {
  *result = 0;
  auto* tip = reinterpret_cast<NMLVGETINFOTIPW*>(header);
  if (tip->pszText == nullptr || tip->cchTextMax <= 0 || tip->iItem < 0 || tip->iSubItem < 0) return;
  const CString cell = m_issueList.GetItemText(tip->iItem, tip->iSubItem);
  CopyTextInto(std::wstring_view(cell.GetString(), static_cast<std::size_t>(cell.GetLength())), tip->pszText,
               tip->cchTextMax);
}

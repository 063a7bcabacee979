// Copy to the clipboard and the three exports through the save dialog.
#include "app/main_dialog/sorvader_dlg.h"

void CSorvadeDlg::OnCopyReport() {
  // A busy or full clipboard silently keeps what it had.
  const CString text = GetCopyText();
  if (!text.IsEmpty()) CopyTextToClipboard(m_hWnd, text.GetString());
}

void CSorvadeDlg::OnExportTxt() {
  if (m_hasResult) ExportReportFile(ExportKind::Text);
}

void CSorvadeDlg::OnExportJson() {
  if (m_hasResult) ExportReportFile(ExportKind::Json);
}

void CSorvadeDlg::OnExportCsv() {
  if (!m_hasResult || m_shownOperation != Operation::Analyze) return;
  if (!m_fileListCollected) {
    MessageBox(Tr(export_texts::kCsvNotCollected), Tr(export_texts::kCsvUnavailableCaption), MB_ICONINFORMATION);
    return;
  }
  // A run that listed nothing has no inventory (its button is off).
  if (CsvExportAvailable(m_hasResult, m_shownOperation, m_fileListCollected, m_analysisReport)) {
    ExportReportFile(ExportKind::Csv);
  }
}

void CSorvadeDlg::ExportReportFile(ExportKind kind) {
  const ExportDialogSpec spec = ExportDialogFor(kind);
  CFileDialog dialog(FALSE, spec.default_extension, spec.file_name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     spec.filter, this);
  if (dialog.DoModal() != IDOK) return;
  const std::wstring path = dialog.GetPathName().GetString();
  std::wstring error;
  bool written = false;
  switch (kind) {
    case ExportKind::Text:
      written = WriteTextReportFile(path, m_textReport, &error, *m_exportFiles);
      break;
    case ExportKind::Json:
      written = WriteJsonReportFile(path, m_jsonReport, &error, *m_exportFiles);
      break;
    case ExportKind::Csv:
      written = WriteCsvInventoryFile(path, m_analysisReport, GetReportLanguage(), &error, *m_exportFiles);
      break;
  }
  if (written) {
    SetStatusText(Tr(ExportDoneStatus(kind)));
  } else {
    // The details are Chinese in every language and say that the chosen
    // file is as it was; the status line stays.
    MessageBox(error.c_str(), Tr(export_texts::kFailedCaption), MB_ICONERROR);
  }
}

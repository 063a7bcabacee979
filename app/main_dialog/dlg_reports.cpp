// The reports of the shown result: the two documents rebuilt from the kept
// records, the report views, the issues list and the summary view, and the
// reset when the target or mode changes.
#include "app/main_dialog/sorvader_dlg.h"
#include "engine/core/text.h"
#include "report/grid_rendering.h"
#include "resources/resource.h"

ShownResultView CSorvadeDlg::ShownResult() const {
  return ShownResultView{.operation = m_shownOperation,
                         .failure_report = m_failureReport,
                         .run_cancelled = m_runCancelled,
                         .from_image = m_resultFromImage,
                         .run_flags = m_runFlags,
                         .disk = m_shownDisk,
                         .analysis = m_analysisReport,
                         .screening = m_screenResult,
                         .write_result = m_writeResult,
                         .write_target = m_writeTarget,
                         .mount_paths_text = m_mountPathsText,
                         .target_description = m_targetDescription,
                         .last_error = m_lastError,
                         .write_unavailable_reason = m_writeUnavailableReason};
}

void CSorvadeDlg::RebuildReports() {
  if (!m_hasResult) return;
  ReportDocuments documents = BuildReportDocuments(ShownResult(), GetReportLanguage(), UiEnglish());
  m_textReport = std::move(documents.text);
  m_jsonReport = std::move(documents.json);
  if (m_failureReport) {
    // The view and the status line stay as they are.
    ShowReportView();
    return;
  }
  // Every rebuild, a language change's too, returns to the summary view.
  m_reportTabs.SetCurSel(static_cast<int>(ReportView::Summary));
  ShowReportView();
  SetStatusText(ReportStatusLine(ShownResult(), UiEnglish()).c_str());
}

std::vector<qorvex::ResultRow> CSorvadeDlg::CollectDisplayRows() const {
  return ::CollectDisplayRows(ShownResult(), GetReportLanguage());
}

ReportView CSorvadeDlg::GetReportView() const {
  const int selected = m_reportTabs.GetSafeHwnd() != nullptr ? m_reportTabs.GetCurSel() : 0;
  if (selected < 0 || selected > static_cast<int>(ReportView::Json)) return ReportView::Summary;
  return static_cast<ReportView>(selected);
}

void CSorvadeDlg::ShowReportView() {
  // The Help page's text occupies the text view.
  if (m_uiBuilt && m_page == ContentPage::Help) return;
  if (GetReportView() == ReportView::Json) {
    const std::wstring json = m_jsonReport.empty() ? std::wstring()
                                                   : ToCrLf(qorvex::Utf8ToWide(qorvex::PrettyPrintJson(m_jsonReport)));
    // Until the pages have their JSON view, the template's text view shows it.
    SetViewText(m_uiBuilt ? static_cast<CWnd&>(m_jsonView) : static_cast<CWnd&>(m_textView), json);
  } else {
    SetViewText(m_textView, ToCrLf(m_textReport));
  }
  RefreshIssueList();
  LayoutOwnerDrawnUi();
}

void CSorvadeDlg::RefreshIssueList() {
  if (!m_uiBuilt) return;
  UpdateSummaryText();
  m_issueList.DeleteAllItems();
  const std::vector<std::wstring> titles = IssueListColumnTitles(UiEnglish());
  for (std::size_t column = 0; column < titles.size(); ++column) {
    LVCOLUMNW header{};
    header.mask = LVCF_TEXT;
    header.pszText = const_cast<LPWSTR>(titles[column].c_str());
    m_issueList.SetColumn(static_cast<int>(column), &header);
  }
  const IssueListState state{m_hasResult, m_runFailed, m_runCancelled, m_lastError};
  const std::vector<qorvex::ResultRow> rows = m_hasResult ? CollectDisplayRows() : std::vector<qorvex::ResultRow>();
  for (const IssueListLine& line : BuildIssueListLines(state, rows, GetReportView(), UiEnglish())) {
    AddIssueRow(line.category, line.item, line.result);
  }
}

void CSorvadeDlg::UpdateSummaryText() {
  const IssueListState state{m_hasResult, m_runFailed, m_runCancelled, m_lastError};
  const std::vector<qorvex::ResultRow> rows =
      m_hasResult && !m_busy ? CollectDisplayRows() : std::vector<qorvex::ResultRow>();
  const std::vector<qorvex::ResultRow> issues = BuildSummaryIssues(state, m_busy, rows, UiEnglish());
  m_summaryIssueCount = issues.size();
  if (m_summaryView.GetSafeHwnd() == nullptr) return;
  const std::wstring text = FormatSummaryText(issues, UiEnglish());
  CString current;
  m_summaryView.GetWindowText(current);
  if (text != current.GetString()) m_summaryView.SetWindowText(text.c_str());
}

void CSorvadeDlg::AddIssueRow(const std::wstring& category, const std::wstring& item, const std::wstring& result) {
  const int line = m_issueList.InsertItem(m_issueList.GetItemCount(), category.c_str());
  if (line < 0) return;
  m_issueList.SetItemText(line, 1, item.c_str());
  m_issueList.SetItemText(line, 2, result.c_str());
}

CString CSorvadeDlg::GetCopyText() const {
  return CString(::GetCopyText(GetReportView(), m_textReport, m_jsonReport).c_str());
}

qorvex::ReportLanguage CSorvadeDlg::GetReportLanguage() const {
  const int selected = m_reportLanguageCombo.GetSafeHwnd() != nullptr ? m_reportLanguageCombo.GetCurSel() : -1;
  const std::uintptr_t data = selected >= 0 ? static_cast<std::uintptr_t>(m_reportLanguageCombo.GetItemData(selected)) : 0;
  return ReportLanguageFromItemData(selected >= 0, data);
}

void CSorvadeDlg::EnableResultButtons(bool enable) {
  m_copyButton.EnableWindow(enable);
  m_exportTxtButton.EnableWindow(enable);
  m_exportJsonButton.EnableWindow(enable);
  m_exportCsvButton.EnableWindow(CsvExportAvailable(enable, m_shownOperation, m_fileListCollected, m_analysisReport));
}

void CSorvadeDlg::ClearShownReports() {
  m_hasResult = false;
  m_textReport.clear();
  m_jsonReport.clear();
  SetViewText(m_textView, L"");
  SetViewText(m_jsonView, L"");
  EnableResultButtons(false);
}

void CSorvadeDlg::ResetResults() {
  m_hasResult = false;
  m_runFailed = false;
  m_writeVerificationArmed = false;
  m_runCancelled = false;
  m_failureReport = false;
  m_runFlags = {false, true, true};
  m_shownDisk = qorvex::DiskInfo();
  m_resultFromImage = false;
  m_lastError.clear();
  m_targetDescription.clear();
  m_writeUnavailableReason.clear();
  m_writeTarget = qorvex::CapacityTestTarget();
  m_mountPathsText.clear();
  ClearShownReports();
  if (m_uiBuilt) {
    RefreshIssueList();
    UpdateResultSummary();
  }
}

void CSorvadeDlg::OnReportView(UINT id) {
  m_reportTabs.SetCurSel(static_cast<int>(id) - IDC_VIEW_SUMMARY);
  ShowReportView();
}

void CSorvadeDlg::OnReportTabChanged(NMHDR*, LRESULT* result) {
  // The tab's own selection is complete only after this notification.
  PostMessage(WM_REFRESH_REPORT_VIEW);
  *result = 0;
}

LRESULT CSorvadeDlg::OnRefreshReportView(WPARAM, LPARAM) {
  ShowReportView();
  return 0;
}

void CSorvadeDlg::OnShowReportPage() { ShowPage(ContentPage::Report); }

void CSorvadeDlg::OnReportLanguageChanged() {
  if (m_hasResult) RebuildReports();
}

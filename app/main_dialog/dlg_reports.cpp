// The reports of the shown result: the two documents rebuilt from the kept
// records, the report views, the issues list and the summary view, and the
// reset when the target or mode changes.
#include "app/main_dialog/sorvader_dlg.h"

#include <string_view>

#include "app/common/ui_text.h"
#include "app/pages/page_texts.h"
#include "engine/core/text.h"
#include "report/grid_rendering.h"
#include "resources/resource.h"

// Gathers the kept result so that the report functions outside the class can work without the
// dialog. The documents, the rows and the status line are all built from it and so describe the
// same result. Designated initialisers must follow the order in which the struct declares its
// fields.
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
  if (documents.text != m_textReport) {
    m_textReport = std::move(documents.text);
    ViewTextChanged(ReportTextView::Text);
  }
  if (documents.json != m_jsonReport) {
    m_jsonReport = std::move(documents.json);
    ViewTextChanged(ReportTextView::Json);
  }
  // Every rebuild, a language change's too, returns to the summary view;
  // that of a failure keeps the view and the status line.
  if (!m_failureReport) m_reportTabs.SetCurSel(static_cast<int>(ReportView::Summary));
  RefreshIssueList();
  ShowReportView();
  if (!m_failureReport) SetStatusText(ReportStatusLine(ShownResult(), UiEnglish()).c_str());
}

std::vector<qorvex::ResultRow> CSorvadeDlg::CollectDisplayRows() const {
  // The leading :: selects the free function; without it the name would find this member.
  return ::CollectDisplayRows(ShownResult(), GetReportLanguage());
}

// The tab control holds the only record of the chosen view, and its index is used directly as the
// enum value, so tabs and enum must keep the same order. No selection (-1) or an index past Json
// falls back to Summary.
ReportView CSorvadeDlg::GetReportView() const {
  const int selected = m_reportTabs.GetSafeHwnd() != nullptr ? m_reportTabs.GetCurSel() : 0;
  if (selected < 0 || selected > static_cast<int>(ReportView::Json)) return ReportView::Summary;
  return static_cast<ReportView>(selected);
}

void CSorvadeDlg::ShowReportView() {
  // The Help page's text occupies the text view.
  if (m_uiBuilt && m_page == ContentPage::Help) return;
  const ReportView view = GetReportView();
  if (!m_uiBuilt) {
    // Until the pages are built, the template's text view shows either report.
    SetViewText(m_textView, view == ReportView::Json ? IndentedJsonReport() : ToCrLf(m_textReport));
    m_viewTextCurrent[static_cast<std::size_t>(ReportTextView::Text)] = view != ReportView::Json;
    return;
  }
  if (view == ReportView::Summary || view == ReportView::Issues) ShowIssueListLines(view);
  // The pass shows the control of the view, which then gets its text.
  LayoutOwnerDrawnUi();
}

std::wstring CSorvadeDlg::IndentedJsonReport() const {
  return m_jsonReport.empty() ? std::wstring() : ToCrLf(qorvex::Utf8ToWide(qorvex::PrettyPrintJson(m_jsonReport)));
}

DiskTextView& CSorvadeDlg::ViewWindow(ReportTextView view) {
  switch (view) {
    case ReportTextView::Json: return m_jsonView;
    case ReportTextView::Summary: return m_summaryView;
    case ReportTextView::Text: break;
  }
  return m_textView;
}

std::wstring CSorvadeDlg::ViewTextOf(ReportTextView view) const {
  switch (view) {
    case ReportTextView::Json: return IndentedJsonReport();
    case ReportTextView::Summary: return m_summaryText;
    case ReportTextView::Text: break;
  }
  return m_uiBuilt && m_page == ContentPage::Help ? std::wstring(HelpText(UiEnglish())) : ToCrLf(m_textReport);
}

// A view's text costs its EDIT a pass over every line whenever it gets one,
// which for thousands of findings is what the user waits for: a view whose
// text changed is emptied, and the layout pass that follows every change
// gives it its text only when it shows it (FillShownViews); a long one then
// comes in slices while the window answers (DiskTextView::ShowText).
void CSorvadeDlg::ViewTextChanged(ReportTextView view) {
  m_viewTextCurrent[static_cast<std::size_t>(view)] = false;
  SetViewText(ViewWindow(view), std::wstring());
}

void CSorvadeDlg::FillShownViews() {
  for (const ReportTextView view : {ReportTextView::Text, ReportTextView::Json, ReportTextView::Summary}) {
    bool& current = m_viewTextCurrent[static_cast<std::size_t>(view)];
    DiskTextView& window = ViewWindow(view);
    if (current || window.GetSafeHwnd() == nullptr || (window.GetStyle() & WS_VISIBLE) == 0) continue;
    SetViewText(window, ViewTextOf(view));
    current = true;
  }
}

bool CSorvadeDlg::ViewsFilling() const {
  return m_textView.filling() || m_jsonView.filling() || m_summaryView.filling();
}

void CSorvadeDlg::HoldViewFills(bool hold) {
  for (DiskTextView* view : {&m_textView, &m_jsonView, &m_summaryView}) view->HoldFill(hold);
}

void CSorvadeDlg::RefreshIssueList() {
  if (!m_uiBuilt) return;
  UpdateSummaryText();
  const IssueListState state{m_hasResult, m_runFailed, m_runCancelled, m_lastError};
  const std::vector<qorvex::ResultRow> rows = m_hasResult ? CollectDisplayRows() : std::vector<qorvex::ResultRow>();
  IssueListContent content = BuildIssueListContent(state, rows, UiEnglish());
  if (content == m_issueListContent) return;
  if (content.titles != m_issueListContent.titles) {
    for (std::size_t column = 0; column < content.titles.size(); ++column) {
      LVCOLUMNW header{};
      header.mask = LVCF_TEXT;
      header.pszText = const_cast<LPWSTR>(content.titles[column].c_str());
      m_issueList.SetColumn(static_cast<int>(column), &header);
    }
  }
  m_issueListContent = std::move(content);
  ++m_reportViewWork.issue_list_fills;
  const ReportView view = GetReportView();
  ShowIssueListLines(view == ReportView::Issues ? ReportView::Issues : ReportView::Summary, true);
}

void CSorvadeDlg::ShowIssueListLines(ReportView view, bool content_changed) {
  if (!content_changed && view == m_issueListView) return;
  m_issueListView = view;
  // The list holds no texts: it asks for the cells it draws
  // (OnIssueListDispInfo), so that any number of rows costs the same.  The
  // selection and the scroll position belonged to the lines it had.
  m_issueList.DeleteAllItems();
  m_issueList.SetItemCountEx(static_cast<int>(m_issueListContent.LinesFor(view).size()), 0);
}

void CSorvadeDlg::OnIssueListDispInfo(NMHDR* header, LRESULT* result) {
  *result = 0;
  LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
  if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
  const std::vector<IssueListLine>& lines = m_issueListContent.LinesFor(m_issueListView);
  std::wstring_view text;
  if (item.iItem >= 0 && static_cast<std::size_t>(item.iItem) < lines.size()) {
    text = IssueListCell(lines[static_cast<std::size_t>(item.iItem)], item.iSubItem);
  }
  // Into the list's buffer, cut to its size: whoever asked with a buffer too
  // small asks again with a larger one.
  CopyTextInto(text, item.pszText, item.cchTextMax);
}

void CSorvadeDlg::OnIssueListFindItem(NMHDR* header, LRESULT* result) {
  // What typing in the list looks for, as the list would find it among texts it held.
  const LVFINDINFOW& find = reinterpret_cast<NMLVFINDITEMW*>(header)->lvfi;
  *result = -1;
  if ((find.flags & (LVFI_STRING | LVFI_PARTIAL)) == 0 || find.psz == nullptr) return;
  *result = FindIssueListLine(m_issueListContent.LinesFor(m_issueListView),
                              reinterpret_cast<NMLVFINDITEMW*>(header)->iStart, find.psz,
                              (find.flags & LVFI_PARTIAL) != 0, (find.flags & LVFI_WRAP) != 0);
}

void CSorvadeDlg::UpdateSummaryText() {
  const IssueListState state{m_hasResult, m_runFailed, m_runCancelled, m_lastError};
  const std::vector<qorvex::ResultRow> rows =
      m_hasResult && !m_busy ? CollectDisplayRows() : std::vector<qorvex::ResultRow>();
  const std::vector<qorvex::ResultRow> issues = BuildSummaryIssues(state, m_busy, rows, UiEnglish());
  m_summaryIssueCount = issues.size();
  std::wstring text = FormatSummaryText(issues, UiEnglish());
  if (text == m_summaryText) return;
  m_summaryText = std::move(text);
  ViewTextChanged(ReportTextView::Summary);
}

CString CSorvadeDlg::GetCopyText() const {
  return CString(::GetCopyText(GetReportView(), m_textReport, m_jsonReport).c_str());
}

qorvex::ReportLanguage CSorvadeDlg::GetReportLanguage() const {
  const int selected = m_reportLanguageCombo.GetSafeHwnd() != nullptr ? m_reportLanguageCombo.GetCurSel() : -1;
  const std::uintptr_t data = selected >= 0 ? static_cast<std::uintptr_t>(m_reportLanguageCombo.GetItemData(selected)) : 0;
  // The flag travels with the data because a 0 alone could not tell a missing selection from an
  // entry whose data is 0.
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
  ViewTextChanged(ReportTextView::Text);
  ViewTextChanged(ReportTextView::Json);
  EnableResultButtons(false);
  RefreshIssueList();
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
  UpdateResultSummary();
}

void CSorvadeDlg::OnReportView(UINT id) {
  // Reverses the numbering from BuildOwnerDrawnUi: the button's distance from IDC_VIEW_SUMMARY is
  // the tab index.
  m_reportTabs.SetCurSel(static_cast<int>(id) - IDC_VIEW_SUMMARY);
  ShowReportView();
}

void CSorvadeDlg::OnReportTabChanged(NMHDR*, LRESULT* result) {
  // The tab's own selection is complete only after this notification.
  PostMessage(WM_REFRESH_REPORT_VIEW);
  *result = 0;
}

// The posted half of OnReportTabChanged; by now GetReportView reads the new tab.
LRESULT CSorvadeDlg::OnRefreshReportView(WPARAM, LPARAM) {
  ShowReportView();
  return 0;
}

void CSorvadeDlg::OnShowReportPage() { ShowPage(ContentPage::Report); }

void CSorvadeDlg::OnReportLanguageChanged() {
  // Without a result there is nothing to rebuild; the choice is read from the list when the next
  // reports are made.
  if (m_hasResult) RebuildReports();
}

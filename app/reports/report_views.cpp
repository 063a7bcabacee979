/*
 * Turns a run's state flags and result rows into the strings and list lines that the report page
 * shows or copies, without touching a window. BuildIssueListContent runs BuildIssueListLines once
 * for each of the two list views, so a view change needs only LinesFor and IssueListCell to pick
 * from finished lines. The summary text takes a separate path: BuildSummaryIssues selects the rows
 * and FormatSummaryText joins them into one string. The functions keep no state between calls, so
 * the caller must rebuild the content when the result or the interface language changes.
 */
#include "app/reports/report_views.h"

#include <algorithm>
#include <cwctype>

#include "app/common/text_pair.h"
#include "app/reports/report_documents.h"
#include "engine/core/text.h"
#include "report/grid_rendering.h"

using qorvex::ResultRow;
using qorvex::ResultRowState;

namespace {

constexpr TextPair kNoReportCategory{L"说明", L"Info"};
constexpr TextPair kNoReportItem{L"尚无报告", L"No report yet"};
constexpr TextPair kNoReportResult{L"请先完成一次检测。", L"Run an analysis first."};
constexpr TextPair kExecutionCategory{L"执行状态", L"Execution"};
constexpr TextPair kCurrentRun{L"本次检测", L"Current run"};
constexpr TextPair kCancelledIncomplete{L"已取消，结果不完整", L"Cancelled; incomplete"};
constexpr TextPair kChecksCategory{L"检查结果", L"Checks"};
constexpr TextPair kChecksItem{L"已执行范围内的问题", L"Problems within performed checks"};
constexpr TextPair kChecksNone{L"无", L"None"};
constexpr TextPair kAnalysisIncomplete{L"检测未完成", L"Analysis incomplete"};

// Incomplete counts as a problem, so a check that could not finish keeps the Issues view from
// reporting "None".
bool IsProblemRow(const ResultRow& row) {
  return row.state == ResultRowState::Problem || row.state == ResultRowState::Incomplete;
}

IssueListLine Line(const TextPair& category, const TextPair& item, const std::wstring& result, bool english) {
  return {category.Text(english), item.Text(english), result};
}

}  // namespace

qorvex::ReportLanguage ReportLanguageFromItemData(bool has_selection, std::uintptr_t item_data) {
  if (has_selection && item_data == 1) return qorvex::ReportLanguage::English;
  if (has_selection && item_data == 2) return qorvex::ReportLanguage::Bilingual;
  return qorvex::ReportLanguage::Chinese;
}

std::wstring GetCopyText(ReportView view, const std::wstring& text_report, const std::string& json_report) {
  // The line ends are converted last because indenting the JSON is what adds the line breaks.
  if (view == ReportView::Json) return ToCrLf(qorvex::Utf8ToWide(qorvex::PrettyPrintJson(json_report)));
  return ToCrLf(text_report);
}

std::vector<std::wstring> IssueListColumnTitles(bool ui_english) {
  return {ui_english ? L"Category" : L"类别", ui_english ? L"Item" : L"检查项目",
          ui_english ? L"Result / explanation" : L"结果与说明"};
}

std::vector<IssueListLine> BuildIssueListLines(const IssueListState& state, const std::vector<ResultRow>& rows,
                                               ReportView view, bool ui_english) {
  std::vector<IssueListLine> lines;
  // Without a result the placeholder is the only line, even if the run failed or was cancelled.
  if (!state.has_result) {
    lines.push_back(Line(kNoReportCategory, kNoReportItem, kNoReportResult.Text(ui_english), ui_english));
    return lines;
  }
  const bool failed_or_cancelled = state.run_failed || state.run_cancelled;
  if (failed_or_cancelled) {
    // Cancellation wins when both flags are set; last_error is then not shown.
    lines.push_back(Line(kExecutionCategory, kCurrentRun,
                         state.run_cancelled ? kCancelledIncomplete.Text(ui_english) : state.last_error, ui_english));
  }
  const IssueListLine none = Line(kChecksCategory, kChecksItem, kChecksNone.Text(ui_english), ui_english);
  const bool issues_view = view == ReportView::Issues;
  bool any_problem = false;
  for (const ResultRow& row : rows) any_problem = any_problem || IsProblemRow(row);
  // Judged by problem rows alone, before filtering: a single "record." row in a normal state gives
  // two lines in the Issues view, "None" and then that row.
  if (issues_view && !failed_or_cancelled && !any_problem) lines.push_back(none);
  for (const ResultRow& row : rows) {
    // rfind from position 0 can match only at the start of the key, which makes it a prefix test.
    if (issues_view && !IsProblemRow(row) && row.key.rfind(L"record.", 0) != 0) continue;
    lines.push_back({row.group, row.item, row.result});
  }
  // Reached with no lines only in views other than Issues, when there are no rows and the run
  // neither failed nor was cancelled.
  if (lines.empty()) lines.push_back(none);
  return lines;
}

const std::wstring& IssueListCell(const IssueListLine& line, int column) {
  // Static, because the function returns a reference that must outlive the call.
  static const std::wstring kNoCell;
  switch (column) {
    case 0: return line.category;
    case 1: return line.item;
    case 2: return line.result;
    default: return kNoCell;
  }
}

const std::vector<IssueListLine>& IssueListContent::LinesFor(ReportView view) const {
  return view == ReportView::Issues ? issues_lines : summary_lines;
}

int FindIssueListLine(const std::vector<IssueListLine>& lines, int start, const std::wstring& text, bool prefix,
                      bool wrap) {
  const auto matches = [&](const std::wstring& category) {
    // The length test also keeps category[i] in range below. With prefix set, an empty text
    // matches every line.
    if (category.size() < text.size() || (!prefix && category.size() != text.size())) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (std::towlower(category[i]) != std::towlower(text[i])) return false;
    }
    return true;
  };
  const int count = static_cast<int>(lines.size());
  // A negative start becomes 0, and one past the end leaves the first pass empty. With 5 lines,
  // start 3 and wrap, the passes visit 3, 4 and then 0, 1, 2, so no line is tested twice.
  const int first = std::clamp(start, 0, count);
  for (int pass = 0; pass < (wrap ? 2 : 1); ++pass) {
    const int from = pass == 0 ? first : 0;
    const int to = pass == 0 ? count : first;
    for (int line = from; line < to; ++line) {
      if (matches(lines[static_cast<std::size_t>(line)].category)) return line;
    }
  }
  return -1;
}

IssueListContent BuildIssueListContent(const IssueListState& state, const std::vector<ResultRow>& rows,
                                       bool ui_english) {
  return IssueListContent{IssueListColumnTitles(ui_english),
                          BuildIssueListLines(state, rows, ReportView::Summary, ui_english),
                          BuildIssueListLines(state, rows, ReportView::Issues, ui_english)};
}

std::vector<ResultRow> BuildSummaryIssues(const IssueListState& state, bool busy, const std::vector<ResultRow>& rows,
                                          bool ui_english) {
  std::vector<ResultRow> issues;
  if (state.has_result && !busy) issues = qorvex::CollectIssueRows(rows);
  // The run's error gets a row of its own only when no collected row already explains the result.
  if (state.run_failed && issues.empty()) {
    ResultRow failure;
    failure.key = L"run.failure";
    failure.group = kExecutionCategory.Text(ui_english);
    failure.item = kAnalysisIncomplete.Text(ui_english);
    failure.result = state.last_error;
    failure.state = ResultRowState::Problem;
    failure.severity = qorvex::Severity::Error;
    issues.push_back(std::move(failure));
  }
  return issues;
}

std::wstring FormatSummaryText(const std::vector<ResultRow>& issues, bool ui_english) {
  std::wstring text;
  for (std::size_t i = 0; i < issues.size(); ++i) {
    const ResultRow& issue = issues[i];
    if (i > 0) text += L"\n\n";
    // Any severity other than Error gets the warning tag.
    if (issue.severity == qorvex::Severity::Error) {
      text += ui_english ? L"[Error] " : L"[错误] ";
    } else {
      text += ui_english ? L"[Warning] " : L"[警告] ";
    }
    text += issue.group + L" \u00B7 " + issue.item + L"\n" + issue.result;
  }
  // Results may bring their own CR LF, while the separators added above are bare LF. Dropping
  // every CR first gives ToCrLf uniform input; a lone CR vanishes, so "a\rb" becomes "ab".
  std::wstring without_cr;
  without_cr.reserve(text.size());
  for (const wchar_t ch : text) {
    if (ch != L'\r') without_cr.push_back(ch);
  }
  return ToCrLf(without_cr);
}

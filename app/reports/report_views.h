// The report page's views as plain data: which view is shown, the report
// language chosen in its combo, what Copy takes, the lines of the issues list
// and the text of the summary view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/records.h"
#include "report/result_rows.h"

// The selected item (0 to 3) of the never-shown tab control 1023.
enum class ReportView : std::int32_t { Summary = 0, Issues = 1, TextReport = 2, Json = 3 };

// The report-language combo's item data: 1 English, 2 Bilingual, anything
// else (no selection included) Chinese.
qorvex::ReportLanguage ReportLanguageFromItemData(bool has_selection, std::uintptr_t item_data);

// What Copy puts on the clipboard: the indented JSON report in the JSON view,
// the text report in every other view; CR LF line ends either way.
std::wstring GetCopyText(ReportView view, const std::wstring& text_report, const std::string& json_report);

struct IssueListLine {
  std::wstring category;
  std::wstring item;
  std::wstring result;
  bool operator==(const IssueListLine&) const = default;
};

// The text of one cell: column 0 the category, 1 the item, 2 the result;
// empty for any other column.
const std::wstring& IssueListCell(const IssueListLine& line, int column);

// The issues list's three column titles in the interface language.
std::vector<std::wstring> IssueListColumnTitles(bool ui_english);

struct IssueListState {
  bool has_result = false;
  bool run_failed = false;
  bool run_cancelled = false;
  std::wstring last_error;
};

// The lines of the issues list 1108.  `rows` are the shown result's rows
// (unused without a result); the Issues view keeps only problem, incomplete
// and "record." rows.
std::vector<IssueListLine> BuildIssueListLines(const IssueListState& state, const std::vector<qorvex::ResultRow>& rows,
                                               ReportView view, bool ui_english);

// Everything the issues list can show of one result in one interface
// language: the column titles and the lines of both views that show the
// list.  The window fills the list when this changes; going from one of the
// two views to the other only picks the other lines.
struct IssueListContent {
  std::vector<std::wstring> titles;
  std::vector<IssueListLine> summary_lines;
  std::vector<IssueListLine> issues_lines;

  // The Issues view's lines for ReportView::Issues, the summary's for any other view.
  const std::vector<IssueListLine>& LinesFor(ReportView view) const;
  bool operator==(const IssueListContent&) const = default;
};

// Type-ahead in the issues list: the first line at `start` or after (then
// from the top, with `wrap`) whose category is `text`, or begins with it for
// `prefix`, ignoring letter case; -1 when there is none.
int FindIssueListLine(const std::vector<IssueListLine>& lines, int start, const std::wstring& text, bool prefix,
                      bool wrap);

IssueListContent BuildIssueListContent(const IssueListState& state, const std::vector<qorvex::ResultRow>& rows,
                                       bool ui_english);

// The warnings and errors of the summary view: errors first; a failed run
// without any gets one "run.failure" row.  Empty without a result or while
// a task runs.
std::vector<qorvex::ResultRow> BuildSummaryIssues(const IssueListState& state, bool busy,
                                                  const std::vector<qorvex::ResultRow>& rows, bool ui_english);

// "[错误] " / "[Error] " (or the warning tag), group, " · ", item, a line
// break and the result; issues separated by an empty line; CR LF line ends.
std::wstring FormatSummaryText(const std::vector<qorvex::ResultRow>& issues, bool ui_english);

// The words of the result panel of the Analysis and Screening pages: its
// heading, step and run-state lines, the headline and explanation with their
// tone, the four statistic tiles, the write-verification card text and which
// of the result-dependent buttons are enabled.  Everything is recomputed
// from the window's state at each call.
//
// The dialog's UpdateResultSummary fills a ResultPanelInput from its members
// (the status line's current text, which the panel shows only while a task
// runs, and the first issue row's severity of
// CollectIssueRows(CollectDisplayRows()) when the result is shown and no task
// runs), calls DescribeResultPanel and copies the texts into the labels
// (1243 heading, 1245 step line, 1244 run state, 1231 mode pill, 1205 section
// heading, 1210 headline, 1211 text, 1212-1215 tiles, 1230 write card, 1216
// scope note), the tone into m_resultTone and the enabled states into 1116,
// 1102, 1103, 1107, 1106 and 1104; then it lays the pages out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/common/run_operation.h"
#include "app/layout/content_page.h"
#include "app/pages/surfaces.h"
#include "engine/core/records.h"
#include "report/result_rows.h"

struct ResultPanelInput {
  ContentPage page = ContentPage::Analysis;
  bool english = false;
  bool busy = false;
  bool has_result = false;
  bool run_failed = false;
  bool run_cancelled = false;
  bool write_verification_armed = false;
  bool image_mode = false;
  RunOperation running_operation = RunOperation::Analyze;
  RunOperation shown_operation = RunOperation::Analyze;
  std::uint64_t elapsed_ms = 0;
  std::wstring last_error;
  std::wstring status_text;  // the status line as it reads now; shown only while busy
  // The stored results; null counts as an empty record.
  const qorvex::CapacityScreenResult* screen_result = nullptr;
  const qorvex::PartitionAnalysisReport* analysis_report = nullptr;
  const qorvex::CapacityWriteResult* write_result = nullptr;
  qorvex::ResultRunFlags run_flags;
  qorvex::ReportLanguage report_language = qorvex::ReportLanguage::Chinese;
  // The severity of the first issue row of the shown result, if it has one.
  std::optional<qorvex::Severity> first_issue_severity;
};

struct ResultPanelTexts {
  std::wstring heading;
  std::wstring step_line;
  std::wstring run_state;
  std::wstring mode_pill;
  std::wstring section_heading;
  std::wstring headline;
  std::wstring text;
  std::array<std::wstring, 4> tiles;
  std::wstring write_card_text;
  std::wstring scope_note;
  std::wstring picker_accessible_name;
  BadgeTone tone = BadgeTone::Info;
  bool inputs_enabled = true;  // picker button, mode buttons, theme combo
  bool review_enabled = false;  // Review conditions
  bool view_report_enabled = false;  // View full report
};

ResultPanelTexts DescribeResultPanel(const ResultPanelInput& input);

// The counts behind the analysis headline and tiles.
struct AnalysisSummary {
  std::uint64_t completed = 0;
  std::uint64_t skipped = 0;
  std::uint64_t files = 0;
  std::uint64_t directories = 0;
  std::uint64_t warnings = 0;  // issues of partitions that were not skipped
  std::uint64_t errors = 0;
  bool suspicious = false;  // a partition's capacity sampling suspected fake capacity
  bool problems = false;    // some result row is a problem
};

AnalysisSummary SummarizeAnalysis(const qorvex::PartitionAnalysisReport& report, const qorvex::ResultRunFlags& flags,
                                  qorvex::ReportLanguage language);

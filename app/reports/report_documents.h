// The two documents the main window builds from a shown result, in the report
// language: the text report (wide text, LF line ends) and the compact JSON
// report (UTF-8), each ending with the result rows ("display_results" in the
// JSON report); also the rows themselves and the status line of a result.
// The window rebuilds them from the kept records whenever a language changes.
#pragma once

#include <string>
#include <vector>

#include "app/tasks/task_records.h"
#include "engine/core/records.h"
#include "report/result_rows.h"

// The kept result, by reference: the dialog's members (CSorvadeDlg keeps them
// as m_shownOperation, m_failureReport, ...).  Build it with designated
// initializers at each rebuild; nothing is copied.
struct ShownResultView {
  RunOperation operation;                          // m_shownOperation
  bool failure_report;                              // m_failureReport
  bool run_cancelled;                               // m_runCancelled
  bool from_image;                                  // m_resultFromImage
  const qorvex::ResultRunFlags& run_flags;          // m_runFlags
  const qorvex::DiskInfo& disk;                     // m_shownDisk
  const qorvex::PartitionAnalysisReport& analysis;  // m_analysisReport
  const qorvex::CapacityScreenResult& screening;    // m_screenResult
  const qorvex::CapacityWriteResult& write_result;  // m_writeResult
  const qorvex::CapacityTestTarget& write_target;   // m_writeTarget
  const std::wstring& mount_paths_text;             // m_mountPathsText
  const std::wstring& target_description;           // m_targetDescription
  const std::wstring& last_error;                   // m_lastError
  const std::wstring& write_unavailable_reason;     // m_writeUnavailableReason
};

struct ReportDocuments {
  std::wstring text;  // LF line ends
  std::string json;   // compact UTF-8
};

// Both documents with the rows appended.  `ui_english` picks the few texts
// the window adds itself (the cancellation message of the failure envelope,
// the label before the reason why the write verification is unavailable).
ReportDocuments BuildReportDocuments(const ShownResultView& shown, qorvex::ReportLanguage language, bool ui_english);

// The rows of the shown result: the device rows, then those of its operation.
std::vector<qorvex::ResultRow> CollectDisplayRows(const ShownResultView& shown, qorvex::ReportLanguage language);

// Appends the rows: to the text "\n" and the rows as text; into the JSON
// object as its last member "display_results" (no comma after an empty
// object).  A JSON report that does not end with "}" is left unchanged.
void AppendDisplayResults(const std::vector<qorvex::ResultRow>& rows, std::wstring* text, std::string* json);

// {"disk_number":N,"model":Q,"serial":Q,"device_instance_id":Q,"arrival_time":N,
//  "device_path":Q,"declared_bytes":N,"volume_paths":[Q,...],"mount_paths_at_screening":Q}
std::string BuildDeviceIdentityJson(const qorvex::CapacityTestTarget& target, const std::wstring& mount_paths);

// The status line of a shown result: its outcome in the interface language.
// A rebuild sets it, except for the failure envelope, whose line the hand-over
// sets (the same text: cancelled, or failed).
std::wstring ReportStatusLine(const ShownResultView& shown, bool ui_english);

// The status line of an idle window, for instance after a language change:
// the shown result's line; without a result, the failure of a run that left
// none, else "Ready".  A failed or cancelled run never reads as complete.
std::wstring IdleStatusLine(bool has_result, bool run_failed, const ShownResultView& shown, bool ui_english);

// Every LF that does not follow a CR becomes CR LF; existing CR LF pairs stay.
std::wstring ToCrLf(const std::wstring& text);

/*
 * Turns the kept result of a run into a text report and a JSON report, and words the status line
 * that goes with it. BuildReportDocuments starts from either the failure envelope or the documents
 * of the shown operation, then has AppendDisplayResults add the rows gathered by
 * CollectDisplayRows to both. That last step reopens the finished JSON object, so it has to follow
 * whatever builds the object. Nothing is remembered between calls: the functions read the view
 * they are given, and a changed language simply means calling them again.
 */
#include "app/reports/report_documents.h"

#include "app/cards/write_verdict.h"
#include "app/confirm/write_confirm.h"
#include "app/tasks/task_texts.h"
#include "engine/core/text.h"
#include "framework/core/string.h"
#include "report/capacity_rows.h"
#include "report/grid_rendering.h"
#include "report/json_report.h"
#include "report/json_text.h"
#include "report/text_report.h"
#include "report/volume_rows.h"

using qorvex::CapacityScreenStatus;
using qorvex::CapacityWriteStatus;
using qorvex::ReportLanguage;

namespace {

// The literal brings its own quotation marks, so callers join it to a key without adding any.
// Names, paths and messages go through here; keys and fixed status words are written out directly.
std::string Quote(const std::wstring& text) {
  return qorvex::JsonStringLiteral(text, qorvex::JsonControlEscapes::Unicode);
}

std::string Decimal(std::uint64_t value) { return std::to_string(value); }

constexpr TextPair kCancelledEnvelope{L"检测已取消，结果不完整。只读操作未修改磁盘数据。",
                                      L"Analysis cancelled; results are incomplete. Read-only operations did not "
                                      L"modify disk data."};
constexpr TextPair kWriteUnavailableLabel{L"整盘写入验证不可用: ", L"Whole-disk write verification unavailable: "};

// A cancelled run gets the fixed cancellation text even if last_error holds something; otherwise
// last_error is used as it stands. The report language has no say here, so a bilingual report
// still carries this message in one language.
ReportDocuments FailureEnvelope(const ShownResultView& shown, bool ui_english) {
  const std::wstring message = shown.run_cancelled ? kCancelledEnvelope.Text(ui_english) : shown.last_error;
  ReportDocuments documents;
  documents.text = shown.target_description + L"\n\n" + message;
  documents.json = "{\"target\":" + Quote(shown.target_description) + ",\"completed\":false,\"status\":\"" +
                   (shown.run_cancelled ? "Cancelled" : "Failed") + "\",\"error\":" + Quote(message) + "}";
  return documents;
}

ReportDocuments OperationDocuments(const ShownResultView& shown, ReportLanguage language) {
  ReportDocuments documents;
  switch (shown.operation) {
    case RunOperation::Analyze:
      documents.text = qorvex::PartitionAnalysisReportToText(shown.analysis, language);
      documents.json = qorvex::PartitionAnalysisReportToJson(shown.analysis);
      break;
    case RunOperation::ScreenCapacity:
      documents.text =
          shown.target_description + L"\n\n" + qorvex::CapacityScreenResultToText(shown.screening, language);
      documents.json = "{\"target\":" + Quote(shown.target_description) +
                       ",\"read_only_capacity\":" + qorvex::CapacityScreenResultToJson(shown.screening) + "}";
      break;
    case RunOperation::WriteVerification:
      // Only English sets the flag here, so a bilingual report gets the Chinese block first and
      // the English one is added after it.
      documents.text = FormatWholeDiskTargetText(shown.write_target, language == ReportLanguage::English,
                                                 shown.mount_paths_text);
      if (language == ReportLanguage::Bilingual) {
        documents.text += L"\n" + FormatWholeDiskTargetText(shown.write_target, true, shown.mount_paths_text);
      }
      documents.text += L"\n" + qorvex::CapacityWriteResultToText(shown.write_result, language);
      // Here "target" is an object with the identity of the disk, while the screening report and
      // the failure envelope put a plain string under the same key.
      documents.json = "{\"target\":" + BuildDeviceIdentityJson(shown.write_target, shown.mount_paths_text) +
                       ",\"write_verification\":" + qorvex::CapacityWriteResultToJson(shown.write_result) + "}";
      break;
  }
  return documents;
}

}  // namespace

ReportDocuments BuildReportDocuments(const ShownResultView& shown, ReportLanguage language, bool ui_english) {
  ReportDocuments documents;
  if (shown.failure_report) {
    documents = FailureEnvelope(shown, ui_english);
  } else {
    documents = OperationDocuments(shown, language);
    // The reason is added to the text alone; the JSON does not carry it, and a failure envelope
    // leaves it out of both.
    if (!shown.write_unavailable_reason.empty()) {
      documents.text += L"\n" + kWriteUnavailableLabel.Text(ui_english) + shown.write_unavailable_reason + L"\n";
    }
  }
  // This also runs after the failure envelope, so a failed or cancelled run still lists its device
  // rows and the rows its operation's records yield.
  AppendDisplayResults(CollectDisplayRows(shown, language), &documents.text, &documents.json);
  return documents;
}

std::vector<qorvex::ResultRow> CollectDisplayRows(const ShownResultView& shown, ReportLanguage language) {
  std::vector<qorvex::ResultRow> rows = qorvex::BuildDeviceRows(shown.disk, shown.from_image, language);
  std::vector<qorvex::ResultRow> more;
  switch (shown.operation) {
    case RunOperation::Analyze:
      more = qorvex::BuildAnalysisRows(shown.analysis, &shown.run_flags, language);
      break;
    case RunOperation::ScreenCapacity: {
      // The view holds a const reference to the kept record, so the flag is lowered in a copy. A
      // run that did not complete thus never passes a screening marked as completed to the row
      // builder.
      qorvex::CapacityScreenResult screening = shown.screening;
      if (!shown.run_flags.complete) screening.completed = false;
      more = qorvex::BuildCapacityRows(screening, shown.disk.logical_sector_size, language);
      break;
    }
    case RunOperation::WriteVerification:
      more = qorvex::BuildWriteVerificationRows(shown.write_result, language);
      break;
  }
  // The strings of the second list are moved rather than copied; it is not read again afterwards.
  rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  return rows;
}

void AppendDisplayResults(const std::vector<qorvex::ResultRow>& rows, std::wstring* text, std::string* json) {
  if (text != nullptr) *text += L"\n" + qorvex::RowsToText(rows);
  // Either pointer may be null, and the text has its rows by now even when the JSON is refused.
  // The test for an empty string must come before back(), which is undefined on one.
  if (json == nullptr || json->empty() || json->back() != '}') return;
  json->pop_back();
  // The member joins the others with a comma, unless the object has none:
  // "{}" must become {"display_results":[...]}, not {,"display_results":...}.
  std::size_t last = json->find_last_not_of(" \t\r\n");
  // The closing brace is already gone at this point. {"a":1} has become {"a":1, whose last
  // character is 1, so a comma follows; "{ }" has become "{ ", where the search skips the blank,
  // finds the brace and adds no comma.
  const bool empty_object = last != std::string::npos && (*json)[last] == '{';
  if (!empty_object) json->push_back(',');
  *json += "\"display_results\":" + qorvex::RowsToJson(rows) + "}";
}

std::string BuildDeviceIdentityJson(const qorvex::CapacityTestTarget& target, const std::wstring& mount_paths) {
  std::string json = "{\"disk_number\":" + Decimal(target.disk_number);
  json += ",\"model\":" + Quote(target.model);
  json += ",\"serial\":" + Quote(target.serial);
  json += ",\"device_instance_id\":" + Quote(target.device_instance_id);
  json += ",\"arrival_time\":" + Decimal(target.arrival_time);
  json += ",\"device_path\":" + Quote(target.device_path);
  json += ",\"declared_bytes\":" + Decimal(target.declared_bytes);
  json += ",\"volume_paths\":[";
  // The comma goes before each path but the first, so no paths give [] and two give ["A","B"].
  for (std::size_t i = 0; i < target.volume_paths.size(); ++i) {
    if (i > 0) json += ',';
    json += Quote(target.volume_paths[i]);
  }
  json += "],\"mount_paths_at_screening\":" + Quote(mount_paths) + "}";
  return json;
}

std::wstring ReportStatusLine(const ShownResultView& shown, bool ui_english) {
  // Failure is tested before the operation, because the records of a failed run may not describe
  // an outcome.
  if (shown.failure_report) {
    return (shown.run_cancelled ? task_texts::kCancelled : task_texts::kAnalysisFailed).Text(ui_english);
  }
  switch (shown.operation) {
    case RunOperation::WriteVerification:
      return DescribeWriteVerdict(shown.write_result, ui_english).title;
    case RunOperation::ScreenCapacity: {
      // The inconclusive wording is the starting value, so a status without a case of its own
      // below keeps it instead of reading as a good result.
      TextPair line{L"只读筛查证据不足；请查看报告", L"Read-only screening inconclusive; see report"};
      switch (shown.screening.status) {
        case CapacityScreenStatus::NoEvidence:
          line = {L"未发现异常；容量尚未经过写入验证", L"No evidence found; capacity has not been write-verified"};
          break;
        case CapacityScreenStatus::Suspected:
          line = {L"只读筛查发现疑似扩容迹象", L"Read-only screening found suspicious capacity"};
          break;
        case CapacityScreenStatus::ReadError:
          line = {L"只读筛查读取失败；请查看报告", L"Read-only screening had read errors; see report"};
          break;
        case CapacityScreenStatus::Cancelled:
          line = {L"只读筛查已取消", L"Read-only screening cancelled"};
          break;
        default:
          break;
      }
      return line.Text(ui_english);
    }
    case RunOperation::Analyze:
      break;
  }
  // The %llu in the format below needs exactly this type, as variable arguments are not converted
  // to fit.
  unsigned long long completed = 0;
  unsigned long long skipped = 0;
  // Partitions with another status are counted in neither number, so the two need not add up to
  // the number of partitions.
  for (const qorvex::PartitionAnalysis& partition : shown.analysis.partitions) {
    if (partition.status == qorvex::PartitionStatus::Completed) ++completed;
    if (partition.status == qorvex::PartitionStatus::Skipped) ++skipped;
  }
  // Completed only when the engine said so and the run itself succeeded.
  const bool run_completed = shown.analysis.completed && shown.run_flags.complete;
  // Cancellation wins over completion. With two partitions completed and one skipped in a finished
  // run, the English line reads "Completed: 2 partitions completed, 1 skipped; see report".
  const TextPair label = shown.run_cancelled ? TextPair{L"已取消", L"Cancelled"}
                         : run_completed     ? TextPair{L"检测完成", L"Completed"}
                                             : TextPair{L"检测未完成", L"Incomplete"};
  CString text;
  text.Format(ui_english ? L"%s: %llu partitions completed, %llu skipped; see report"
                         : L"%s：%llu 个分区完成，%llu 个跳过；详见分区报告",
              label.Pick(ui_english), completed, skipped);
  return text.str();
}

// The view is read only when there is a result, and run_failed counts only when there is none.
std::wstring IdleStatusLine(bool has_result, bool run_failed, const ShownResultView& shown, bool ui_english) {
  if (has_result) return ReportStatusLine(shown, ui_english);
  return (run_failed ? task_texts::kAnalysisFailed : task_texts::kReady).Text(ui_english);
}

std::wstring ToCrLf(const std::wstring& text) {
  std::wstring out;
  // The extra eighth is room for the added CRs: 800 characters reserve 900. It is only a hint, and
  // a text with more line ends makes the string grow.
  out.reserve(text.size() + text.size() / 8);
  for (const wchar_t ch : text) {
    // The last character written is also the last one read, so looking at the output is enough to
    // spot an existing pair. "a\n\nb" becomes "a\r\n\r\nb": the second LF follows an LF, not a CR,
    // and gets its own.
    if (ch == L'\n' && (out.empty() || out.back() != L'\r')) out.push_back(L'\r');
    out.push_back(ch);
  }
  return out;
}

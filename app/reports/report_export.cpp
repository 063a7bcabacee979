/*
 * Writes the reports and the file inventory to disk and supplies the dialog settings and status
 * texts for each kind of export. Text and JSON are first converted to their final bytes and then
 * share WriteReportFile, which also words the error; CSV goes straight to the engine's exporter.
 * The file access object is passed in by the caller throughout.
 */
#include "app/reports/report_export.h"

#include "app/reports/report_documents.h"
#include "engine/core/text.h"
#include "report/grid_rendering.h"

namespace {

// Writes the prefix and the bytes as the file at `path`.
bool WriteReportFile(qorvex::ExportFiles& files, const std::wstring& path, const std::string& prefix,
                     const std::string& bytes, std::wstring* error) {
  // The lambda refers to the caller's strings, which live until this call returns. If the prefix
  // cannot be written, the body is not tried.
  const qorvex::ExportOutcome outcome = qorvex::WriteExportFile(
      files, path, [&](qorvex::ExportSink& sink) { return sink.Write(prefix) && sink.Write(bytes); });
  if (outcome.ok()) return true;
  // The error text is optional and is left untouched on success. Failures at steps other than
  // Create and Replace are reported as a failed write.
  if (error) {
    const wchar_t* what = outcome.step == qorvex::ExportStep::Create    ? export_texts::kCannotCreateFile
                          : outcome.step == qorvex::ExportStep::Replace ? export_texts::kCannotReplaceFile
                                                                        : export_texts::kWriteFailed;
    *error = std::wstring(what) + L"\n" + qorvex::ExportAftermathText(outcome);
  }
  return false;
}

}  // namespace

ExportDialogSpec ExportDialogFor(ExportKind kind) {
  switch (kind) {
    case ExportKind::Text:
      return {L"txt", L"disk_report.txt", L"Text files (*.txt)|*.txt|All files (*.*)|*.*||"};
    case ExportKind::Json:
      return {L"json", L"disk_report.json", L"JSON files (*.json)|*.json|All files (*.*)|*.*||"};
    case ExportKind::Csv:
      // CSV leaves the switch for the return below it, so every path returns a value.
      break;
  }
  return {L"csv", L"disk_inventory.csv", L"CSV files (*.csv)|*.csv|All files (*.*)|*.*||"};
}

TextPair ExportDoneStatus(ExportKind kind) {
  switch (kind) {
    case ExportKind::Text:
      return {L"已导出 TXT", L"Exported TXT"};
    case ExportKind::Json:
      return {L"已导出 JSON", L"Exported JSON"};
    case ExportKind::Csv:
      break;
  }
  return {L"已导出 CSV", L"Exported CSV"};
}

bool WriteTextReportFile(const std::wstring& path, const std::wstring& text_report, std::wstring* error,
                         qorvex::ExportFiles& files) {
  // Line ends are changed while the text is still wide, before the conversion to UTF-8. The prefix
  // is the UTF-8 byte order mark, by which Windows programs recognise the encoding.
  return WriteReportFile(files, path, "\xEF\xBB\xBF", qorvex::WideToUtf8(ToCrLf(text_report)), error);
}

bool WriteJsonReportFile(const std::wstring& path, const std::string& json_report, std::wstring* error,
                         qorvex::ExportFiles& files) {
  // The empty prefix leaves out the byte order mark, which JSON parsers may reject.
  return WriteReportFile(files, path, std::string(), qorvex::PrettyPrintJson(json_report), error);
}

qorvex::CsvExportOptions CsvOptionsForReportLanguage(qorvex::ReportLanguage language) {
  qorvex::CsvExportOptions options;
  // Only Chinese gives 0; a bilingual report therefore gets the same value as an English one.
  options.language = language == qorvex::ReportLanguage::Chinese ? 0 : 1;
  options.writeUtf8Bom = true;
  return options;
}

bool WriteCsvInventoryFile(const std::wstring& path, const qorvex::PartitionAnalysisReport& report,
                           qorvex::ReportLanguage language, std::wstring* error, qorvex::ExportFiles& files) {
  return qorvex::ExportFileListCsv(report, path, CsvOptionsForReportLanguage(language), error, files);
}

bool CsvExportAvailable(bool has_result, RunOperation shown_operation, bool file_list_collected,
                        const qorvex::PartitionAnalysisReport& analysis) {
  // The analysis record is examined last, once the shown result is known to be an analysis that
  // collected its file list.
  return has_result && shown_operation == RunOperation::Analyze && file_list_collected &&
         qorvex::HoldsFileInventory(analysis);
}

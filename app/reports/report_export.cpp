/*
 * Turns reports into files and supplies the dialog settings and status text for each kind of
 * export. Text and JSON are converted to their final bytes in memory and then go through
 * WriteExportFile, which opens, writes and closes the file. CSV takes another path: the report
 * library gets the path and writes the file itself, with options derived from the report language.
 */
#include "app/reports/report_export.h"

#include <cstdio>
#include <memory>

#include "app/reports/report_documents.h"
#include "engine/core/text.h"
#include "report/grid_rendering.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Writes the bytes (after the prefix) to a new file; the close counts as a write.
bool WriteExportFile(const std::wstring& path, const std::string& prefix, const std::string& bytes,
                     std::wstring* error) {
  std::FILE* opened = nullptr;
  // Binary mode keeps the prepared line ends; text mode would turn the CR LF of a text report into
  // CR CR LF. An existing file is emptied here, before anything is written.
  if (_wfopen_s(&opened, path.c_str(), L"wb") != 0 || opened == nullptr) {
    if (error) *error = export_texts::kCannotCreateFile;
    return false;
  }
  std::unique_ptr<std::FILE, FileCloser> file(opened);
  bool ok = true;
  if (!prefix.empty()) ok = std::fwrite(prefix.data(), 1, prefix.size(), file.get()) == prefix.size();
  if (ok && !bytes.empty()) ok = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  // release() gives up ownership so that FileCloser does not close the file a second time. The
  // close stands left of && so that it runs even after a failed write.
  ok = std::fclose(file.release()) == 0 && ok;
  if (!ok && error) *error = export_texts::kWriteFailed;
  return ok;
}

}  // namespace

ExportDialogSpec ExportDialogFor(ExportKind kind) {
  switch (kind) {
    case ExportKind::Text:
      return {L"txt", L"disk_report.txt", L"Text files (*.txt)|*.txt|All files (*.*)|*.*||"};
    case ExportKind::Json:
      return {L"json", L"disk_report.json", L"JSON files (*.json)|*.json|All files (*.*)|*.*||"};
    case ExportKind::Csv:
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

bool WriteTextReportFile(const std::wstring& path, const std::wstring& text_report, std::wstring* error) {
  return WriteExportFile(path, "\xEF\xBB\xBF", qorvex::WideToUtf8(ToCrLf(text_report)), error);
}

bool WriteJsonReportFile(const std::wstring& path, const std::string& json_report, std::wstring* error) {
  return WriteExportFile(path, std::string(), qorvex::PrettyPrintJson(json_report), error);
}

qorvex::CsvExportOptions CsvOptionsForReportLanguage(qorvex::ReportLanguage language) {
  qorvex::CsvExportOptions options;
  options.language = language == qorvex::ReportLanguage::Chinese ? 0 : 1;
  options.writeUtf8Bom = true;
  return options;
}

bool WriteCsvInventoryFile(const std::wstring& path, const qorvex::PartitionAnalysisReport& report,
                           qorvex::ReportLanguage language, std::wstring* error) {
  return qorvex::ExportFileListCsv(report, path, CsvOptionsForReportLanguage(language), error);
}

// Exporting the reports to files and copying them to the clipboard: the save
// dialogs' names and filters, the file writers and their failure texts.
#pragma once

#include <string>

#include "app/common/run_operation.h"
#include "app/common/text_pair.h"
#include "engine/core/records.h"
#include "framework/core/platform.h"
#include "report/csv_inventory.h"
#include "report/export_file.h"

enum class ExportKind { Text, Json, Csv };

// The save dialog of one export: default extension, file name and filter.
struct ExportDialogSpec {
  const wchar_t* default_extension;
  const wchar_t* file_name;
  const wchar_t* filter;
};

ExportDialogSpec ExportDialogFor(ExportKind kind);

// The status line after a successful export ("已导出 TXT" / "Exported TXT", ...).
TextPair ExportDoneStatus(ExportKind kind);

namespace export_texts {

inline constexpr TextPair kFailedCaption{L"导出失败", L"Export failed"};
// The details of a failed text or JSON export are Chinese in every language;
// a second line says what became of the target (ExportAftermathText).
inline constexpr const wchar_t* kCannotCreateFile = L"无法创建文件";
inline constexpr const wchar_t* kWriteFailed = L"写入文件失败";
inline constexpr const wchar_t* kCannotReplaceFile = L"无法替换文件";
inline constexpr TextPair kCsvUnavailableCaption{L"无法导出 CSV", L"Cannot export CSV"};
inline constexpr TextPair kCsvNotCollected{L"请勾选“收集完整文件列表(CSV)”并重新分析。",
                                           L"Enable \"Collect file list (CSV)\" and analyze again."};

}  // namespace export_texts

// The text report as exported: UTF-8 with a byte-order mark, CR LF line ends.
// Every export goes through `files` and replaces the chosen file only once it
// is complete (qorvex::WriteExportFile).  False with *error set when a step
// failed: kCannotCreateFile, kWriteFailed or kCannotReplaceFile, a line
// break and what became of the target; the target is then as it was.
bool WriteTextReportFile(const std::wstring& path, const std::wstring& text_report, std::wstring* error,
                         qorvex::ExportFiles& files = qorvex::PlatformExportFiles());

// The JSON report as exported: the indented form of the compact report,
// UTF-8 without byte-order mark, LF line ends; an empty report writes an
// empty file.
bool WriteJsonReportFile(const std::wstring& path, const std::string& json_report, std::wstring* error,
                         qorvex::ExportFiles& files = qorvex::PlatformExportFiles());

// The CSV options for a report language: a Chinese header only for Chinese
// (Bilingual writes the English one), always with a byte-order mark.
qorvex::CsvExportOptions CsvOptionsForReportLanguage(qorvex::ReportLanguage language);

// The file inventory through the report library's writer.
bool WriteCsvInventoryFile(const std::wstring& path, const qorvex::PartitionAnalysisReport& report,
                           qorvex::ReportLanguage language, std::wstring* error,
                           qorvex::ExportFiles& files = qorvex::PlatformExportFiles());

// Export CSV is offered exactly when the shown result holds a file
// inventory: an analysis run with the file list that listed some partition
// (qorvex::HoldsFileInventory).
bool CsvExportAvailable(bool has_result, RunOperation shown_operation, bool file_list_collected,
                        const qorvex::PartitionAnalysisReport& analysis);

// Puts the text on the clipboard as CF_UNICODETEXT.  The memory is allocated
// and filled before the clipboard is emptied, so that a failed copy leaves
// the old contents.  False when nothing was copied (empty text included).
bool CopyTextToClipboard(HWND owner, const std::wstring& text);

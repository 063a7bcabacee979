// The CSV file inventory of an analysis run: one line per listed file, with
// the partition it belongs to.  UTF-8, CR LF line ends, optional byte-order
// mark (spreadsheets need it to read the file as UTF-8).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/records.h"
#include "report/export_file.h"

namespace qorvex {

struct CsvExportOptions {
  std::int32_t language = 0;  // 0: Chinese header and status texts; any other value: English header
  bool writeUtf8Bom = true;
};

// Writes the inventory of every partition to `path` through `files` (an
// existing file is replaced only once the whole inventory is written; see
// WriteExportFile).  Paths are written as shown (ShownDiskText): a control
// character in a name becomes U+FFFD.  True when every write, the close and
// the replacement succeeded; otherwise *error (when given) names the path
// and says what became of it, in Chinese.
bool ExportFileListCsv(const PartitionAnalysisReport& report, const std::wstring& path,
                       const CsvExportOptions& options, std::wstring* error,
                       ExportFiles& files = PlatformExportFiles());

// A run with file-list collection has an inventory to export: some
// partition was listed to its end (even an empty volume), or files were
// listed before its scan stopped.  A run that failed or was cancelled before
// any listing has none; a header alone would pass for an empty volume.
bool HoldsFileInventory(const PartitionAnalysisReport& report);

// A partition of the inventory with its status text.
using CsvPartition = std::pair<const PartitionAnalysis*, std::wstring>;

// The writer behind ExportFileListCsv; without partition columns the header
// and the lines start at the path.
bool WriteFileListCsv(const std::wstring& path, const CsvExportOptions& options,
                      const std::vector<CsvPartition>& partitions, bool partitionColumns, std::wstring* error,
                      ExportFiles& files = PlatformExportFiles());

// The field as CSV: quoted when it holds a comma, a double quote, CR or LF.
// Text from the examined disk is untrusted: a field that a spreadsheet
// would take for a formula (leading "=", "+", "-", "@", TAB or CR) gets a
// leading apostrophe first.
std::wstring CsvQuote(const std::wstring& field);

}  // namespace qorvex

// The CSV file inventory of an analysis run: one line per listed file, with
// the partition it belongs to.  UTF-8, CR LF line ends, optional byte-order
// mark (spreadsheets need it to read the file as UTF-8).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/records.h"

namespace qorvex {

struct CsvExportOptions {
  std::int32_t language = 0;  // 0: Chinese header and status texts; any other value: English header
  bool writeUtf8Bom = true;
};

// Writes the inventory of every partition to `path` (an existing file is
// replaced).  True when every write and the close succeeded; otherwise
// *error (when given) says which path failed.  A partly written file stays.
bool ExportFileListCsv(const PartitionAnalysisReport& report, const std::wstring& path,
                       const CsvExportOptions& options, std::wstring* error);

// A partition of the inventory with its status text.
using CsvPartition = std::pair<const PartitionAnalysis*, std::wstring>;

// The writer behind ExportFileListCsv; without partition columns the header
// and the lines start at the path.
bool WriteFileListCsv(const std::wstring& path, const CsvExportOptions& options,
                      const std::vector<CsvPartition>& partitions, bool partitionColumns, std::wstring* error);

// The field as CSV: quoted when it holds a comma, a double quote, CR or LF.
// Text from the examined disk is untrusted: a field that a spreadsheet
// would take for a formula (leading "=", "+", "-", "@", TAB or CR) gets a
// leading apostrophe first.
std::wstring CsvQuote(const std::wstring& field);

}  // namespace qorvex

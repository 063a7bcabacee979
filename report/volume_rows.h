// Grid rows of an analysis run: the run rows, then per partition its status,
// range and, once it was analysed, its volume rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/records.h"
#include "report/result_rows.h"

namespace qorvex {

std::vector<ResultRow> BuildAnalysisRows(const PartitionAnalysisReport& report, const ResultRunFlags* flags,
                                         ReportLanguage language);

// The rows of one analysed partition: run, file system, the check table,
// the capacity rows and one detail row per finding, listed file and text
// line.  Keys and groups carry no partition prefix.
std::vector<ResultRow> BuildVolumeRows(const AnalysisReport& report, const ResultRunFlags* flags,
                                       ReportLanguage language);

// One row of the check table as it applies to a report: the issue codes the
// check gathers, the report's counter for it (0: issues alone), whether the
// check ran and whether its result can be relied on.
struct CheckRowInput {
  const wchar_t* key;
  const wchar_t* chinese;
  const wchar_t* english;
  std::vector<IssueCode> codes;
  std::uint64_t count = 0;
  bool ran = true;
  bool available = true;
};

// The check table of a report, in row order; FAT32 and NTFS rows only for
// their file system.
std::vector<CheckRowInput> CheckTable(const AnalysisReport& report, const ResultRunFlags& flags);

}  // namespace qorvex

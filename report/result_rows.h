// The result grid: one flat, already localized list of rows for the result
// on screen.  The window shows it, the clipboard and the text report append
// it, and the JSON report embeds it as "display_results".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/records.h"

namespace qorvex {

// What a row says.  The numeric values are part of the JSON rendering.
enum class ResultRowState : std::int32_t {
  Information = 0,
  Clear = 1,
  Problem = 2,
  NotRun = 3,
  Incomplete = 4,
  NotApplicable = 5,
};

struct ResultRow {
  std::wstring key;     // stable machine key ("partition.0.check.fat_mirror"); never localized
  std::wstring group;   // localized section heading
  std::wstring item;    // localized label
  std::wstring result;  // localized result; may span lines
  ResultRowState state = ResultRowState::Information;
  Severity severity = Severity::Warning;  // rows that derive none carry Warning
};

// How the shown analysis was run.  The window keeps it beside the result; a
// null pointer counts as all false, so rows never claim more than is known.
struct ResultRunFlags {
  bool complete = false;
  bool check_integrity = false;
  bool sample_file_data = false;
};

// The nine rows that describe the target device or image.
std::vector<ResultRow> BuildDeviceRows(const DiskInfo& disk, bool isImage, ReportLanguage language);

// The rows that belong in the issues list: Problem rows above Info severity,
// errors first, otherwise in their original order.
std::vector<ResultRow> CollectIssueRows(const std::vector<ResultRow>& rows);

// '1.50 GiB (1610612736 bytes)'; only the closing pair is localized.
std::wstring FormatSizeWithBytes(std::uint64_t bytes, ReportLanguage language);

// '1048576 bytes / 0x100000 / LBA 2048'; the LBA part only when the sector
// size is known and divides the offset.
std::wstring FormatOffset(std::uint64_t bytes, std::uint32_t sectorSize);

// A STORAGE_BUS_TYPE value as text.
std::wstring BusTypeName(std::uint32_t busType, ReportLanguage language);

// The run flags behind a possibly null pointer.
inline ResultRunFlags RunFlagsOrNone(const ResultRunFlags* flags) { return flags ? *flags : ResultRunFlags{}; }

}  // namespace qorvex

// Merging the unnamed $DATA of extension records into their base records
// through the base records' attribute lists.
#include <algorithm>
#include <unordered_set>

#include "engine/core/text.h"
#include "engine/ntfs/ntfs_scan_state.h"

namespace qorvex::ntfs_scan {
namespace {

void Warn(ScanState& state, const std::wstring& detail) {
  AddIssue(&state.report->issues, IssueCode::NtfsAttributeListIncomplete, Severity::Warning, detail);
}

void MergeExtension(RecordTable& table, TableRecord* base, const TableRecord& extension) {
  // The extension's runs are copied out first: appending may move the pool.
  const auto runs = table.DataRuns(extension);
  const std::vector<DataRun> extra(runs.begin(), runs.end());
  if (base->Has(TableRecord::kHasData)) {
    base->data_size = std::max(base->data_size, extension.data_size);
    base->data_allocated = std::max(base->data_allocated, extension.data_allocated);
  } else {
    // The whole description of the unnamed $DATA comes from the extension.
    base->Set(TableRecord::kHasData, true);
    base->Set(TableRecord::kDataResident, extension.Has(TableRecord::kDataResident));
    base->Set(TableRecord::kCompressed, extension.Has(TableRecord::kCompressed));
    base->Set(TableRecord::kEncrypted, extension.Has(TableRecord::kEncrypted));
    base->Set(TableRecord::kSparse, extension.Has(TableRecord::kSparse));
    base->data_size = extension.data_size;
    base->data_allocated = extension.data_allocated;
  }
  table.AppendDataRuns(base, extra);
}

}  // namespace

void MergeAttributeLists(ScanState& state) {
  RecordTable& table = state.table;
  std::unordered_set<std::uint32_t> merged;
  for (std::size_t slot = 0; slot < table.Records().size(); ++slot) {
    TableRecord* record = &table.Records()[slot];
    if (record->Has(TableRecord::kHasBase) || !record->Has(TableRecord::kHasAttributeList)) continue;
    const std::wstring number = ToWideDecimal(record->record_number);
    if (!state.options.follow_attribute_lists) {
      record->Set(TableRecord::kAttributeListIncomplete, true);
      Warn(state, L"记录 " + number + L" 含 $ATTRIBUTE_LIST，v1 未跟随");
      continue;
    }
    // A list names an extension record once per attribute piece it holds;
    // each record is merged once, or its runs would overlap themselves.
    merged.clear();
    const auto listed = table.ListedRecords(*record);
    const std::vector<std::uint32_t> others(listed.begin(), listed.end());
    for (const std::uint32_t other : others) {
      if (!merged.insert(other).second) continue;
      const TableRecord* extension = table.Find(other);
      if (!extension || !extension->Has(TableRecord::kHasData)) {
        record->Set(TableRecord::kAttributeListIncomplete, true);
        continue;
      }
      MergeExtension(table, record, *extension);
    }
    if (record->Has(TableRecord::kAttributeListIncomplete)) {
      Warn(state, L"记录 " + number + L" 的 $ATTRIBUTE_LIST 不完整");
    }
  }
}

}  // namespace qorvex::ntfs_scan

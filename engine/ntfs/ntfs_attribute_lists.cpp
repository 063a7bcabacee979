// Merging extension records into their base records through the base
// records' attribute lists: the names, the named streams and the unnamed
// $DATA that the base record could not hold itself.
#include <algorithm>

#include "engine/core/text.h"
#include "engine/ntfs/ntfs_scan_state.h"

namespace qorvex::ntfs_scan {
namespace {

void Warn(ScanState& state, const std::wstring& detail) {
  AddIssue(&state.report->issues, IssueCode::NtfsAttributeListIncomplete, Severity::Warning, detail);
}

// The name a record is shown under is the first Win32 name of all its
// names, base record first, else the first name.
void MergeNames(TableRecord* base, const TableRecord& extension) {
  base->name_count = static_cast<std::uint16_t>(std::min<std::uint32_t>(
      std::uint32_t{base->name_count} + extension.name_count, 0xFFFF));
  if (!extension.Has(TableRecord::kHasName) || base->Has(TableRecord::kNameWin32)) return;
  if (base->Has(TableRecord::kHasName) && !extension.Has(TableRecord::kNameWin32)) return;
  base->Set(TableRecord::kHasName, true);
  base->Set(TableRecord::kNameWin32, extension.Has(TableRecord::kNameWin32));
  base->name_begin = extension.name_begin;
  base->name_length = extension.name_length;
  base->parent_reference = extension.parent_reference;
}

void MergeData(TableRecord* base, const TableRecord& extension) {
  if (base->Has(TableRecord::kHasData)) {
    base->data_size = std::max(base->data_size, extension.data_size);
    base->data_allocated = std::max(base->data_allocated, extension.data_allocated);
    return;
  }
  // The whole description of the unnamed $DATA comes from the extension.
  base->Set(TableRecord::kHasData, true);
  base->Set(TableRecord::kDataResident, extension.Has(TableRecord::kDataResident));
  base->Set(TableRecord::kCompressed, extension.Has(TableRecord::kCompressed));
  base->Set(TableRecord::kEncrypted, extension.Has(TableRecord::kEncrypted));
  base->Set(TableRecord::kSparse, extension.Has(TableRecord::kSparse));
  base->data_size = extension.data_size;
  base->data_allocated = extension.data_allocated;
}

}  // namespace

void MergeAttributeLists(ScanState& state) {
  RecordTable& table = state.table;
  std::vector<DataRun> extra;
  for (std::size_t slot = 0; slot < table.Records().size(); ++slot) {
    TableRecord* record = &table.Records()[slot];
    if (record->Has(TableRecord::kHasBase) || !record->Has(TableRecord::kHasAttributeList)) continue;
    const std::wstring number = ToWideDecimal(record->record_number);
    if (!state.options.follow_attribute_lists) {
      record->Set(TableRecord::kAttributeListIncomplete, true);
      Warn(state, L"记录 " + number + L" 含 $ATTRIBUTE_LIST，v1 未跟随");
      continue;
    }
    extra.clear();
    for (const ListedRecord& listed : table.ListedRecords(*record)) {
      const TableRecord* extension = table.Find(listed.record);
      // An extension record belongs to the base record it names.
      if (!extension || !extension->Has(TableRecord::kHasBase) ||
          extension->base_record != record->record_number ||
          (listed.holds_data && !extension->Has(TableRecord::kHasData))) {
        record->Set(TableRecord::kAttributeListIncomplete, true);
        continue;
      }
      MergeNames(record, *extension);
      record->stream_count += extension->stream_count;
      if (extension->Has(TableRecord::kHasData)) {
        MergeData(record, *extension);
        const auto runs = table.DataRuns(*extension);
        extra.insert(extra.end(), runs.begin(), runs.end());
      }
    }
    // Appending may move the pool: the runs were copied out first.
    if (!extra.empty()) table.AppendDataRuns(record, extra);
    if (record->Has(TableRecord::kAttributeListIncomplete)) {
      Warn(state, L"记录 " + number + L" 的 $ATTRIBUTE_LIST 不完整");
    }
  }
}

}  // namespace qorvex::ntfs_scan

#include "engine/ntfs/ntfs_record_table.h"

#include <algorithm>
#include <unordered_map>

namespace qorvex::ntfs_scan {
namespace {

// Lists read from clusters may name far more records than a record could
// hold, and damaged lists may share clusters: past this many names in all,
// further lists are taken as incomplete instead of filling memory.
constexpr std::size_t kMaxListedRecords = std::size_t{1} << 24;

std::uint16_t Saturate16(std::size_t value) { return static_cast<std::uint16_t>(std::min<std::size_t>(value, 0xFFFF)); }

bool IsWin32Name(const FileNameAttr& name) {
  return name.name_space == kNamespaceWin32 || name.name_space == kNamespaceWin32AndDos;
}

// A stream split over records has one piece starting at VCN 0; the later
// pieces are the same stream.
std::uint32_t StreamsBegunHere(const MftRecordInfo& info) {
  std::uint32_t later_pieces = 0;
  for (const NamedDataRuns& named : info.named_data_runs) later_pieces += named.lowest_vcn != 0 ? 1 : 0;
  return info.stream_count - std::min(later_pieces, info.stream_count);
}

}  // namespace

void RecordTable::Add(const MftRecordInfo& info) {
  TableRecord record;
  record.record_number = info.record_number;
  record.Set(TableRecord::kDirectory, info.is_directory);
  record.Set(TableRecord::kHasBase, info.has_base);
  record.Set(TableRecord::kHasData, info.has_data);
  record.Set(TableRecord::kDataResident, info.data_resident);
  record.Set(TableRecord::kCompressed, info.compressed);
  record.Set(TableRecord::kEncrypted, info.encrypted);
  record.Set(TableRecord::kSparse, info.sparse);
  record.Set(TableRecord::kReparse, info.has_reparse_point);
  record.Set(TableRecord::kHasAttributeList, info.has_attribute_list);
  record.Set(TableRecord::kAttributeListIncomplete, info.attribute_list_incomplete);
  record.data_size = info.data_size;
  record.data_allocated = info.data_allocated;
  record.base_record = static_cast<std::uint32_t>(info.base_reference);
  record.stream_count = StreamsBegunHere(info);
  record.name_count = Saturate16(info.file_names.size());

  if (const FileNameAttr* name = PreferredFileName(info.file_names)) {
    record.Set(TableRecord::kHasName, true);
    record.Set(TableRecord::kNameWin32, IsWin32Name(*name));
    record.parent_reference = name->parent_reference;
    record.name_begin = names_.size();
    record.name_length = static_cast<std::uint16_t>(name->name.size());  // at most 255 characters
    names_ += name->name;
  }

  // all_data_runs holds the unnamed runs and the named ones in attribute
  // order; the table keeps the two apart.
  record.runs_begin = runs_.size();
  runs_.insert(runs_.end(), info.data_runs.begin(), info.data_runs.end());
  record.data_run_count = static_cast<std::uint32_t>(info.data_runs.size());
  for (const NamedDataRuns& named : info.named_data_runs) {
    runs_.insert(runs_.end(), named.runs.begin(), named.runs.end());
    record.other_run_count += static_cast<std::uint32_t>(named.runs.size());
  }
  runs_.insert(runs_.end(), info.other_runs.begin(), info.other_runs.end());
  record.other_run_count += static_cast<std::uint32_t>(info.other_runs.size());
  runs_.insert(runs_.end(), info.index_runs.begin(), info.index_runs.end());
  record.index_run_count = static_cast<std::uint32_t>(info.index_runs.size());

  // A list names a record once per attribute piece it holds there.
  record.listed_begin = static_cast<std::uint32_t>(listed_.size());
  if (!info.attribute_list.empty()) {
    std::unordered_map<std::uint32_t, std::size_t> position;
    for (const AttrListEntry& entry : info.attribute_list) {
      const auto other = static_cast<std::uint32_t>(entry.file_reference);
      if (other == info.record_number) continue;
      const bool holds_data = entry.type == kAttrData && entry.name.empty();
      const auto [found, fresh] = position.try_emplace(other, listed_.size());
      if (fresh) {
        listed_.push_back({other, holds_data});
      } else {
        listed_[found->second].holds_data = listed_[found->second].holds_data || holds_data;
      }
    }
  }
  const std::size_t listed = listed_.size() - record.listed_begin;
  record.listed_count = listed_.size() > kMaxListedRecords ? 0 : Saturate16(listed);
  if (listed > record.listed_count) record.Set(TableRecord::kAttributeListIncomplete, true);
  listed_.resize(record.listed_begin + record.listed_count);

  if (slot_of_.size() <= info.record_number) slot_of_.resize(std::uint64_t{info.record_number} + 1, kNoSlot);
  slot_of_[info.record_number] = static_cast<std::uint32_t>(records_.size());
  records_.push_back(record);
}

const TableRecord* RecordTable::Find(std::uint32_t record) const {
  if (record >= slot_of_.size() || slot_of_[record] == kNoSlot) return nullptr;
  return &records_[slot_of_[record]];
}

TableRecord* RecordTable::Find(std::uint32_t record) {
  return const_cast<TableRecord*>(static_cast<const RecordTable*>(this)->Find(record));
}

std::wstring_view RecordTable::Name(const TableRecord& record) const {
  return std::wstring_view(names_).substr(record.name_begin, record.name_length);
}

std::span<const DataRun> RecordTable::DataRuns(const TableRecord& record) const {
  return std::span<const DataRun>(runs_).subspan(record.runs_begin, record.data_run_count);
}

std::span<const DataRun> RecordTable::OtherRuns(const TableRecord& record) const {
  return std::span<const DataRun>(runs_).subspan(record.runs_begin + record.data_run_count, record.other_run_count);
}

std::span<const DataRun> RecordTable::IndexRuns(const TableRecord& record) const {
  return std::span<const DataRun>(runs_).subspan(record.runs_begin + record.data_run_count + record.other_run_count,
                                                 record.index_run_count);
}

std::span<const ListedRecord> RecordTable::ListedRecords(const TableRecord& record) const {
  return std::span<const ListedRecord>(listed_).subspan(record.listed_begin, record.listed_count);
}

void RecordTable::AppendDataRuns(TableRecord* record, std::span<const DataRun> extra) {
  // The record's runs move to the end of the pool with the new ones among
  // its unnamed runs; the old block stays unused.  The pieces of a stream
  // may be listed out of order: the first cluster is the one at VCN 0.
  std::vector<DataRun> moved;
  moved.reserve(record->data_run_count + extra.size() + record->other_run_count + record->index_run_count);
  const auto data = DataRuns(*record);
  const auto other = OtherRuns(*record);
  const auto index = IndexRuns(*record);
  moved.insert(moved.end(), data.begin(), data.end());
  moved.insert(moved.end(), extra.begin(), extra.end());
  std::stable_sort(moved.begin(), moved.end(), [](const DataRun& a, const DataRun& b) { return a.vcn < b.vcn; });
  moved.insert(moved.end(), other.begin(), other.end());
  moved.insert(moved.end(), index.begin(), index.end());
  record->runs_begin = runs_.size();
  record->data_run_count += static_cast<std::uint32_t>(extra.size());
  runs_.insert(runs_.end(), moved.begin(), moved.end());
}

TableNameSource::TableNameSource(const RecordTable& table) : table_(table) {
  for (const TableRecord& record : table.Records()) {
    if (!record.Has(TableRecord::kHasName)) continue;
    const auto parent = static_cast<std::uint32_t>(record.parent_reference);
    // A damaged reference may name any of 2^32 records; only those in the
    // table can be resolved, so only they need a mark.
    if (!table.Find(parent)) continue;
    if (is_parent_.size() <= parent) is_parent_.resize(std::uint64_t{parent} + 1, false);
    is_parent_[parent] = true;
  }
}

bool TableNameSource::Find(std::uint32_t record, RecordNameView* view) const {
  const TableRecord* found = table_.Find(record);
  if (!found) return false;
  *view = RecordNameView{};
  if (found->Has(TableRecord::kHasName)) {
    view->has_name = true;
    view->name = table_.Name(*found);
    view->parent_reference = found->parent_reference;
  }
  return true;
}

bool TableNameSource::ShouldCache(std::uint32_t record) const {
  return record < is_parent_.size() && is_parent_[record];
}

}  // namespace qorvex::ntfs_scan

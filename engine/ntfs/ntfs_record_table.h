// The NTFS scanner's table of in-use MFT records.  A volume may hold tens of
// millions of records, so each is kept as a small fixed record whose name and
// runs live in shared pools, not as a full MftRecordInfo with its resident
// bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ntfs/mft_record.h"
#include "engine/ntfs/record_path.h"

namespace qorvex::ntfs_scan {

struct TableRecord {
  enum Flag : std::uint16_t {
    kDirectory = 1 << 0,
    kHasBase = 1 << 1,
    kHasName = 1 << 2,
    kHasData = 1 << 3,
    kDataResident = 1 << 4,
    kCompressed = 1 << 5,
    kEncrypted = 1 << 6,
    kSparse = 1 << 7,
    kReparse = 1 << 8,
    kHasAttributeList = 1 << 9,
    kAttributeListIncomplete = 1 << 10,
    kNameWin32 = 1 << 11,  // the kept name is a Win32 one (namespace 1 or 3)
  };

  std::uint64_t data_size = 0;
  std::uint64_t data_allocated = 0;
  std::uint64_t parent_reference = 0;  // of the kept name
  std::uint64_t name_begin = 0;
  std::uint64_t runs_begin = 0;  // unnamed $DATA runs, then the other runs, then index runs
  std::uint32_t record_number = 0;
  std::uint32_t base_record = 0;  // of an extension record
  std::uint32_t data_run_count = 0;
  std::uint32_t other_run_count = 0;
  std::uint32_t index_run_count = 0;
  std::uint32_t stream_count = 0;  // named $DATA streams that begin in this record
  std::uint32_t listed_begin = 0;
  std::uint16_t listed_count = 0;  // other records the attribute list names
  std::uint16_t name_length = 0;
  std::uint16_t name_count = 0;  // $FILE_NAME attributes
  std::uint16_t flags = 0;

  bool Has(Flag flag) const { return (flags & flag) != 0; }
  void Set(Flag flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }
};

// A record that an attribute list names, and whether the list puts a piece of
// the unnamed $DATA there.
struct ListedRecord {
  std::uint32_t record = 0;
  bool holds_data = false;
};

class RecordTable {
 public:
  // Keeps what the scan needs of an in-use record.  Records arrive in
  // ascending number.
  void Add(const MftRecordInfo& info);

  bool Empty() const { return records_.empty(); }
  std::vector<TableRecord>& Records() { return records_; }
  const std::vector<TableRecord>& Records() const { return records_; }
  const TableRecord* Find(std::uint32_t record) const;
  TableRecord* Find(std::uint32_t record);

  std::wstring_view Name(const TableRecord& record) const;
  std::span<const DataRun> DataRuns(const TableRecord& record) const;
  // Runs of named $DATA and of the attributes other than $DATA and
  // $INDEX_ALLOCATION: clusters the record holds that only the extents count.
  std::span<const DataRun> OtherRuns(const TableRecord& record) const;
  std::span<const DataRun> IndexRuns(const TableRecord& record) const;
  // Records other than this one that its attribute list names, each once,
  // in the order the list first names them.
  std::span<const ListedRecord> ListedRecords(const TableRecord& record) const;

  // Rewrites a record's runs with `extra` added to its unnamed $DATA, all in
  // ascending VCN.
  void AppendDataRuns(TableRecord* record, std::span<const DataRun> extra);

 private:
  static constexpr std::uint32_t kNoSlot = UINT32_MAX;
  std::vector<std::uint32_t> slot_of_;
  std::vector<TableRecord> records_;
  std::vector<DataRun> runs_;
  std::wstring names_;
  std::vector<ListedRecord> listed_;
};

// The path builder's view of the table.  Paths are cached only for records
// that another record names as its parent: no other path is asked for twice.
class TableNameSource : public RecordNameSource {
 public:
  explicit TableNameSource(const RecordTable& table);
  bool Find(std::uint32_t record, RecordNameView* view) const override;
  bool ShouldCache(std::uint32_t record) const override;

 private:
  const RecordTable& table_;
  std::vector<bool> is_parent_;
};

}  // namespace qorvex::ntfs_scan

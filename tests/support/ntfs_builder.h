// Builders of NTFS structures for tests: FILE records with their attributes
// and update sequence, runlists, and small whole volumes held in memory.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/ntfs/runlist.h"

namespace qorvex::testing {

// Mapping pairs for `runs` (each LCN relative to the one before; sparse runs
// without an offset), ending with the 0 header.
std::vector<std::uint8_t> EncodeRunlist(const std::vector<DataRun>& runs);

struct AttrListItem {
  std::uint32_t type = 0;
  std::uint64_t starting_vcn = 0;
  std::uint64_t file_reference = 0;
  std::uint16_t attribute_id = 0;
  std::wstring name;
};

// The value of an $ATTRIBUTE_LIST holding `items`, resident or written into
// clusters for a non-resident list.
std::vector<std::uint8_t> EncodeAttributeList(const std::vector<AttrListItem>& items);

class MftRecordBuilder {
 public:
  explicit MftRecordBuilder(std::uint32_t record_size = 1024) : record_size_(record_size) {}

  MftRecordBuilder& Flags(std::uint16_t flags) { flags_ = flags; return *this; }
  MftRecordBuilder& InUse(bool directory = false) { flags_ = directory ? 0x0003 : 0x0001; return *this; }
  MftRecordBuilder& Base(std::uint64_t reference) { base_ = reference; return *this; }
  MftRecordBuilder& Sequence(std::uint16_t sequence) { sequence_ = sequence; return *this; }

  MftRecordBuilder& FileName(std::uint64_t parent, const std::wstring& name, std::uint8_t name_space = 1,
                             std::uint64_t real_size = 0);
  MftRecordBuilder& Resident(std::uint32_t type, const std::vector<std::uint8_t>& value,
                             const std::wstring& name = L"");
  MftRecordBuilder& NonResident(std::uint32_t type, const std::vector<DataRun>& runs, std::uint64_t allocated,
                                std::uint64_t real_size, const std::wstring& name = L"", std::uint16_t flags = 0,
                                std::uint64_t lowest_vcn = 0);
  // A non-resident attribute with a runlist given as raw bytes.
  MftRecordBuilder& NonResidentRaw(std::uint32_t type, const std::vector<std::uint8_t>& runlist,
                                   std::uint64_t allocated, std::uint64_t real_size, const std::wstring& name = L"",
                                   std::uint16_t flags = 0, std::uint64_t lowest_vcn = 0);
  MftRecordBuilder& AttributeList(const std::vector<AttrListItem>& items);
  MftRecordBuilder& VolumeInformation(std::uint8_t major, std::uint8_t minor, std::uint16_t flags);
  MftRecordBuilder& VolumeName(const std::wstring& name);
  // Raw bytes of one attribute, header included (for damaged attributes).
  MftRecordBuilder& RawAttribute(const std::vector<std::uint8_t>& attribute);

  // The record with its end marker and the update sequence applied in strides
  // of `stride` bytes.
  std::vector<std::uint8_t> Build(std::uint32_t stride = 512) const;

 private:
  std::uint32_t record_size_;
  std::uint16_t flags_ = 0;
  std::uint64_t base_ = 0;
  std::uint16_t sequence_ = 1;
  std::uint16_t next_id_ = 0;
  std::vector<std::vector<std::uint8_t>> attributes_;
};

// A small NTFS volume in memory with a contiguous MFT: boot sector, $MFT
// (record 0) whose $DATA maps the MFT, $MFTMirr copies of records 0 to 3,
// and a $Bitmap (record 6) whose bits are exactly the clusters the builder
// handed out.  Records 1 to 15 other than 0, 5 and 6 are left free unless set.
class NtfsImageBuilder {
 public:
  NtfsImageBuilder(std::uint64_t total_clusters = 2048, std::uint32_t cluster_bytes = 4096,
                   std::uint32_t record_size = 1024, std::uint32_t record_count = 64,
                   std::uint16_t bytes_per_sector = 512);

  std::uint32_t ClusterBytes() const { return cluster_bytes_; }
  std::uint32_t RecordSize() const { return record_size_; }
  std::uint64_t MftLcn() const { return mft_lcn_; }
  std::uint64_t MirrorLcn() const { return mirror_lcn_; }

  // Clusters taken from the free area, marked used in $Bitmap.
  std::uint64_t Allocate(std::uint64_t clusters);
  // A record in use; `directory` sets the directory flag.
  MftRecordBuilder Record(bool directory = false) const;
  void SetRecord(std::uint32_t number, const MftRecordBuilder& record);
  // Bytes written into the volume at a cluster.
  void WriteClusters(std::uint64_t lcn, const std::vector<std::uint8_t>& bytes);

  // The finished image, `leading` zero bytes before the volume.
  std::vector<std::uint8_t> Build(std::uint64_t leading = 0) const;

 private:
  std::uint64_t total_clusters_;
  std::uint32_t cluster_bytes_;
  std::uint32_t record_size_;
  std::uint32_t record_count_;
  std::uint16_t bytes_per_sector_;
  std::uint64_t mft_lcn_ = 0;
  std::uint64_t mirror_lcn_ = 0;
  std::uint64_t bitmap_lcn_ = 0;
  std::uint64_t next_free_ = 0;
  std::map<std::uint32_t, std::vector<std::uint8_t>> records_;
  std::map<std::uint64_t, std::vector<std::uint8_t>> cluster_data_;
  std::vector<bool> used_;
};

}  // namespace qorvex::testing

/*
 * Assembles NTFS structures byte by byte so that tests can read volumes of known content. The
 * record builder collects encoded attributes in call order, and its Build places them behind a
 * FILE header, then applies the update sequence. The image builder hands out clusters from a
 * rising cursor, keeps built records and cluster contents in maps, and its Build writes boot
 * sector, MFT with mirror, bitmap and cluster contents in that order. Clusters are allocated
 * before the record that names them is set, because SetRecord turns a record into bytes at once.
 */
#include "tests/support/ntfs_builder.h"

#include <algorithm>
#include <bit>

#include "tests/support/bytes_writer.h"

namespace qorvex::testing {
namespace {

// Rounds up to a multiple of 8 and leaves multiples alone: 30 gives 32, 32 stays 32. NTFS
// attributes start on 8-byte boundaries, so attribute sizes and inner offsets go through it.
std::size_t Align8(std::size_t value) { return (value + 7) & ~static_cast<std::size_t>(7); }

// Smallest byte count that holds the value unsigned: 300 takes two, and 0 still takes one. Testing
// size < 8 first keeps the shift below 64 bits, where it would be undefined.
unsigned UnsignedSize(std::uint64_t value) {
  unsigned size = 1;
  while (size < 8 && (value >> (8 * size)) != 0) ++size;
  return size;
}

// Smallest byte count whose two's complement range holds the value. The top bit is the sign, so
// 127 fits one byte but 128 needs two, since a lone 0x80 reads back as -128. Size 8 is returned
// without a test, as its limits would need 2^63, which an int64 can't hold.
unsigned SignedSize(std::int64_t value) {
  for (unsigned size = 1; size < 8; ++size) {
    const std::int64_t low = -(std::int64_t{1} << (8 * size - 1));
    const std::int64_t high = (std::int64_t{1} << (8 * size - 1)) - 1;
    if (value >= low && value <= high) return size;
  }
  return 8;
}

// Only the low `size` bytes are kept, so a negative delta passed as unsigned is cut short: -50 in
// one byte is 0xCE, and sign extension restores it.
void AppendLe(std::vector<std::uint8_t>& out, std::uint64_t value, unsigned size) {
  for (unsigned i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The signed size byte of the boot sector: clusters when the size is at
// least one cluster, else minus its power of two.
std::uint8_t SizeByte(std::uint32_t bytes, std::uint32_t cluster_bytes) {
  if (bytes >= cluster_bytes) return static_cast<std::uint8_t>(bytes / cluster_bytes);
  // A 1024-byte record in 4096-byte clusters is 2^10, stored as -10 or 0xF6. Trailing zero bits
  // equal the exponent only for a power of two, so a size below one cluster has to be one.
  return static_cast<std::uint8_t>(-static_cast<int>(std::countr_zero(bytes)));
}

std::uint64_t CeilDiv(std::uint64_t value, std::uint64_t divisor) { return (value + divisor - 1) / divisor; }

}  // namespace

// Runs must be given in file order, because their vcn fields are not read. Example: lcn 100 for 5
// clusters, then lcn 50 for 300, gives 11 05 64, then 12 2C 01 CE (delta -50), then 00.
std::vector<std::uint8_t> EncodeRunlist(const std::vector<DataRun>& runs) {
  std::vector<std::uint8_t> out;
  std::int64_t previous = 0;
  for (const DataRun& run : runs) {
    const unsigned length_size = UnsignedSize(run.length);
    if (run.sparse) {
      // A zero high nibble says that no offset field follows. `previous` keeps the last real LCN,
      // so the next allocated run is measured across the hole.
      out.push_back(static_cast<std::uint8_t>(length_size));
      AppendLe(out, run.length, length_size);
      continue;
    }
    const std::int64_t delta = static_cast<std::int64_t>(run.lcn) - previous;
    const unsigned offset_size = SignedSize(delta);
    out.push_back(static_cast<std::uint8_t>(length_size | (offset_size << 4)));
    AppendLe(out, run.length, length_size);
    AppendLe(out, static_cast<std::uint64_t>(delta), offset_size);
    previous = static_cast<std::int64_t>(run.lcn);
  }
  out.push_back(0);
  return out;
}

// The fixed part takes 66 bytes and the name follows it; the timestamps stay zero. The length
// field is one byte and counts UTF-16 units, so a name can have at most 255.
MftRecordBuilder& MftRecordBuilder::FileName(std::uint64_t parent, const std::wstring& name, std::uint8_t name_space,
                                             std::uint64_t real_size) {
  std::vector<std::uint8_t> value(66 + 2 * name.size(), 0);
  PutLe64(value, 0, parent);
  // The allocated size is the real size rounded up to 8 bytes, not to clusters: 13 gives 16.
  PutLe64(value, 40, (real_size + 7) & ~7ull);
  PutLe64(value, 48, real_size);
  value[64] = static_cast<std::uint8_t>(name.size());
  value[65] = name_space;
  PutUtf16(value, 66, name);
  return Resident(0x30, value);
}

// Layout is a 24-byte header, the name, then the value at the next multiple of 8. A 3-character
// name ends at 30, so the value starts at 32; with 5 value bytes the attribute is 40 bytes long.
// The padding is part of the stored length, which keeps the next attribute aligned.
MftRecordBuilder& MftRecordBuilder::Resident(std::uint32_t type, const std::vector<std::uint8_t>& value,
                                             const std::wstring& name) {
  const std::size_t name_offset = 24;
  const std::size_t value_offset = Align8(name_offset + 2 * name.size());
  std::vector<std::uint8_t> attribute(Align8(value_offset + value.size()), 0);
  PutLe32(attribute, 0, type);
  PutLe32(attribute, 4, static_cast<std::uint32_t>(attribute.size()));
  attribute[8] = 0;
  attribute[9] = static_cast<std::uint8_t>(name.size());
  PutLe16(attribute, 10, static_cast<std::uint16_t>(name_offset));
  // Ids follow call order from 0, shared by resident and non-resident attributes, so they are
  // unique within the record. An attribute list item has to quote the same id.
  PutLe16(attribute, 14, next_id_++);
  PutLe32(attribute, 16, static_cast<std::uint32_t>(value.size()));
  PutLe16(attribute, 20, static_cast<std::uint16_t>(value_offset));
  PutUtf16(attribute, name_offset, name);
  std::copy(value.begin(), value.end(), attribute.begin() + static_cast<std::ptrdiff_t>(value_offset));
  attributes_.push_back(std::move(attribute));
  return *this;
}

MftRecordBuilder& MftRecordBuilder::NonResident(std::uint32_t type, const std::vector<DataRun>& runs,
                                                std::uint64_t allocated, std::uint64_t real_size,
                                                const std::wstring& name, std::uint16_t flags,
                                                std::uint64_t lowest_vcn) {
  return NonResidentRaw(type, EncodeRunlist(runs), allocated, real_size, name, flags, lowest_vcn);
}

// The header is 64 bytes, with the name and the runlist after it. The runlist is copied unchecked,
// so it may be malformed or disagree with the sizes given.
MftRecordBuilder& MftRecordBuilder::NonResidentRaw(std::uint32_t type, const std::vector<std::uint8_t>& runlist,
                                                   std::uint64_t allocated, std::uint64_t real_size,
                                                   const std::wstring& name, std::uint16_t flags,
                                                   std::uint64_t lowest_vcn) {
  const std::size_t name_offset = 64;
  const std::size_t runlist_offset = Align8(name_offset + 2 * name.size());
  std::vector<std::uint8_t> attribute(Align8(runlist_offset + runlist.size()), 0);
  PutLe32(attribute, 0, type);
  PutLe32(attribute, 4, static_cast<std::uint32_t>(attribute.size()));
  attribute[8] = 1;
  attribute[9] = static_cast<std::uint8_t>(name.size());
  PutLe16(attribute, 10, static_cast<std::uint16_t>(name_offset));
  PutLe16(attribute, 12, flags);
  PutLe16(attribute, 14, next_id_++);
  PutLe64(attribute, 16, lowest_vcn);
  PutLe16(attribute, 32, static_cast<std::uint16_t>(runlist_offset));
  PutLe64(attribute, 40, allocated);
  PutLe64(attribute, 48, real_size);
  // The initialized size equals the real size, so the whole content counts as written.
  PutLe64(attribute, 56, real_size);
  PutUtf16(attribute, name_offset, name);
  std::copy(runlist.begin(), runlist.end(), attribute.begin() + static_cast<std::ptrdiff_t>(runlist_offset));
  attributes_.push_back(std::move(attribute));
  return *this;
}

MftRecordBuilder& MftRecordBuilder::AttributeList(const std::vector<AttrListItem>& items) {
  return Resident(0x20, EncodeAttributeList(items));
}

std::vector<std::uint8_t> EncodeAttributeList(const std::vector<AttrListItem>& items) {
  std::vector<std::uint8_t> value;
  for (const AttrListItem& item : items) {
    // Each entry is padded to 8 bytes and stores its padded size, by which a reader steps to the
    // next: an unnamed entry takes 32 bytes, a 4-character name makes it 40.
    std::vector<std::uint8_t> entry(Align8(26 + 2 * item.name.size()), 0);
    PutLe32(entry, 0, item.type);
    PutLe16(entry, 4, static_cast<std::uint16_t>(entry.size()));
    entry[6] = static_cast<std::uint8_t>(item.name.size());
    entry[7] = 26;
    PutLe64(entry, 8, item.starting_vcn);
    PutLe64(entry, 16, item.file_reference);
    PutLe16(entry, 24, item.attribute_id);
    PutUtf16(entry, 26, item.name);
    value.insert(value.end(), entry.begin(), entry.end());
  }
  return value;
}

MftRecordBuilder& MftRecordBuilder::VolumeInformation(std::uint8_t major, std::uint8_t minor, std::uint16_t flags) {
  std::vector<std::uint8_t> value(12, 0);
  value[8] = major;
  value[9] = minor;
  PutLe16(value, 10, flags);
  return Resident(0x70, value);
}

MftRecordBuilder& MftRecordBuilder::VolumeName(const std::wstring& name) {
  std::vector<std::uint8_t> value(2 * name.size(), 0);
  PutUtf16(value, 0, name);
  return Resident(0x60, value);
}

// Takes no attribute id. Build advances by the vector's size, not by the length inside the bytes,
// so a false length there doesn't move the attributes that follow.
MftRecordBuilder& MftRecordBuilder::RawAttribute(const std::vector<std::uint8_t>& attribute) {
  attributes_.push_back(attribute);
  return *this;
}

// Attributes are laid down in call order without sorting, so a caller who wants the ascending type
// order of NTFS adds them that way. Together with the header and the 8-byte end they must fit in
// record_size_.
std::vector<std::uint8_t> MftRecordBuilder::Build(std::uint32_t stride) const {
  std::vector<std::uint8_t> record(record_size_, 0);
  const std::uint16_t usa_offset = 48;
  // One slot holds the sequence number and one more serves each stride. For 1024 bytes in strides
  // of 512 the count is 3, the array ends at 54 and the first attribute starts at 56.
  const std::uint16_t usa_count = static_cast<std::uint16_t>(record_size_ / stride + 1);
  const std::size_t first = Align8(usa_offset + 2 * usa_count);
  PutBytes(record, 0, "FILE");
  PutLe16(record, 4, usa_offset);
  PutLe16(record, 6, usa_count);
  PutLe16(record, 16, sequence_);
  PutLe16(record, 18, 1);
  PutLe16(record, 20, static_cast<std::uint16_t>(first));
  PutLe16(record, 22, flags_);
  PutLe32(record, 28, record_size_);
  PutLe64(record, 32, base_);
  PutLe16(record, 40, next_id_);
  std::size_t pos = first;
  for (const auto& attribute : attributes_) {
    std::copy(attribute.begin(), attribute.end(), record.begin() + static_cast<std::ptrdiff_t>(pos));
    pos += attribute.size();
  }
  PutLe32(record, pos, 0xFFFFFFFF);
  // The end marker is 4 bytes, but the used size written next counts 8 to stay aligned.
  pos += 8;
  PutLe32(record, 24, static_cast<std::uint32_t>(pos));
  record.resize(record_size_);

  // The update sequence: the last word of every stride moves into the array
  // and the sequence number takes its place.
  const std::uint16_t usn = 1;
  PutLe16(record, usa_offset, usn);
  // For 1024 bytes the tails are at 510 and 1022, saved to slots 50 and 52. This has to come last,
  // since anything written later over a tail would destroy the sequence number there.
  for (std::uint32_t i = 1; i < usa_count; ++i) {
    const std::size_t tail = static_cast<std::size_t>(i) * stride - 2;
    record[usa_offset + 2 * i] = record[tail];
    record[usa_offset + 2 * i + 1] = record[tail + 1];
    PutLe16(record, tail, usn);
  }
  return record;
}

// With the defaults the MFT takes clusters 1 to 16, the mirror 17 and the bitmap 18, so the first
// free cluster is 19. The space is taken first because records 0, 1 and 6 store these LCNs in
// their runs.
NtfsImageBuilder::NtfsImageBuilder(std::uint64_t total_clusters, std::uint32_t cluster_bytes,
                                   std::uint32_t record_size, std::uint32_t record_count,
                                   std::uint16_t bytes_per_sector)
    : total_clusters_(total_clusters),
      cluster_bytes_(cluster_bytes),
      record_size_(record_size),
      record_count_(record_count),
      bytes_per_sector_(bytes_per_sector),
      used_(total_clusters, false) {
  next_free_ = 1;  // cluster 0 holds the boot sector
  used_[0] = true;
  const std::uint64_t mft_clusters = CeilDiv(std::uint64_t{record_count} * record_size, cluster_bytes);
  mft_lcn_ = Allocate(mft_clusters);
  mirror_lcn_ = Allocate(CeilDiv(4ull * record_size, cluster_bytes));
  const std::uint64_t bitmap_bytes = CeilDiv(total_clusters, 8);
  bitmap_lcn_ = Allocate(CeilDiv(bitmap_bytes, cluster_bytes));

  SetRecord(0, Record()
                   .FileName(5, L"$MFT", 3)
                   .NonResident(0x80, {{0, mft_lcn_, mft_clusters, false}}, mft_clusters * cluster_bytes,
                                std::uint64_t{record_count} * record_size));
  const std::uint64_t mirror_clusters = CeilDiv(4ull * record_size, cluster_bytes);
  SetRecord(1, Record()
                   .FileName(5, L"$MFTMirr", 3)
                   .NonResident(0x80, {{0, mirror_lcn_, mirror_clusters, false}}, mirror_clusters * cluster_bytes,
                                4ull * record_size));
  SetRecord(5, Record(true).FileName(5, L".", 3));
  const std::uint64_t bitmap_clusters = CeilDiv(bitmap_bytes, cluster_bytes);
  SetRecord(6, Record()
                   .FileName(5, L"$Bitmap", 3)
                   .NonResident(0x80, {{0, bitmap_lcn_, bitmap_clusters, false}}, bitmap_clusters * cluster_bytes,
                                bitmap_bytes));
  SetRecord(7, Record().FileName(5, L"$Boot", 3).NonResident(0x80, {{0, 0, 1, false}}, cluster_bytes, 8192));
}

// Moves the cursor forward and never reuses a cluster. A request for 0 returns the cursor without
// taking anything, so the next call returns the same cluster. Marking stops at the end of the
// volume.
std::uint64_t NtfsImageBuilder::Allocate(std::uint64_t clusters) {
  const std::uint64_t first = next_free_;
  for (std::uint64_t i = 0; i < clusters && first + i < total_clusters_; ++i) used_[first + i] = true;
  next_free_ += clusters;
  return first;
}

MftRecordBuilder NtfsImageBuilder::Record(bool directory) const {
  MftRecordBuilder record(record_size_);
  record.InUse(directory);
  return record;
}

// Encodes the record now, with the default 512-byte stride; later changes to the builder have no
// effect here. Setting a number again replaces the record, and numbers from record_count_ up are
// not written to the image.
void NtfsImageBuilder::SetRecord(std::uint32_t number, const MftRecordBuilder& record) {
  records_[number] = record.Build();
}

// Doesn't mark clusters as used; that is left to Allocate. A second write at the same LCN replaces
// the first one entirely.
void NtfsImageBuilder::WriteClusters(std::uint64_t lcn, const std::vector<std::uint8_t>& bytes) {
  cluster_data_[lcn] = bytes;
}

std::vector<std::uint8_t> NtfsImageBuilder::Build(std::uint64_t leading) const {
  // Every structure is placed through `at`, while the LCNs stored inside remain relative to the
  // volume, so `leading` shifts the volume without altering its content.
  std::vector<std::uint8_t> image(leading + total_clusters_ * cluster_bytes_, 0);
  const auto at = [&](std::uint64_t lcn) { return leading + lcn * cluster_bytes_; };

  std::vector<std::uint8_t> boot(512, 0);
  boot[0] = 0xEB;
  boot[1] = 0x52;
  boot[2] = 0x90;
  PutBytes(boot, 3, "NTFS    ");
  const std::uint32_t sectors_per_cluster = cluster_bytes_ / bytes_per_sector_;
  PutLe16(boot, 11, bytes_per_sector_);
  boot[13] = static_cast<std::uint8_t>(sectors_per_cluster);
  boot[21] = 0xF8;
  PutLe64(boot, 40, total_clusters_ * sectors_per_cluster);
  PutLe64(boot, 48, mft_lcn_);
  PutLe64(boot, 56, mirror_lcn_);
  boot[64] = SizeByte(record_size_, cluster_bytes_);
  boot[68] = SizeByte(4096, cluster_bytes_);
  PutLe64(boot, 72, 0x1122334455667788ull);
  boot[510] = 0x55;
  boot[511] = 0xAA;
  std::copy(boot.begin(), boot.end(), image.begin() + static_cast<std::ptrdiff_t>(leading));

  // Numbers never set get a well-formed FILE record with flags 0, so a scan of the whole MFT finds
  // valid but free records.
  const std::vector<std::uint8_t> free_record = MftRecordBuilder(record_size_).Build();
  for (std::uint32_t n = 0; n < record_count_; ++n) {
    const auto found = records_.find(n);
    const auto& bytes = found == records_.end() ? free_record : found->second;
    std::copy(bytes.begin(), bytes.end(),
              image.begin() + static_cast<std::ptrdiff_t>(at(mft_lcn_) + std::uint64_t{n} * record_size_));
    if (n < 4) {
      std::copy(bytes.begin(), bytes.end(),
                image.begin() + static_cast<std::ptrdiff_t>(at(mirror_lcn_) + std::uint64_t{n} * record_size_));
    }
  }
  for (std::uint64_t c = 0; c < total_clusters_; ++c) {
    // Bits run from the lowest upwards: cluster 19 is bit 3 of byte 2.
    if (used_[c]) image[at(bitmap_lcn_) + c / 8] |= static_cast<std::uint8_t>(1u << (c % 8));
  }
  // Coming last, these bytes override whatever was written before, so a test can damage the boot
  // sector, MFT or bitmap by LCN. Where two blocks overlap, the one with the higher LCN wins.
  for (const auto& [lcn, bytes] : cluster_data_) {
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(at(lcn)));
  }
  return image;
}

}  // namespace qorvex::testing

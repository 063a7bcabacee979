/*
 * Decodes one NTFS file record into an MftRecordInfo. ParseMftRecord copies the bytes, undoes the
 * update sequence, checks the header, then walks the attributes in order and hands each to the
 * resident or the non-resident decoder, both writing into the same info. A bad attribute length
 * ends the walk but keeps what was decoded before it. ParseAttributeList also serves lists that
 * are read later through their runs.
 */
#include "engine/ntfs/mft_record.h"

#include <bit>
#include <cstring>

#include "engine/core/text.h"

namespace qorvex {
namespace {

constexpr std::uint16_t kRecordInUse = 0x0001;
constexpr std::uint16_t kRecordIsDirectory = 0x0002;
// Bits of the attribute's own flags at offset 12, unlike the two above, which belong to the record
// header at offset 22.
constexpr std::uint16_t kAttrFlagCompressed = 0x0001;
constexpr std::uint16_t kAttrFlagEncrypted = 0x4000;
constexpr std::uint16_t kAttrFlagSparse = 0x8000;

// The smallest attribute headers: the resident header ends with its value
// offset at 20, the non-resident one with its initialised size at 56 (64
// with the padding every writer emits).
constexpr std::uint32_t kMinResidentHeader = 24;
constexpr std::uint32_t kMinNonResidentHeader = 64;

void StoreLe16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Checks the update sequence on `bytes` and puts the saved words back.  The
// check holds when every stride ends in the sequence number and the array
// covers exactly the record.
bool ApplyFixups(std::vector<std::uint8_t>& bytes, std::uint32_t stride) {
  const std::size_t size = bytes.size();
  if (size < 8 || stride == 0) return false;
  const ByteSpan view(bytes);
  const std::uint16_t offset = ReadLe16(view, 4);
  const std::uint16_t count = ReadLe16(view, 6);
  // The array holds the sequence number followed by one saved word per stride, so `count` is one
  // more than the number of strides.
  if (count == 0 || !InBounds(size, offset, 2ull * count)) return false;
  const std::uint16_t sequence = ReadLe16(view, offset);
  bool mismatch = false;
  // With 1024 bytes and a stride of 512, i = 1 and 2 reach the tails at 510 and 1022. A mismatch
  // is only remembered, so the later strides still get their words back.
  for (std::uint64_t i = 1; i < count; ++i) {
    const std::uint64_t tail = i * stride - 2;
    if (tail + 2 > size) break;
    if (ReadLe16(view, tail) != sequence) mismatch = true;
    StoreLe16(bytes, tail, ReadLe16(view, offset + 2 * i));
  }
  // The loop alone would accept an array that is too short or too long; 1024 / 512 + 1 demands
  // exactly 3.
  return !mismatch && count == size / stride + 1;
}

void DecodeNonResident(ByteSpan record, std::size_t pos, std::uint32_t length, std::uint32_t type, bool named,
                       const std::wstring& name, std::uint16_t attr_flags, std::uint64_t total_clusters,
                       MftRecordInfo* info, std::vector<Issue>* issues) {
  const std::uint64_t lowest_vcn = ReadLe64(record, pos + 16);
  const std::uint16_t runlist_offset = ReadLe16(record, pos + 32);
  const std::uint64_t allocated = ReadLe64(record, pos + 40);
  const std::uint64_t real_size = ReadLe64(record, pos + 48);
  bool runs_ok = true;
  std::vector<DataRun> runs;
  if (runlist_offset < length) {
    runs_ok = DecodeRunlist(record.data() + pos + runlist_offset, length - runlist_offset, &runs, lowest_vcn,
                            total_clusters);
    // A malformed runlist costs a warning, not the record: the attribute is still entered below
    // and the walk goes on.
    if (!runs_ok) {
      AddIssue(issues, IssueCode::NtfsRecordInvalid, Severity::Warning,
               L"MFT 记录 " + ToWideDecimal(info->record_number) + L" 的 runlist 解析失败");
    }
  }
  switch (type) {
    case kAttrData:
      // Copied before the branches below move `runs` away; all_data_runs collects the runs of
      // named and unnamed streams alike.
      info->all_data_runs.insert(info->all_data_runs.end(), runs.begin(), runs.end());
      if (named) {
        ++info->stream_count;
        info->named_data_runs.push_back(NamedDataRuns{name, lowest_vcn, std::move(runs)});
      } else {
        info->has_data = true;
        info->data_resident = false;
        info->data_size = real_size;
        info->data_allocated = allocated;
        info->data_runs = std::move(runs);
        info->data_compressed = (attr_flags & kAttrFlagCompressed) != 0;
        info->data_encrypted = (attr_flags & kAttrFlagEncrypted) != 0;
        info->data_sparse = (attr_flags & kAttrFlagSparse) != 0;
      }
      break;
    case kAttrIndexAllocation:
      info->index_runs.insert(info->index_runs.end(), runs.begin(), runs.end());
      break;
    case kAttrAttributeList:
      // Its entries are read through these runs by the caller; a list whose
      // runlist is malformed cannot be read whole.
      info->has_attribute_list = true;
      // Stays set until ReadAttributeListFromRuns has decoded the whole list.
      info->attribute_list_incomplete = true;
      info->attribute_list_on_runs = runs_ok;
      info->attribute_list_bytes = real_size;
      // A copy rather than a move, because the next line still needs the runs.
      if (runs_ok) info->attribute_list_runs = runs;
      info->other_runs.insert(info->other_runs.end(), runs.begin(), runs.end());
      break;
    default:
      info->other_runs.insert(info->other_runs.end(), runs.begin(), runs.end());
      break;
  }
}

void DecodeResident(ByteSpan record, std::size_t pos, std::uint32_t length, std::uint32_t type, bool named,
                    MftRecordInfo* info) {
  const std::uint32_t value_length = ReadLe32(record, pos + 16);
  const std::uint16_t value_offset = ReadLe16(record, pos + 20);
  // The value must lie inside its own attribute, not merely inside the record; one that does not
  // is skipped and leaves no trace in `info`.
  if (!InBounds(length, value_offset, value_length)) return;
  const std::uint8_t* value = record.data() + pos + value_offset;
  switch (type) {
    case kAttrAttributeList: {
      info->has_attribute_list = true;
      std::size_t decoded = 0;
      ParseAttributeList(value, value_length, &info->attribute_list, &decoded);
      // Entries decoded before the stop are kept, so this mark is what tells a partial list from a
      // whole one.
      if (decoded != value_length) info->attribute_list_incomplete = true;
      break;
    }
    case kAttrFileName:
      ParseFileNameAttribute(value, value_length, &info->file_names);
      break;
    case kAttrVolumeName:
      info->volume_name = Utf16LeToWString(value, value_length / 2);
      break;
    case kAttrVolumeInformation:
      // Eight reserved bytes come first, then the two version bytes and the 16-bit flags, which
      // makes 12 the least usable length.
      if (value_length >= 12) {
        const ByteSpan view(value, value_length);
        info->major_version = ReadU8(view, 8);
        info->minor_version = ReadU8(view, 9);
        info->volume_flags = ReadLe16(view, 10);
      }
      break;
    case kAttrData:
      if (named) {
        ++info->stream_count;
      } else {
        info->has_data = true;
        info->data_resident = true;
        info->data_allocated = 0;
        info->resident_length = value_length;
        info->data_size = value_length;
        info->resident_data.assign(value, value + value_length);
      }
      break;
    case kAttrReparsePoint:
      info->has_reparse_point = true;
      break;
    default:
      break;
  }
}

}  // namespace

// `count` is in 16-bit units, so the caller must provide 2 x count readable bytes. Units are
// copied one by one, without joining or checking surrogates.
std::wstring Utf16LeToWString(const std::uint8_t* bytes, std::size_t count) {
  std::wstring text;
  if (!bytes) return text;
  text.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    text[i] = static_cast<wchar_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
  return text;
}

std::uint64_t CountSetBits(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t count = 0;
  std::size_t i = 0;
  // Whole words first, the last 0 to 7 bytes singly: 20 bytes take two words and four bytes.
  // memcpy avoids an unaligned load, and byte order does not change a bit count.
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + i, 8);
    count += static_cast<std::uint64_t>(std::popcount(word));
  }
  for (; i < bytes.size(); ++i) count += static_cast<std::uint64_t>(std::popcount(bytes[i]));
  return count;
}

void ParseFileNameAttribute(const std::uint8_t* value, std::size_t length, std::vector<FileNameAttr>* names) {
  if (!value || !names || length < 66) return;
  const ByteSpan view(value, length);
  FileNameAttr name;
  name.parent_reference = ReadLe64(view, 0);
  name.allocated_size = ReadLe64(view, 40);
  name.real_size = ReadLe64(view, 48);
  name.file_attributes = ReadLe32(view, 56);
  name.name_space = ReadU8(view, 65);
  const std::size_t characters = ReadU8(view, 64);
  // The name starts after the 66 fixed bytes, two bytes per character. If it overruns the value it
  // stays empty, but the parent reference and sizes are still recorded.
  if (66 + 2 * characters <= length) name.name = Utf16LeToWString(value + 66, characters);
  names->push_back(std::move(name));
}

void ParseAttributeList(const std::uint8_t* value, std::size_t length, std::vector<AttrListEntry>* entries,
                        std::size_t* decoded) {
  constexpr std::size_t kMinEntry = 26;
  if (decoded) *decoded = 0;
  if (!value || !entries || length < kMinEntry) return;
  const ByteSpan view(value, length);
  std::size_t pos = 0;
  // `pos` never passes `length`, since an accepted entry fits in what is left, so the subtraction
  // cannot wrap.
  while (length - pos >= kMinEntry) {
    const std::uint16_t entry_length = ReadLe16(view, pos + 4);
    const std::uint32_t type = ReadLe32(view, pos);
    // The minimum length also guarantees progress: an entry length of 0 would otherwise repeat the
    // same position forever.
    if (entry_length < kMinEntry || entry_length > length - pos || type == kAttrEnd) break;
    AttrListEntry entry;
    entry.type = type;
    entry.starting_vcn = ReadLe64(view, pos + 8);
    entry.file_reference = ReadLe64(view, pos + 16);
    entry.attribute_id = ReadLe16(view, pos + 24);
    const std::size_t characters = ReadU8(view, pos + 6);
    const std::size_t name_offset = ReadU8(view, pos + 7);
    // The name offset counts from the start of the entry. A name that does not fit is left empty
    // and the entry is kept.
    if (name_offset + 2 * characters <= entry_length) {
      entry.name = Utf16LeToWString(value + pos + name_offset, characters);
    }
    entries->push_back(std::move(entry));
    pos += entry_length;
    // Moves only past whole entries, so it ends as the offset of the first byte not decoded;
    // callers compare it with the length to detect a partial list.
    if (decoded) *decoded = pos;
  }
}

// True means that the header was usable, not that the fixups matched or that the walk reached the
// end marker; fixup_ok reports the former separately.
bool ParseMftRecord(ByteSpan bytes, std::uint32_t record_number, std::uint32_t fixup_stride, MftRecordInfo* info,
                    std::vector<Issue>* issues, std::uint64_t total_clusters) {
  if (!info) return false;
  *info = MftRecordInfo{};
  info->record_number = record_number;

  // The fixups overwrite stride tails, so they work on a copy and the caller's bytes stay as read.
  // They must come before any field is decoded, because a field lying across a stride's end would
  // otherwise contain the sequence number.
  std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  info->fixup_ok = ApplyFixups(copy, fixup_stride);
  const ByteSpan record(copy);
  const std::size_t size = record.size();
  if (size < 48 || std::memcmp(record.data(), "FILE", 4) != 0) return false;

  info->sequence_number = ReadLe16(record, 16);
  info->header_flags = ReadLe16(record, 22);
  info->base_reference = ReadLe64(record, 32);
  info->in_use = (info->header_flags & kRecordInUse) != 0;
  info->is_directory = (info->header_flags & kRecordIsDirectory) != 0;
  // An extension record points to its base record here; a base record holds 0.
  info->has_base = info->base_reference != 0;
  const std::size_t first = ReadLe16(record, 20);
  const std::size_t used = ReadLe32(record, 24);
  // Together these give first <= used <= size, which the unsigned subtraction in the loop below
  // relies on.
  if (first >= size || used > size || used < first) return false;

  std::size_t pos = first;
  while (used - pos >= 16) {
    const std::uint32_t type = ReadLe32(record, pos);
    if (type == kAttrEnd) break;
    const std::uint32_t length = ReadLe32(record, pos + 4);
    // Keeps `pos` at or below `used` after the step: with used = 416 and pos = 400, a length of 24
    // ends the walk.
    if (length < 16 || length > used - pos) break;
    const bool non_resident = ReadU8(record, pos + 8) != 0;
    // An attribute too short for its own header marks the end of what can be trusted.
    if (length < (non_resident ? kMinNonResidentHeader : kMinResidentHeader)) break;
    const std::size_t name_characters = ReadU8(record, pos + 9);
    const std::size_t name_offset = ReadLe16(record, pos + 10);
    const std::uint16_t attr_flags = ReadLe16(record, pos + 12);
    const bool named = name_characters != 0 && name_offset + 2 * name_characters <= length;
    const std::wstring name = named ? Utf16LeToWString(record.data() + pos + name_offset, name_characters) : L"";
    if (non_resident) {
      DecodeNonResident(record, pos, length, type, named, name, attr_flags, total_clusters, info, issues);
    } else {
      DecodeResident(record, pos, length, type, named, info);
    }
    pos += length;
  }

  // The three data flags are set only by an unnamed non-resident $DATA attribute, so they are
  // copied once the walk is over; a compressed named stream does not mark the record.
  info->compressed = info->data_compressed;
  info->encrypted = info->data_encrypted;
  info->sparse = info->data_sparse;
  return true;
}

}  // namespace qorvex

/*
 * Turns recorded tool listings into lookup tables and holds a fixture image in memory for
 * patching. The loaders split a text file into lines and fields and skip lines of the wrong shape;
 * a missing file reads as empty text and so gives an empty result. NtfsImage::Load must succeed
 * before the other members are used, as it supplies the boot values and MFT runs that turn a
 * record number into an offset. An edit goes from Record, through FindAttribute for the position,
 * to PutRecord.
 */
#include "tests/support/ntfs_fixtures.h"

#include <sstream>

#include "engine/core/bytes.h"
#include "engine/core/text.h"
#include "engine/io/file_reader.h"
#include "engine/ntfs/mft_record.h"
#include "tests/support/bytes_writer.h"
#include "tests/support/fixtures.h"

namespace qorvex::testing {
namespace {

// Adjacent separators give an empty field, but a trailing one adds nothing: "a::b:" split at ':'
// gives "a", "" and "b". An empty line gives no fields, which the callers' field counts then
// reject.
std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, separator)) fields.push_back(field);
  return fields;
}

std::vector<std::string> Lines(const std::string& text) { return Split(text, '\n'); }

}  // namespace

std::string LoadFixtureText(const std::wstring& name) {
  std::vector<std::uint8_t> bytes;
  if (!ReadFileBytes(FixturePath(name), &bytes)) return {};
  return std::string(bytes.begin(), bytes.end());
}

// The label matches as a prefix, so it should include its colon to avoid longer labels. With
// "Size: ", the line "  Size: 42 \r" gives "42". An absent label and an empty value both return an
// empty string.
std::string FieldAfter(const std::string& text, const std::string& label) {
  for (const std::string& line : Lines(text)) {
    const auto start = line.find_first_not_of(" \t");
    if (start != std::string::npos && line.compare(start, label.size(), label) == 0) {
      std::string value = line.substr(start + label.size());
      while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
      return value;
    }
  }
  return {};
}

std::vector<FlsEntry> LoadFls(const std::wstring& image) {
  std::vector<FlsEntry> entries;
  for (const std::string& line : Lines(LoadFixtureText(image + L".fls"))) {
    const std::vector<std::string> fields = Split(line, '\t');
    if (fields.size() < 5) continue;
    FlsEntry entry;
    // A deleted entry such as "r/r * 64-128-2:" has the star as a middle word, so the address is
    // taken from the last word. It yields record 64 and attribute "128-2".
    std::vector<std::string> head = Split(fields[0], ' ');
    if (head.size() < 2) continue;
    entry.type = head[0];
    std::string spec = head.back();
    entry.deleted = head.size() > 2 && head[1] == "*";
    if (!spec.empty() && spec.back() == ':') spec.pop_back();
    std::size_t digits = 0;
    while (digits < spec.size() && spec[digits] >= '0' && spec[digits] <= '9') ++digits;
    entry.record = static_cast<std::uint32_t>(std::stoul(spec.substr(0, digits)));
    if (digits < spec.size() && spec[digits] == '-') entry.attribute = spec.substr(digits + 1);
    std::wstring path = Utf8ToWide(fields[1]);
    for (wchar_t& c : path) {
      if (c == L'/') c = L'\\';
    }
    entry.path = path;
    // Counted from the end, since the size is followed by two more columns, whatever number of
    // time columns comes before.
    entry.size = std::stoull(fields[fields.size() - 3]);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::map<std::uint32_t, std::uint32_t> LoadLinks(const std::wstring& image) {
  std::map<std::uint32_t, std::uint32_t> links;
  for (const std::string& line : Lines(LoadFixtureText(image + L".links"))) {
    const std::vector<std::string> fields = Split(line, ' ');
    // A repeated record number keeps its last line.
    if (fields.size() == 2 && !fields[1].empty()) links[std::stoul(fields[0])] = std::stoul(fields[1]);
  }
  return links;
}

std::map<std::uint32_t, std::string> LoadAttributeLists(const std::wstring& image) {
  std::map<std::uint32_t, std::string> lists;
  for (const std::string& line : Lines(LoadFixtureText(image + L".attrlists"))) {
    const std::vector<std::string> fields = Split(line, ' ');
    if (fields.size() == 2) lists[std::stoul(fields[0])] = fields[1];
  }
  return lists;
}

std::map<std::uint32_t, DataClusters> LoadDataClusters(const std::wstring& image) {
  std::map<std::uint32_t, DataClusters> clusters;
  for (const std::string& line : Lines(LoadFixtureText(image + L".data"))) {
    const std::vector<std::string> fields = Split(line, ' ');
    if (fields.size() == 3) clusters[std::stoul(fields[0])] = {std::stoull(fields[1]), std::stoull(fields[2])};
  }
  return clusters;
}

// The image must start with the boot sector, as cluster offsets are counted from byte 0. Record 0
// is read straight from the boot sector's MFT cluster, because the runs that locate all other
// records come from it. With no runs RecordOffset could find nothing, so that counts as failure.
bool NtfsImage::Load(const std::wstring& image) {
  FileReader reader;
  if (!reader.Open(FixturePath(image), nullptr) || reader.Size() < 512) return false;
  bytes_.resize(reader.Size());
  if (!reader.ReadAt(0, bytes_.data(), bytes_.size(), nullptr)) return false;
  const std::vector<std::uint8_t> boot(bytes_.begin(), bytes_.begin() + 512);
  if (!ParseNtfsBoot(boot, &boot_, nullptr, nullptr)) return false;
  const std::uint64_t first = boot_.mft_cluster * boot_.cluster_bytes;
  const std::vector<std::uint8_t> record0(bytes_.begin() + static_cast<std::ptrdiff_t>(first),
                                          bytes_.begin() + static_cast<std::ptrdiff_t>(first + boot_.record_size));
  MftRecordInfo info;
  if (!ParseMftRecord(record0, 0, kNtfsFixupStride, &info, nullptr)) return false;
  mft_runs_ = info.data_runs;
  return !mft_runs_.empty();
}

// Finds the run covering the record's cluster and keeps the offset inside that cluster. Record 6
// of 1024 bytes is at 6144, which is VCN 1 plus 2048 with 4096-byte clusters; a run from VCN 0 at
// LCN 4 puts it at 5 * 4096 + 2048 = 22528. The result 0 means unmapped and is also the boot
// sector's offset, so callers must stay within the mapped MFT.
std::uint64_t NtfsImage::RecordOffset(std::uint32_t record) const {
  const std::uint64_t position = std::uint64_t{record} * boot_.record_size;
  const std::uint64_t vcn = position / boot_.cluster_bytes;
  for (const DataRun& run : mft_runs_) {
    if (vcn >= run.vcn && vcn < run.vcn + run.length) {
      return (run.lcn + vcn - run.vcn) * boot_.cluster_bytes + position % boot_.cluster_bytes;
    }
  }
  return 0;
}

std::uint64_t NtfsImage::MirrorOffset(std::uint32_t record) const {
  return boot_.mft_mirror_cluster * boot_.cluster_bytes + std::uint64_t{record} * boot_.record_size;
}

std::vector<std::uint8_t> NtfsImage::Record(std::uint32_t record) const {
  const std::uint64_t offset = RecordOffset(record);
  std::vector<std::uint8_t> bytes(bytes_.begin() + static_cast<std::ptrdiff_t>(offset),
                                  bytes_.begin() + static_cast<std::ptrdiff_t>(offset + boot_.record_size));
  const ByteSpan view(bytes);
  const std::uint16_t usa = ReadLe16(view, 4);
  const std::uint16_t count = ReadLe16(view, 6);
  // Slot 0 holds the sequence number, so saved words start at slot 1. Slot 0 is left as it is for
  // PutRecord to use again. The tails are not compared with it, so a torn record goes unnoticed
  // here.
  for (std::uint32_t i = 1; i < count; ++i) {
    const std::size_t tail = i * kNtfsFixupStride - 2;
    bytes[tail] = bytes[usa + 2 * i];
    bytes[tail + 1] = bytes[usa + 2 * i + 1];
  }
  return bytes;
}

// Expects a record as Record returns it: with the update sequence still applied, the sequence
// number would be saved as if it were data. The length must stay one record, since all of `bytes`
// is copied. Taking it by value leaves the caller's copy undone and ready for more edits.
void NtfsImage::PutRecord(std::uint32_t record, std::vector<std::uint8_t> bytes, bool mirror) {
  const ByteSpan view(bytes);
  const std::uint16_t usa = ReadLe16(view, 4);
  const std::uint16_t count = ReadLe16(view, 6);
  const std::uint16_t usn = ReadLe16(view, usa);
  for (std::uint32_t i = 1; i < count; ++i) {
    const std::size_t tail = i * kNtfsFixupStride - 2;
    bytes[usa + 2 * i] = bytes[tail];
    bytes[usa + 2 * i + 1] = bytes[tail + 1];
    PutLe16(bytes, tail, usn);
  }
  std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(RecordOffset(record)));
  if (mirror && record < 4) {
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(MirrorOffset(record)));
  }
}

// Walks the attributes by their stored lengths from the offset at byte 20. The name must match
// exactly, so the default empty name finds only an unnamed attribute.
std::size_t NtfsImage::FindAttribute(const std::vector<std::uint8_t>& record, std::uint32_t type,
                                     const std::wstring& name) {
  const ByteSpan view(record);
  std::size_t pos = ReadLe16(view, 20);
  while (pos + 16 <= record.size()) {
    const std::uint32_t found = ReadLe32(view, pos);
    const std::uint32_t length = ReadLe32(view, pos + 4);
    // A length below 16 can't cover the common header, and 0 would keep the loop at the same place
    // forever.
    if (found == 0xFFFFFFFF || length < 16) break;
    const std::size_t name_length = ReadU8(view, pos + 9);
    const std::size_t name_offset = ReadLe16(view, pos + 10);
    const std::wstring found_name = Utf16LeToWString(record.data() + pos + name_offset, name_length);
    if (found == type && found_name == name) return pos;
    pos += length;
  }
  return std::string::npos;
}

}  // namespace qorvex::testing

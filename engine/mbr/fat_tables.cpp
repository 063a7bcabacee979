// The two FATs of a FAT32 volume: loaded whole for the scanner and compared.
#include <algorithm>

#include "engine/core/bytes.h"
#include "engine/core/text.h"
#include "engine/io/read_in_pieces.h"
#include "engine/mbr/boot_structures.h"

namespace qorvex {
namespace {

std::wstring HexUpper(std::uint32_t value) {
  static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring text;
  do {
    text.insert(text.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return text;
}

// Reads one whole FAT, in pieces: one request of the whole table could take
// longer than a slow stick's read time-out.  The range is checked first so
// that a damaged BPB cannot make us allocate a table the device does not even
// hold.
bool ReadTable(IRandomReader& reader, std::uint64_t offset, std::uint64_t length, std::vector<std::uint8_t>* table,
               std::wstring* error) {
  table->clear();
  if (!InBounds(reader.Size(), offset, length)) {
    if (error) *error = L"FAT 表超出设备范围";
    return false;
  }
  table->resize(length);
  if (!ReadInPieces(reader, offset, table->data(), length, error)) {
    table->clear();
    return false;
  }
  return true;
}

}  // namespace

bool ReadFatTables(IRandomReader& reader, Fat32Volume* volume, std::uint64_t max_fat_bytes,
                   std::vector<Issue>* issues, std::wstring* error) {
  if (!volume) {
    if (error) *error = L"ReadFatTables: volume 为空";
    return false;
  }
  Fat32Info& fat32 = volume->fat32;
  if (fat32.num_fats == 0) {
    if (error) *error = L"FAT32 没有 FAT 表";
    return false;
  }
  const std::uint32_t bytes_per_sector = volume->volume.bytes_per_sector;
  const std::uint64_t length = std::uint64_t{fat32.fat_size_sectors} * bytes_per_sector;
  if (length == 0 || length > max_fat_bytes) {
    if (error) *error = L"FAT 表大小超出限制: " + ToWideDecimal(length) + L" 字节";
    return false;
  }

  std::uint64_t fat1_offset = 0;
  std::uint64_t fat2_offset = 0;
  if (!CheckedAdd(volume->partition_start, std::uint64_t{volume->reserved_sectors} * bytes_per_sector,
                  &fat1_offset) ||
      !CheckedAdd(fat1_offset, length, &fat2_offset)) {
    if (error) *error = L"FAT 表超出设备范围";
    return false;
  }
  if (!ReadTable(reader, fat1_offset, length, &volume->fat1, error)) return false;

  volume->fat2.clear();
  if (fat32.num_fats == 1) {
    fat32.fat_mirror_equal = true;
    fat32.fat_mismatch_bytes = 0;
  } else {
    if (!ReadTable(reader, fat2_offset, length, &volume->fat2, error)) return false;
    std::uint64_t differing = 0;
    for (std::size_t i = 0; i < volume->fat1.size(); ++i) {
      if (volume->fat1[i] != volume->fat2[i]) ++differing;
    }
    fat32.fat_mirror_equal = differing == 0;
    fat32.fat_mismatch_bytes = differing;
    if (differing > 0) {
      AddIssue(issues, IssueCode::FatMirrorMismatch, Severity::Warning,
               L"FAT1 与 FAT2 不一致，差异字节数: " + ToWideDecimal(differing));
    }
  }

  // A table of up to 0xFFFFFFFF x 4096 bytes holds more than 2^32 entries only
  // when the caller allows it; saturate rather than wrap.
  volume->fat_entry_count = static_cast<std::uint32_t>(std::min<std::uint64_t>(length / 4, UINT32_MAX));
  const std::uint32_t entry0 = ReadLe32(ByteSpan(volume->fat1), 0);
  fat32.fat0 = entry0 & 0x0FFFFFFF;

  // FAT[0] repeats the media byte in its low byte; Windows refuses to mount a
  // volume where the two disagree.
  const std::uint8_t fat0_media = static_cast<std::uint8_t>(entry0 & 0xFF);
  if (fat0_media != fat32.media) {
    AddIssue(issues, IssueCode::MediaFat0Mismatch, Severity::Error,
             L"BPB Media=0x" + HexUpper(fat32.media) + L"，但 FAT[0] 低字节=0x" + HexUpper(fat0_media) +
                 L"；Windows FastFAT 可能因此拒绝挂载");
    volume->volume.windows_compatible = false;
  }
  return true;
}

}  // namespace qorvex

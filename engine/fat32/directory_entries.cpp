/*
 * Turns the raw bytes of FAT32 directory entries into names, cluster numbers and sizes. The free
 * functions keep no state, while LongNameRun builds one name over several calls to Add until
 * Clear. Entries must be added in disk order, where the last piece of a name comes first.
 */
#include "engine/fat32/directory_entries.h"

#include <array>

namespace qorvex {
namespace {

// Byte offsets of the thirteen UTF-16LE characters of a long-name entry.
constexpr std::array<std::size_t, 13> kLongNameOffsets = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};

// These are bits of byte 12, not of the attribute byte, although two attributes have the same
// values.
constexpr std::uint8_t kLowerCaseBase = 0x08;
constexpr std::uint8_t kLowerCaseExtension = 0x10;

void AppendShortPart(std::wstring& out, ByteSpan entry, std::size_t begin, std::size_t end, bool lower) {
  for (std::size_t i = begin; i < end; ++i) {
    const std::uint8_t byte = ReadU8(entry, i);
    if (byte == 0x00 || byte == 0x20) continue;
    wchar_t ch = (byte >= 0x21 && byte <= 0x7E) ? static_cast<wchar_t>(byte) : L'?';
    if (lower && ch >= L'A' && ch <= L'Z') ch = static_cast<wchar_t>(ch - L'A' + L'a');
    out.push_back(ch);
  }
}

}  // namespace

std::wstring ShortNameOf(ByteSpan entry) {
  const std::uint8_t flags = ReadU8(entry, 12);
  std::wstring base;
  std::wstring extension;
  AppendShortPart(base, entry, 0, 8, (flags & kLowerCaseBase) != 0);
  AppendShortPart(extension, entry, 8, 11, (flags & kLowerCaseExtension) != 0);
  // "README  TXT" gives "readme.TXT" with flag 0x08 alone. An empty extension adds no dot.
  return extension.empty() ? base : base + L"." + extension;
}

std::uint8_t ShortNameChecksum(ByteSpan entry) {
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i < 11; ++i) {
    // Rotates the sum right by one bit and adds the next raw byte, modulo 256: 0x41 followed by
    // 0x20 gives 0xA0 + 0x20 = 0xC0.
    sum = static_cast<std::uint8_t>(((sum & 1) << 7) + (sum >> 1) + ReadU8(entry, i));
  }
  return sum;
}

std::uint32_t FirstClusterOf(ByteSpan entry) {
  return (static_cast<std::uint32_t>(ReadLe16(entry, 20)) << 16) | ReadLe16(entry, 26);
}

std::uint32_t FileSizeOf(ByteSpan entry) { return ReadLe32(entry, 28); }

std::wstring VolumeLabelOf(ByteSpan entry) {
  std::wstring label;
  for (std::size_t i = 0; i < 11; ++i) {
    const std::uint8_t byte = ReadU8(entry, i);
    if (byte >= 0x20 && byte <= 0x7E) label.push_back(static_cast<wchar_t>(byte));
  }
  while (!label.empty() && label.back() == L' ') label.pop_back();
  return label;
}

void LongNameRun::Add(ByteSpan entry) {
  checksum_ = ReadU8(entry, 13);
  present_ = true;
  if (overlong_) return;
  std::wstring part;
  for (std::size_t offset : kLongNameOffsets) {
    const std::uint16_t unit = ReadLe16(entry, offset);
    // Zero ends a name inside its entry and 0xFFFF pads the rest; neither is a character.
    if (unit != 0x0000 && unit != 0xFFFF) part.push_back(static_cast<wchar_t>(unit));
  }
  // Twenty entries could carry 260 units, so the unit limit needs its own test.
  if (entries_ + 1 > kMaxEntries || name_.size() + part.size() > kMaxUnits) {
    overlong_ = true;
    name_.clear();
    return;
  }
  name_.insert(0, part);
  ++entries_;
}

void LongNameRun::Clear() {
  name_.clear();
  checksum_ = 0;
  present_ = false;
  entries_ = 0;
  overlong_ = false;
}

}  // namespace qorvex

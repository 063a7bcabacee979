// Decoding of FAT32 directory entries: short names, long-name runs and the
// fields the scanner reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/bytes.h"

namespace qorvex {

inline constexpr std::size_t kDirectoryEntryBytes = 32;
inline constexpr std::uint8_t kEntryEndMarker = 0x00;
inline constexpr std::uint8_t kEntryDeleted = 0xE5;
inline constexpr std::uint8_t kAttrLongName = 0x0F;
inline constexpr std::uint8_t kAttrVolumeLabel = 0x08;
inline constexpr std::uint8_t kAttrDirectory = 0x10;

// Each function takes one 32-byte entry.

// The 8.3 name: spaces and NULs left out, other bytes outside printable ASCII
// shown as "?", base and extension lower-cased by their case flags in byte 12.
std::wstring ShortNameOf(ByteSpan entry);
// The checksum long-name entries carry of the short name they belong to.
std::uint8_t ShortNameChecksum(ByteSpan entry);
std::uint32_t FirstClusterOf(ByteSpan entry);
std::uint32_t FileSizeOf(ByteSpan entry);
// The label of a volume-label entry: printable ASCII only, trailing spaces removed.
std::wstring VolumeLabelOf(ByteSpan entry);

// The long name gathered from the long-name entries before a short entry.
// A name is at most 255 UTF-16 units in at most 20 entries; a longer run is
// damage, and its name is dropped as a whole (the short entry then keeps its
// short name) rather than grown without bound.  The run still carries the
// checksum of its latest entry, so that a run which belongs to another short
// entry is reported as such whatever its length.
class LongNameRun {
 public:
  static constexpr std::size_t kMaxUnits = 255;
  static constexpr std::size_t kMaxEntries = 20;

  // Puts the characters of one long-name entry in front of the name so far.
  void Add(ByteSpan entry);
  void Clear();

  // A long-name entry was met since the last Clear.
  bool present() const { return present_; }
  // The run grew past the limits: name() is empty and the short name stands.
  bool overlong() const { return overlong_; }
  const std::wstring& name() const { return name_; }
  std::uint8_t checksum() const { return checksum_; }

 private:
  std::wstring name_;
  std::uint8_t checksum_ = 0;
  bool present_ = false;
  std::size_t entries_ = 0;
  bool overlong_ = false;
};

}  // namespace qorvex

// The abstract random-access reader every read-only engine step reads through.
// Offsets are absolute device or image offsets for every reader.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/records.h"

namespace qorvex {

class IRandomReader {
 public:
  virtual ~IRandomReader() = default;
  // Highest readable offset plus one.
  virtual std::uint64_t Size() const = 0;
  virtual std::uint32_t SectorSize() const = 0;
  // A length of 0 succeeds at once.  On failure `error`, when given, is
  // replaced by the reason; on success it is left alone.
  virtual bool ReadAt(std::uint64_t offset, void* buffer, std::uint64_t length, std::wstring* error) = 0;
  virtual std::wstring Path() const = 0;
};

// The DiskInfo of any reader: the stored description of a device or image
// reader, or one made from Path, Size and SectorSize for any other reader.
DiskInfo GetDiskInfo(const IRandomReader& reader);

}  // namespace qorvex

// A window that limits another reader to one partition's byte range without
// changing offsets: reads keep their absolute device offsets, and Size is the
// window's absolute end, not its length.
#pragma once

#include "engine/io/random_reader.h"

namespace qorvex {

class PartitionReader : public IRandomReader {
 public:
  PartitionReader(IRandomReader& inner, std::uint64_t start, std::uint64_t end)
      : inner_(inner), start_(start), end_(end) {}

  std::uint64_t Size() const override { return end_; }
  std::uint32_t SectorSize() const override { return inner_.SectorSize(); }
  bool ReadAt(std::uint64_t offset, void* buffer, std::uint64_t length, std::wstring* error) override;
  std::wstring Path() const override { return inner_.Path(); }

 private:
  IRandomReader& inner_;
  std::uint64_t start_;
  std::uint64_t end_;
};

}  // namespace qorvex

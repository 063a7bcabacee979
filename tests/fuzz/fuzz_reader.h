// An image for fuzz targets: the input's bytes at the front of a device of a
// fixed size whose other bytes read as zeros, so that a small input can
// describe a volume of a realistic size.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/io/random_reader.h"

namespace qorvex::fuzzing {

class ZeroExtendedReader : public IRandomReader {
 public:
  ZeroExtendedReader(const std::uint8_t* data, std::size_t size, std::uint64_t device_bytes = 64ull << 20,
                     std::uint32_t sector_size = 512)
      : data_(data), size_(size), device_bytes_(std::max<std::uint64_t>(device_bytes, size)),
        sector_size_(sector_size) {}

  std::uint64_t Size() const override { return device_bytes_; }
  std::uint32_t SectorSize() const override { return sector_size_; }
  std::wstring Path() const override { return L"fuzz.img"; }
  bool ReadAt(std::uint64_t offset, void* buffer, std::uint64_t length, std::wstring* error) override {
    if (offset > device_bytes_ || length > device_bytes_ - offset) {
      if (error) *error = L"读取范围超出设备大小";
      return false;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::memset(out, 0, length);
    if (offset < size_) std::memcpy(out, data_ + offset, std::min<std::uint64_t>(length, size_ - offset));
    return true;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::uint64_t device_bytes_;
  std::uint32_t sector_size_;
};

}  // namespace qorvex::fuzzing

// Devices for the screening tests whose content is computed on each read and
// never stored, so that a declared size of a terabyte costs no memory.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/random_reader.h"

namespace qorvex::testing {

// Fills `length` bytes of device content starting at `offset`.
using DeviceContent = std::function<void(std::uint64_t offset, std::uint8_t* out, std::uint64_t length)>;

inline std::uint64_t SplitMix64(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

static_assert(std::endian::native == std::endian::little);

// Pseudo-random bytes, a function of the position only: byte k of the
// little-endian word SplitMix64((position / 8) ^ seed), one word at a time so
// that screening a simulated terabyte stays quick under the sanitizers.
inline void FillNoise(std::uint64_t position, std::uint8_t* out, std::uint64_t length, std::uint64_t seed) {
  for (std::uint64_t done = 0; done < length;) {
    const std::uint64_t at = position + done;
    const std::uint64_t word = SplitMix64((at >> 3) ^ seed);
    const std::uint64_t skip = at & 7;
    const std::uint64_t run = std::min<std::uint64_t>(8 - skip, length - done);
    std::memcpy(out + done, reinterpret_cast<const std::uint8_t*>(&word) + skip, run);
    done += run;
  }
}

// Varied content that repeats every `period` bytes (0: never), as a device
// whose high addresses wrap onto its real cells reads.  Only the first
// `written` bytes of each period hold data, the rest reads as zeros, as on a
// stick whose owner has filled only part of it.
inline DeviceContent RepeatingNoise(std::uint64_t period, std::uint64_t seed = 1,
                                    std::uint64_t written = ~std::uint64_t{0}) {
  return [period, seed, written](std::uint64_t offset, std::uint8_t* out, std::uint64_t length) {
    for (std::uint64_t done = 0; done < length;) {
      const std::uint64_t position = period ? (offset + done) % period : offset + done;
      std::uint64_t run = length - done;
      if (period) run = std::min(run, period - position);
      if (position >= written) {
        std::memset(out + done, 0, run);
      } else {
        run = std::min(run, written - position);
        FillNoise(position, out + done, run, seed);
      }
      done += run;
    }
  };
}

inline DeviceContent Zeros() {
  return [](std::uint64_t, std::uint8_t* out, std::uint64_t length) { std::memset(out, 0, length); };
}

// The fakes as they are sold: sticks that declare 16 GB to 16 TB, in
// decimal and in binary units, built on 2 GiB to 256 GiB of flash that wraps
// at its own size.
inline std::vector<std::uint64_t> MarketDeclaredSizes() {
  std::vector<std::uint64_t> sizes;
  for (std::uint64_t gigabytes : {16, 32, 64, 128, 256, 512, 1000, 2000, 4000, 8000, 16000}) {
    sizes.push_back(gigabytes * 1000000000ull);
  }
  for (std::uint64_t gibibytes = 16; gibibytes <= 16384; gibibytes *= 2) sizes.push_back(gibibytes << 30);
  return sizes;
}

inline std::vector<std::uint64_t> RealWraps() {
  std::vector<std::uint64_t> wraps;
  for (std::uint64_t gibibytes = 2; gibibytes <= 256; gibibytes *= 2) wraps.push_back(gibibytes << 30);
  return wraps;
}

class SimulatedDevice : public IRandomReader {
 public:
  SimulatedDevice(std::uint64_t size, std::uint32_t sector_size, DeviceContent content)
      : size_(size), sector_size_(sector_size), content_(std::move(content)) {}

  std::uint64_t Size() const override { return size_; }
  std::uint32_t SectorSize() const override { return sector_size_; }
  std::wstring Path() const override { return L"simulated"; }
  bool ReadAt(std::uint64_t offset, void* buffer, std::uint64_t length, std::wstring* error) override {
    reads.emplace_back(offset, length);
    bytes_requested += length;
    if (offset > size_ || length > size_ - offset) {
      if (error) *error = L"读取范围超出设备";
      return false;
    }
    content_(offset, static_cast<std::uint8_t*>(buffer), length);
    return true;
  }

  std::vector<std::pair<std::uint64_t, std::uint64_t>> reads;
  std::uint64_t bytes_requested = 0;

 private:
  std::uint64_t size_;
  std::uint32_t sector_size_;
  DeviceContent content_;
};

}  // namespace qorvex::testing

// Devices for the screening tests whose content is computed on each read and
// never stored, so that a declared size of a terabyte costs no memory.
#pragma once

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

// Pseudo-random bytes, a function of the position only.
inline void FillNoise(std::uint64_t position, std::uint8_t* out, std::uint64_t length, std::uint64_t seed) {
  for (std::uint64_t i = 0; i < length; ++i) {
    const std::uint64_t at = position + i;
    out[i] = static_cast<std::uint8_t>(SplitMix64((at >> 3) ^ seed) >> (8 * (at & 7)));
  }
}

// Varied content that repeats every `period` bytes (0: never), as a device
// whose high addresses wrap onto its real cells reads.
inline DeviceContent RepeatingNoise(std::uint64_t period, std::uint64_t seed = 1) {
  return [period, seed](std::uint64_t offset, std::uint8_t* out, std::uint64_t length) {
    for (std::uint64_t done = 0; done < length;) {
      const std::uint64_t position = period ? (offset + done) % period : offset + done;
      std::uint64_t run = length - done;
      if (period) run = std::min(run, period - position);
      FillNoise(position, out + done, run, seed);
      done += run;
    }
  };
}

inline DeviceContent Zeros() {
  return [](std::uint64_t, std::uint8_t* out, std::uint64_t length) { std::memset(out, 0, length); };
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

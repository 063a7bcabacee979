// Readers for engine tests: an in-memory image of any sector size, and a
// wrapper that fails or raises a cancel flag at chosen offsets.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/io/random_reader.h"

namespace qorvex::testing {

class MemoryReader : public IRandomReader {
 public:
  explicit MemoryReader(std::vector<std::uint8_t> bytes, std::uint32_t sector_size = 512,
                        std::wstring path = L"memory.img")
      : bytes_(std::move(bytes)), sector_size_(sector_size), path_(std::move(path)) {}
  // A reader of `size` zero bytes.
  explicit MemoryReader(std::uint64_t size, std::uint32_t sector_size = 512)
      : MemoryReader(std::vector<std::uint8_t>(size, 0), sector_size) {}

  std::uint64_t Size() const override { return bytes_.size(); }
  std::uint32_t SectorSize() const override { return sector_size_; }
  bool ReadAt(std::uint64_t offset, void* buffer, std::uint64_t length, std::wstring* error) override;
  std::wstring Path() const override { return path_; }

  std::vector<std::uint8_t>& Bytes() { return bytes_; }
  std::uint64_t ReadCount() const { return read_count_; }
  std::uint64_t BytesRequested() const { return bytes_requested_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint32_t sector_size_;
  std::wstring path_;
  std::uint64_t read_count_ = 0;
  std::uint64_t bytes_requested_ = 0;
};

// Forwards to an inner reader, except that a read overlapping one of the
// failing ranges fails with `failure_text`, and a read overlapping a cancel
// range sets `cancel_flag` (and still succeeds).  `on_read` sees every call.
class FaultyReader : public IRandomReader {
 public:
  struct Range {
    std::uint64_t offset;
    std::uint64_t length;
  };

  explicit FaultyReader(IRandomReader& inner) : inner_(inner) {}

  void FailAt(std::uint64_t offset, std::uint64_t length = 1) { failures_.push_back({offset, length}); }
  void CancelAt(std::atomic<bool>* flag, std::uint64_t offset, std::uint64_t length = 1) {
    cancel_flag_ = flag;
    cancels_.push_back({offset, length});
  }
  // Fail every read from the n-th on (0-based count of ReadAt calls).
  void FailFromCall(std::uint64_t call) { fail_from_call_ = call; }

  std::wstring failure_text = L"模拟读取失败";
  std::function<void(std::uint64_t offset, std::uint64_t length)> on_read;

  std::uint64_t Size() const override { return size_override_ ? size_override_ : inner_.Size(); }
  std::uint32_t SectorSize() const override { return sector_override_ ? sector_override_ : inner_.SectorSize(); }
  bool ReadAt(std::uint64_t offset, void* buffer, std::uint64_t length, std::wstring* error) override;
  std::wstring Path() const override { return inner_.Path(); }

  void OverrideSize(std::uint64_t size) { size_override_ = size; }
  void OverrideSectorSize(std::uint32_t size) { sector_override_ = size; }
  std::uint64_t Calls() const { return calls_; }

 private:
  static bool Overlaps(const Range& range, std::uint64_t offset, std::uint64_t length);

  IRandomReader& inner_;
  std::vector<Range> failures_;
  std::vector<Range> cancels_;
  std::atomic<bool>* cancel_flag_ = nullptr;
  std::uint64_t fail_from_call_ = UINT64_MAX;
  std::uint64_t calls_ = 0;
  std::uint64_t size_override_ = 0;
  std::uint32_t sector_override_ = 0;
};

}  // namespace qorvex::testing

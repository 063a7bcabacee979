/*
 * Serves reads from a byte buffer, and wraps such a reader to inject failures and cancellation at
 * chosen offsets or calls.
 */
#include "tests/support/memory_reader.h"

#include <cstring>

namespace qorvex::testing {

bool MemoryReader::ReadAt(std::uint64_t offset, void* buffer, std::uint64_t length, std::wstring* error) {
  ++read_count_;
  bytes_requested_ += length;
  if (length == 0) return true;
  // Subtracting instead of adding offset and length keeps huge values from wrapping past the
  // check.
  if (offset > bytes_.size() || length > bytes_.size() - offset) {
    if (error) *error = L"读取范围超出镜像大小";
    return false;
  }
  std::memcpy(buffer, bytes_.data() + offset, length);
  return true;
}

bool FaultyReader::Overlaps(const Range& range, std::uint64_t offset, std::uint64_t length) {
  // An empty read counts as one byte, so it can still hit a range.
  const std::uint64_t end = offset + (length == 0 ? 1 : length);
  const std::uint64_t range_end = range.offset + range.length;
  return offset < range_end && range.offset < end;
}

bool FaultyReader::ReadAt(std::uint64_t offset, void* buffer, std::uint64_t length, std::wstring* error) {
  // Failed calls count too, and numbering starts at 0: a limit of 2 lets two calls past this
  // check.
  const std::uint64_t call = calls_++;
  if (on_read) on_read(offset, length);
  if (call >= fail_from_call_) {
    if (error) *error = failure_text;
    return false;
  }
  for (const Range& range : failures_) {
    if (Overlaps(range, offset, length)) {
      if (error) *error = failure_text;
      return false;
    }
  }
  for (const Range& range : cancels_) {
    // Raises the flag but still performs the read, as if cancellation arrived midway.
    if (cancel_flag_ && Overlaps(range, offset, length)) cancel_flag_->store(true);
  }
  return inner_.ReadAt(offset, buffer, length, error);
}

}  // namespace qorvex::testing

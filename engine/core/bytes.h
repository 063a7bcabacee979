// Little-endian field reads from a byte span with bounds checks.  On-disk
// structures are decoded through these, never by casting a buffer to a struct.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qorvex {

using ByteSpan = std::span<const std::uint8_t>;

// True when [offset, offset + length) lies inside a span of `size` bytes.
constexpr bool InBounds(std::uint64_t size, std::uint64_t offset, std::uint64_t length) {
  return offset <= size && length <= size - offset;
}

inline std::uint8_t ReadU8(ByteSpan bytes, std::size_t offset) {
  return offset < bytes.size() ? bytes[offset] : 0;
}

// Each reader returns 0 for a field that does not fit inside the span.
inline std::uint16_t ReadLe16(ByteSpan bytes, std::size_t offset) {
  if (!InBounds(bytes.size(), offset, 2)) return 0;
  return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline std::uint32_t ReadLe32(ByteSpan bytes, std::size_t offset) {
  if (!InBounds(bytes.size(), offset, 4)) return 0;
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[offset + static_cast<std::size_t>(i)];
  return value;
}

inline std::uint64_t ReadLe64(ByteSpan bytes, std::size_t offset) {
  if (!InBounds(bytes.size(), offset, 8)) return 0;
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[offset + static_cast<std::size_t>(i)];
  return value;
}

// Checked 64-bit arithmetic for sizes and offsets computed from on-disk fields.
inline bool CheckedAdd(std::uint64_t a, std::uint64_t b, std::uint64_t* out) {
  return !__builtin_add_overflow(a, b, out);
}

inline bool CheckedMul(std::uint64_t a, std::uint64_t b, std::uint64_t* out) {
  return !__builtin_mul_overflow(a, b, out);
}

}  // namespace qorvex

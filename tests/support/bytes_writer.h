// Little-endian field writers for building on-disk structures in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qorvex::testing {

// Stores integers and text at chosen offsets of a byte vector, integers low byte first. Each
// integer or byte-text writer first grows the vector if the field would end past it, and resize
// fills the gap with zeros, so fields may be written in any order. For example, 0x1234 at offset 3
// of an empty vector gives 00 00 00 34 12. The UTF-16 writer goes through the 16-bit one, unit by
// unit.
inline void PutLe16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value) {
  if (bytes.size() < offset + 2) bytes.resize(offset + 2);
  for (int i = 0; i < 2; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void PutLe32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  if (bytes.size() < offset + 4) bytes.resize(offset + 4);
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void PutLe64(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint64_t value) {
  if (bytes.size() < offset + 8) bytes.resize(offset + 8);
  for (int i = 0; i < 8; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void PutBytes(std::vector<std::uint8_t>& bytes, std::size_t offset, std::string_view text) {
  if (bytes.size() < offset + text.size()) bytes.resize(offset + text.size());
  for (std::size_t i = 0; i < text.size(); ++i) bytes[offset + i] = static_cast<std::uint8_t>(text[i]);
}

// UTF-16LE units of a wide string (which holds UTF-16 units on every platform).
inline void PutUtf16(std::vector<std::uint8_t>& bytes, std::size_t offset, const std::wstring& text) {
  // No terminator is added, and empty text leaves the vector's size alone.
  for (std::size_t i = 0; i < text.size(); ++i) {
    PutLe16(bytes, offset + 2 * i, static_cast<std::uint16_t>(text[i]));
  }
}

}  // namespace qorvex::testing

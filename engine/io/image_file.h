// The platform's read-only file, as the image reader needs it.  Failures give
// a Win32 error code (the native build maps errno onto the nearest one).
#pragma once

#include <cstdint>
#include <string>

namespace qorvex {

class ImageFile {
 public:
  ImageFile() = default;
  ~ImageFile();
  ImageFile(const ImageFile&) = delete;
  ImageFile& operator=(const ImageFile&) = delete;

  // Opens for reading, sharing read and write; replaces (and closes) any
  // file already open.
  bool Open(const std::wstring& path, std::uint32_t* code);
  bool IsOpen() const;
  void Close();
  bool QuerySize(std::uint64_t* size, std::uint32_t* code) const;
  bool Seek(std::uint64_t offset, std::uint32_t* code);
  // Reads up to `length` bytes at the current position; *got may be short.
  bool Read(void* buffer, std::uint32_t length, std::uint32_t* got, std::uint32_t* code);

 private:
  std::intptr_t handle_ = -1;
};

}  // namespace qorvex

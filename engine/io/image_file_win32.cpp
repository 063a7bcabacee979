/*
 * Implements the image file on Win32 synchronous handles. Open stores the handle as an integer,
 * the other calls convert it back, and Seek sets the position from which the next Read continues.
 */
#include <windows.h>

#include "engine/io/image_file.h"

namespace qorvex {
namespace {

HANDLE AsHandle(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }
// Both 0 and INVALID_HANDLE_VALUE (-1) count as closed.
bool ValidHandle(std::intptr_t value) { return value != 0 && AsHandle(value) != INVALID_HANDLE_VALUE; }

}  // namespace

ImageFile::~ImageFile() { Close(); }

// Closing first means a failed open leaves no file open, not the previous one.
bool ImageFile::Open(const std::wstring& path, std::uint32_t* code) {
  Close();
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *code = GetLastError();
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  return true;
}

bool ImageFile::IsOpen() const { return ValidHandle(handle_); }

void ImageFile::Close() {
  if (ValidHandle(handle_)) CloseHandle(AsHandle(handle_));
  handle_ = -1;
}

bool ImageFile::QuerySize(std::uint64_t* size, std::uint32_t* code) const {
  LARGE_INTEGER value{};
  if (!GetFileSizeEx(AsHandle(handle_), &value)) {
    *code = GetLastError();
    return false;
  }
  *size = static_cast<std::uint64_t>(value.QuadPart);
  return true;
}

bool ImageFile::Seek(std::uint64_t offset, std::uint32_t* code) {
  LARGE_INTEGER distance{};
  // An offset of 2^63 or more becomes negative here, and SetFilePointerEx rejects a position
  // before the start.
  distance.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(AsHandle(handle_), distance, nullptr, FILE_BEGIN)) {
    *code = GetLastError();
    return false;
  }
  return true;
}

bool ImageFile::Read(void* buffer, std::uint32_t length, std::uint32_t* got, std::uint32_t* code) {
  DWORD read = 0;
  // At end of file a synchronous ReadFile succeeds with a count of 0, so *got must be checked as
  // well as the result.
  if (!ReadFile(AsHandle(handle_), buffer, length, &read, nullptr)) {
    *code = GetLastError();
    return false;
  }
  *got = read;
  return true;
}

}  // namespace qorvex

// Owner of one Win32 handle (Windows build only).
#pragma once

#include <windows.h>

#include <utility>

namespace qorvex {

// Move-only, so one object at a time is responsible for closing the handle.
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  ~UniqueHandle() { Close(); }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    // Without the self test, the exchange would empty this object and lose its handle unclosed.
    if (this != &other) Reset(std::exchange(other.handle_, INVALID_HANDLE_VALUE));
    return *this;
  }

  // Both values count as empty because Win32 functions differ in which one they return on failure.
  static bool IsValidValue(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
  bool Valid() const { return IsValidValue(handle_); }
  HANDLE Get() const { return handle_; }

  void Close() {
    if (Valid()) CloseHandle(handle_);
    // Makes a second Close do nothing.
    handle_ = INVALID_HANDLE_VALUE;
  }
  void Reset(HANDLE handle) {
    Close();
    handle_ = handle;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace qorvex

/*
 * Writes export files through Win32 handles: a sink owns one open file, while the file-set object
 * creates, renames and deletes by path. Bytes count as durable only once Close has returned true;
 * destroying a sink merely releases the handle, without a flush or a result.
 */
#include <windows.h>

#include <algorithm>

#include "report/export_file.h"

namespace qorvex {
namespace {

class Win32Sink : public ExportSink {
 public:
  explicit Win32Sink(HANDLE file) : file_(file) {}
  ~Win32Sink() override {
    if (file_ != INVALID_HANDLE_VALUE) ::CloseHandle(file_);
  }
  Win32Sink(const Win32Sink&) = delete;
  Win32Sink& operator=(const Win32Sink&) = delete;

  bool Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      // WriteFile takes a 32-bit count, so a longer view goes out in pieces of at most 1 GiB: 2.5
      // GiB needs at least three passes.
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
      DWORD written = 0;
      if (!::WriteFile(file_, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
      bytes.remove_prefix(written);
    }
    return true;
  }

  bool Close() override {
    // Without the flush a removed stick could lose bytes that were only cached.
    const bool flushed = ::FlushFileBuffers(file_) != FALSE;
    const bool closed = ::CloseHandle(file_) != FALSE;
    // Keeps the destructor from closing the same handle a second time.
    file_ = INVALID_HANDLE_VALUE;
    return flushed && closed;
  }

 private:
  HANDLE file_;
};

class Win32ExportFiles : public ExportFiles {
 public:
  std::unique_ptr<ExportSink> CreateNew(const std::wstring& path) override {
    // CREATE_NEW fails when the path already exists, so an existing file is never overwritten
    // here.
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<Win32Sink>(file);
  }

  bool Replace(const std::wstring& from, const std::wstring& to) override {
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
  }

  bool Remove(const std::wstring& path) override { return ::DeleteFileW(path.c_str()) != FALSE; }
};

}  // namespace

ExportFiles& PlatformExportFiles() {
  static Win32ExportFiles files;
  return files;
}

}  // namespace qorvex

// Native stand-in: the path's UTF-16 text goes to the file system as UTF-8.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/text.h"
#include "report/export_file.h"

namespace qorvex {
namespace {

class PosixSink : public ExportSink {
 public:
  explicit PosixSink(int fd) : fd_(fd) {}
  ~PosixSink() override {
    if (fd_ >= 0) ::close(fd_);
  }
  PosixSink(const PosixSink&) = delete;
  PosixSink& operator=(const PosixSink&) = delete;

  bool Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
  }

  bool Close() override {
    const bool synced = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return synced && closed;
  }

 private:
  int fd_;
};

class PosixExportFiles : public ExportFiles {
 public:
  std::unique_ptr<ExportSink> CreateNew(const std::wstring& path) override {
    const int fd = ::open(WideToUtf8(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixSink>(fd);
  }

  bool Replace(const std::wstring& from, const std::wstring& to) override {
    const std::string target = WideToUtf8(to);
    // A test run as root must never rename a file over a device node.
    struct stat status {};
    if (::lstat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return false;
    if (::rename(WideToUtf8(from).c_str(), target.c_str()) != 0) return false;
    // The rename is done and cannot be taken back; syncing the folder only
    // hastens it to the device.
    const std::size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
      ::fsync(directory);
      ::close(directory);
    }
    return true;
  }

  bool Remove(const std::wstring& path) override { return ::unlink(WideToUtf8(path).c_str()) == 0; }
};

}  // namespace

ExportFiles& PlatformExportFiles() {
  static PosixExportFiles files;
  return files;
}

}  // namespace qorvex

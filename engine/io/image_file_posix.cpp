// Native build: the image file on POSIX calls, with errno mapped onto the
// Win32 codes the engine's texts expect.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/text.h"
#include "engine/io/image_file.h"

namespace qorvex {
namespace {

// Several errno values share one code, and an unlisted one such as EMFILE becomes 31.
std::uint32_t Win32CodeOfErrno(int err) {
  switch (err) {
    case ENOENT: return 2;    // ERROR_FILE_NOT_FOUND
    case ENOTDIR: return 3;   // ERROR_PATH_NOT_FOUND
    case EACCES:
    case EPERM: return 5;     // ERROR_ACCESS_DENIED
    case EISDIR: return 5;
    case EINVAL: return 87;   // ERROR_INVALID_PARAMETER
    case EIO: return 1117;    // ERROR_IO_DEVICE
    default: return 31;       // ERROR_GEN_FAILURE
  }
}

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

ImageFile::~ImageFile() { Close(); }

// The old file is closed first and handle_ is set last, so a failed open leaves the object closed.
bool ImageFile::Open(const std::wstring& path, std::uint32_t* code) {
  Close();
  const std::string native = WideToUtf8(path);
  const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *code = Win32CodeOfErrno(errno);
    return false;
  }
  struct stat st {};
  // POSIX lets a directory be opened read-only, so it is refused here with the access-denied code.
  // If fstat itself fails, the open still goes through.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    *code = 5;
    return false;
  }
  handle_ = fd;
  return true;
}

bool ImageFile::IsOpen() const { return handle_ >= 0; }

// Resetting to -1 makes a second Close, or the destructor after Close, do nothing.
void ImageFile::Close() {
  if (handle_ >= 0) ::close(Fd(handle_));
  handle_ = -1;
}

bool ImageFile::QuerySize(std::uint64_t* size, std::uint32_t* code) const {
  struct stat st {};
  if (::fstat(Fd(handle_), &st) != 0) {
    *code = Win32CodeOfErrno(errno);
    return false;
  }
  *size = static_cast<std::uint64_t>(st.st_size);
  return true;
}

bool ImageFile::Seek(std::uint64_t offset, std::uint32_t* code) {
  // off_t is signed, so an offset of 2^63 or more would turn negative in the cast; this test runs
  // before lseek sees it.
  if (offset > static_cast<std::uint64_t>(INT64_MAX) ||
      ::lseek(Fd(handle_), static_cast<off_t>(offset), SEEK_SET) < 0) {
    *code = offset > static_cast<std::uint64_t>(INT64_MAX) ? 131 /* ERROR_NEGATIVE_SEEK */ : Win32CodeOfErrno(errno);
    return false;
  }
  return true;
}

// A read interrupted by a signal is retried. End of file is a success with *got at 0, which the
// caller must check for itself.
bool ImageFile::Read(void* buffer, std::uint32_t length, std::uint32_t* got, std::uint32_t* code) {
  for (;;) {
    const ssize_t n = ::read(Fd(handle_), buffer, length);
    if (n >= 0) {
      *got = static_cast<std::uint32_t>(n);
      return true;
    }
    if (errno != EINTR) {
      *code = Win32CodeOfErrno(errno);
      return false;
    }
  }
}

}  // namespace qorvex

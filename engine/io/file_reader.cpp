/*
 * Serves a disk image as a bounded byte stream through one ImageFile. Open must succeed first,
 * because it records the size that ReadAt checks each range against. ReadAt then seeks once and
 * reads in pieces, moving the file's single position, so concurrent reads on one reader would
 * disturb each other.
 */
#include "engine/io/file_reader.h"

#include <algorithm>

#include "engine/core/text.h"

namespace qorvex {
namespace {

// Image reads go to the system in pieces of at most 1 MiB.
constexpr std::uint64_t kReadChunk = 1048576;

void SetError(std::wstring* error, std::wstring text) {
  if (error) *error = std::move(text);
}

}  // namespace

bool FileReader::Open(const std::wstring& path, std::wstring* error) {
  std::uint32_t code = 0;
  if (!file_.Open(path, &code)) {
    SetError(error, L"打开镜像 " + path + L" 失败: " + FormatWin32Error(code));
    return false;
  }
  std::uint64_t size = 0;
  if (!file_.QuerySize(&size, &code)) {
    SetError(error, L"读取镜像大小失败: " + FormatWin32Error(code));
    return false;
  }
  size_ = size;
  path_ = path;
  info_ = DiskInfo{};
  info_.device_path = path;
  info_.vendor = L"Image";
  info_.product = path;
  info_.size_bytes = size;
  info_.logical_sector_size = 512;
  info_.physical_sector_size = 512;
  return true;
}

bool FileReader::ReadAt(std::uint64_t offset, void* buffer, std::uint64_t length, std::wstring* error) {
  if (length == 0) return true;
  if (!file_.IsOpen()) {
    SetError(error, L"镜像未打开");
    return false;
  }
  std::uint64_t end = 0;
  // The overflow test also computes `end`; without it a wrapped sum could pass the size
  // comparison.
  if (__builtin_add_overflow(offset, length, &end) || end > size_) {
    SetError(error, L"读取范围超出镜像大小");
    return false;
  }
  std::uint32_t code = 0;
  if (!file_.Seek(offset, &code)) {
    SetError(error, L"定位镜像偏移失败: " + FormatWin32Error(code));
    return false;
  }
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::uint64_t done = 0;
  // A piece may come back short, so the loop advances by `got`. With full pieces, 2.5 MiB takes
  // reads of 1048576, 1048576 and 524288 bytes. A later failure leaves the earlier pieces in the
  // caller's buffer.
  while (done < length) {
    const auto chunk = static_cast<std::uint32_t>(std::min(length - done, kReadChunk));
    std::uint32_t got = 0;
    if (!file_.Read(out + done, chunk, &got, &code)) {
      SetError(error, L"读取镜像失败: " + FormatWin32Error(code));
      return false;
    }
    // Zero bytes means the file ended early; continuing would loop forever.
    if (got == 0) {
      SetError(error, L"读取镜像发生短读");
      return false;
    }
    done += got;
  }
  return true;
}

}  // namespace qorvex

// The portable half of the device reader: span arithmetic, descriptor text and
// the bounds checks in front of every device read.
#include <algorithm>
#include <vector>

#include "engine/core/text.h"
#include "engine/io/file_reader.h"
#include "engine/io/raw_device_reader.h"

namespace qorvex {

bool ComputeAlignedSpan(std::uint64_t offset, std::uint64_t length, std::uint32_t sector_size, AlignedSpan* span) {
  std::uint64_t end = 0;
  if (__builtin_add_overflow(offset, length, &end)) return false;
  const std::uint64_t first = AlignDown(offset, sector_size);
  if (sector_size != 0 && end % sector_size != 0 && end > UINT64_MAX - (sector_size - end % sector_size)) {
    return false;
  }
  span->first = first;
  span->last = AlignUp(end, sector_size);
  span->skip = offset - first;
  return true;
}

std::wstring DescriptorString(std::span<const std::uint8_t> descriptor, std::uint32_t returned, std::uint32_t offset) {
  const std::uint64_t limit = std::min<std::uint64_t>(returned, descriptor.size());
  if (offset == 0 || offset >= limit) return {};
  std::uint64_t end = offset;
  while (end < limit && descriptor[end] != 0) ++end;
  return Utf8ToWide(std::string_view(reinterpret_cast<const char*>(descriptor.data()) + offset, end - offset));
}

bool RawDeviceReader::ReadAt(std::uint64_t offset, void* buffer, std::uint64_t length, std::wstring* error) {
  if (length == 0) return true;
  if (!IsOpen()) {
    if (error) *error = L"设备未打开";
    return false;
  }
  std::uint64_t end = 0;
  if (__builtin_add_overflow(offset, length, &end)) {
    if (error) *error = L"读取范围溢出";
    return false;
  }
  if (end > size_) {
    if (error) *error = L"读取范围超出设备大小";
    return false;
  }
  AlignedSpan span;
  if (!ComputeAlignedSpan(offset, length, sector_size_, &span)) {
    if (error) *error = L"读取范围溢出";
    return false;
  }
  // A fresh zero-filled buffer of whole sectors: the caller's buffer is only
  // written after the whole read succeeded.
  std::vector<std::uint8_t> temporary(span.Length(), 0);
  if (!ReadAligned(span.first, temporary.data(), span.Length(), error)) return false;
  std::copy_n(temporary.begin() + static_cast<std::ptrdiff_t>(span.skip), length, static_cast<std::uint8_t*>(buffer));
  return true;
}

DiskInfo GetDiskInfo(const IRandomReader& reader) {
  if (const auto* device = dynamic_cast<const RawDeviceReader*>(&reader)) return device->Info();
  if (const auto* image = dynamic_cast<const FileReader*>(&reader)) return image->Info();
  DiskInfo info;
  info.device_path = reader.Path();
  info.size_bytes = reader.Size();
  info.logical_sector_size = reader.SectorSize();
  info.physical_sector_size = reader.SectorSize();
  return info;
}

}  // namespace qorvex

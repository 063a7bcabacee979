// The device reader: span arithmetic, descriptor text, the bounds checks in
// front of every device read, and the open, queries and reads on the device
// platform.
#include "engine/io/raw_device_reader.h"

#include <algorithm>
#include <array>

#include "engine/core/bytes.h"
#include "engine/core/text.h"
#include "engine/device/device_io.h"
#include "engine/io/file_reader.h"

namespace qorvex {

namespace {

// Answer sizes of the device queries, and the fields read from them.
constexpr std::size_t kLengthBytes = 8;               // GET_LENGTH_INFORMATION
constexpr std::size_t kGeometryBytes = 4136;          // DISK_GEOMETRY_EX with room for its trailing data
// Follows Cylinders (8 bytes), then MediaType, TracksPerCylinder and SectorsPerTrack (4 each).
constexpr std::size_t kGeometryBytesPerSector = 20;   // DISK_GEOMETRY.BytesPerSector
// DISK_GEOMETRY takes the first 24 bytes: the 20 before BytesPerSector plus its own 4.
constexpr std::size_t kGeometryDiskSize = 24;         // DISK_GEOMETRY_EX.DiskSize
constexpr std::size_t kDescriptorBytes = 4096;        // STORAGE_DEVICE_DESCRIPTOR and its texts
constexpr std::uint64_t kLargestSingleRead = 4294967296ull;  // a read's length is a 32-bit count

}  // namespace

// With 512-byte sectors, offset 1000 and length 100 end at 1100: first is 512, last 1536 and skip
// 488, so two sectors are read. `span` is written only on success.
bool ComputeAlignedSpan(std::uint64_t offset, std::uint64_t length, std::uint32_t sector_size, AlignedSpan* span) {
  std::uint64_t end = 0;
  if (__builtin_add_overflow(offset, length, &end)) return false;
  const std::uint64_t first = AlignDown(offset, sector_size);
  // Rounding up adds sector_size minus the remainder, so `end` must leave that much room below the
  // 64-bit limit. The zero test comes first to keep the modulo from dividing by zero.
  if (sector_size != 0 && end % sector_size != 0 && end > UINT64_MAX - (sector_size - end % sector_size)) {
    return false;
  }
  span->first = first;
  span->last = AlignUp(end, sector_size);
  span->skip = offset - first;
  return true;
}

// The limit is the smaller of the returned count and the buffer size, so neither a wrong count nor
// a missing terminator can lead past the bytes held.
std::wstring DescriptorString(std::span<const std::uint8_t> descriptor, std::uint32_t returned, std::uint32_t offset) {
  const std::uint64_t limit = std::min<std::uint64_t>(returned, descriptor.size());
  if (offset == 0 || offset >= limit) return {};
  std::uint64_t end = offset;
  while (end < limit && descriptor[end] != 0) ++end;
  return Utf8ToWide(std::string_view(reinterpret_cast<const char*>(descriptor.data()) + offset, end - offset));
}

RawDeviceReader::RawDeviceReader() : RawDeviceReader(SystemDevicePlatform()) {}

// Only a reference is kept, so the platform must outlive the reader.
RawDeviceReader::RawDeviceReader(IDevicePlatform& platform) : platform_(platform) {}

RawDeviceReader::~RawDeviceReader() = default;

// Opens the drive, checks that requests can be made, queries the device, and fills the rest of
// info_ only once a nonzero size is known. Disk 3 gives the path \\.\PhysicalDrive3.
bool RawDeviceReader::Open(std::uint32_t disk_number, std::uint32_t timeout_ms, std::wstring* error) {
  read_timeout_ms = timeout_ms;
  path_ = L"\\\\.\\PhysicalDrive" + ToWideDecimal(disk_number);
  // Cleared so that a new Open can try a device that an earlier request had marked as stuck.
  unresponsive_ = false;
  device_ = PlatformHandle(platform_, platform_.OpenExisting(path_, win32::kGenericRead,
                                                             win32::kFileShareRead | win32::kFileShareWrite,
                                                             win32::kFlagOverlapped));
  if (!device_.Valid()) {
    // The code is saved before the text is built, since later calls could replace the last error.
    const std::uint32_t code = platform_.LastError();
    if (error) {
      *error = L"打开 " + path_ + L" 失败: " + FormatWin32Error(code);
      if (code == win32::kErrorAccessDenied) *error += L"（读取物理磁盘需要管理员权限）";
    }
    return false;
  }
  // Every read makes its own event; one is made here so that a system that
  // cannot make them fails the open rather than the first read.
  if (!platform_.NewRequest(0)) {
    if (error) *error = L"创建读超时事件失败: " + FormatWin32Error(platform_.LastError());
    return false;
  }
  QueryDevice();
  // Tested before the size: a stuck query can also leave size_ at 0, and the missing answer is the
  // real reason.
  if (unresponsive_) return FailWithText(error, DeviceNotRespondingText());
  if (size_ == 0) {
    if (error) *error = L"设备报告容量为 0，可能未插入介质或不可读";
    return false;
  }
  info_.disk_number = disk_number;
  info_.device_path = path_;
  info_.size_bytes = size_;
  info_.logical_sector_size = sector_size_;
  info_.physical_sector_size = sector_size_;
  return true;
}

// Fills size_, sector_size_ and the descriptive part of info_ from three independent queries. It
// reports nothing itself; Open judges the outcome from unresponsive_ and size_.
void RawDeviceReader::QueryDevice() {
  // Each query has the read time-out; a query that fails is simply not used,
  // one that does not end stops the queries.
  CapacityWriteOptions limits;
  limits.io_timeout_ms = read_timeout_ms;
  auto query = [&](std::uint32_t code, const void* input, std::uint32_t input_size, std::vector<std::uint8_t>* answer,
                   std::uint32_t* returned) {
    // Once one query is stuck, the remaining ones return at once instead of each waiting for its
    // own time-out.
    if (unresponsive_) return false;
    bool stuck = false;
    const bool ok = IoctlWithTimeout(platform_, device_.Get(), code, input, input_size, answer->data(),
                                     static_cast<std::uint32_t>(answer->size()), returned, nullptr, &limits, &stuck);
    if (stuck) unresponsive_ = true;
    return ok;
  };

  std::uint32_t returned = 0;
  std::vector<std::uint8_t> length(kLengthBytes, 0);
  if (query(win32::kIoctlDiskGetLengthInfo, nullptr, 0, &length, &returned)) size_ = ReadLe64(length, 0);

  std::vector<std::uint8_t> geometry(kGeometryBytes, 0);
  if (query(win32::kIoctlDiskGetDriveGeometryEx, nullptr, 0, &geometry, &returned)) {
    const std::uint32_t bytes_per_sector = ReadLe32(geometry, kGeometryBytesPerSector);
    // Smaller values, including 0, are ignored and the current sector size stays, which keeps the
    // span arithmetic away from a zero sector size.
    if (bytes_per_sector > 511) sector_size_ = bytes_per_sector;
    // The geometry's disk size is only a fallback for when the length query gave nothing.
    if (size_ == 0) size_ = ReadLe64(geometry, kGeometryDiskSize);
  }

  // STORAGE_PROPERTY_QUERY {StorageDeviceProperty, PropertyStandardQuery}: both 0.
  const std::array<std::uint8_t, 12> property{};
  std::vector<std::uint8_t> descriptor(kDescriptorBytes, 0);
  // Reset because the earlier queries share this variable, and DescriptorString uses it as the
  // limit of the valid bytes.
  returned = 0;
  if (query(win32::kIoctlStorageQueryProperty, property.data(), static_cast<std::uint32_t>(property.size()),
            &descriptor, &returned)) {
    const ByteSpan bytes(descriptor);
    info_.vendor = DescriptorString(descriptor, returned, ReadLe32(bytes, win32::kDescriptorVendorOffsetField));
    info_.product = DescriptorString(descriptor, returned, ReadLe32(bytes, win32::kDescriptorProductOffsetField));
    info_.serial = DescriptorString(descriptor, returned, ReadLe32(bytes, win32::kDescriptorSerialOffsetField));
    info_.bus_type = ReadLe32(bytes, win32::kDescriptorBusTypeField);
    info_.removable = ReadU8(bytes, win32::kDescriptorRemovableField) != 0;
  }
}

// Checks run from cheap to costly: empty read, open device, stuck device, then range. Only then is
// the range widened to whole sectors and read through a temporary buffer, as an overlapped device
// read needs sector-aligned offsets and lengths.
bool RawDeviceReader::ReadAt(std::uint64_t offset, void* buffer, std::uint64_t length, std::wstring* error) {
  if (length == 0) return true;
  if (!IsOpen()) {
    if (error) *error = L"设备未打开";
    return false;
  }
  if (unresponsive_) return FailWithText(error, DeviceNotRespondingText());
  std::uint64_t end = 0;
  // A wrapped sum would look small and pass the size test below.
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
  if (!ReadAligned(span.first, temporary, error)) return false;
  // Drops the `skip` bytes in front of the requested range and the padding after it.
  std::copy_n(temporary.begin() + static_cast<std::ptrdiff_t>(span.skip), length, static_cast<std::uint8_t*>(buffer));
  return true;
}

bool RawDeviceReader::ReadAligned(std::uint64_t offset, std::vector<std::uint8_t>& buffer, std::wstring* error) {
  const std::uint64_t length = buffer.size();
  if (length == 0) return true;
  if (length >= kLargestSingleRead) {
    if (error) *error = L"单次读取长度过大";
    return false;
  }
  const std::wstring where = L"读取偏移 " + ToWideDecimal(offset);
  const std::wstring cancelled = where + L" 已取消";
  if (cancel != nullptr && cancel->load()) return FailWithText(error, cancelled);
  std::unique_ptr<AsyncRequest> request = platform_.NewRequest(offset);
  if (!request) {
    if (error) *error = L"创建读超时事件失败: " + FormatWin32Error(platform_.LastError());
    return false;
  }
  const NativeHandle device = device_.Get();
  if (!platform_.StartRead(device, *request, buffer.data(), static_cast<std::uint32_t>(length))) {
    const std::uint32_t code = platform_.LastError();
    if (code != win32::kErrorIoPending) {
      if (error) *error = where + L" 失败: " + FormatWin32Error(code);
      return false;
    }
    // A stick that stopped answering holds the read for the whole time-out
    // (up to ten minutes); the wait looks at the cancel flag between slices
    // so that Cancel and closing the window need not wait for it.
    const RequestWait wait = AwaitPendingRequest(platform_, device, *request, read_timeout_ms, cancel);
    if (wait.still_running) {
      // The read may still write into the buffer: it stays, with the request.
      unresponsive_ = true;
      KeepUntilExit(std::move(request), std::move(buffer));
      return FailWithText(error, DeviceNotRespondingText());
    }
    switch (wait.end) {
      case RequestEnd::Completed:
        break;
      case RequestEnd::Cancelled:
        return FailWithText(error, cancelled);
      case RequestEnd::TimedOut:
        return FailWithText(error, where + L" 超时（" + ToWideDecimal(read_timeout_ms) + L" ms）");
      case RequestEnd::WaitFailed:
        return FailWithText(error, L"等待读取完成失败: " + FormatWin32Error(wait.code));
    }
  }
  std::uint32_t count = 0;
  if (!platform_.RequestResult(device, *request, &count, false)) {
    if (error) *error = where + L" 失败: " + FormatWin32Error(platform_.LastError());
    return false;
  }
  if (count != length) {
    if (error) *error = where + L" 短读: " + ToWideDecimal(count) + L"/" + ToWideDecimal(length);
    return false;
  }
  return true;
}

// Device and image readers return the description stored by their Open. Any other reader, such as
// a PartitionReader, gets one built from the interface, so there size_bytes is the window's
// absolute end and vendor, product and serial keep their defaults.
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

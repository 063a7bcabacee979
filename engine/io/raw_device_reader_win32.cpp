// Device half of the physical-drive reader: open, geometry and descriptor
// queries, and one overlapped read with a time-out.
#include <windows.h>
#include <winioctl.h>

#include <vector>

#include "engine/core/text.h"
#include "engine/core/unique_handle_win32.h"
#include "engine/io/raw_device_reader.h"

namespace qorvex {

// Holds the device and the one event that successive reads reuse, so a reader can have only one
// read in flight at a time.
struct RawDeviceReader::Handles {
  UniqueHandle device;
  UniqueHandle read_event;
  ~Handles() {
    // The event goes first, then the device.
    read_event.Close();
    device.Close();
  }
};

// Created with the reader, because IsOpen dereferences handles_ even before Open has been called.
RawDeviceReader::RawDeviceReader() : handles_(std::make_unique<Handles>()) {}
RawDeviceReader::~RawDeviceReader() = default;

bool RawDeviceReader::IsOpen() const { return handles_->device.Valid(); }

// The device handle must exist before QueryDevice runs, and the queries must run before the size
// test. The identifying fields of info_ are filled last, after every check has passed.
bool RawDeviceReader::Open(std::uint32_t disk_number, std::uint32_t timeout_ms, std::wstring* error) {
  read_timeout_ms = timeout_ms;
  path_ = L"\\\\.\\PhysicalDrive" + ToWideDecimal(disk_number);
  // FILE_FLAG_OVERLAPPED is what lets ReadAligned give up waiting after a time-out; it also
  // obliges each request to pass an OVERLAPPED.
  handles_->device.Reset(CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
  if (!handles_->device.Valid()) {
    const DWORD code = GetLastError();
    if (error) {
      *error = L"打开 " + path_ + L" 失败: " + FormatWin32Error(code);
      if (code == ERROR_ACCESS_DENIED) *error += L"（读取物理磁盘需要管理员权限）";
    }
    return false;
  }
  // Manual-reset and initially unsignaled: a finished wait leaves it set, so ReadAligned clears it
  // before each read.
  handles_->read_event.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!handles_->read_event.Valid()) {
    if (error) *error = L"创建读超时事件失败: " + FormatWin32Error(GetLastError());
    return false;
  }
  QueryDevice();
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

void RawDeviceReader::QueryDevice() {
  // The device handle is overlapped, so every query passes an OVERLAPPED and
  // waits for it; a query that fails is simply not used.
  auto query = [this](DWORD code, const void* in, DWORD in_size, void* out, DWORD out_size, DWORD* returned) {
    OVERLAPPED overlapped{};
    UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event.Valid()) return false;
    overlapped.hEvent = event.Get();
    BOOL ok = DeviceIoControl(handles_->device.Get(), code, const_cast<void*>(in), in_size, out, out_size, returned,
                              &overlapped);
    if (!ok && GetLastError() == ERROR_IO_PENDING) {
      // TRUE blocks until the request ends, so the OVERLAPPED and the event, both local to this
      // call, outlive the driver's use of them.
      ok = GetOverlappedResult(handles_->device.Get(), &overlapped, returned, TRUE);
    }
    return ok != FALSE;
  };

  DWORD returned = 0;
  GET_LENGTH_INFORMATION length{};
  if (query(IOCTL_DISK_GET_LENGTH_INFO, nullptr, 0, &length, sizeof length, &returned)) {
    size_ = static_cast<std::uint64_t>(length.Length.QuadPart);
  }

  std::vector<std::uint8_t> geometry(4136, 0);
  returned = 0;
  if (query(IOCTL_DISK_GET_DRIVE_GEOMETRY_EX, nullptr, 0, geometry.data(), static_cast<DWORD>(geometry.size()),
            &returned)) {
    const auto* answer = reinterpret_cast<const DISK_GEOMETRY_EX*>(geometry.data());
    // A reported size below 512 is ignored, which keeps the value already held.
    if (answer->Geometry.BytesPerSector > 511) sector_size_ = answer->Geometry.BytesPerSector;
    // Used only when the length query above left the size at 0.
    if (size_ == 0) size_ = static_cast<std::uint64_t>(answer->DiskSize.QuadPart);
  }

  STORAGE_PROPERTY_QUERY property{};
  property.PropertyId = StorageDeviceProperty;
  property.QueryType = PropertyStandardQuery;
  std::vector<std::uint8_t> descriptor(4096, 0);
  // Cleared so that the count belongs to this query alone; it bounds the three texts read below.
  returned = 0;
  if (query(IOCTL_STORAGE_QUERY_PROPERTY, &property, sizeof property, descriptor.data(),
            static_cast<DWORD>(descriptor.size()), &returned)) {
    const auto* header = reinterpret_cast<const STORAGE_DEVICE_DESCRIPTOR*>(descriptor.data());
    // The header gives byte offsets from the start of the descriptor, with 0 for a text that the
    // device does not supply; DescriptorString turns that into an empty string.
    info_.vendor = DescriptorString(descriptor, returned, header->VendorIdOffset);
    info_.product = DescriptorString(descriptor, returned, header->ProductIdOffset);
    info_.serial = DescriptorString(descriptor, returned, header->SerialNumberOffset);
    info_.bus_type = static_cast<std::uint32_t>(header->BusType);
    info_.removable = header->RemovableMedia != 0;
  }
}

// Reads whole sectors in one request. Both paths that give up on the wait first cancel the read
// and let it end, since the OVERLAPPED lives on this stack frame and the buffer belongs to the
// caller.
bool RawDeviceReader::ReadAligned(std::uint64_t offset, void* buffer, std::uint64_t length, std::wstring* error) {
  if (length == 0) return true;
  // ReadFile takes a 32-bit length, so 4294967295 is the largest value that survives the cast.
  if (length >= 4294967296ull) {
    if (error) *error = L"单次读取长度过大";
    return false;
  }
  OVERLAPPED overlapped{};
  // The 64-bit position is split into two halves: 0x123456000 gives Offset 0x23456000 and
  // OffsetHigh 1.
  overlapped.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  overlapped.OffsetHigh = static_cast<DWORD>(offset >> 32);
  overlapped.hEvent = handles_->read_event.Get();
  ResetEvent(overlapped.hEvent);
  const std::wstring where = L"读取偏移 " + ToWideDecimal(offset);
  // No byte count is requested here, because an overlapped read may still be running on return;
  // GetOverlappedResult supplies it below.
  if (!ReadFile(handles_->device.Get(), buffer, static_cast<DWORD>(length), nullptr, &overlapped)) {
    const DWORD code = GetLastError();
    if (code != ERROR_IO_PENDING) {
      if (error) *error = where + L" 失败: " + FormatWin32Error(code);
      return false;
    }
    const DWORD wait = WaitForSingleObject(overlapped.hEvent, read_timeout_ms);
    if (wait == WAIT_TIMEOUT) {
      // Naming the OVERLAPPED cancels this request only. The call merely asks for the cancel and
      // does not wait for it, hence the second wait. The read is reported as timed out even if it
      // completed in the meantime.
      CancelIoEx(handles_->device.Get(), &overlapped);
      // The cancelled read must have finished with the buffer before we return.
      WaitForSingleObject(overlapped.hEvent, INFINITE);
      if (error) *error = where + L" 超时（" + ToWideDecimal(read_timeout_ms) + L" ms）";
      return false;
    }
    if (wait != WAIT_OBJECT_0) {
      // Saved before the cancel calls, which may change the last error.
      const DWORD code = GetLastError();
      // The read may still be running into the caller's temporary buffer:
      // cancel it and let it end before that buffer goes away.
      DWORD ignored = 0;
      CancelIoEx(handles_->device.Get(), &overlapped);
      GetOverlappedResult(handles_->device.Get(), &overlapped, &ignored, TRUE);
      if (error) *error = L"等待读取完成失败: " + FormatWin32Error(code);
      return false;
    }
  }
  DWORD count = 0;
  // FALSE means no waiting: the read either completed at once or its event was signaled by the
  // time this line is reached.
  if (!GetOverlappedResult(handles_->device.Get(), &overlapped, &count, FALSE)) {
    if (error) *error = where + L" 失败: " + FormatWin32Error(GetLastError());
    return false;
  }
  // Fewer bytes than asked for count as a failure, so a true result means that the whole buffer
  // was filled.
  if (count != length) {
    if (error) *error = where + L" 短读: " + ToWideDecimal(count) + L"/" + ToWideDecimal(length);
    return false;
  }
  return true;
}

}  // namespace qorvex

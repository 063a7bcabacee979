// Native build: there are no physical drives to open.  The reader behaves as
// a device that does not exist.
#include "engine/core/text.h"
#include "engine/io/raw_device_reader.h"

namespace qorvex {

struct RawDeviceReader::Handles {};

RawDeviceReader::RawDeviceReader() = default;
RawDeviceReader::~RawDeviceReader() = default;

bool RawDeviceReader::Open(std::uint32_t disk_number, std::uint32_t timeout_ms, std::wstring* error) {
  read_timeout_ms = timeout_ms;
  path_ = L"\\\\.\\PhysicalDrive" + ToWideDecimal(disk_number);
  if (error) *error = L"打开 " + path_ + L" 失败: " + FormatWin32Error(2);
  return false;
}

void RawDeviceReader::QueryDevice() {}

bool RawDeviceReader::ReadAligned(std::uint64_t, void*, std::uint64_t, std::wstring* error) {
  if (error) *error = L"设备未打开";
  return false;
}

bool RawDeviceReader::IsOpen() const { return false; }

}  // namespace qorvex

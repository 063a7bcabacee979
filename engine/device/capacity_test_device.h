// The device seen by the write verification: whole sectors read, written and
// flushed.  A physical USB disk (RawDeviceTestAccess) or a simulated drive.
#pragma once

#include <cstdint>
#include <string>

namespace qorvex {

class ICapacityTestDevice {
 public:
  virtual ~ICapacityTestDevice() = default;
  virtual std::uint64_t Size() const = 0;
  virtual std::uint32_t SectorSize() const = 0;
  virtual bool Read(std::uint64_t offset, void* buffer, std::uint64_t length, std::wstring* error) = 0;
  virtual bool Write(std::uint64_t offset, const void* buffer, std::uint64_t length, std::wstring* error) = 0;
  virtual bool Flush(std::wstring* error) = 0;
};

}  // namespace qorvex

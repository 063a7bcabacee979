// The only code that opens a disk for writing.  Open proves once more that the
// confirmed USB disk is still attached and still eligible, opens it so that no
// other program can write to it, locks every volume on it, proves the
// identity again under the locks and dismounts the volumes; only then do
// Read, Write and Flush reach the disk.  Nothing is written during Open, and a
// failed Open releases everything it took.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/records.h"
#include "engine/device/capacity_test_device.h"
#include "engine/device/device_platform.h"

namespace qorvex {

// The checks of a confirmed target and the options before any device is
// touched: identity present, sector sizes powers of two with
// 512 <= logical <= physical <= 65536, a size of whole sectors, a block of
// whole sectors up to 16 MiB and a time limit from 100 ms to 10 minutes.
bool ValidTestParameters(const CapacityTestTarget& target, const CapacityWriteOptions& options);

// One request's range: inside the device, at most 16 MiB, whole sectors, and
// a buffer when there is anything to transfer.
bool ValidTransferRange(std::uint64_t offset, std::uint64_t length, std::uint64_t device_bytes,
                        std::uint32_t sector_size, bool has_buffer);

class RawDeviceTestAccess : public ICapacityTestDevice {
 public:
  RawDeviceTestAccess();  // on the system's devices
  explicit RawDeviceTestAccess(IDevicePlatform& platform);
  ~RawDeviceTestAccess() override;
  RawDeviceTestAccess(const RawDeviceTestAccess&) = delete;
  RawDeviceTestAccess& operator=(const RawDeviceTestAccess&) = delete;

  bool Open(const CapacityTestTarget& confirmed, const CapacityWriteOptions& options, std::wstring* error);

  std::uint64_t Size() const override;
  std::uint32_t SectorSize() const override;
  bool Read(std::uint64_t offset, void* buffer, std::uint64_t length, std::wstring* error) override;
  bool Write(std::uint64_t offset, const void* buffer, std::uint64_t length, std::wstring* error) override;
  bool Flush(std::wstring* error) override;

  struct Impl;

 private:
  // One read into `destination` or write from `source` of whole sectors,
  // with the time limit and cancellation.
  bool TransferAligned(std::uint64_t offset, std::uint64_t length, bool write, void* destination, const void* source,
                       std::wstring* error);

  IDevicePlatform& platform_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qorvex

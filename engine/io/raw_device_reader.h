// Reader over a physical drive: overlapped, sector-aligned reads with a
// time-out and the run's cancel flag.  The device calls go through the device platform
// (engine/device/device_platform.h): Win32 in the Windows build; the native
// build has no physical drives and refuses to open one.
#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <vector>

#include "engine/device/device_platform.h"
#include "engine/io/random_reader.h"

namespace qorvex {

// The whole sectors that cover a read: [first, last) with the caller's bytes
// starting `skip` bytes into it.
struct AlignedSpan {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  std::uint64_t skip = 0;
  std::uint64_t Length() const { return last - first; }
};

// Widens [offset, offset + length) to whole sectors.  False when the end or
// the rounded-up end overflows 64 bits.
bool ComputeAlignedSpan(std::uint64_t offset, std::uint64_t length, std::uint32_t sector_size, AlignedSpan* span);

// Text at a byte offset of the storage-descriptor bytes the system returned:
// empty when the offset is 0 or not below `returned`, else up to the first
// zero byte or the end of the returned bytes, decoded from UTF-8, untrimmed.
std::wstring DescriptorString(std::span<const std::uint8_t> descriptor, std::uint32_t returned, std::uint32_t offset);

class RawDeviceReader : public IRandomReader {
 public:
  RawDeviceReader();  // on the system's devices
  explicit RawDeviceReader(IDevicePlatform& platform);
  ~RawDeviceReader() override;
  RawDeviceReader(const RawDeviceReader&) = delete;
  RawDeviceReader& operator=(const RawDeviceReader&) = delete;

  bool Open(std::uint32_t disk_number, std::uint32_t read_timeout_ms, std::wstring* error);

  std::uint64_t Size() const override { return size_; }
  std::uint32_t SectorSize() const override { return sector_size_; }
  bool ReadAt(std::uint64_t offset, void* buffer, std::uint64_t length, std::wstring* error) override;
  std::wstring Path() const override { return path_; }

  const DiskInfo& Info() const { return info_; }

  // Time-out of one read (and of each device query of Open); replaced by the
  // analyzer from its options.
  std::uint32_t read_timeout_ms = 5000;
  // The cancel flag of the run that reads (may be null): once it is set, a
  // pending read is cancelled within one wait slice instead of running on to
  // its time-out, and no further read is started.  Set by the analyzer from
  // its options for the length of one run.
  const std::atomic<bool>* cancel = nullptr;

 private:
  void QueryDevice();
  // One overlapped read of whole sectors into `buffer`, which is given up to
  // be kept when the read does not end after its cancel.
  bool ReadAligned(std::uint64_t offset, std::vector<std::uint8_t>& buffer, std::wstring* error);
  bool IsOpen() const { return device_.Valid(); }

  IDevicePlatform& platform_;
  PlatformHandle device_;
  // A request did not end after its cancel: the device is not asked again.
  bool unresponsive_ = false;
  std::uint64_t size_ = 0;
  std::uint32_t sector_size_ = 512;
  std::wstring path_;
  DiskInfo info_;
};

}  // namespace qorvex

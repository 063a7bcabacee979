#include "engine/device/raw_device_test_access.h"

#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "engine/capacity/write_limits.h"
#include "engine/device/device_descriptor.h"
#include "engine/device/device_io.h"
#include "engine/device/disk_identity.h"
#include "engine/device/disk_volumes.h"
#include "engine/device/identity_snapshot.h"
#include "engine/device/partition_layout.h"
#include "engine/device/protected_volumes.h"

namespace qorvex {

namespace {

constexpr const wchar_t* kNotOpened = L"整盘写入验证设备尚未安全打开";
constexpr const wchar_t* kCancelled = L"写入验证已取消";

// The bounce buffer of one request, aligned to the physical sector size as
// unbuffered I/O requires; the caller's buffer never goes to the device.
// Movable, so that the buffer of a request that never ends can be kept.
class AlignedBuffer {
 public:
  AlignedBuffer(std::size_t size, std::size_t alignment)
      : alignment_(alignment), data_(::operator new(size, std::align_val_t(alignment), std::nothrow)) {}
  ~AlignedBuffer() {
    if (data_ != nullptr) ::operator delete(data_, std::align_val_t(alignment_));
  }
  AlignedBuffer(const AlignedBuffer&) = delete;
  AlignedBuffer& operator=(const AlignedBuffer&) = delete;
  AlignedBuffer(AlignedBuffer&& other) noexcept
      : alignment_(other.alignment_), data_(std::exchange(other.data_, nullptr)) {}
  AlignedBuffer& operator=(AlignedBuffer&&) = delete;
  void* Get() const { return data_; }

 private:
  std::size_t alignment_;
  void* data_;
};

}  // namespace

struct RawDeviceTestAccess::Impl {
  Impl() = default;
  ~Impl() {
    // Locks go first, in the order they were taken, then the disk.  The
    // volumes stay dismounted; the file system mounts them on their next use.
    for (LockedVolume& volume : locked) volume.handle.Close();
    device.Close();
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  CapacityTestTarget target;
  CapacityWriteOptions options;
  PlatformHandle device;
  std::vector<LockedVolume> locked;
  bool opened = false;
  // A request did not end after its cancel: nothing more goes to the device.
  bool unresponsive = false;
};

bool ValidTestParameters(const CapacityTestTarget& target, const CapacityWriteOptions& options) {
  if (target.device_path.empty() || target.device_instance_id.empty() || target.arrival_time == 0) return false;
  return WithinWriteLimits({target.declared_bytes, target.logical_sector_size, target.physical_sector_size,
                            options.block_bytes, options.io_timeout_ms});
}

bool ValidTransferRange(std::uint64_t offset, std::uint64_t length, std::uint64_t device_bytes,
                        std::uint32_t sector_size, bool has_buffer) {
  if (offset > device_bytes || length > device_bytes - offset || length > kLargestBlockBytes) return false;
  if (sector_size == 0 || offset % sector_size != 0 || length % sector_size != 0) return false;
  return length == 0 || has_buffer;
}

RawDeviceTestAccess::RawDeviceTestAccess() : RawDeviceTestAccess(SystemDevicePlatform()) {}

RawDeviceTestAccess::RawDeviceTestAccess(IDevicePlatform& platform) : platform_(platform) {}

RawDeviceTestAccess::~RawDeviceTestAccess() = default;

bool RawDeviceTestAccess::Open(const CapacityTestTarget& confirmed, const CapacityWriteOptions& options,
                               std::wstring* error) {
  impl_.reset();
  if (!options.confirmed_overwrite) return FailWithText(error, L"尚未确认整盘数据将被覆盖，拒绝写入验证");
  if (CancelRequested(&options)) return FailWithText(error, kCancelled);
  if (!ValidTestParameters(confirmed, options)) {
    return FailWithText(error, L"目标设备身份、容量、扇区信息、块大小或超时无效");
  }

  CapacityTestTarget fresh;
  if (!InspectDisk(platform_, confirmed.disk_number, &fresh, error)) return false;
  if (!SameTarget(confirmed, fresh)) return FailWithText(error, L"目标设备身份或卷映射已经变化，请重新选择并确认");

  // From here on everything taken belongs to `impl`, whose destruction on
  // any early return (or exception) releases the locks and the disk.
  auto impl = std::make_unique<Impl>();
  impl->target = fresh;
  impl->options = options;
  const CapacityWriteOptions* io = &impl->options;

  // Sharing for reading only: the open fails while another handle can write,
  // and no other program can open the disk for writing afterwards.
  impl->device = PlatformHandle(
      platform_, platform_.OpenExisting(fresh.device_path, win32::kGenericRead | win32::kGenericWrite,
                                        win32::kFileShareRead,
                                        win32::kFlagWriteThrough | win32::kFlagOverlapped | win32::kFlagNoBuffering));
  if (!impl->device.Valid()) {
    return FailWithSystemError(platform_, error, L"独占写入打开整盘验证设备失败，请关闭其他磁盘工具",
                               platform_.LastError());
  }
  const NativeHandle device = impl->device.Get();

  // The handle just opened must lead to the device that was inspected.
  const DiskIdentity identity{fresh.device_path, fresh.device_instance_id, fresh.arrival_time};
  CapacityTestTarget opened_target;
  if (!ReadDeviceDescriptor(platform_, device, identity, fresh.disk_number, &opened_target, error, io)) return false;
  if (!CheckPartitionLayout(platform_, device, error, io)) return false;
  opened_target.volume_paths = fresh.volume_paths;
  if (!SameTarget(fresh, opened_target)) return FailWithText(error, L"已打开的设备与确认目标不一致，拒绝写入");

  for (const std::wstring& path : fresh.volume_paths) {
    if (CancelRequested(io)) return FailWithText(error, kCancelled);
    PlatformHandle volume(platform_, platform_.OpenExisting(VolumeDevicePath(path),
                                                            win32::kGenericRead | win32::kGenericWrite,
                                                            win32::kFileShareRead | win32::kFileShareWrite,
                                                            win32::kFlagOverlapped));
    if (!volume.Valid()) {
      return FailWithSystemError(platform_, error, L"无法打开待锁定卷 " + path, platform_.LastError());
    }
    bool unresponsive = false;
    if (!IoctlWithTimeout(platform_, volume.Get(), win32::kFsctlLockVolume, nullptr, 0, nullptr, 0, nullptr, nullptr,
                          io, &unresponsive)) {
      if (unresponsive) return FailWithText(error, DeviceNotRespondingText());
      return FailWithText(error, L"无法独占锁定卷 " + path + L"，请关闭使用该卷的程序后重试");
    }
    impl->locked.push_back(LockedVolume{path, std::move(volume)});
  }

  // Under the locks nothing can mount, grow or move a volume: the identity
  // and the complete volume map are proven once more before the dismount.
  std::vector<std::wstring> protected_names;
  if (!CollectProtectedVolumes(platform_, &protected_names, error)) return false;

  DiskIdentity again;
  if (!ResolveDiskIdentity(platform_, fresh.disk_number, &again, nullptr) ||
      !EqualsIgnoreCase(again.device_path, fresh.device_path) ||
      !EqualsIgnoreCase(again.device_instance_id, fresh.device_instance_id) ||
      again.arrival_time != fresh.arrival_time) {
    return FailWithText(error, L"锁卷期间设备身份已经变化，拒绝写入");
  }

  CapacityTestTarget locked_target;
  std::wstring locked_error;
  if (!ReadDeviceDescriptor(platform_, device, again, fresh.disk_number, &locked_target, &locked_error, io) ||
      !CheckPartitionLayout(platform_, device, &locked_error, io) ||
      !EnumerateDiskVolumes(platform_, fresh.disk_number, protected_names, &impl->locked, &locked_target.volume_paths,
                            &locked_error, io) ||
      !SameTarget(fresh, locked_target)) {
    if (locked_error == DeviceNotRespondingText()) return FailWithText(error, locked_error);
    return FailWithText(error, L"锁卷后设备身份或完整卷映射不能确认，拒绝写入");
  }

  if (CancelRequested(io)) return FailWithText(error, kCancelled);
  for (const LockedVolume& volume : impl->locked) {
    bool unresponsive = false;
    if (!IoctlWithTimeout(platform_, volume.handle.Get(), win32::kFsctlDismountVolume, nullptr, 0, nullptr, 0,
                          nullptr, nullptr, io, &unresponsive)) {
      if (unresponsive) return FailWithText(error, DeviceNotRespondingText());
      return FailWithText(error, L"无法在持锁状态下卸载卷 " + volume.name + L"，未开始数据写入");
    }
  }
  if (CancelRequested(io)) return FailWithText(error, kCancelled);

  impl->opened = true;
  impl_ = std::move(impl);
  return true;
}

std::uint64_t RawDeviceTestAccess::Size() const { return impl_ ? impl_->target.declared_bytes : 0; }

std::uint32_t RawDeviceTestAccess::SectorSize() const { return impl_ ? impl_->target.logical_sector_size : 0; }

bool RawDeviceTestAccess::Read(std::uint64_t offset, void* buffer, std::uint64_t length, std::wstring* error) {
  return TransferAligned(offset, length, false, buffer, nullptr, error);
}

bool RawDeviceTestAccess::Write(std::uint64_t offset, const void* buffer, std::uint64_t length,
                                std::wstring* error) {
  return TransferAligned(offset, length, true, nullptr, buffer, error);
}

bool RawDeviceTestAccess::TransferAligned(std::uint64_t offset, std::uint64_t length, bool write,
                                          void* destination, const void* source, std::wstring* error) {
  if (!impl_ || !impl_->opened || !impl_->device.Valid()) return FailWithText(error, kNotOpened);
  if (impl_->unresponsive) return FailWithText(error, DeviceNotRespondingText());
  if (CancelRequested(&impl_->options)) return FailWithText(error, kCancelled);
  if (!ValidTransferRange(offset, length, impl_->target.declared_bytes, impl_->target.logical_sector_size,
                          write ? source != nullptr : destination != nullptr)) {
    return FailWithText(error, L"设备 I/O 范围或扇区对齐无效");
  }
  if (length == 0) return true;

  const auto size = static_cast<std::size_t>(length);
  AlignedBuffer bounce(size, impl_->target.physical_sector_size);
  if (bounce.Get() == nullptr) return FailWithText(error, L"分配扇区对齐缓冲区失败");
  if (write) std::memcpy(bounce.Get(), source, size);

  // Declared after the buffer, so that the request (ended by WaitOverlapped,
  // or kept with the buffer) goes before the memory it used.
  std::unique_ptr<AsyncRequest> request = platform_.NewRequest(offset);
  if (!request) return FailWithSystemError(platform_, error, L"创建设备 I/O 事件失败", platform_.LastError());
  const NativeHandle device = impl_->device.Get();
  const auto count = static_cast<std::uint32_t>(length);
  const bool at_once = write ? platform_.StartWrite(device, *request, bounce.Get(), count)
                             : platform_.StartRead(device, *request, bounce.Get(), count);
  std::uint32_t transferred = 0;
  bool still_running = false;
  if (!WaitOverlapped(platform_, device, *request, at_once, impl_->options, &transferred, error, &still_running)) {
    if (still_running) {
      impl_->unresponsive = true;
      KeepUntilExit(std::move(request), std::move(bounce));
    }
    return false;
  }
  if (transferred != length) return FailWithText(error, L"设备发生短读或短写");
  if (!write) std::memcpy(destination, bounce.Get(), size);
  return true;
}

bool RawDeviceTestAccess::Flush(std::wstring* error) {
  if (!impl_ || !impl_->opened || !impl_->device.Valid()) return FailWithText(error, kNotOpened);
  if (impl_->unresponsive) return FailWithText(error, DeviceNotRespondingText());
  if (CancelRequested(&impl_->options)) return FailWithText(error, kCancelled);
  if (!platform_.FlushBuffers(impl_->device.Get())) {
    return FailWithSystemError(platform_, error, L"刷新设备缓存失败", platform_.LastError());
  }
  return true;
}

}  // namespace qorvex

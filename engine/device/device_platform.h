// The system services behind the device reader, disk identity, guarded device
// access and write verification.  Every decision above this interface is portable code; the
// interface is the one place where it meets Windows (device_platform_win32.cpp),
// so that a test can put a scripted platform in its place and drive the whole
// safety sequence without a device.
//
// The methods mirror single Win32 calls and keep their contracts: a failing
// call returns false (or the call's own failure value) and leaves its code in
// the platform's last-error value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qorvex {

// An open file, device or volume handle as the platform hands it out; 0 is
// never a valid handle (the Win32 layer maps INVALID_HANDLE_VALUE to it).
using NativeHandle = std::uintptr_t;
inline constexpr NativeHandle kNoHandle = 0;

// Numeric values of the Win32 interface that the portable decisions need.
namespace win32 {
inline constexpr std::uint32_t kGenericRead = 0x80000000u;
inline constexpr std::uint32_t kGenericWrite = 0x40000000u;
inline constexpr std::uint32_t kFileShareRead = 0x1u;
inline constexpr std::uint32_t kFileShareWrite = 0x2u;
inline constexpr std::uint32_t kFlagWriteThrough = 0x80000000u;
inline constexpr std::uint32_t kFlagOverlapped = 0x40000000u;
inline constexpr std::uint32_t kFlagNoBuffering = 0x20000000u;

inline constexpr std::uint32_t kIoctlStorageGetDeviceNumber = 0x002D1080u;
inline constexpr std::uint32_t kIoctlStorageQueryProperty = 0x002D1400u;
inline constexpr std::uint32_t kIoctlDiskGetLengthInfo = 0x0007405Cu;
inline constexpr std::uint32_t kIoctlDiskGetDriveGeometryEx = 0x000700A0u;
inline constexpr std::uint32_t kIoctlDiskGetDriveLayoutEx = 0x00070050u;
inline constexpr std::uint32_t kIoctlVolumeGetVolumeDiskExtents = 0x00560000u;
inline constexpr std::uint32_t kFsctlLockVolume = 0x00090018u;
inline constexpr std::uint32_t kFsctlDismountVolume = 0x00090020u;

inline constexpr std::uint32_t kErrorFileNotFound = 2;
inline constexpr std::uint32_t kErrorPathNotFound = 3;
inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorNoMoreFiles = 18;
inline constexpr std::uint32_t kErrorGenFailure = 31;
inline constexpr std::uint32_t kErrorSharingViolation = 32;
inline constexpr std::uint32_t kErrorNotSupported = 50;
inline constexpr std::uint32_t kErrorInsufficientBuffer = 122;
inline constexpr std::uint32_t kErrorMoreData = 234;
inline constexpr std::uint32_t kErrorNoMoreItems = 259;
inline constexpr std::uint32_t kErrorOperationAborted = 995;
inline constexpr std::uint32_t kErrorIoIncomplete = 996;
inline constexpr std::uint32_t kErrorIoPending = 997;
inline constexpr std::uint32_t kErrorNotFound = 1168;

inline constexpr std::uint32_t kWaitObject0 = 0;
inline constexpr std::uint32_t kWaitTimeout = 258;
inline constexpr std::uint32_t kWaitFailed = 0xFFFFFFFFu;

inline constexpr std::uint32_t kDriveRemovable = 2;
inline constexpr std::uint32_t kDriveFixed = 3;
inline constexpr std::uint32_t kDriveRemote = 4;
inline constexpr std::uint32_t kDriveCdrom = 5;

inline constexpr std::uint32_t kFileDeviceDisk = 7;
inline constexpr std::uint32_t kBusTypeUsb = 7;
inline constexpr std::uint32_t kStorageDeviceProperty = 0;
inline constexpr std::uint32_t kStorageAccessAlignmentProperty = 6;
inline constexpr std::uint32_t kPropertyStandardQuery = 0;
inline constexpr std::uint32_t kDevPropTypeFiletime = 16;

// Fields of STORAGE_DEVICE_DESCRIPTOR, which the device reader and the write
// path's descriptor check both decode: byte offsets of the removable flag, of
// the offsets of the vendor, product and serial texts, and of the bus type,
// and the size of the structure itself (with its first byte of raw properties).
inline constexpr std::size_t kDescriptorRemovableField = 10;
inline constexpr std::size_t kDescriptorVendorOffsetField = 12;
inline constexpr std::size_t kDescriptorProductOffsetField = 16;
inline constexpr std::size_t kDescriptorSerialOffsetField = 24;
inline constexpr std::size_t kDescriptorBusTypeField = 28;
inline constexpr std::uint32_t kDescriptorMinBytes = 40;
}  // namespace win32

// One overlapped request: the system's OVERLAPPED (with the request's byte
// offset) and the manual-reset event it signals.  Destroying it closes the
// event; the request must have ended by then.
class AsyncRequest {
 public:
  virtual ~AsyncRequest() = default;
};

// The present disk device interfaces (a SetupAPI device-information set);
// destroying it releases the set.
class DiskInterfaceSet {
 public:
  virtual ~DiskInterfaceSet() = default;
  // Enumerates member `index`; on success it becomes the current interface.
  virtual bool Enumerate(std::uint32_t index) = 0;
  // Bytes the current interface's detail needs; 0 when the system named none.
  virtual std::uint32_t DetailSize() = 0;
  // Reads the detail (`size` bytes) with its device-information data.
  virtual bool ReadDetail(std::uint32_t size, std::wstring* interface_path) = 0;
  // Characters the current device's instance id needs, terminator included.
  virtual std::uint32_t InstanceIdLength() = 0;
  virtual bool ReadInstanceId(std::uint32_t length, std::wstring* instance_id) = 0;
  // The device's last-arrival date property: its type and its bytes.
  virtual bool ReadLastArrivalDate(std::uint32_t* property_type, std::vector<std::uint8_t>* value) = 0;
};

// A walk over the system's volumes (FindFirstVolumeW and its successors);
// destroying it closes the search.
class VolumeSearch {
 public:
  virtual ~VolumeSearch() = default;
  virtual bool Next(std::wstring* volume_name) = 0;
};

class IDevicePlatform {
 public:
  virtual ~IDevicePlatform() = default;

  // The calling thread's last-error value, and a monotonic millisecond clock.
  virtual std::uint32_t LastError() = 0;
  virtual void SetLastErrorCode(std::uint32_t code) = 0;
  virtual std::uint64_t TickCount() = 0;

  // CreateFileW with OPEN_EXISTING and no security attributes.
  virtual NativeHandle OpenExisting(const std::wstring& path, std::uint32_t access, std::uint32_t share,
                                    std::uint32_t flags) = 0;
  // Closes a valid handle; the last-error value is left as it was.
  virtual void Close(NativeHandle handle) = 0;
  virtual bool FlushBuffers(NativeHandle handle) = 0;

  // Overlapped requests.  NewRequest returns null when no event could be made.
  // A Start* call returns true when the request completed at once; false with
  // ERROR_IO_PENDING when it runs on, or with the failure's code.
  virtual std::unique_ptr<AsyncRequest> NewRequest(std::uint64_t offset) = 0;
  virtual bool StartControl(NativeHandle handle, AsyncRequest& request, std::uint32_t code, const void* input,
                            std::uint32_t input_size, void* output, std::uint32_t output_size) = 0;
  virtual bool StartRead(NativeHandle handle, AsyncRequest& request, void* buffer, std::uint32_t length) = 0;
  virtual bool StartWrite(NativeHandle handle, AsyncRequest& request, const void* buffer, std::uint32_t length) = 0;
  // WaitForSingleObject on the request's event.
  virtual std::uint32_t WaitRequest(AsyncRequest& request, std::uint32_t milliseconds) = 0;
  // GetOverlappedResult, waiting for the end or not.
  virtual bool RequestResult(NativeHandle handle, AsyncRequest& request, std::uint32_t* transferred, bool wait) = 0;
  // CancelIoEx of this one request.
  virtual bool CancelRequest(NativeHandle handle, AsyncRequest& request) = 0;

  // The present disk device interfaces; null when the system refused the set.
  virtual std::unique_ptr<DiskInterfaceSet> OpenDiskInterfaces() = 0;

  // The first volume of the system and a search for the others; null on failure.
  virtual std::unique_ptr<VolumeSearch> FirstVolume(std::wstring* volume_name) = 0;
  virtual std::uint32_t DriveType(const std::wstring& root) = 0;
  virtual bool VolumePathName(const std::wstring& path, std::wstring* mount_point) = 0;
  virtual bool VolumeNameForMountPoint(const std::wstring& mount_point, std::wstring* volume_name) = 0;

  // GetSystemWindowsDirectoryW and GetModuleFileNameW of the program's image
  // into a 32768-character buffer: the call's own result (0 on failure, the
  // buffer size or more when the text did not fit); the text when it fit.
  virtual std::uint32_t WindowsDirectory(std::wstring* path) = 0;
  virtual std::uint32_t ModuleFileName(std::wstring* path) = 0;
  // Every page file's name; false when the enumeration failed or stopped early.
  virtual bool PageFiles(std::vector<std::wstring>* names) = 0;

  // Bytes from the system-preferred random generator.
  virtual bool GenerateRandom(void* bytes, std::uint32_t length) = 0;
};

// The platform of the machine the program runs on: Win32 in the Windows
// build; in the native build a system without disks or volumes.
IDevicePlatform& SystemDevicePlatform();

// Owner of one platform handle: closes it on destruction.
class PlatformHandle {
 public:
  PlatformHandle() = default;
  PlatformHandle(IDevicePlatform& platform, NativeHandle value) : platform_(&platform), value_(value) {}
  ~PlatformHandle() { Close(); }
  PlatformHandle(const PlatformHandle&) = delete;
  PlatformHandle& operator=(const PlatformHandle&) = delete;
  PlatformHandle(PlatformHandle&& other) noexcept
      : platform_(other.platform_), value_(std::exchange(other.value_, kNoHandle)) {}
  PlatformHandle& operator=(PlatformHandle&& other) noexcept {
    if (this != &other) {
      Close();
      platform_ = other.platform_;
      value_ = std::exchange(other.value_, kNoHandle);
    }
    return *this;
  }

  bool Valid() const { return value_ != kNoHandle; }
  NativeHandle Get() const { return value_; }
  void Close() {
    if (value_ != kNoHandle && platform_ != nullptr) platform_->Close(value_);
    value_ = kNoHandle;
  }

 private:
  IDevicePlatform* platform_ = nullptr;
  NativeHandle value_ = kNoHandle;
};

}  // namespace qorvex

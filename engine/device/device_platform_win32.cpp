// The Win32 side of disk identity and guarded device access: each method is
// one system call (or the few that make one SetupAPI query), nothing decided.
#include <windows.h>
#include <winioctl.h>
#include <bcrypt.h>
#include <psapi.h>
#include <setupapi.h>

#include <cstddef>
#include <cwchar>
#include <exception>
#include <vector>

#include "engine/core/unique_handle_win32.h"
#include "engine/device/device_platform.h"

namespace qorvex {

static_assert(win32::kGenericRead == GENERIC_READ && win32::kGenericWrite == GENERIC_WRITE);
static_assert(win32::kFileShareRead == FILE_SHARE_READ && win32::kFileShareWrite == FILE_SHARE_WRITE);
static_assert(win32::kFlagWriteThrough == FILE_FLAG_WRITE_THROUGH && win32::kFlagOverlapped == FILE_FLAG_OVERLAPPED &&
              win32::kFlagNoBuffering == FILE_FLAG_NO_BUFFERING);
static_assert(win32::kIoctlStorageGetDeviceNumber == IOCTL_STORAGE_GET_DEVICE_NUMBER);
static_assert(win32::kIoctlStorageQueryProperty == IOCTL_STORAGE_QUERY_PROPERTY);
static_assert(win32::kIoctlDiskGetLengthInfo == IOCTL_DISK_GET_LENGTH_INFO);
static_assert(win32::kIoctlDiskGetDriveGeometryEx == IOCTL_DISK_GET_DRIVE_GEOMETRY_EX);
static_assert(win32::kIoctlDiskGetDriveLayoutEx == IOCTL_DISK_GET_DRIVE_LAYOUT_EX);
static_assert(win32::kIoctlVolumeGetVolumeDiskExtents == IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS);
static_assert(win32::kFsctlLockVolume == FSCTL_LOCK_VOLUME && win32::kFsctlDismountVolume == FSCTL_DISMOUNT_VOLUME);
static_assert(win32::kErrorIoPending == ERROR_IO_PENDING && win32::kErrorOperationAborted == ERROR_OPERATION_ABORTED);
static_assert(win32::kErrorMoreData == ERROR_MORE_DATA && win32::kErrorInsufficientBuffer == ERROR_INSUFFICIENT_BUFFER);
static_assert(win32::kErrorNoMoreItems == ERROR_NO_MORE_ITEMS && win32::kErrorNoMoreFiles == ERROR_NO_MORE_FILES);
static_assert(win32::kWaitTimeout == WAIT_TIMEOUT && win32::kWaitFailed == WAIT_FAILED);
static_assert(win32::kDriveRemote == DRIVE_REMOTE && win32::kDriveCdrom == DRIVE_CDROM);
static_assert(win32::kFileDeviceDisk == FILE_DEVICE_DISK && win32::kBusTypeUsb == BusTypeUsb);
static_assert(win32::kStorageDeviceProperty == StorageDeviceProperty &&
              win32::kStorageAccessAlignmentProperty == StorageAccessAlignmentProperty);
static_assert(win32::kDevPropTypeFiletime == DEVPROP_TYPE_FILETIME);
// The fields the device reader decodes from its query answers.
static_assert(offsetof(DISK_GEOMETRY_EX, Geometry.BytesPerSector) == 20 && offsetof(DISK_GEOMETRY_EX, DiskSize) == 24);
static_assert(offsetof(STORAGE_DEVICE_DESCRIPTOR, RemovableMedia) == win32::kDescriptorRemovableField &&
              offsetof(STORAGE_DEVICE_DESCRIPTOR, VendorIdOffset) == win32::kDescriptorVendorOffsetField &&
              offsetof(STORAGE_DEVICE_DESCRIPTOR, ProductIdOffset) == win32::kDescriptorProductOffsetField &&
              offsetof(STORAGE_DEVICE_DESCRIPTOR, SerialNumberOffset) == win32::kDescriptorSerialOffsetField &&
              offsetof(STORAGE_DEVICE_DESCRIPTOR, BusType) == win32::kDescriptorBusTypeField &&
              sizeof(STORAGE_DEVICE_DESCRIPTOR) == win32::kDescriptorMinBytes);

namespace {

// GUID_DEVINTERFACE_DISK and DEVPKEY_Device_LastArrivalDate.
const GUID kDiskInterfaceClass = {0x53F56307, 0xB6BF, 0x11D0, {0x94, 0xF2, 0x00, 0xA0, 0xC9, 0x1E, 0xFB, 0x8B}};
const DEVPROPKEY kLastArrivalDate = {
    {0x83DA6326, 0x97A6, 0x4088, {0x94, 0x53, 0xA1, 0x92, 0x3F, 0x57, 0x3B, 0x29}}, 102};

constexpr DWORD kPathBufferChars = 32768;
constexpr DWORD kVolumeNameChars = MAX_PATH;

HANDLE ToHandle(NativeHandle handle) { return reinterpret_cast<HANDLE>(handle); }

// Closing a handle must not disturb the last-error value that a failure
// just left for the caller.
void CloseKeepingLastError(HANDLE handle) {
  const DWORD code = GetLastError();
  CloseHandle(handle);
  SetLastError(code);
}

class Win32Request : public AsyncRequest {
 public:
  ~Win32Request() override {
    if (UniqueHandle::IsValidValue(overlapped.hEvent)) CloseKeepingLastError(overlapped.hEvent);
  }
  OVERLAPPED overlapped{};
};

Win32Request& Native(AsyncRequest& request) { return static_cast<Win32Request&>(request); }

class Win32DiskInterfaces : public DiskInterfaceSet {
 public:
  explicit Win32DiskInterfaces(HDEVINFO set) : set_(set) {}
  ~Win32DiskInterfaces() override {
    const DWORD code = GetLastError();
    SetupDiDestroyDeviceInfoList(set_);
    SetLastError(code);
  }
  Win32DiskInterfaces(const Win32DiskInterfaces&) = delete;
  Win32DiskInterfaces& operator=(const Win32DiskInterfaces&) = delete;

  bool Enumerate(std::uint32_t index) override {
    interface_ = SP_DEVICE_INTERFACE_DATA{};
    interface_.cbSize = sizeof interface_;
    device_ = SP_DEVINFO_DATA{};
    device_.cbSize = sizeof device_;
    return SetupDiEnumDeviceInterfaces(set_, nullptr, &kDiskInterfaceClass, index, &interface_) != FALSE;
  }

  std::uint32_t DetailSize() override {
    DWORD required = 0;
    SetupDiGetDeviceInterfaceDetailW(set_, &interface_, nullptr, 0, &required, nullptr);
    return required;
  }

  bool ReadDetail(std::uint32_t size, std::wstring* interface_path) override {
    // DWORD elements keep the detail record aligned.
    std::vector<DWORD> storage((size + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(storage.data());
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    if (!SetupDiGetDeviceInterfaceDetailW(set_, &interface_, detail, size, nullptr, &device_)) return false;
    const std::size_t path_offset = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath);
    const std::size_t capacity = size > path_offset ? (size - path_offset) / sizeof(wchar_t) : 0;
    interface_path->assign(detail->DevicePath, wcsnlen(detail->DevicePath, capacity));
    return true;
  }

  std::uint32_t InstanceIdLength() override {
    DWORD required = 0;
    SetupDiGetDeviceInstanceIdW(set_, &device_, nullptr, 0, &required);
    return required;
  }

  bool ReadInstanceId(std::uint32_t length, std::wstring* instance_id) override {
    std::vector<wchar_t> buffer(length, L'\0');
    if (!SetupDiGetDeviceInstanceIdW(set_, &device_, buffer.data(), length, nullptr)) return false;
    instance_id->assign(buffer.data(), wcsnlen(buffer.data(), buffer.size()));
    return true;
  }

  bool ReadLastArrivalDate(std::uint32_t* property_type, std::vector<std::uint8_t>* value) override {
    DEVPROPTYPE type = 0;
    BYTE buffer[sizeof(FILETIME)] = {};
    DWORD required = 0;
    if (!SetupDiGetDevicePropertyW(set_, &device_, &kLastArrivalDate, &type, buffer, sizeof buffer, &required, 0)) {
      return false;
    }
    if (required > sizeof buffer) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return false;
    }
    *property_type = type;
    value->assign(buffer, buffer + required);
    return true;
  }

 private:
  HDEVINFO set_;
  SP_DEVICE_INTERFACE_DATA interface_{};
  SP_DEVINFO_DATA device_{};
};

class Win32VolumeSearch : public VolumeSearch {
 public:
  explicit Win32VolumeSearch(HANDLE search) : search_(search) {}
  ~Win32VolumeSearch() override {
    const DWORD code = GetLastError();
    FindVolumeClose(search_);
    SetLastError(code);
  }
  Win32VolumeSearch(const Win32VolumeSearch&) = delete;
  Win32VolumeSearch& operator=(const Win32VolumeSearch&) = delete;

  bool Next(std::wstring* volume_name) override {
    wchar_t buffer[kVolumeNameChars] = {};
    if (!FindNextVolumeW(search_, buffer, kVolumeNameChars)) return false;
    volume_name->assign(buffer, wcsnlen(buffer, kVolumeNameChars));
    return true;
  }

 private:
  HANDLE search_;
};

struct PageFileCollector {
  std::vector<std::wstring>* names = nullptr;
  bool failed = false;
};

BOOL CALLBACK CollectPageFileName(LPVOID context, PENUM_PAGE_FILE_INFORMATION, LPCWSTR file_name) {
  auto* collector = static_cast<PageFileCollector*>(context);
  try {
    collector->names->emplace_back(file_name != nullptr ? file_name : L"");
    return TRUE;
  } catch (...) {
    // A page file that cannot be remembered cannot be protected: stop here.
    collector->failed = true;
    return FALSE;
  }
}

class Win32DevicePlatform : public IDevicePlatform {
 public:
  std::uint32_t LastError() override { return GetLastError(); }
  void SetLastErrorCode(std::uint32_t code) override { SetLastError(code); }
  std::uint64_t TickCount() override { return GetTickCount64(); }

  NativeHandle OpenExisting(const std::wstring& path, std::uint32_t access, std::uint32_t share,
                            std::uint32_t flags) override {
    const HANDLE handle = CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr);
    return UniqueHandle::IsValidValue(handle) ? reinterpret_cast<NativeHandle>(handle) : kNoHandle;
  }

  void Close(NativeHandle handle) override {
    if (handle != kNoHandle) CloseKeepingLastError(ToHandle(handle));
  }

  bool FlushBuffers(NativeHandle handle) override { return FlushFileBuffers(ToHandle(handle)) != FALSE; }

  std::unique_ptr<AsyncRequest> NewRequest(std::uint64_t offset) override {
    auto request = std::make_unique<Win32Request>();
    request->overlapped.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    request->overlapped.OffsetHigh = static_cast<DWORD>(offset >> 32);
    request->overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!UniqueHandle::IsValidValue(request->overlapped.hEvent)) {
      request->overlapped.hEvent = nullptr;
      return nullptr;
    }
    return request;
  }

  bool StartControl(NativeHandle handle, AsyncRequest& request, std::uint32_t code, const void* input,
                    std::uint32_t input_size, void* output, std::uint32_t output_size) override {
    return DeviceIoControl(ToHandle(handle), code, const_cast<void*>(input), input_size, output, output_size, nullptr,
                           &Native(request).overlapped) != FALSE;
  }

  bool StartRead(NativeHandle handle, AsyncRequest& request, void* buffer, std::uint32_t length) override {
    return ReadFile(ToHandle(handle), buffer, length, nullptr, &Native(request).overlapped) != FALSE;
  }

  bool StartWrite(NativeHandle handle, AsyncRequest& request, const void* buffer, std::uint32_t length) override {
    return WriteFile(ToHandle(handle), buffer, length, nullptr, &Native(request).overlapped) != FALSE;
  }

  std::uint32_t WaitRequest(AsyncRequest& request, std::uint32_t milliseconds) override {
    return WaitForSingleObject(Native(request).overlapped.hEvent, milliseconds);
  }

  bool RequestResult(NativeHandle handle, AsyncRequest& request, std::uint32_t* transferred, bool wait) override {
    DWORD count = 0;
    const BOOL ok = GetOverlappedResult(ToHandle(handle), &Native(request).overlapped, &count, wait ? TRUE : FALSE);
    if (transferred) *transferred = count;
    return ok != FALSE;
  }

  bool CancelRequest(NativeHandle handle, AsyncRequest& request) override {
    return CancelIoEx(ToHandle(handle), &Native(request).overlapped) != FALSE;
  }

  std::unique_ptr<DiskInterfaceSet> OpenDiskInterfaces() override {
    const HDEVINFO set = SetupDiGetClassDevsW(&kDiskInterfaceClass, nullptr, nullptr,
                                              DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<Win32DiskInterfaces>(set);
  }

  std::unique_ptr<VolumeSearch> FirstVolume(std::wstring* volume_name) override {
    wchar_t buffer[kVolumeNameChars] = {};
    const HANDLE search = FindFirstVolumeW(buffer, kVolumeNameChars);
    if (search == INVALID_HANDLE_VALUE) return nullptr;
    auto walk = std::make_unique<Win32VolumeSearch>(search);
    volume_name->assign(buffer, wcsnlen(buffer, kVolumeNameChars));
    return walk;
  }

  std::uint32_t DriveType(const std::wstring& root) override { return GetDriveTypeW(root.c_str()); }

  bool VolumePathName(const std::wstring& path, std::wstring* mount_point) override {
    std::vector<wchar_t> buffer(kPathBufferChars, L'\0');
    if (!GetVolumePathNameW(path.c_str(), buffer.data(), kPathBufferChars)) return false;
    mount_point->assign(buffer.data(), wcsnlen(buffer.data(), buffer.size()));
    return true;
  }

  bool VolumeNameForMountPoint(const std::wstring& mount_point, std::wstring* volume_name) override {
    wchar_t buffer[kVolumeNameChars] = {};
    if (!GetVolumeNameForVolumeMountPointW(mount_point.c_str(), buffer, kVolumeNameChars)) return false;
    volume_name->assign(buffer, wcsnlen(buffer, kVolumeNameChars));
    return true;
  }

  std::uint32_t WindowsDirectory(std::wstring* path) override {
    std::vector<wchar_t> buffer(kPathBufferChars, L'\0');
    const UINT length = GetSystemWindowsDirectoryW(buffer.data(), kPathBufferChars);
    if (length > 0 && length < kPathBufferChars) path->assign(buffer.data(), length);
    return length;
  }

  std::uint32_t ModuleFileName(std::wstring* path) override {
    std::vector<wchar_t> buffer(kPathBufferChars, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), kPathBufferChars);
    if (length > 0 && length < kPathBufferChars) path->assign(buffer.data(), length);
    return length;
  }

  bool PageFiles(std::vector<std::wstring>* names) override {
    names->clear();
    PageFileCollector collector;
    collector.names = names;
    const BOOL ok = EnumPageFilesW(CollectPageFileName, &collector);
    return ok != FALSE && !collector.failed;
  }

  bool GenerateRandom(void* bytes, std::uint32_t length) override {
    const NTSTATUS status =
        BCryptGenRandom(nullptr, static_cast<PUCHAR>(bytes), length, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    return status >= 0;
  }
};

}  // namespace

IDevicePlatform& SystemDevicePlatform() {
  static Win32DevicePlatform platform;
  return platform;
}

}  // namespace qorvex

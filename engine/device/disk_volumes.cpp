#include "engine/device/disk_volumes.h"

#include <algorithm>
#include <memory>

#include "engine/device/device_io.h"
#include "engine/device/disk_identity.h"

namespace qorvex {

namespace {

// VOLUME_DISK_EXTENTS: the count, padding to 8, then DISK_EXTENT entries of
// 24 bytes whose disk number is their first field.
constexpr std::size_t kExtentsHead = 8;
constexpr std::size_t kExtentBytes = 24;

const LockedVolume* FindLocked(const std::vector<LockedVolume>* locked, const std::wstring& name) {
  if (locked == nullptr) return nullptr;
  for (const LockedVolume& volume : *locked) {
    if (EqualsIgnoreCase(volume.name, name)) return &volume;
  }
  return nullptr;
}

bool IsProtected(const std::vector<std::wstring>& protected_names, const std::wstring& name) {
  return std::any_of(protected_names.begin(), protected_names.end(),
                     [&](const std::wstring& candidate) { return EqualsIgnoreCase(candidate, name); });
}

}  // namespace

ExtentVerdict JudgeVolumeExtents(ByteSpan extents, std::uint32_t disk_number) {
  if (extents.size() < kExtentsHead) return ExtentVerdict::Incomplete;
  const std::uint64_t count = ReadLe32(extents, 0);
  if (count == 0 || !InBounds(extents.size(), kExtentsHead, count * kExtentBytes)) return ExtentVerdict::Invalid;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (ReadLe32(extents, kExtentsHead + static_cast<std::size_t>(i) * kExtentBytes) == disk_number) {
      return count > 1 ? ExtentVerdict::MultiExtent : ExtentVerdict::SingleExtent;
    }
  }
  return ExtentVerdict::NotOnDisk;
}

std::wstring VolumeDevicePath(const std::wstring& volume_name) {
  if (!volume_name.empty() && volume_name.back() == L'\\') return volume_name.substr(0, volume_name.size() - 1);
  return volume_name;
}

bool EnumerateDiskVolumes(IDevicePlatform& platform, std::uint32_t disk_number,
                          const std::vector<std::wstring>& protected_names, const std::vector<LockedVolume>* locked,
                          std::vector<std::wstring>* out, std::wstring* error, const CapacityWriteOptions* options) {
  if (out == nullptr) return FailWithText(error, L"EnumerateDiskVolumes: out 为空");
  std::wstring name;
  std::unique_ptr<VolumeSearch> search = platform.FirstVolume(&name);
  if (!search) return FailWithSystemError(platform, error, L"无法枚举全部卷，拒绝写入验证", platform.LastError());

  std::vector<std::wstring> found;
  for (;;) {
    if (CancelRequested(options)) return FailWithText(error, L"写入验证已取消");
    const std::uint32_t drive_type = platform.DriveType(name);
    if (drive_type != win32::kDriveCdrom && drive_type != win32::kDriveRemote) {
      // Every volume of the system must answer: a volume that cannot be
      // examined could be one that lies on the disk.
      PlatformHandle opened;
      NativeHandle handle = kNoHandle;
      const CapacityWriteOptions* query_options = nullptr;
      if (const LockedVolume* held = FindLocked(locked, name)) {
        handle = held->handle.Get();
        query_options = options;
      } else {
        opened = PlatformHandle(platform, platform.OpenExisting(VolumeDevicePath(name), 0,
                                                                win32::kFileShareRead | win32::kFileShareWrite,
                                                                win32::kFlagOverlapped));
        if (!opened.Valid()) {
          return FailWithSystemError(platform, error, L"无法检查卷 " + name + L" 的磁盘映射", platform.LastError());
        }
        handle = opened.Get();
      }
      std::vector<std::uint8_t> extents;
      std::uint32_t returned = 0;
      if (!QueryVariableIoctl(platform, handle, win32::kIoctlVolumeGetVolumeDiskExtents, nullptr, 0, &extents,
                              &returned, error, query_options)) {
        return false;
      }
      switch (JudgeVolumeExtents(extents, disk_number)) {
        case ExtentVerdict::Incomplete:
          return FailWithText(error, L"卷磁盘映射不完整");
        case ExtentVerdict::Invalid:
          return FailWithText(error, L"卷磁盘映射无效");
        case ExtentVerdict::MultiExtent:
          return FailWithText(error, L"目标磁盘参与多区段卷，拒绝写入验证");
        case ExtentVerdict::SingleExtent:
          if (IsProtected(protected_names, name)) {
            return FailWithText(error, L"目标磁盘承载 Windows、分页文件或当前程序，拒绝写入验证");
          }
          found.push_back(name);
          break;
        case ExtentVerdict::NotOnDisk:
          break;
      }
    }
    if (!search->Next(&name)) {
      const std::uint32_t code = platform.LastError();
      if (code != win32::kErrorNoMoreFiles) {
        return FailWithSystemError(platform, error, L"卷枚举未完成，拒绝写入验证", code);
      }
      break;
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const std::wstring& a, const std::wstring& b) { return LessIgnoringCase(a, b); });
  *out = std::move(found);
  return true;
}

}  // namespace qorvex

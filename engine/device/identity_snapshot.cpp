#include "engine/device/identity_snapshot.h"

#include <vector>

#include "engine/device/device_descriptor.h"
#include "engine/device/device_io.h"
#include "engine/device/disk_identity.h"
#include "engine/device/disk_volumes.h"
#include "engine/device/partition_layout.h"
#include "engine/device/protected_volumes.h"
#include "engine/sorvader.h"

namespace qorvex {

bool InspectDisk(IDevicePlatform& platform, std::uint32_t disk_number, CapacityTestTarget* target,
                 std::wstring* error) {
  if (target == nullptr) {
    if (error) *error = L"InspectDisk: target 为空";
    return false;
  }
  *target = CapacityTestTarget{};

  DiskIdentity identity;
  if (!ResolveDiskIdentity(platform, disk_number, &identity, error)) return false;
  PlatformHandle disk(platform, platform.OpenExisting(identity.device_path, win32::kGenericRead,
                                                      win32::kFileShareRead | win32::kFileShareWrite,
                                                      win32::kFlagOverlapped));
  if (!disk.Valid()) return FailWithSystemError(platform, error, L"无法只读打开目标 USB 磁盘", platform.LastError());

  CapacityTestTarget local;
  if (!ReadDeviceDescriptor(platform, disk.Get(), identity, disk_number, &local, error, nullptr)) return false;
  if (!CheckPartitionLayout(platform, disk.Get(), error, nullptr)) return false;
  std::vector<std::wstring> protected_names;
  if (!CollectProtectedVolumes(platform, &protected_names, error)) return false;
  if (!EnumerateDiskVolumes(platform, disk_number, protected_names, nullptr, &local.volume_paths, error, nullptr)) {
    return false;
  }
  *target = std::move(local);
  return true;
}

bool InspectDisk(std::uint32_t disk_number, CapacityTestTarget* target, std::wstring* error) {
  return InspectDisk(SystemDevicePlatform(), disk_number, target, error);
}

bool Sorvader::InspectDisk(std::uint32_t disk_number, CapacityTestTarget* target, std::wstring* error) {
  return qorvex::InspectDisk(disk_number, target, error);
}

}  // namespace qorvex

#include "engine/device/protected_volumes.h"

#include "engine/device/device_io.h"

namespace qorvex {

namespace {

// The buffer of the two path queries, in characters.
constexpr std::uint32_t kPathBufferChars = 32768;

}  // namespace

bool NormalizeProtectedPath(std::wstring_view path, std::wstring* normalized) {
  constexpr std::wstring_view kNtPrefix = L"\\??\\";
  if (path.substr(0, kNtPrefix.size()) == kNtPrefix) path.remove_prefix(kNtPrefix.size());
  const bool drive_letter = path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
  const bool double_backslash = path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\';
  if (!drive_letter && !double_backslash) return false;
  normalized->assign(path);
  return true;
}

bool VolumeOfPath(IDevicePlatform& platform, const std::wstring& path, std::wstring* volume, std::wstring* error) {
  std::wstring normalized;
  if (!NormalizeProtectedPath(path, &normalized)) {
    return FailWithText(error, L"受保护文件路径不能可靠映射到卷，拒绝写入验证");
  }
  std::wstring mount_point;
  if (!platform.VolumePathName(normalized, &mount_point)) {
    return FailWithSystemError(platform, error, L"无法确定受保护文件所在卷", platform.LastError());
  }
  if (platform.DriveType(mount_point) == win32::kDriveRemote) {
    volume->clear();
    return true;
  }
  std::wstring name;
  if (!platform.VolumeNameForMountPoint(mount_point, &name)) {
    return FailWithSystemError(platform, error, L"无法确定受保护文件所在卷的标识", platform.LastError());
  }
  *volume = std::move(name);
  return true;
}

bool CollectProtectedVolumes(IDevicePlatform& platform, std::vector<std::wstring>* out, std::wstring* error) {
  if (out == nullptr) return FailWithText(error, L"CollectProtectedVolumes: out 为空");
  std::vector<std::wstring> paths(2);
  std::uint32_t length = platform.WindowsDirectory(&paths[0]);
  if (length == 0 || length >= kPathBufferChars) {
    return FailWithSystemError(platform, error, L"无法确定 Windows 系统位置", platform.LastError());
  }
  length = platform.ModuleFileName(&paths[1]);
  if (length == 0 || length >= kPathBufferChars) {
    return FailWithSystemError(platform, error, L"无法确定当前程序位置", platform.LastError());
  }
  std::vector<std::wstring> page_files;
  if (!platform.PageFiles(&page_files)) return FailWithText(error, L"无法完整枚举分页文件，拒绝整盘写入验证");
  paths.insert(paths.end(), page_files.begin(), page_files.end());

  std::vector<std::wstring> volumes;
  for (const std::wstring& path : paths) {
    std::wstring volume;
    if (!VolumeOfPath(platform, path, &volume, error)) return false;
    if (!volume.empty()) volumes.push_back(std::move(volume));
  }
  *out = std::move(volumes);
  return true;
}

}  // namespace qorvex

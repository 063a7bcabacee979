#include <vector>

#include "app/tasks/mount_paths.h"
#include "framework/core/platform.h"

namespace {

constexpr DWORD kFirstBufferChars = 512;
// A larger answer than this is not a list of mount points we could show.
constexpr DWORD kMaxBufferChars = 65536;

}  // namespace

bool ListVolumeMountPoints(const std::wstring& volume_name, std::vector<std::wstring>* mount_points) {
  std::vector<wchar_t> buffer(kFirstBufferChars, L'\0');
  DWORD needed = 0;
  if (!::GetVolumePathNamesForVolumeNameW(volume_name.c_str(), buffer.data(), kFirstBufferChars, &needed)) {
    if (::GetLastError() != ERROR_MORE_DATA || needed < 1 || needed > kMaxBufferChars) return false;
    buffer.assign(needed, L'\0');
    if (!::GetVolumePathNamesForVolumeNameW(volume_name.c_str(), buffer.data(), needed, &needed)) return false;
  }
  *mount_points = SplitMultiString(buffer.data(), buffer.size());
  return true;
}

#include "engine/device/disk_identity.h"

#include <memory>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/device/device_descriptor.h"
#include "engine/device/device_io.h"

namespace qorvex {

namespace {

// SP_DEVICE_INTERFACE_DETAIL_DATA_W is 8 bytes before its path; a detail of
// more than 1 MiB is no path the system would hand out.
constexpr std::uint32_t kSmallestDetail = 8;
constexpr std::uint32_t kLargestDetail = 1048576;
// Instance ids are at most MAX_DEVICE_ID_LEN (200) characters; anything
// within 32768 is still read, anything shorter than one character is not one.
constexpr std::uint32_t kShortestInstanceId = 2;
constexpr std::uint32_t kLongestInstanceId = 32768;
constexpr std::size_t kFiletimeBytes = 8;

std::size_t TextLength(std::wstring_view text) {
  const std::size_t nul = text.find(L'\0');
  return nul == std::wstring_view::npos ? text.size() : nul;
}

wchar_t FoldCase(wchar_t unit) { return unit >= L'A' && unit <= L'Z' ? static_cast<wchar_t>(unit + 32) : unit; }

int CompareIgnoringCase(std::wstring_view a, std::wstring_view b) {
  a = a.substr(0, TextLength(a));
  b = b.substr(0, TextLength(b));
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    const wchar_t x = FoldCase(a[i]);
    const wchar_t y = FoldCase(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

bool EqualsIgnoreCase(std::wstring_view a, std::wstring_view b) { return CompareIgnoringCase(a, b) == 0; }

bool LessIgnoringCase(std::wstring_view a, std::wstring_view b) { return CompareIgnoringCase(a, b) < 0; }

bool SameTarget(const CapacityTestTarget& a, const CapacityTestTarget& b) {
  if (a.disk_number != b.disk_number) return false;
  if (!EqualsIgnoreCase(a.device_path, b.device_path)) return false;
  if (!EqualsIgnoreCase(a.device_instance_id, b.device_instance_id)) return false;
  if (a.model != b.model || a.serial != b.serial) return false;
  if (a.declared_bytes != b.declared_bytes || a.arrival_time != b.arrival_time) return false;
  if (a.logical_sector_size != b.logical_sector_size || a.physical_sector_size != b.physical_sector_size) {
    return false;
  }
  if (a.volume_paths.size() != b.volume_paths.size()) return false;
  for (std::size_t i = 0; i < a.volume_paths.size(); ++i) {
    if (!EqualsIgnoreCase(a.volume_paths[i], b.volume_paths[i])) return false;
  }
  return true;
}

bool ResolveDiskIdentity(IDevicePlatform& platform, std::uint32_t disk_number, DiskIdentity* out,
                         std::wstring* error) {
  if (out == nullptr) return FailWithText(error, L"ResolveDiskIdentity: identity 为空");
  std::unique_ptr<DiskInterfaceSet> interfaces = platform.OpenDiskInterfaces();
  if (!interfaces) return FailWithSystemError(platform, error, L"枚举磁盘设备接口失败", platform.LastError());

  for (std::uint32_t index = 0;; ++index) {
    if (!interfaces->Enumerate(index)) {
      const std::uint32_t code = platform.LastError();
      if (code == win32::kErrorNoMoreItems) return FailWithText(error, L"找不到可确认身份的目标磁盘接口");
      return FailWithSystemError(platform, error, L"枚举磁盘设备接口失败", code);
    }
    const std::uint32_t detail_size = interfaces->DetailSize();
    if (detail_size < kSmallestDetail || detail_size > kLargestDetail) {
      return FailWithText(error, L"磁盘接口描述长度无效");
    }
    std::wstring path;
    if (!interfaces->ReadDetail(detail_size, &path)) {
      return FailWithSystemError(platform, error, L"读取磁盘接口描述失败", platform.LastError());
    }

    // The interface is asked for its number without any access right, so
    // that an interface in use by others is still recognised.
    PlatformHandle probe(platform, platform.OpenExisting(path, 0, win32::kFileShareRead | win32::kFileShareWrite,
                                                         win32::kFlagOverlapped));
    if (!probe.Valid()) continue;
    std::uint8_t number[12] = {};
    std::uint32_t returned = 0;
    bool unresponsive = false;
    const bool answered = IoctlWithTimeout(platform, probe.Get(), win32::kIoctlStorageGetDeviceNumber, nullptr, 0,
                                           number, sizeof number, &returned, nullptr, nullptr, &unresponsive);
    probe.Close();
    // A disk that does not answer may be the one asked for: it cannot be told apart.
    if (unresponsive) return FailWithText(error, DeviceNotRespondingText());
    if (!answered || returned > sizeof number || !IsDiskNumberAnswer(ByteSpan(number, returned), disk_number)) {
      continue;
    }

    // The first interface of the disk decides, whatever follows.
    const std::uint32_t id_length = interfaces->InstanceIdLength();
    if (id_length < kShortestInstanceId || id_length > kLongestInstanceId) {
      return FailWithText(error, L"目标磁盘设备实例标识无效");
    }
    std::wstring instance_id;
    if (!interfaces->ReadInstanceId(id_length, &instance_id)) {
      return FailWithSystemError(platform, error, L"读取目标磁盘设备实例标识失败", platform.LastError());
    }
    std::uint32_t property_type = 0;
    std::vector<std::uint8_t> arrival;
    if (!interfaces->ReadLastArrivalDate(&property_type, &arrival) ||
        property_type != win32::kDevPropTypeFiletime || arrival.size() != kFiletimeBytes) {
      return FailWithText(error, L"无法确认设备本次接入代次，拒绝写入验证");
    }
    const std::uint64_t arrival_time = ReadLe64(arrival, 0);
    if (arrival_time == 0) return FailWithText(error, L"设备接入代次无效，拒绝写入验证");

    out->device_path = std::move(path);
    out->device_instance_id = std::move(instance_id);
    out->arrival_time = arrival_time;
    return true;
  }
}

}  // namespace qorvex
